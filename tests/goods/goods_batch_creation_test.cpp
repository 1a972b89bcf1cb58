/*
 * Drives the batch creation window as a user would, through typed cells, F5 and the two Excel
 * buttons, and judges the result by the rows left in aMaterial and cMaterialUnit. The fixture
 * seeds one class and its settings; open() builds a fresh window, typeCell() fills it and save()
 * answers the questions. SysPara and the import file chooser are shared by the whole process, so
 * the fixture puts them back. The last test goes round the window and lets two connections to a
 * Firebird server save into the same class.
 */
#include "core/sql_exec.h"
#include "goods/goods_batch_creation.h"

#include "common/excel_export.h"
#include "common/message_dialogs.h"
#include "common/string_grid.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/workbook_reader.h"
#include "tests/common/desktop_recorder.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/firebird_server.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using B = TWareBat_F;

// Class 05/03 whose codes reach 05030117, unit 支.
class BatchCreation : public RecordWindowTest {
protected:
    BatchCreation() {
        SysPara.GoodsTitle = QStringLiteral("商品");
        SysPara.SeriesNo = QStringLiteral("1");   // the medicine columns are shown
        CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = true;
        for (const char* sql : {
                 "insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('05','西药')",
                 "insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) values('05','-','03','针剂')",
                 "insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('01','支')",
                 "insert into aMaterial(Material_ID,Material_Name,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
                 "values('05030117','青霉素','05','-','03','Y')",
             })
            ExecBound(QString::fromUtf8(sql));
    }
    // Undoes the process-wide changes, so that a test running later finds the ordinary chooser and
    // default settings even when this one ended in a failed assertion.
    ~BatchCreation() override {
        B::AskImportFile = askImportFile_;
        SysPara = TSysPara();
    }
    // Taken while the fixture is constructed, before a test can put its own chooser in place; the
    // destructor depends on this copy.
    QString (*askImportFile_)(QWidget*) = B::AskImportFile;

    // Can be called repeatedly in one test: the new window replaces the previous one, so typed
    // rows never carry over. The window is made active because Qt gives keyboard focus to widgets
    // of the active window.
    void open() {
        form = std::make_unique<TWareBat_F>();
        form->SetClass(QStringLiteral("05"), QStringLiteral("-"), QStringLiteral("03"));
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    // Row 0 holds the column titles, so goods start at row 1. The cell is focused first because
    // the text is sent to the grid, not to a cell.
    void typeCell(int col, int row, const QString& text) {
        form->focusCell(col, row);
        type(form->StringGrid1, text);
    }
    // Saves by F5, answering yes to every question.
    void save() {
        // Three answers are queued ahead of the key press, since the questions come up while the
        // save is running.
        t.dialogs.answers = {IDYES, IDYES, IDYES};
        key(form->StringGrid1, Qt::Key_F5);
    }
    // Joins the codes of class 05/03 in order, so one comparison shows both what was added and
    // that nothing else was. The seeded state reads 05030117.
    QString codes() const {
        return value("select list(Material_ID, ',') from (select Material_ID from aMaterial where Material_ID like '0503%' order by Material_ID)");
    }
    std::unique_ptr<TWareBat_F> form;
};
}  // namespace

// Rows 1, 3 and 4 are named and row 2 stays empty. The gap uses up no code: row 1 gets 05030118,
// row 3 gets 05030119 and row 4 gets 05030120.
TEST_F(BatchCreation, NamedRowsTakeTheNextCodesOfTheClassWithTheirNewUnit) {
    open();
    typeCell(B::cName, 1, QStringLiteral("阿莫西林"));
    typeCell(B::cUnit, 1, QStringLiteral("瓶"));
    typeCell(B::cName, 3, QStringLiteral("头孢"));
    typeCell(B::cUnit, 3, QStringLiteral("支"));
    typeCell(B::cName, 4, QStringLiteral("红霉素"));
    Shot(form.get(), "goods_batch_creation");
    save();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(codes(), "05030117,05030118,05030119,05030120");
    EXPECT_EQ(value("select Material_Name from aMaterial where Material_ID='05030119'"), "头孢");
    // 瓶 is not among the seeded units, so the save has to add it and give it a code; 支 is already
    // there as 01 and must be reused.
    const QString bottle = value("select MaterialUnit_ID from cMaterialUnit where MaterialUnit_Name='瓶'");
    EXPECT_FALSE(bottle.isEmpty());
    EXPECT_EQ(value("select Material_Unit from aMaterial where Material_ID='05030118'"), bottle);
    EXPECT_EQ(value("select Material_Unit from aMaterial where Material_ID='05030119'"), "01");
    // No abbreviation was typed. The save derives it from the pinyin initials of the name: 阿莫西林
    // gives A, M, X, L.
    EXPECT_EQ(value("select M_Abbr from aMaterial where Material_ID='05030118'"), "AMXL");
    EXPECT_TRUE(DBVarObj->DataChanged);
}

TEST_F(BatchCreation, AFailureAtTheThirdRowLeavesNeitherGoodsNorTheirUnit) {
    // The exception has to exist before the trigger that raises it. The trigger lets the first two
    // rows in and refuses the third, so the failure comes in the middle of the batch.
    ExecBound(QStringLiteral("create exception E_TEST_BATCH 'refused'"));
    ExecBound(QStringLiteral("create trigger T_TEST_BATCH for aMaterial before insert as begin "
                                    "if (new.Material_Name='红霉素') then exception E_TEST_BATCH; end"));
    open();
    typeCell(B::cName, 1, QStringLiteral("阿莫西林"));
    typeCell(B::cUnit, 1, QStringLiteral("瓶"));
    typeCell(B::cName, 2, QStringLiteral("头孢"));
    typeCell(B::cName, 3, QStringLiteral("红霉素"));
    save();
    // After a failed save the window stays open with its rows, so the operator can correct them
    // and try again.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(codes(), "05030117");
    // 瓶 belongs to row 1, which the trigger accepts. A count of 0 shows that the new unit is taken
    // back together with the goods.
    EXPECT_EQ(value("select count(*) from cMaterialUnit where MaterialUnit_Name='瓶'"), "0");
    EXPECT_EQ(form->cell(B::cName, 3), "红霉素");
}

TEST_F(BatchCreation, RowsThatCannotBeSavedAreRefusedWithTheirReason) {
    SysPara.ViewInAgio = QStringLiteral("Y");
    // The limit of 6 is not counted in characters: 甲类自付 has four and is refused. That fits two per
    // Chinese character, 8 for this text, while 全自付 comes to 6 and is saved in the import test.
    const struct { int row; int col; const char* text; const char* message; } cases[] = {
        {2, B::cName, "阿莫西林", "第一行必须输入商品！"},
        {1, B::cSelfPay_Type, "甲类自付", "医保自付类别超长，最长6位！"},
        {1, B::cCost_Price, "99999999999999", "进货价录入错误！"},
    };
    for (const auto& c : cases) {
        open();
        t.dialogs.shown.clear();
        // The case aimed at row 2 needs row 1 left empty, as that is what it tests; the others
        // need a valid name there to get as far as their own check.
        if (c.row == 1) typeCell(B::cName, 1, QStringLiteral("阿莫西林"));
        typeCell(c.col, c.row, QString::fromUtf8(c.text));
        save();
        EXPECT_TRUE(Messages().contains(QString::fromUtf8(c.message))) << c.message << " | " << Messages().join('|').toStdString();
        EXPECT_EQ(codes(), "05030117");
    }

    // A discount above 1 is asked about; No stops the save.
    open();
    typeCell(B::cName, 1, QStringLiteral("阿莫西林"));
    typeCell(B::cIn_Agio, 1, QStringLiteral("1.2"));
    QString asked;
    // Registered before the key press, because the box is modal and F5 does not return until it is
    // closed.
    OnModal([&](QWidget* w) {
        auto* box = qobject_cast<TmyMsgBox_F*>(w);
        ASSERT_NE(box, nullptr);
        asked = box->eTitle->toPlainText();
        box->Button3->click();
    });
    // Pressed directly instead of through save(), which would queue yes answers.
    key(form->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(asked, "阿莫西林  折扣值越界，示例：0.88表示打八八折，保存吗？");
    EXPECT_EQ(codes(), "05030117");
}

TEST_F(BatchCreation, TemplateAndImportKeepTheShownColumns) {
    open();
    // The template: the shown columns' titles in row 1.
    QStringList titles;
    // Column 0 is left out and hidden columns are skipped, so position n in the list is the nth
    // shown column. The import sheet below reuses this list.
    for (int c = 1; c < form->StringGrid1->ColCount(); ++c)
        if (form->Shown(c)) titles << form->cell(c, 0);
    const QString file = QDir(t.home()).filePath(QStringLiteral("goods.xlsx"));
    {
        DesktopRecorder desktop;
        t.dialogs.answers = {IDYES};
        // The click blocks inside the file dialog; the zero timer fires in the dialog's own event
        // loop and fills it in. accept is invoked by name because QFileDialog declares it
        // protected.
        QTimer::singleShot(0, [file] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->selectFile(file);
            QMetaObject::invokeMethod(dlg, "accept");
        });
        QTest::mouseClick(form->btnXLSOut, Qt::LeftButton);
        EXPECT_EQ(desktop.opened, QStringList{file});
        QList<QStringList> written;
        QString error;
        ASSERT_TRUE(ReadFirstSheet(file, 2, 60, written, error)) << error.toStdString();
        // value(0) yields an empty list when nothing was read, so a blank sheet fails the
        // comparison instead of crashing.
        EXPECT_EQ(written.value(0), titles);
    }
    TSheetReport sheet;
    sheet.tableRow = 1;
    sheet.captions = titles;
    sheet.captionBold = true;
    // 4,500 rows: names in the first column, a bracketed name and a blank insurance number.
    sheet.rows = 4500;
    // r and c count from 0 below the title row. Columns after the second return an invalid
    // QVariant and so stay blank.
    sheet.cell = [](int r, int c) -> QVariant {
        if (c == 0) return r == 0 ? QStringLiteral("感冒灵(10袋)") : QStringLiteral("药品%1").arg(r);
        if (c == 1) return QStringLiteral("1,000g");
        return QVariant();
    };
    QString error;
    ASSERT_TRUE(WriteSheetXlsx(sheet, file, &error)) << error.toStdString();
    t.dialogs.answers = {IDYES};
    // The chooser is a plain function pointer, so its lambda cannot capture; a static carries the
    // path to it.
    static QString chosen;
    chosen = file;
    B::AskImportFile = [](QWidget*) { return chosen; };
    QTest::mouseClick(form->btnXLSIn, Qt::LeftButton);
    // Of 4500 rows 4000 are kept. Grid row 1 is sheet row 0, so row 4000 holds 药品3999. Brackets
    // and the thousands comma are dropped, and a blank self-pay kind becomes 全自付 with rate 100.
    EXPECT_EQ(form->lRowCount->text(), "共有4000条记录");
    EXPECT_EQ(form->cell(B::cName, 1), "感冒灵10袋");
    EXPECT_EQ(form->cell(B::cPattern, 1), "1000g");
    EXPECT_EQ(form->cell(B::cSelfPay_Type, 1), "全自付");
    EXPECT_EQ(form->cell(B::cSelfPay_Rate, 1), "100");
    EXPECT_EQ(form->cell(B::cName, 4000), "药品3999");

    // Ten named rows, then nothing: ten rows.
    sheet.rows = 10;
    ASSERT_TRUE(WriteSheetXlsx(sheet, file, &error)) << error.toStdString();
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(form->btnXLSIn, Qt::LeftButton);
    EXPECT_EQ(form->lRowCount->text(), "共有10条记录");
    t.dialogs.shown.clear();
    save();
    EXPECT_TRUE(Messages().contains(QStringLiteral("请仔细检查各列的标题与数据是否一致？继续保存吗？"))) << Messages().join('|').toStdString();
    // The seeded goods plus the ten imported ones; the 4000 rows of the earlier import are gone
    // from the grid.
    EXPECT_EQ(value("select count(*) from aMaterial where Material_ID like '0503%'"), "11");

    // A file that is no workbook says why and changes nothing.
    open();
    typeCell(B::cName, 1, QStringLiteral("阿莫西林"));
    QFile bad(file);
    // Opening for writing empties the earlier workbook, so the file keeps its xlsx name but holds
    // plain text. It is closed before the click so that the text is on disk.
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    bad.close();
    t.dialogs.answers = {IDYES};
    t.dialogs.shown.clear();
    QTest::mouseClick(form->btnXLSIn, Qt::LeftButton);
    EXPECT_TRUE(Messages().last().startsWith(QStringLiteral("无法读取Excel文件"))) << Messages().join('|').toStdString();
    EXPECT_EQ(form->cell(B::cName, 1), "阿莫西林");
    EXPECT_FALSE(form->Imported);
}

TEST(BatchCreationServer, TwoStationsSavingIntoOneClassAtOnceGetDistinctCodes) {
    TestDatabase local;
    const QString password = QStringLiteral("Batch-Pair-5");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // Committed by the script itself, so that both stations can see the class and its last code
    // 0117.
    const QString shop = server.RunScript(
        password, QStringLiteral("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
                                 "values('05','-','03','针剂');\n"
                                 "insert into aMaterial(Material_ID,Material_Name,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
                                 "values('05030117','青霉素','05','-','03','Y');\ncommit;\n"));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();
    QMutex lock;
    QStringList errors;
    const QString stations = server.RunTwoStations(
        password,
        QStringLiteral("update cMaterialTinyType set MaterialTinyType_Name='针剂' where MaterialBigType_ID='05' and MaterialTinyType_ID='03'"),
        [&](QSqlDatabase& db) {
            GoodsBatch b{QStringLiteral("05"), QStringLiteral("-"), QStringLiteral("03"), false, {}};
            // Both propose the same codes, as two windows opened at once would.
            for (int i = 0; i < 50; ++i) {
                QStringList row(B::kColCount);
                // The number is padded to four digits: i = 0 gives 05030118 and i = 49 gives
                // 05030167, the same fifty codes for both stations.
                row[B::cID] = QStringLiteral("0503%1").arg(118 + i, 4, 10, QChar('0'));
                // The connection name keeps the goods of the two stations apart, while both ask
                // for the same new unit 盒.
                row[B::cName] = db.connectionName() + QString::number(i);
                row[B::cUnit] = QStringLiteral("盒");
                b.rows << row;
            }
            try {
                SaveGoodsBatch(db, b);
            } catch (const SqlError& e) {
                // Both stations append to the one list, hence the lock. Errors are collected here
                // and checked after both have finished.
                QMutexLocker l(&lock);
                errors << e.message;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QString counts = server.Query(password, QStringLiteral("select count(*), min(Material_ID), max(Material_ID) from aMaterial where Material_ID like '0503%';"));
    // One seeded goods and 2 × 50 new ones make 101. Counting on from 0117 by 100 ends at 0217, so
    // the second station's codes were moved past the first's without a gap.
    EXPECT_TRUE(counts.simplified() == QStringLiteral("101 05030117 05030217")) << counts.toStdString();
    EXPECT_TRUE(server.Query(password, QStringLiteral("select count(*) from cMaterialUnit where MaterialUnit_Name='盒';")).simplified() ==
                QStringLiteral("1"));
}
