// The stock-check entry window over a small shop: checks started each way and typed with
// keys, refused by their checks, levelled with their save, reopened to modify; on a fresh
// embedded database.
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "goods/stock_check_window.h"
#include "goods/stock_check_roles.h"
#include "platform/dialog_host.h"
#include "shell/main_window.h"
#include "tests/common/modal_driver.h"
#include "tests/goods/stock_check_driver.h"
#include "tests/goods/stock_check_fixture.h"
#include "tests/goods/stock_fixture.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "config/config_services.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace stock_fixture;
using namespace stock_check_fixture;

namespace {
class StockCheckWindowTest : public ::testing::Test {
protected:
    // Declared before shop, so the database exists when SetUp fills it and is destroyed only after
    // shop is gone.
    TestDatabase t;
    std::unique_ptr<CheckShop> shop;

    // CurOperator and SysPara are globals that outlive a test, and some tests below change them,
    // for example the operator or ListByBatNo. Setting them here again keeps the tests independent
    // of their order.
    void SetUp() override {
        shop = std::make_unique<CheckShop>();
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.P1 = true;
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.DigitNumOfNum = QStringLiteral("2");
        ApplyDigitFormats();
        // The options start switched off, so a test that needs one turns it on itself before it
        // opens its window.
        for (TFlagSetting* flag : {&SysPara.ScanBar, &SysPara.ListByBatNo, &SysPara.ChkValidDate, &SysPara.ChkHoldAmt,
                              &SysPara.Need_InAudit, &SysPara.NeedAudit, &SysPara.PermitOut, &SysPara.ViewBatch_No})
            *flag = QStringLiteral("N");
        SysPara.ChkCostPrice = QStringLiteral("Y");
        SetPara("PermitOut", "N");
    }
    // The texts of the message boxes shown so far, oldest first, so last() is the newest one.
    QStringList messages() const { return t.dialogs.texts(); }
    // Replaces the waiting replies, including any left from an earlier step. It must be called
    // before the click or key that raises the question.
    void answer(std::initializer_list<int> answers) { t.dialogs.answers = answers; }
};

using stock_check_driver::cell;
using stock_check_driver::start;
using stock_check_driver::typeCount;
// Rows count from 1 here, as in SetCells, where row 0 is the heading. setCurrentCell counts the
// body cells from 0, hence the two subtractions. The handler for the picker is set up before F2 is
// sent, because the key press opens the picker and the choice has to be made while it is open.
void pickGoods(TChkIn_F& w, int row, const char* code) {
    w.StringGrid1->setFocus();
    w.StringGrid1->setCurrentCell(row - 1, w.col(iID) - 1);
    WhenShown<TPopCode_F>([code](TPopCode_F* f) { ChoosePickerRow(f, "Material_ID", code); });
    QTest::keyClick(w.StringGrid1, Qt::Key_F2);
}
void shot(QWidget* w, const char* name) {
    w->resize(1280, 600);
    FailureShot(w, QStringLiteral("stockcheck_") + QLatin1String(name));
}
}  // namespace

TEST_F(StockCheckWindowTest, GoodsOneByOneShowProfitAndLossAndBadCountsLeaveTheFooter) {
    AddBatch("G1", 10, "2024-05-01");
    TChkIn_F w;
    w.show();
    shot(&w, "idle");
    start(w, w.btnAdd);
    EXPECT_EQ(w.eStorePos_Name->text(), "一号库");
    // The number is already shown when the check starts, before anything is saved.
    EXPECT_EQ(w.eChk_No->text(), "PD240520001");
    EXPECT_FALSE(w.eChk_Date->isEnabled());
    pickGoods(w, 1, "G1");
    EXPECT_EQ(cell(w, iName, 1), "阿莫西林胶囊");
    EXPECT_EQ(cell(w, iRemain_Num, 1), "10");
    EXPECT_EQ(cell(w, iCost_Price, 1), "8.50");
    EXPECT_EQ(cell(w, iChk_Num, 1), "10");   // the count starts at the book stock
    typeCount(w, 1, "12");
    // Profit is the count less the book stock, 12 - 10 = 2, and its amount uses the cost price: 2
    // * 8.50 = 17.00. With a single row the footer shows the same figures.
    EXPECT_EQ(cell(w, iOdd_Num, 1), "2");
    EXPECT_EQ(cell(w, iOdd_Amt, 1), "17.00");
    EXPECT_EQ(w.eSOdd_Num->text(), "2");
    EXPECT_EQ(w.eSOdd_Amt->text(), "17.00");
    shot(&w, "entering");

    // The grid menu copies the current cell out and takes nothing in.
    w.StringGrid1->setCurrentCell(0, w.col(iChk_Num) - 1);
    w.PopupMenu1->popup(w.StringGrid1->viewport()->mapToGlobal(QPoint(20, 20)));
    EXPECT_EQ(w.NCopyToBoard->text(), "复制到剪贴板");
    EXPECT_FALSE(w.NPaste->isVisible());
    FailureShot(w.PopupMenu1, QStringLiteral("stockcheck_menu"));
    w.NCopyToBoard->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "12");
    w.PopupMenu1->hide();

    // A count the number rules refuse says so and leaves the footer as it was.
    w.StringGrid1->SetCells(w.col(iChk_Num), 1, "1..2");
    // SetCells writes the text without any check. The count is examined when the cursor leaves the
    // cell, so the cell is made current and then left with the right arrow.
    w.StringGrid1->setCurrentCell(0, w.col(iChk_Num) - 1);
    QTest::keyClick(w.StringGrid1, Qt::Key_Right);
    EXPECT_TRUE(messages().contains("数量录入错误！")) << messages().join('|').toStdString();
    EXPECT_EQ(w.eSChk_Num->text(), "12");
    w.StringGrid1->SetCells(w.col(iChk_Num), 1, "12");
    w.close();
}

// Each F5 runs into one refusal, which is then cleared so that the next F5 reaches the next one.
// ActionCode stays 'A' while the check is still being entered and turns to '0' once it is saved.
TEST_F(StockCheckWindowTest, ChecksRefuseRepeatsLongRemarksAndLaterDatesAndSaveNothing) {
    AddBatch("G1", 10, "2024-05-01");
    AddBatch("G2", 4, "2024-05-01");
    TChkIn_F w;
    w.show();
    start(w, w.btnAdd);
    // A code typed that found no goods is no goods row.
    w.StringGrid1->SetCells(w.col(iID), 1, QStringLiteral("zzz"));
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(messages().last(), "请双击光标所在处选择药品！");
    EXPECT_EQ(w.ActionCode, 'A');
    w.StringGrid1->SetCells(w.col(iID), 1, QString());
    pickGoods(w, 1, "G1");
    pickGoods(w, 2, "G2");
    pickGoods(w, 3, "G1");
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(messages().last().startsWith("第1行和3行的药品重复，")) << messages().last().toStdString();
    EXPECT_TRUE(messages().last().endsWith("请手工合并为一行"));
    // The cursor is put on the later of the two repeated rows, the one to be merged away.
    EXPECT_EQ(w.StringGrid1->Row(), 3);

    // Both code and name are emptied, so row 3 no longer counts as goods and the save passes over
    // it: two rows are written at the end, not three.
    w.StringGrid1->SetCells(w.col(iID), 3, QString());
    w.StringGrid1->SetCells(w.col(iName), 3, QString());
    // The limit of 200 counts a Chinese character as two, so 101 of them make 202 and are refused.
    w.eRemark->setPlainText(QString(101, QChar(0x76d8)));
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(messages().last(), "说明超长，最长200位！");

    w.eRemark->setPlainText(QStringLiteral("月末"));
    // One day after the system date of 2024-05-20. setDate works from code even though the field
    // is disabled for the user once a check has started.
    w.eChk_Date->setDate(QDate(2024, 5, 21));
    // Answering no must drop the save and leave the check open for further entry.
    answer({IDNO});
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(messages().last(), "盘点日期 大于 系统日期2024-05-20，保存吗？");
    EXPECT_EQ(value("select count(*) from aCheck").toInt(), 0);
    EXPECT_EQ(w.ActionCode, 'A');
    // With the date back on the system date no question is raised, and the same two goods are
    // saved, one aCheck row for each.
    w.eChk_Date->setDate(QDate(2024, 5, 20));
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(value("select count(*) from aCheck").toInt(), 2);
    EXPECT_EQ(w.ActionCode, '0');
    EXPECT_TRUE(w.btnAdd->isEnabled());
}

TEST_F(StockCheckWindowTest, WarehouseListsEveryGoodsWithStockInRowsNowAndAsOfAPastDate) {
    AddBatch("G1", 10, "2024-05-01");
    // This second batch comes in on the system date itself. It counts in today's stock, 10 + 5 =
    // 15, but not in the stock as of 2024-05-19.
    AddBatch("G1", 5, "2024-05-20", 1, "B2");
    AddBatch("G2", 3, "2024-05-02");
    ExecSql("update aAuditor set Out_Num=3 where Material_ID='G2'");   // stock 0 is listed too
    AddBatch("G3", 7, "2024-05-02", 2);                                      // another warehouse
    AddGoods("G4", "停用的药", "1盒");
    ExecSql("update aMaterial set Use_Flag='N' where Material_ID='G4'");
    AddBatch("G4", 2, "2024-05-02");
    AddGoods("FW009901", "上门服务费", "次");
    ExecSql("update aMaterial set Material_BigType='FW' where Material_ID='FW009901'");
    // The disabled goods and the service are both given stock, so only the flag and the category
    // can be what keeps them off the list.
    AddBatch("FW009901", 2, "2024-05-02");
    {
        TChkIn_F w;
        w.show();
        start(w, w.btnAddBat);
        // Of five goods with batches, only G1 and G2 remain: G3 lies in warehouse 2, G4 is
        // disabled and FW009901 is a service.
        EXPECT_EQ(w.LastDataRow(), 2);
        EXPECT_EQ(cell(w, iID, 1) + '=' + cell(w, iRemain_Num, 1), "G1=15");
        EXPECT_EQ(cell(w, iID, 2) + '=' + cell(w, iRemain_Num, 2), "G2=0");
        // A warehouse list leaves the counts empty, unlike goods picked one by one, whose count
        // starts at the book stock.
        EXPECT_EQ(cell(w, iChk_Num, 1), "");
        shot(&w, "warehouse");
        w.btnCancel->click();
    }
    {
        TChkIn_F w;
        w.show();
        // The date is set before the start, since the stock is worked out when the list is filled.
        w.eChk_Date->setDate(QDate(2024, 5, 19));
        start(w, w.btnAddBat);
        EXPECT_EQ(cell(w, iRemain_Num, 1), "10");
        EXPECT_EQ(messages().last(), "提示：按盘点日期统计库存，本期库存数的截至日期为2024-05-19");
        w.btnCancel->click();
    }
    SysPara.ListByBatNo = QStringLiteral("Y");
    TChkIn_F w;
    w.show();
    start(w, w.btnAddBat);
    // By batch, G1 splits into rows of 10 and 5, and G2 follows as the third row.
    EXPECT_EQ(w.LastDataRow(), 3);
    EXPECT_EQ(cell(w, iBatch_No, 2) + '=' + cell(w, iRemain_Num, 2), "B2=5");
    w.btnCancel->click();
}

TEST_F(StockCheckWindowTest, LevellingTheWholeCheckSavesItWithItsAdjustments) {
    AddBatch("G1", 11, "2024-04-01");
    AddBatch("G2", 3, "2024-04-01");
    AddBatch("G2", 5, "2024-04-02");
    // A price and supplier of its own for G1, so the row that adds stock can be seen to take both
    // from the goods' existing batch.
    ExecSql("update aAuditor set Unit_Price=7.5, Supplier_Com='S2' where Material_ID='G1'");
    TChkIn_F w;
    w.show();
    start(w, w.btnAddBat);
    typeCount(w, 1, "15");
    // G1 goes from 11 to 15, which adds 4. G2 holds 3 + 5 = 8 and is counted 2, which takes away
    // 6.
    typeCount(w, 2, "2");
    answer({IDYES, IDYES, IDYES, IDYES});
    // This one click levels and also saves the check; no F5 follows, yet ActionCode is back at '0'
    // at the end.
    w.btnAutoEqua->click();
    const QString no = value("select max(Chk_No) from aCheck");
    EXPECT_EQ(no, "PD240520001");
    // Rows with iBillType_ID 8 are the adjustments, tied to their check by Head_No.
    EXPECT_EQ(QueryRows("select In_Num, iBillType_ID, Audit_State, Head_No, InRemark, Unit_Price, Supplier_Com, Row_Remark "
                        "from aAuditor where Material_ID='G1' and iBillType_ID=8"),
              QStringList{"4|8|V|" + no + "|自动找平生成的\"入库单\"|7.5|S2|找平数4;"});
    // The 6 units are taken from the oldest batch first: all 3 of the first, then 3 of the 5 in
    // the second. Starting from the newest would have given 5 and 1.
    EXPECT_EQ(QueryRows("select In_Num from aAuditor where Material_ID='G2' and iBillType_ID=8 order by List_No"),
              (QStringList{"-3", "-3"}));
    EXPECT_EQ(value("select sum(Back_Num) from aAuditor where Material_ID='G2'").toDouble(), 6);
    // A levelled row is saved with its book stock already equal to the count; the change survives
    // only in the row remark.
    EXPECT_EQ(QueryRows("select Material_ID, Remain_Num, Chk_Num, Row_Remark from aCheck order by Row_No"),
              (QStringList{"G1|15|15|找平数4;", "G2|2|2|找平数-6;"}));
    EXPECT_TRUE(value("select Remark from aCheck where Row_No=1").endsWith("2024-05-20整个盘点单找平"));
    EXPECT_EQ(messages().last(), "找平成功！");
    EXPECT_EQ(w.ActionCode, '0');
}

TEST_F(StockCheckWindowTest, LevellingRefusedWithoutTheRightOrStockAndOnOutOfDateBookStock) {
    AddBatch("G1", 2, "2024-04-01");
    // Under the restriction WK nothing is levelled.
    CurOperator.OperatorID = QStringLiteral("U1");
    CurOperator.GroupID = QStringLiteral("GR");
    ExecSql("insert into sGroupPower(Group_ID, Function_ID) values('GR','WK')");
    {
        TChkIn_F w;
        w.show();
        start(w, w.btnAddBat);
        typeCount(w, 1, "5");
        w.btnAutoEqua->click();
        EXPECT_EQ(messages().last(), "权限不够，请与超级管理员联系！");
        w.btnCancel->click();
    }
    EXPECT_EQ(value("select count(*) from aAuditor where iBillType_ID=8").toInt(), 0);
    // The group and its WK row stay as they are; they do not hold ADMIN back, so the levelling
    // below goes through.
    CurOperator.OperatorID = QStringLiteral("ADMIN");

    // A goods with nothing left to return: said by name, the others levelled.
    const Batch returned = AddBatch("G2", 4, "2024-04-02");
    // All 4 units are marked as returned with no adjustment row booked for them. The list still
    // shows a stock of 4, yet the batch has nothing left to give when the count of 0 asks for 4
    // back.
    ExecBound("update aAuditor set Back_Num=4 where List_No=?", {returned.list});
    TChkIn_F w;
    w.show();
    start(w, w.btnAddBat);
    ASSERT_EQ(cell(w, iRemain_Num, 2), "4");
    typeCount(w, 1, "5");
    typeCount(w, 2, "0");
    answer({IDYES, IDYES, IDYES, IDYES});
    w.btnAutoEqua->click();
    const QStringList m = messages();
    ASSERT_GE(m.size(), 2);
    // The goods that failed is named first, and the closing message then speaks for the whole
    // check.
    EXPECT_EQ(m[m.size() - 2], "维C片100片G2无货可退，否则产生负库存，找平失败！");
    EXPECT_EQ(m.last(), "有些药品未找平,库存不够不能退货，否则会有负库存！");
    // G1 is still levelled from 2 to 5, so one goods that cannot be returned does not undo the
    // others.
    EXPECT_EQ(QueryRows("select Material_ID, In_Num from aAuditor where iBillType_ID=8"), QStringList{"G1|3"});

    // Reopened to level after the goods moved: the row shows the stock it has now, and nothing is written.
    const QString no = value("select max(Chk_No) from aCheck");
    // The levelled row was saved with stock and count both 5. A count of 9 written straight into
    // the table gives the reopened check a difference to level again.
    ExecSql("update aCheck set Chk_Num=9 where Material_ID='G1'");
    // One more unit arrives after the check was saved, so the stock is now 2 + 3 + 1 = 6 while the
    // saved row still says 5.
    AddBatch("G1", 1, "2024-05-20");
    TChkIn_F again;
    ASSERT_TRUE(again.LoadCheck('E', no));
    again.show();
    const int before = value("select count(*) from aAuditor").toInt();
    answer({IDYES, IDYES, IDYES, IDYES});
    again.btnAutoEqua->click();
    EXPECT_EQ(messages().last(), "G1 阿莫西林胶囊 最新库存为6，请审核无误后再重新找平");
    // Column 0 is the row heading, where the mark shows which row has to be looked at again.
    EXPECT_TRUE(again.StringGrid1->Cells(0, 1).endsWith("●"));
    EXPECT_EQ(cell(again, iRemain_Num, 1), "6");
    EXPECT_EQ(value("select count(*) from aAuditor").toInt(), before);
    again.btnOK->setEnabled(false);
}

TEST_F(StockCheckWindowTest, ReopenedToModifyRewritesTheHeaderAndKeepsSavedRows) {
    AddBatch("G1", 10, "2024-05-01");
    AddBatch("G2", 4, "2024-05-01");
    // Saved directly, without a window, so the test starts from rows that are already in the
    // table.
    const QString no = SaveNewCheck(MainDatabase(), Head(), {Line(1, "G1", 10, 10), Line(2, "G2", 4, 4)});
    TChkIn_F w;
    ASSERT_TRUE(w.LoadCheck('E', no));
    w.show();
    EXPECT_EQ(w.windowTitle(), "修改盘点数据");
    EXPECT_FALSE(w.btnAdd->isVisible());
    // A header field is stored on every row of the check, so this change must also reach the two
    // rows saved before.
    w.eChk_Man->setText(QStringLiteral("赵六"));
    w.StringGrid1->setFocus();
    w.StringGrid1->setCurrentCell(0, w.col(iChk_Num) - 1);
    // Alt+Delete removes the current row while it is new; a row already saved is kept.
    QTest::keyClick(w.StringGrid1, Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(messages().last(), "已保存过，不能删除！");
    pickGoods(w, 3, "G3");
    shot(&w, "modify");
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    // Saving a reopened check closes its window, whereas saving a new one leaves the window open
    // and idle.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(QueryRows("select Row_No, Material_ID, Chk_Man from aCheck where Chk_No=? order by List_No", {no}),
              (QStringList{"1|G1|赵六", "2|G2|赵六", "3|G3|赵六"}));

    TChkIn_F browse;
    ASSERT_TRUE(browse.LoadCheck('B', no));
    browse.show();
    EXPECT_EQ(browse.windowTitle(), "浏览盘点数据");
    EXPECT_FALSE(browse.btnOK->isVisible());
    // In browse mode even the count cell cannot be selected, so nothing can be typed.
    EXPECT_FALSE(browse.CanSelectCell(browse.col(iChk_Num), 1));
    shot(&browse, "browse");
}

TEST_F(StockCheckWindowTest, LevellingOneRowMarksItAndTheSaveWritesIt) {
    AddBatch("G1", 11, "2024-04-01");
    AddBatch("G2", 3, "2024-04-01");
    TChkIn_F w;
    w.show();
    start(w, w.btnAddBat);
    typeCount(w, 1, "15");
    typeCount(w, 2, "3");
    // Only the current row is levelled, so the cursor is put on G1 first.
    w.StringGrid1->setCurrentCell(0, w.col(iChk_Num) - 1);
    answer({IDYES, IDYES});
    w.NAutoEqualClick();
    EXPECT_EQ(messages().last(), "当前行将在保存盘点单时找平！");
    // The grid takes the count over as book stock at once, which brings the difference to 0, while
    // the batches stay untouched until the save.
    EXPECT_EQ(cell(w, iRemain_Num, 1), "15");
    EXPECT_EQ(cell(w, iRow_Remark, 1), "找平数4;");
    EXPECT_EQ(w.eSOdd_Num->text(), "0");
    EXPECT_EQ(value("select count(*) from aAuditor where iBillType_ID=8").toInt(), 0);   // nothing before the save

    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    const QString no = value("select max(Chk_No) from aCheck");
    // The save books the pending 4 units under the number the check has just received.
    EXPECT_EQ(QueryRows("select In_Num, Head_No, Row_Remark from aAuditor where iBillType_ID=8"),
              QStringList{"4|" + no + "|找平数4;"});
    // G2 was counted as 3 over a stock of 3, so it gets neither an adjustment nor a remark.
    EXPECT_EQ(QueryRows("select Material_ID, Remain_Num, Chk_Num, Row_Remark from aCheck order by Row_No"),
              (QStringList{"G1|15|15|找平数4;", "G2|3|3|"}));
    EXPECT_EQ(w.ActionCode, '0');
}

TEST_F(StockCheckWindowTest, MenuOpensOneWindowWithNoCheckStarted) {
    // The main window is reached through Main_F from here on, and deleted through it at the end of
    // the test.
    new TMain_F;
    Main_F->resize(1280, 800);
    Main_F->show();
    Main_F->Item("NBK")->trigger();
    ASSERT_EQ(Main_F->MdiArea->subWindowList().size(), 1);
    auto* w = qobject_cast<TChkIn_F*>(Main_F->MdiArea->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ActionCode, '0');
    EXPECT_TRUE(w->btnAdd->isEnabled());
    EXPECT_TRUE(w->btnAddBat->isEnabled());
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->btnAutoEqua->isEnabled());
    EXPECT_FALSE(w->StringGrid1->isEnabled());
    // Choosing the menu item again must not open a second window.
    Main_F->Item("NBK")->trigger();
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), 1);
    delete Main_F;
}

TEST_F(StockCheckWindowTest, EveryButtonShowsOnA1024By768Screen) {
    // The screen size is imposed here, so the result does not depend on the display the test runs
    // on.
    SetScreenArea(QRect(0, 0, 1024, 768));
    new TMain_F;
    Main_F->resize(1024, 768);
    Main_F->show();
    Main_F->Item("NBK")->trigger();
    auto* w = qobject_cast<TChkIn_F*>(Main_F->MdiArea->activeSubWindow()->widget());
    ASSERT_NE(w, nullptr);
    // Pending layout events are handled first; the positions measured below would otherwise be
    // those from before the layout.
    QApplication::processEvents();
    const QRect area = Main_F->MdiArea->viewport()->rect();
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        // The button's rectangle is moved into the coordinates of the MDI viewport, and contains()
        // asks for the whole of it, so a button cut off at an edge fails too.
        const QRect at(b->mapTo(Main_F->MdiArea->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(area.contains(at)) << b->text().toStdString() << " at " << at.x() << ',' << at.right();
    }
    // Before a check starts the grid's columns are all in sight.
    EXPECT_FALSE(w->StringGrid1->horizontalScrollBar()->isVisible());
    FailureShot(w, QStringLiteral("w4_stock_check_1024"));
    delete Main_F;
}

TEST_F(StockCheckWindowTest, ACategoryListsItsGoodsOnly) {
    ExecSql("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('01','西药')");
    ExecSql("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('02','中药')");
    // G3 moves to the second category while G1 stays out of it, so both have stock but only one
    // belongs on the list.
    ExecSql("update aMaterial set Material_BigType='02' where Material_ID='G3'");
    AddBatch("G1", 10, "2024-05-01");
    AddBatch("G3", 4, "2024-05-01");
    TChkIn_F w;
    w.show();
    // Two pickers of the same type open one after the other, first the warehouse and then the
    // category. The second handler is set up inside the first, so that it cannot catch the
    // warehouse picker by mistake.
    WhenShown<TPopCode_F>([](TPopCode_F* f) {
        ChoosePickerRow(f, "StorePos_ID", "1");
        WhenShown<TPopCode_F>([](TPopCode_F* big) { ChoosePickerRow(big, "MaterialBigType_ID", "02"); });
    });
    answer({IDNO});   // no small category
    // The click runs through both pickers and the question, so the handlers and the answer must be
    // in place before it.
    w.btnAddBig->click();
    EXPECT_EQ(w.lBigType->text(), "中药");
    EXPECT_EQ(w.pOprHint->text(), "按类别");
    ASSERT_EQ(w.LastDataRow(), 1);
    EXPECT_EQ(cell(w, iID, 1) + '=' + cell(w, iRemain_Num, 1), "G3=4");
}
