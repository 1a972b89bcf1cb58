/*
 * Drives the code table editor and the tree that opens it through clicks and keys, then reads the
 * database to see what was really saved. The editor tests open a TCodeIn_F on one table, pick a
 * row, press a button and save with F5; refusals are compared with the recorded messages. The tree
 * tests set SysPara before building a TCodeParent_F, because its entries and captions follow those
 * parameters. SysPara is global, so it is put back after use.
 */
#include "config/code_editor.h"
#include "config/code_tree.h"

#include "core/connection.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/common/picker_tables.h"
#include "common/window_registry.h"
#include "tests/common/modal_driver.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Adds to the record window fixture what the editor tests share: opening the editor on a table,
// choosing a row and filling the unit table.
class CodeEditor : public RecordWindowTest {
protected:
    // Runs after each test of this fixture, also a failed one, so changed parameters do not reach
    // the next.
    ~CodeEditor() override { SysPara = TSysPara(); }
    // The table has to be set before the list is loaded. The window is made active because the
    // tests rely on keyboard focus, which Qt gives only within the active window.
    std::unique_ptr<TCodeIn_F> open(const QString& table, const QString& caption) {
        auto f = std::make_unique<TCodeIn_F>();
        f->SetTable(table, caption);
        f->LoadList();
        f->show();
        QApplication::setActiveWindow(f.get());
        return f;
    }
    // Puts the grid on the row of the code, as a click would.
    static void select(TCodeIn_F* f, const QString& code) {
        // Column 0 holds the code and is trimmed, so padding does not prevent a match. If no row
        // has the code, the current row stays as it was.
        TResultModel* m = f->DBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, 0).trimmed() == code) f->DBGrid1->setCurrentIndex(m->index(r, 0));
    }
    // Empties the table and fills it with codes 01 up to last, padded to two digits; 0 leaves it
    // empty.
    static void fillUnits(int last) {
        ExecBound("delete from cMaterialUnit");
        for (int i = 1; i <= last; ++i)
            ExecBound("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values(?,?)",
                             {QString::number(i).rightJustified(2, '0'), QStringLiteral("单位") + QString::number(i)});
    }
};
}  // namespace

TEST_F(CodeEditor, NewCodesAreProposedAfterTheLargestAndNamesStayUnique) {
    fillUnits(0);
    auto f = open("cMaterialUnit", "计量单位");
    f->btnAdd->click();
    EXPECT_EQ(f->Edit("eCode_ID")->text(), "01");
    f->btnCancel->click();

    // The rows are added while the window is already open, so the 16 proposed next must come from
    // the table at the time of the click, not from the list loaded at opening.
    fillUnits(15);
    f->btnAdd->click();
    EXPECT_EQ(f->Edit("eCode_ID")->text(), "16");
    EXPECT_FALSE(f->Edit("eCode_ID")->isEnabled());
    TypeText(f->Edit("eCode_Name"), "盒");
    // Return in the last field moves on to the OK button without saving; F5 saves.
    key(f->Edit("eCode_Name"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->btnOK);
    key(f.get(), Qt::Key_F5);
    Shot(f.get(), "code_editor");
    EXPECT_EQ(value("select MaterialUnit_Name from cMaterialUnit where MaterialUnit_ID='16'"), "盒");
    EXPECT_EQ(f->DBGrid1->RecordCount(), 16);

    f->btnAdd->click();
    TypeText(f->Edit("eCode_Name"), "盒");
    key(f.get(), Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{"此代码名称已存在！"});
    EXPECT_EQ(value("select count(*) from cMaterialUnit"), "16");
}

TEST_F(CodeEditor, ACodeSavedByAnotherStationMeanwhileMovesTheProposalOn) {
    fillUnits(15);
    auto f = open("cMaterialUnit", "计量单位");
    f->btnAdd->click();
    ASSERT_EQ(f->Edit("eCode_ID")->text(), "16");
    TypeText(f->Edit("eCode_Name"), "盒");

    // Another station saves its own "16" and has not committed when this one saves: this
    // save waits, and when the other commits it runs again and moves on to 17.
    const QString file = FirebirdDbFile();
    // taken tells this thread that the other station has inserted its row; done brings back its
    // error text, empty on success.
    std::promise<void> taken;
    std::promise<QString> done;
    // The second station opens a connection of its own inside the thread, since a Qt database
    // connection may be used only by the thread that created it.
    std::thread other([&] {
        TConnection c(QStringLiteral("station2"));
        QString error;
        bool signalled = false;
        try {
            if (!c.OpenFirebird(QString(), file, QString(), QString(), &error)) throw SqlError(QString(), error);
            SqlTransaction pending(c.Database());
            const qint64 code = pending.Value("select NewKey from P_NextKey('', 'MaterialUnit', '', '', 15)").toLongLong();
            pending.Exec("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values(?,'瓶')", {QString::number(code)});
            taken.set_value();
            signalled = true;
            // Keeps the insert uncommitted long enough for the F5 below to run into it.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pending.Commit();
        } catch (const SqlError& e) {
            error = e.message;
            // If the station fails before its insert, the promise must still be fulfilled, or the
            // main thread would wait forever. The flag prevents a second set_value, which would
            // throw.
            if (!signalled) taken.set_value();
        }
        done.set_value(error);
    });
    // F5 may come only after the other insert; otherwise this station could get 16 itself and
    // there would be no conflict.
    taken.get_future().wait();
    key(f.get(), Qt::Key_F5);
    other.join();
    EXPECT_EQ(done.get_future().get(), "");
    EXPECT_EQ(value("select list(MaterialUnit_ID || MaterialUnit_Name) from cMaterialUnit where MaterialUnit_ID > '15'"),
              "16瓶,17盒");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(CodeEditor, SystemAndUsedCodesAreRefusedAndNothingChanges) {
    // A colour in use by goods.
    InsertRow(t.db(), "aMaterial", {{"Material_ID", "10010001"}, {"Material_Name", "感冒灵"}, {"Color_ID", 2}});
    auto colours = open("cColor", "颜色");
    select(colours.get(), "2");
    colours->btnDel->click();
    EXPECT_EQ(value("select count(*) from cColor where Color_ID=2"), "1");

    auto modes = open("cAmtMode", "付款方式");
    select(modes.get(), "2");
    modes->btnModify->click();
    // '0' means that no edit was begun; a permitted edit sets 'E', as the client type test shows.
    EXPECT_EQ(modes->ActionCode, '0');

    auto supply = open("cSupplyType", "供应商类别");
    supply->btnAdd->click();
    // Here the operator types the code, unlike the units, where the proposed code is locked. The
    // single digit "1" is then refused because this table needs two places.
    EXPECT_TRUE(supply->Edit("eCode_ID")->isEnabled());
    supply->Edit("eCode_ID")->clear();
    type(supply->Edit("eCode_ID"), "1");
    TypeText(supply->Edit("eCode_Name"), "批发商");
    key(supply.get(), Qt::Key_F5);
    EXPECT_EQ(value("select count(*) from cSupplyType"), "0");
    // The three refusals come from three different windows, in the order of the steps above.
    EXPECT_EQ(Messages(), (QStringList{"此代码已被使用，不能删除！", "此代码已被系统使用，不能编辑！",
                                       "类别编号必须为两位！如不足两位，可在第2位补上0"}));
}

TEST_F(CodeEditor, SystemClientTypesKeepTheirNameButNotTheirShortName) {
    auto f = open("cClientType", "客户类别");
    select(f.get(), "03");
    f->btnModify->click();
    ASSERT_EQ(f->ActionCode, 'E');
    EXPECT_TRUE(f->Edit("eCode_Name")->isReadOnly());
    EXPECT_TRUE(f->Edit("eCAbbr")->isEnabled());
    const QString name = f->Edit("eCode_Name")->text();
    // The field is read-only, so this typing must have no effect; the query below expects the old
    // name beside the new short name.
    TypeText(f->Edit("eCode_Name"), "X");
    f->Edit("eCAbbr")->clear();
    TypeText(f->Edit("eCAbbr"), "零售");
    key(f.get(), Qt::Key_F5);
    EXPECT_EQ(value("select ClientType_Name || ':' || ClientType_CAbbr from cClientType where ClientType_ID='03'"),
              name + ":零售");
}

TEST_F(CodeEditor, AWarehouseRenameTakesItsMirrorsInItsUnitOnly) {
    ExecAll({"delete from aStorePos"});
    // Both units have a warehouse 3 with the same name, and the loop adds a client and a supplier
    // under the same number in each. A rename that matched by number or name alone would also
    // change unit 2.
    InsertRows("aStorePos", "ComUnit_ID,StorePos_ID,StorePos_Name", {{"1", 3, "三号库"}, {"2", 3, "三号库"}});
    for (const char* unit : {"1", "2"}) {
        InsertRow(t.db(), "aClient", {{"ComUnit_ID", unit}, {"Client_ID", "3"}, {"ClientType_ID", "02"}, {"Client_Name", "三号库"}});
        InsertRow(t.db(), "cSupplierCom",
                  {{"ComUnit_ID", unit}, {"SupplierCom_ID", "3"}, {"Supplier_Level", "02"}, {"SupplierCom_Name", "三号库"}});
    }
    auto f = open("V_aStorePos", "仓库");
    // The view lists the warehouse of one unit only, although the table holds two.
    EXPECT_EQ(f->DBGrid1->RecordCount(), 1);
    select(f.get(), "3");
    f->btnModify->click();
    f->Edit("eCode_Name")->clear();
    TypeText(f->Edit("eCode_Name"), "东库");
    key(f.get(), Qt::Key_F5);
    // DK is the new abbreviation, the pinyin initials of 东库. Unit 2 has none, and without coalesce
    // the null would make its whole text null and drop it from the list.
    EXPECT_EQ(value("select list(ComUnit_ID || StorePos_Name || coalesce(StorePos_Abbr, '')) from aStorePos"), "1东库DK,2三号库");
    EXPECT_EQ(value("select list(ComUnit_ID || Client_Name) from aClient where Client_ID='3'"), "1东库,2三号库");
    EXPECT_EQ(value("select list(ComUnit_ID || SupplierCom_Name) from cSupplierCom where SupplierCom_ID='3'"), "1东库,2三号库");
}

TEST_F(CodeEditor, AClassWhoseGoodsAreInUseIsNotDeleted) {
    ExecAll({"delete from aMaterial where Material_BigType='10'", "delete from cMaterialBigType where MaterialBigType_ID='10'"});
    ExecBound("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('10','西药')");
    InsertRow(t.db(), "aMaterial", {{"Material_ID", "10010001"}, {"Material_Name", "感冒灵"}, {"Material_BigType", "10"}});
    // The class itself does not appear in this table; it counts as used through its goods
    // 10010001.
    InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "X1"}, {"Material_ID", "10010001"}});
    auto f = open("cMaterialBigType", "大类");
    select(f.get(), "10");
    // Both questions are answered with yes, so it is the use check that stops the deletion and not
    // the operator. Neither the class nor its goods may be gone afterwards.
    t.dialogs.answers = {IDYES, IDYES};
    f->btnDel->click();
    EXPECT_EQ(Messages().last(), "此代码已被出库表使用，不能删除！");
    EXPECT_EQ(value("select count(*) from aMaterial where Material_BigType='10'"), "1");
    EXPECT_EQ(value("select count(*) from cMaterialBigType where MaterialBigType_ID='10'"), "1");
}

TEST_F(RecordWindowTest, TheCodeTreeOffersWhatTheParametersAndTheSeriesAllow) {
    const struct {
        const char* series;
        const char* hideFW;
        const char* entry;
        bool shown;
    } cases[] = {
        {"1", "N", "服务项目", true}, {"1", "Y", "服务项目", false}, {"2", "N", "剂型", false},
        {"3", "N", "剂型", true},     {"3", "N", "病历模板", false}, {"1", "N", "病历模板", true},
    };
    // The tree is built anew for each case, after the parameters are set. The same entry can
    // depend on both: 服务项目 is there in series 1 with "N" and missing with "Y".
    for (const auto& c : cases) {
        SysPara.SeriesNo = QLatin1String(c.series);
        SysPara.HideFWItem = QString::fromLatin1(c.hideFW);
        TCodeParent_F tree;
        EXPECT_EQ(tree.Entry(QString::fromUtf8(c.entry)) != nullptr, c.shown) << c.series << c.entry;
    }
    SysPara = TSysPara();

    // Without its right an entry opens no editor.
    LogInAs("CLERK", "G1", {"AC"});
    TCodeParent_F tree;
    tree.show();
    bool opened = false;
    // A modal window would block OpenEntry, so the check is queued beforehand and would run inside
    // that window's event loop. If nothing opens, processEvents below runs it and opened stays
    // false.
    QTimer::singleShot(0, [&] { opened = QApplication::activeModalWidget() != nullptr; });
    tree.OpenEntry(tree.Entry("省份"));
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
}

TEST_F(RecordWindowTest, TheCaseTemplateEntryOpensItsWindowByNameUnderItsRight) {
    SysPara.SeriesNo = QStringLiteral("1");
    TCodeParent_F tree;
    tree.show();
    QTreeWidgetItem* entry = tree.Entry(QStringLiteral("病历模板"));
    ASSERT_NE(entry, nullptr);
    // With no window registered under the name the opener says so.
    const auto saved = RegisteredWindows();
    // Only a copy loses the entry; the saved registry is put back at the end, so other tests find
    // their windows again.
    auto without = saved;
    without.remove(QStringLiteral("TRecModal_F"));
    RestoreWindows(without);
    tree.OpenEntry(entry);
    EXPECT_EQ(Messages(), QStringList{"病历模板功能尚未提供，未作任何修改！"});

    // A registered window: the same click shows it modally with its caption.
    RegisterWindow(QStringLiteral("TRecModal_F"), [](const WindowRole&) -> QWidget* { return new QDialog; });
    QString shown;
    // Has to be arranged before OpenEntry, which does not return until the modal dialog is closed.
    WhenShown<QDialog>([&shown](QDialog* d) {
        shown = d->windowTitle();
        d->close();
    });
    tree.OpenEntry(entry);
    EXPECT_EQ(shown, "病历模板");

    // Without the right XN nothing opens.
    t.dialogs.shown.clear();
    LogInAs(QStringLiteral("CLERK"), QStringLiteral("G1"), {QStringLiteral("AC")});
    shown.clear();
    tree.OpenEntry(entry);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
    RestoreWindows(saved);
    // This test uses the base fixture, which lacks CodeEditor's reset, so the parameters are
    // restored by hand.
    SysPara = TSysPara();
}

// Every caption of the tree's button bar, also the long "清除…字典", stands clear of the
// button's border by at least a character's width on each side.
TEST_F(RecordWindowTest, TheCodeTreeButtonCaptionsStandClearOfTheirBorders) {
    // The goods title becomes part of a caption, so the four-character 医疗器械 is the tightest case.
    for (const char* goods : {"药品", "商品", "医疗器械"}) {
        SysPara.GoodsTitle = QString::fromUtf8(goods);
        TCodeParent_F tree;
        tree.resize(1000, 600);
        tree.show();
        QApplication::processEvents();
        const QList<QPushButton*> buttons = tree.findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 4);
        for (QPushButton* b : buttons) {
            const QFontMetrics fm = b->fontMetrics();
            // The '&' marks the shortcut key and is not drawn, so it must not count towards the
            // width.
            const int caption = fm.horizontalAdvance(QString(b->text()).remove('&'));
            // The spare width is shared by both sides of a centred caption, hence two average
            // characters in total.
            EXPECT_GE(b->width() - caption, 2 * fm.averageCharWidth()) << goods << ' ' << b->text().toStdString();
        }
    }
    SysPara = TSysPara();
}
