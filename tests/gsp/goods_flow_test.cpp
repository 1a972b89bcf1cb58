// The goods flow window and query driven by their buttons and keys: a month started from the
// unit's goods group and saved whole, a month the unit has refused, a reopened month replaced or
// moved, 更新状态 against later months, and a month deleted from the query.
#include "common/value_format.h"
#include "gsp/goods_flow.h"
#include "gsp/goods_flow_query.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/common/modal_driver.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/utf8_text.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {
using F = TMateFlow_F;

// The fixture fills a test database with two goods, a client and the group rows the window starts
// a month from, and sets the shared date, title and operator that the window reads. Tests add
// stored months with flowRow, then work the window by keys, buttons or its own methods, and read
// the outcome back from the table with monthRows, so both the screen and the saved rows are
// checked. Dialog answers, and the choice made in a picker, are queued before the click or key
// that needs them. The seeds and shared settings must be in place before a window is built.
class GoodsFlow : public RecordWindowTest {
protected:
    // The log date of 5 March decides the month a new sheet opens on: the box shows 03 and the
    // rows are saved under 2025-03-01, the first of that month.
    GoodsFlow() {
        SysPara.GoodsTitle = u("药品");
        MVars->LogDate = QDate(2025, 3, 5);
        MVars->LogDateText = QStringLiteral("2025-03-05");
        CurOperator.OperatorName = u("王药师");
        // The first pair gives the list its element type and the braces after it are converted to
        // that type, so an added row must have the same shape.
        for (const auto& [id, name] : {std::pair{"G1", "阿莫西林胶囊"}, {"G2", "板蓝根颗粒"}})
            SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Use_Flag) values (?, ?, 'Y')",
                    {QLatin1String(id), u(name)});
        SqlExec(MainDatabase(), "insert into aClient (ComUnit_ID, Client_ID, Client_Name) values ('1', 'C1', ?)", {u("市一医院")});
        // The unit's group "东区", and another unit's group of the same name.
        for (const auto& [key, unit, goods, fee, duty] : {std::tuple{1, "1", "G1", 2.0, "张三"}, {2, "1", "G2", 1.5, "李四"},
                                                         {3, "2", "G1", 9.0, "赵六"}})
            SqlExec(MainDatabase(),
                    "insert into aMateGroup (List_No, MateGroup_Name, Material_ID, ComUnit_ID, Client_ID, Flow_Dest, Flow_Fee, "
                    "Duty_Man) values (?, ?, ?, ?, 'C1', ?, ?, ?)",
                    {key, u("东区"), QLatin1String(goods), QLatin1String(unit), u("城东"), fee, u(duty)});
    }
    // Writes one stored line directly, past the window. The caller picks the key, which may repeat
    // in another unit. The fee is fixed at 1, and the days and status are left unset, which is why
    // monthRows shows nothing between the quantity and the person for such rows.
    void flowRow(const char* unit, int key, const char* month, const char* goods, const char* duty, double num = 1) {
        SqlExec(MainDatabase(),
                "insert into aMateFlow (ComUnit_ID, List_No, Flow_Date, Material_ID, Duty_Man, Flow_Num, Flow_Fee) "
                "values (?, ?, ?, ?, ?, ?, 1)",
                {QLatin1String(unit), key, QLatin1String(month), QLatin1String(goods), u(duty), num});
    }
    // The column and row count from 1, as in Cells and the F column constants, while
    // setCurrentCell counts from 0; row 2 therefore becomes index 1. The text arrives as typing in
    // the grid, so the filtering of keys takes part.
    static void typeInto(F& w, int col, int row, const QString& text) {
        w.StringGrid1->setCurrentCell(row - 1, col - 1);
        TypeText(w.StringGrid1, text);
    }
    static QString cell(const F& w, int col, int row) { return w.StringGrid1->Cells(col, row).trimmed(); }
    // Folds a month into one string of goods:quantity:days:person entries in key order, so one
    // comparison covers the content, the order and the number of rows. The cast to integer drops
    // decimals: 6.5 would read as 6. A month without rows reads as empty.
    static QString monthRows(const char* unit, const char* month) {
        return value("select list(Material_ID || ':' || cast(Flow_Num as integer) || ':' || coalesce(NumOfDate, '') || ':' || "
                     "Duty_Man, ',') from (select * from aMateFlow where ComUnit_ID=? and Flow_Date=? order by List_No)",
                     {QLatin1String(unit), QLatin1String(month)});
    }
};
}  // namespace

TEST_F(GoodsFlow, ANewMonthTakesTheUnitsGroupAndAMonthTheUnitHasIsRefused) {
    flowRow("2", 1, "2025-03-01", "G1", "赵六");   // another unit's March does not stand in the way
    F w;
    w.show();
    // The choice is set up before the click, because the click is what asks for the group.
    PickRow(u("东区"));
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    ASSERT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(w.eMonth->text(), QStringLiteral("03"));
    // The bar at the end stands for an empty third row: the group of the same name in unit 2 must
    // not add its G1 line with fee 9.
    EXPECT_EQ(cell(w, F::cName, 1) + '|' + cell(w, F::cName, 2) + '|' + cell(w, F::cName, 3), u("阿莫西林胶囊|板蓝根颗粒|"));
    // The group row holds just the client's code C1, so the name shown has to come from the client
    // table.
    EXPECT_EQ(cell(w, F::cClientName, 1) + cell(w, F::cDest, 1) + cell(w, F::cDuty, 2), u("市一医院城东李四"));
    EXPECT_EQ(w.StringGrid1->Col(), int(F::cDays));

    // Days and quantities, then the quantity: digits and one point only.
    TypeText(w.StringGrid1, u("3日(4),9日(2)"));
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);
    EXPECT_EQ(w.StringGrid1->Col(), int(F::cNum));
    // The letter and the second point are dropped as they are typed: 6, then 6., then 6.5.
    TypeText(w.StringGrid1, QStringLiteral("6a.5."));
    EXPECT_EQ(cell(w, F::cNum, 1), QStringLiteral("6.5"));
    // The quantity 6.5 times the group's fee of 2.0 gives 13.00.
    EXPECT_EQ(cell(w, F::cAmt, 1), QStringLiteral("13.00"));
    typeInto(w, F::cNum, 2, QStringLiteral("2"));
    EXPECT_EQ(StrToFloatSafe(w.eNumSum->text()), 8.5);
    // Row 2 adds 2 × 1.5 = 3 to the 13 of row 1, making 16. Commas are removed first, so that
    // grouping of thousands would not upset the conversion.
    EXPECT_EQ(StrToFloatSafe(w.eSum_Amt->text().remove(',')), 16);
    // Backspace takes the decimals off again.
    w.StringGrid1->setCurrentCell(0, F::cNum - 1);
    // The first press turns 6.5 into "6." and the second leaves 6, so Backspace shortens the text
    // in place and does not empty the cell.
    QTest::keyClick(w.StringGrid1, Qt::Key_Backspace);
    QTest::keyClick(w.StringGrid1, Qt::Key_Backspace);
    EXPECT_EQ(cell(w, F::cNum, 1), QStringLiteral("6"));
    w.StringGrid1->setCurrentCell(0, F::cFee - 1);
    EXPECT_EQ(w.StringGrid1->Col(), int(F::cNum)) << "the fee is the group's: the cursor does not go there";
    w.resize(1000, 640);
    Shot(&w, QStringLiteral("gsp_goods_flow"));
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    // Saving ends the entry: the code goes from 'A' back to '0' and the month can no longer be
    // changed.
    EXPECT_EQ(w.ActionCode, '0');
    EXPECT_FALSE(w.eMonth->isEnabled());
    EXPECT_EQ(monthRows("1", "2025-03-01"), u("G1:6:3日(4),9日(2):张三,G2:2::李四"));
    EXPECT_EQ(value("select count(*) from aMateFlow where ComUnit_ID='1' and Input_Man=?", {u("王药师")}), QStringLiteral("2"));

    // March again: refused, nothing written.
    PickRow(u("东区"));
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    // Dialogs seen so far are dropped, so the comparison below covers just what this F5 brings up.
    t.dialogs.shown.clear();
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{u("此年月已存在！")});
    // After a refusal the window is still adding, so the entries stay open for another try.
    EXPECT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(value("select count(*) from aMateFlow where ComUnit_ID='1'"), QStringLiteral("2"));
    EXPECT_EQ(monthRows("2", "2025-03-01"), u("G1:1::赵六"));
}

// Keys 1 to 3 are taken at the start, with May holding key 3. The new keys expected after the
// first save rest on that.
TEST_F(GoodsFlow, AReopenedMonthIsReplacedWholeOrMovedOnlyToAnEmptyMonth) {
    flowRow("1", 1, "2025-03-01", "G1", "张三", 4);
    flowRow("1", 2, "2025-03-01", "G2", "李四", 5);
    flowRow("1", 3, "2025-05-01", "G1", "张三", 7);
    {
        // The block ends this window's life before the next one opens the same month.
        F w;
        // 'E' opens a stored month for changing and '0', used further down, opens it for looking.
        // The title shows which one applies.
        ASSERT_TRUE(w.OpenMonth(QDate(2025, 3, 1), 'E'));
        w.show();
        EXPECT_EQ(w.windowTitle(), u("修改流向单"));
        EXPECT_FALSE(w.btnAdd->isVisible());
        typeInto(w, F::cNum, 2, QStringLiteral("8"));
        QTest::keyClick(w.StringGrid1, Qt::Key_F5);
        EXPECT_TRUE(w.DataChanged);
    }
    EXPECT_EQ(monthRows("1", "2025-03-01"), u("G1:4::张三,G2:8::李四"));
    // The highest key in use was 3, so the rewritten lines take 4 and 5. An update in place would
    // have left the smallest key at 1.
    EXPECT_EQ(value("select min(List_No) from aMateFlow where ComUnit_ID='1' and Flow_Date='2025-03-01'"), QStringLiteral("4"))
        << "the month's rows are written again under new keys";

    F moved;
    ASSERT_TRUE(moved.OpenMonth(QDate(2025, 3, 1), 'E'));
    moved.show();
    moved.eMonth->setValue(5);
    QTest::keyClick(moved.StringGrid1, Qt::Key_F5);
    // The list was not cleared in this test, so this also shows that the earlier save put up no
    // message.
    EXPECT_EQ(Messages(), QStringList{u("此年月已存在，不能覆盖此年月的数据！")});
    // The refused save leaves the window in editing, so picking a free month and pressing F5 again
    // is enough.
    moved.eMonth->setValue(4);
    QTest::keyClick(moved.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(monthRows("1", "2025-04-01"), u("G1:4::张三,G2:8::李四"));
    EXPECT_EQ(monthRows("1", "2025-03-01"), u("G1:4::张三,G2:8::李四")) << "the opening month keeps its rows";
    EXPECT_EQ(monthRows("1", "2025-05-01"), u("G1:7::张三"));

    F browse;
    ASSERT_TRUE(browse.OpenMonth(QDate(2025, 5, 1), '0'));
    EXPECT_EQ(browse.windowTitle(), u("浏览流向单"));
    EXPECT_FALSE(browse.btnOK->isVisible());
    EXPECT_FALSE(browse.OpenMonth(QDate(2025, 6, 1), '0')) << "a month without rows";
}

TEST_F(GoodsFlow, UpdateStatusMarksTheLinesWhoseGoodsAndPersonHaveALaterMonth) {
    // March's lines and what stands after them.
    struct Case {
        const char* goods;
        const char* duty;
        const char* later;   // the month of a later row of the same goods and person, or none
        const char* unit;    // whose later row it is
        const char* status;
    };
    // Each case has its own person, which lets the stored status be looked up by name below. The
    // second case lies ten months after March, so a later month counts even when it is not the
    // next one.
    const Case cases[] = {
        {"G1", "张三", "2025-04-01", "1", "Y"},
        {"G2", "李四", "2026-01-01", "1", "Y"},   // a later year counts
        {"G1", "王五", "2025-02-01", "1", "N"},   // an earlier month does not
        {"G2", "钱七", "2025-06-01", "2", "N"},   // nor another unit's
        {"G1", "孙八", nullptr, "1", "N"},
    };
    int key = 0;
    for (const Case& c : cases) {
        // One counter numbers the rows of both units. The March lines get keys 1, 3, 5, 7 and 9,
        // which keeps them in the order of the cases, so that case i is checked in grid row i + 1.
        flowRow("1", ++key, "2025-03-01", c.goods, c.duty);
        if (c.later) flowRow(c.unit, ++key, c.later, c.goods, c.duty);
    }
    F w;
    ASSERT_TRUE(w.OpenMonth(QDate(2025, 3, 1), 'E'));
    w.show();
    t.dialogs.answers << IDYES;
    QTest::mouseClick(w.btnStatus, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{u("确实要更新状态吗？\r\n注：该商品对应负责人下个月有业务的设置为Y ")});
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(cell(w, F::cStatus, i + 1), QLatin1String(cases[i].status)) << cases[i].duty;
        // No F5 was pressed, so finding the status in the table shows that the button writes it at
        // once.
        EXPECT_EQ(value("select Flow_Status from aMateFlow where ComUnit_ID='1' and Flow_Date='2025-03-01' and Duty_Man=?",
                        {u(cases[i].duty)}),
                  QLatin1String(cases[i].status))
            << cases[i].duty;
    }
    // Closed without saving, the window still reports the change the status made.
    t.dialogs.answers << IDNO;
    w.close();
    EXPECT_TRUE(w.DataChanged);
}

TEST_F(GoodsFlow, TheQueryListsTheUnitsRowsReopensAMonthAndDeletesItWhole) {
    flowRow("1", 1, "2025-03-01", "G1", "张三");
    flowRow("1", 2, "2025-03-01", "G2", "李四");
    flowRow("1", 3, "2025-04-01", "G1", "张三");
    flowRow("2", 1, "2025-03-01", "G1", "赵六");
    TMateFlowQry_F q;
    q.show();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 0) << "nothing is listed before 查询";
    ASSERT_TRUE(q.RunQuery());
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 3) << "the unit's rows only";
    Shot(&q, QStringLiteral("gsp_goods_flow_query"));

    // Key 2 is the G2 line of March. The focused row merely decides which month is opened; the
    // window then holds both lines of that month.
    q.dxDBGrid1->LocateRow(QStringLiteral("List_No"), QStringLiteral("2"));
    // The handler is registered before the click because it has to act while the opened window is
    // up.
    WhenShown<F>([](F* f) {
        EXPECT_EQ(f->eMonth->value(), 3);
        EXPECT_EQ(f->StringGrid1->Cells(F::cName, 2).trimmed(), u("板蓝根颗粒"));
        // SetCells puts the text into the cell directly, without the key handling that typing goes
        // through.
        f->StringGrid1->SetCells(F::cDays, 2, u("8日(1)"));
        f->btnOKClick();
        // If the save were refused the window would stay up, so it is closed here to let the click
        // return.
        if (f->isVisible()) f->reject();
    });
    QTest::mouseClick(q.BtnInmemo, Qt::LeftButton);
    EXPECT_EQ(monthRows("1", "2025-03-01"), u("G1:1::张三,G2:1:8日(1):李四"));
    // Saving writes the month under new keys, so the row once found by key 2 is gone. The focus is
    // judged by the month instead.
    EXPECT_EQ(q.FocusedText(QStringLiteral("Flow_Month")), QStringLiteral("3"));

    // 删除流向单 takes every row of the month, also one the conditions would hide.
    t.dialogs.shown.clear();
    t.dialogs.answers << IDYES;
    q.NDelete->trigger();
    EXPECT_EQ(Messages(), QStringList{u("确实要删除流向单吗？\r\n年月为 2025-3 的记录都将被删除")});
    EXPECT_EQ(monthRows("1", "2025-03-01"), QString());
    EXPECT_EQ(monthRows("1", "2025-04-01"), u("G1:1::张三"));
    EXPECT_EQ(monthRows("2", "2025-03-01"), u("G1:1::赵六"));
    // Two of the three listed rows belonged to March, so the one left shows that the list was read
    // again after the deletion.
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 1);
}
