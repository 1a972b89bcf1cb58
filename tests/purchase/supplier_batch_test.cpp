// The supplier batch entry on a fresh embedded database: rows typed with keys and imported from
// a workbook, the checks that stop a save at their cell, new types and provinces made once,
// and every row saved in one transaction or none.
#include <gtest/gtest.h>

#include "common/excel_export.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/supplier_batch.h"
#include "tests/purchase/query_rows.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/batch_entry_test.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
using B = TSupplierBat_F;

// Fixture for the tests below: B stands for the form, typeCell drives its grid with key events,
// fillTwenty fills it directly, and saved reads the result back from the database, so a test
// compares stored rows and not what the form reports.
class SupplierBatchTest : public BatchEntryTest<B> {
protected:
    // The base set-up runs first, so the two settings written here win over whatever it leaves in
    // the global SysPara.
    void SetUp() override {
        BatchEntryTest::SetUp();
        SysPara.UseSupplyType = QStringLiteral("Y");
        SysPara.SeriesNo = QStringLiteral("1");
    }

    // Text typed into the grid's current cell key by key, then Enter.
    static void typeCell(B& form, const QString& text) {
        // Qt's codes for ASCII letters are those of the capitals, so 'x' goes out as key X with
        // the text "x". A Chinese character has no such key and travels as key 0 with its text
        // alone. sendEvent delivers at once and takes no ownership, which lets the event live on
        // the stack.
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? ch.toUpper().unicode() : 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(form.StringGrid1, &press);
        }
        QTest::keyClick(form.StringGrid1, Qt::Key_Return);
    }
    // The rows of suppliers as the table holds them.
    static QStringList saved() {
        // The left joins keep a supplier whose type or province has no match, so a broken link
        // shows as a missing name and not as a missing row. Tests split a row at '|' and address
        // the fields by position: 0 code, 1 name, 2 type, 3 province, 4 address, 5 pay days, 6
        // input man. A change of column order here must be followed there.
        return QueryRows("select s.SupplierCom_ID, s.SupplierCom_Name, t.SupplyType_Name, p.Province_Name, s.Post_Addr, s.csPay_EndDays, "
                         "s.Input_Man from cSupplierCom s left join cSupplyType t on t.SupplyType_ID=s.SupplyType_ID "
                         "left join cProvince p on p.Province_ID=s.Province_ID where s.ComUnit_ID='01' and s.Supplier_Level='03' "
                         "order by s.SupplierCom_ID");
    }
    // Twenty suppliers of two new types over three new provinces.
    static void fillTwenty(B& form) {
        // Rows are counted from 0, so 22 gives the data rows 1 to 20 and leaves row 21 blank below
        // them.
        form.StringGrid1->SetRowCount(22);
        for (int r = 1; r <= 20; ++r) {
            // The number is padded to two digits, row 1 giving 供应商01 and row 15 giving 供应商15, the
            // name the trigger in the failing save looks for.
            form.setCell(B::cName, r, QStringLiteral("供应商%1").arg(r, 2, 10, QChar('0')));
            form.setCell(B::cType, r, r % 2 ? QStringLiteral("批发新类") : QStringLiteral("厂家新类"));
            // The remainder picks the province: row 1 gets 乙省, row 2 丙省, row 3 甲省. The first test
            // repeats this formula when it checks the saved rows.
            form.setCell(B::cProvince, r, QStringList{"甲省", "乙省", "丙省"}.at(r % 3));
        }
    }
    QString workbook(const B& form, const QList<QStringList>& rows) { return BatchEntryTest::workbook(form, rows, "suppliers.xlsx"); }
};
}  // namespace

TEST_F(SupplierBatchTest, TwentyTypedSuppliersSaveTogetherWithTheirNewTypesAndProvincesOnce) {
    B form;
    form.resize(1000, 600);
    form.show();
    // The first row through the keys: name, type, province, pay days.
    form.StringGrid1->setFocus();
    t.dialogs.answers.clear();
    typeCell(form, QStringLiteral("供应商01"));
    EXPECT_EQ(form.StringGrid1->Col(), int(B::cType));
    form.setCell(B::cType, 1, QStringLiteral("批发新类"));
    form.focusCell(B::cProvince, 1);
    form.setCell(B::cProvince, 1, QStringLiteral("乙省"));
    form.focusCell(B::cPayDays, 1);
    typeCell(form, QStringLiteral("3x0"));
    EXPECT_EQ(form.cell(B::cPayDays, 1), "30") << "the pay days take digits only";
    // This writes row 1 again with the same name, type and province that were entered above, so
    // the expectations below hold for row 1 as for the others.
    fillTwenty(form);
    form.setCell(B::cPayDays, 1, QStringLiteral("30"));
    // Column 12 is the postal address; the comma and brackets must come back unchanged in field 4
    // of the fourth saved row.
    form.setCell(12, 4, QStringLiteral("广州(南沙), 一号"));
    Screenshot(&form, "supplier_batch_typed");
    EXPECT_TRUE(form.btnOK->isEnabled());
    // Clearing the record first means the list compared after F5 holds just what the save itself
    // asked.
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    QTest::keyClick(form.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(t.dialogs.texts(), QStringList{"当前所有信息都将保存在供应商表中，继续吗？"});
    const QStringList rows = saved();
    // An assertion that stops the test, because the loop below indexes rows up to 19.
    ASSERT_EQ(rows.size(), 20);
    for (int r = 1; r <= 20; ++r) {
        const QStringList f = rows[r - 1].split('|');
        // The code is 03 followed by five digits, 0300001 for row 1 and 0300020 for row 20. As the
        // query sorts by code, index r - 1 is grid row r.
        EXPECT_EQ(f[0], QStringLiteral("03%1").arg(r, 5, 10, QChar('0'))) << "numbered by the unit's counter in row order";
        EXPECT_EQ(f[1], form.cell(B::cName, r));
        EXPECT_EQ(f[2], r % 2 ? "批发新类" : "厂家新类");
        EXPECT_EQ(f[3], QStringList({"甲省", "乙省", "丙省"}).at(r % 3));
        EXPECT_EQ(f[6], "张三");
    }
    EXPECT_EQ(rows[0].split('|')[5], "30");
    EXPECT_EQ(rows[3].split('|')[4], "广州(南沙), 一号") << "texts stored as typed";
    // Ten rows name each type, yet two type rows may exist: a type made for one row has to be
    // found again by the later ones.
    EXPECT_EQ(QueryRows("select SupplyType_ID, SupplyType_Name from cSupplyType where SupplyType_Name like '%新类' order by 1").size(), 2);
    // Equal counts of rows and of distinct codes show three provinces with three different codes.
    EXPECT_EQ(QueryRows("select count(*), count(distinct Province_ID) from cProvince where Province_Name in ('甲省','乙省','丙省')"),
              QStringList{"3|3"});
    EXPECT_FALSE(form.isVisible()) << "a complete save closes the window";
}

TEST_F(SupplierBatchTest, AFailingRowSavesNothingKeepsTheGridAndTheNextSaveInsertsEachRowOnce) {
    exec("create exception E_TEST_ROW 'row refused'");
    // The database itself refuses row 15, after the checks of the form have passed. The rows
    // before it have been inserted by then, so an empty table afterwards proves that they were
    // rolled back.
    exec("create trigger T_TEST_ROW for cSupplierCom before insert as begin if (new.SupplierCom_Name = '供应商15') then exception E_TEST_ROW; end");
    B form;
    form.show();
    fillTwenty(form);
    // A click on a disabled button does nothing in Qt, so the button is enabled by hand after
    // cells were set from code.
    form.btnOK->setEnabled(true);
    t.dialogs.answers = {IDYES};
    form.btnOK->click();
    EXPECT_TRUE(t.dialogs.texts().join('|').contains("row refused")) << t.dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(saved().isEmpty());
    // Types and provinces are made during the same save, so they have to vanish with the supplier
    // rows.
    EXPECT_EQ(QueryRows("select count(*) from cSupplyType where SupplyType_Name like '%新类'"), QStringList{"0"}) << "nor the type rows";
    EXPECT_EQ(QueryRows("select count(*) from cProvince where Province_Name in ('甲省','乙省','丙省')"), QStringList{"0"});
    EXPECT_EQ(form.cell(B::cName, 15), "供应商15");
    EXPECT_EQ(form.cell(B::cType, 20), "厂家新类");
    EXPECT_TRUE(form.isVisible());

    // With the trigger gone the untouched grid can be saved as it stands.
    exec("drop trigger T_TEST_ROW");
    form.StringGrid1->setFocus();
    QTest::keyClick(form.StringGrid1, Qt::Key_Right);   // entering the grid offers the save again
    t.dialogs.answers = {IDYES};
    form.btnOK->click();
    EXPECT_EQ(saved().size(), 20);
    // 供应商01 was already inserted in the refused attempt; a count of 2 would mean that the attempt
    // had left its rows behind.
    EXPECT_EQ(QueryRows("select count(*) from cSupplierCom where SupplierCom_Name='供应商01'"), QStringList{"1"});
}

TEST_F(SupplierBatchTest, ChecksStopTheSaveAtTheirCellAndSaveNothing) {
    const QString longName = QString(31, QChar(0x4E00));   // 62 bytes in GBK
    // Each entry names the cell to spoil, the text put there and the message expected. Apart from
    // the first, the bad cell is in row 2, so the checks must pass row 1 and go on.
    const struct {
        int row;
        int col;
        QString text;
        QString message;
    } cases[] = {
        {1, B::cName, "", "第一行必须输入！"},
        {2, B::cName, longName, "供应商名称超长，最长60位！"},
        {2, B::cType, "", "供应商类别不能为空！"},
        {2, B::cProvince, "", "省份不能为空！"},
        {2, 13, "5100001", "邮编超长，最长6位！"},
        {2, B::cRegAmt, "1.2.3", "注册资金(万)录入错误！"},
        {2, 29, "2024-13-45", MVars->DateErrorMsg},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        B form;
        form.show();
        // Both rows are made valid before one cell is spoiled, so a single check can fail in each
        // case.
        for (int r : {1, 2}) {
            form.setCell(B::cName, r, r == 1 ? "甲" : "乙");
            form.setCell(B::cType, r, "批发");
            form.setCell(B::cProvince, r, "广东");
        }
        form.setCell(c.col, c.row, c.text);
        form.btnOK->setEnabled(true);
        form.btnOK->click();
        // The whole list is compared: the refusal is the sole dialog, without the question that
        // precedes a save.
        EXPECT_EQ(t.dialogs.texts(), QStringList{c.message}) << c.message.toStdString();
        EXPECT_EQ(form.StringGrid1->Col(), c.col) << c.message.toStdString();
        EXPECT_TRUE(saved().isEmpty());
        EXPECT_TRUE(form.btnOK->isEnabled()) << "a refused check offers the save again";
    }
}

TEST_F(SupplierBatchTest, ImportedRowsKeepTheirTextUpToTheFirstEmptyRow) {
    B form;
    form.show();
    // Template columns: name, type, province, pay days, head, phone, mobile, address ...
    const QString file = workbook(form, {{"广州(南沙), 一号", "批发", "广东", "15", "", "", "", "O'Neil路"},
                                         {"乙", "批发", "广东"},
                                         {"丙", "厂家", "广西"},
                                         {},
                                         {"丁", "厂家", "广西"}});
    import(form, file);
    // The empty fourth row ends the import, so 丁 below it is not counted.
    EXPECT_EQ(form.lRowCount->text(), "共有3条记录");
    EXPECT_EQ(form.cell(B::cName, 1), "广州(南沙), 一号");
    // The address is the eighth value in the workbook row but lands in grid column 12, so the
    // template's columns are not the grid's. Its apostrophe also has to survive the save.
    EXPECT_EQ(form.cell(12, 1), "O'Neil路");
    EXPECT_TRUE(form.cell(B::cName, 4).isEmpty()) << "a row of five empty first cells ends the data";
    form.resize(1000, 600);
    Screenshot(&form, "supplier_batch_imported");
    t.dialogs.shown.clear();
    // An imported grid asks a second question, about headings matching the data, so two answers
    // are needed where typed rows take one.
    t.dialogs.answers = {IDYES, IDYES};
    form.btnOK->click();
    EXPECT_EQ(t.dialogs.texts(), (QStringList{"当前所有信息都将保存在供应商表中，继续吗？", "请仔细检查各列的标题与数据是否一致？继续保存吗？"}));
    EXPECT_EQ(saved().value(0).section('|', 1, 1), "广州(南沙), 一号");
    EXPECT_EQ(saved().size(), 3);
}

TEST_F(SupplierBatchTest, AFileThatIsNoWorkbookLeavesTheGrid) {
    B form;
    form.show();
    form.setCell(B::cName, 1, "甲");
    QFile bad(dir.filePath("bad.xlsx"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a workbook");
    // Closing flushes the text to disk before the import opens the file.
    bad.close();
    import(form, bad.fileName());
    EXPECT_TRUE(t.dialogs.texts().last().startsWith("无法读取Excel文件，未作任何修改！")) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(form.cell(B::cName, 1), "甲");
    EXPECT_FALSE(form.Imported);
}

// The shared check receives a factory and so can make a fresh form whenever it needs one.
TEST_F(SupplierBatchTest, ClosingAsksAboutUnsavedRowsOnlyOnceSomethingWasTyped) {
    expectClosingAsksOnlyAfterTyping([] { return std::make_unique<B>(); });
}
