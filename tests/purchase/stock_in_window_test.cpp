// The stock-in window over a small shop: documents typed with keys, refused, reopened,
// adjusted and audited, on a fresh embedded database.
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "layouts/engine/page_store.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "purchase/stock_in_save.h"
#include "purchase/stock_in_window.h"
#include "purchase/purchase_roles.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/grid_keys.h"
#include "tests/purchase/query_rows.h"
#include "tests/goods/stock_fixture.h"
#include "tests/common/modal_driver.h"
#include "tests/support/failure_shots.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

using namespace stock_fixture;

namespace {
class StockInWindowTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts on its own
    // database. As a member it is constructed before SetUp runs, which the inserts there rely on.
    TestDatabase t;

    void SetUp() override {
        // Update-or-insert keyed on ComUnit_ID works whether or not the unit's row is there
        // already. InWare_Fmt is the pattern behind the numbers expected below: RK;YYMMDD001 on 5
        // March 2024 gives RK240305001, then RK240305002.
        ExecBound("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, InWare_Fmt, OutBase_Fmt) values (?,?,?,?) "
                         "matching (ComUnit_ID)",
                         {kUnit, "总店", "RK;YYMMDD001", "P;YYMM-00001"});
        // Set once the unit's row exists and before LoadNumberFormats, which takes no argument and
        // so has only shared state to tell it which unit is meant.
        DBVarObj->CurComUnitID = kUnit;
        DBVarObj->LoadNumberFormats();
        // A fixed day keeps document numbers and dates predictable. The same day is given as a
        // date and as texts, so change all three together.
        MVars->LogDate = QDate(2024, 3, 5);
        MVars->LogDateText = QStringLiteral("2024-03-05");
        MVars->InputDateText = QStringLiteral("2024-03-05");
        // Starts from a default operator, so that the group and the rights another test assigned
        // to this global do not carry over.
        CurOperator = TsOperator{};
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.OperatorName = QStringLiteral("张三");
        CurOperator.P1 = true;
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.DigitNumOfNum = QStringLiteral("2");
        // These flags start at N, and a test that needs a column or rule switches it on before it
        // builds its window.
        for (TFlagSetting* flag : {&SysPara.ViewBatch_No, &SysPara.ViewValid_Date, &SysPara.ViewCreate_Date, &SysPara.ScanBar,
                              &SysPara.MutiStoreIn, &SysPara.Need_InAudit, &SysPara.AccDefAmt, &SysPara.PermitOut,
                              &SysPara.InRealAmtNULL, &SysPara.ViewFace_Quali, &SysPara.ViewChk_Conclu})
            *flag = QStringLiteral("N");
        SysPara.InWarnMonth = QStringLiteral("3");
        // PermitOut is set both in SysPara and through SetPara, as the audit test does with
        // Need_InAudit; keep the two in step.
        SetPara("PermitOut", "N");
        // The 30 days differ on purpose from the 7 a new document shows without a supplier, so a
        // test can tell whose term is on screen.
        ExecBound("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status,"
                         "cSPay_EndDays) values(?,'S1','甲供应商','03','使用',30)",
                         {kUnit});
        ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values(?,1,'一号库')", {kUnit});
        // Only the first element spells out std::tuple: the element type of the list is deduced
        // from it, as a bare braced list has no type to deduce from.
        for (auto [id, name, price] : {std::tuple{"G1", "阿莫西林胶囊", 8.5}, {"G2", "维C片", 1.25}, {"G3", "板蓝根", 3.0}}) {
            AddGoods(id, name, "盒");
            // With these prices the first test needs to type quantities only; the price cell is
            // filled when the goods are picked.
            ExecBound("update aMaterial set Cost_Price=?, M_Abbr='X' where Material_ID=?", {price, id});
        }
    }
    // Reading does not empty the list, so a test that goes through several steps clears
    // t.dialogs.shown in between to compare exact lists.
    QStringList messages() const { return t.dialogs.texts(); }
};

// Chooses the picker's row whose field holds the value, and takes it with Enter.
void pickGoods(TInMemo_F* w, const char* code) {
    // The key goes to the cell the cursor is on, so the cursor has to stand in the goods column of
    // the row to fill. Tests get there with FocusFirstCell or by pressing Enter through the row
    // before.
    PickWithKey(w->StringGrid1, Qt::Key_F2, "Material_ID", code);
}
// Enter hands the text to the grid, which moves on if it accepts it. A refused value leaves the
// cursor in its column, and that is how the return test recognises a refusal.
void typeCell(TInMemo_F* w, const QString& text) {
    QTest::keyClicks(w->StringGrid1, text);
    QTest::keyClick(w->StringGrid1, Qt::Key_Return);
}
// Writes the cells directly, past the checks made while typing. That lets a test bring a bad value
// as far as the save, for example a positive quantity on a return. Totals are not brought up to
// date here, so callers that depend on them call CalcTotals afterwards.
void setRow(TInMemo_F* w, int r, const QString& goods, const QString& num, const QString& price,
            const QString& batch = QString()) {
    const auto set = [&](GridRole role, const QString& text) { w->StringGrid1->SetCells(w->col(role), r, text); };
    set(iID, goods);
    set(iName, value("select Material_Name from aMaterial where Material_ID=?", {goods}));
    set(iPattern, QStringLiteral("盒"));
    set(iNum, num);
    set(iUnitPrice, price);
    set(iBatch_No, batch);
    set(iStorePos_ID, QStringLiteral("1"));
}
void shot(QWidget* w, const char* name) {
    // One fixed size makes the pictures comparable, whatever size the window came up with. The
    // window keeps that size for the rest of the test.
    w->resize(1200, 560);
    FailureShot(w, QStringLiteral("stockin_") + QLatin1String(name));
}
// A saved stock-in of 10 阿莫西林胶囊 at 8.50 from S1.
QString savedStockIn() {
    // No window is involved in this save, so the numbering is prepared here before SaveNewStockIn
    // has to hand out the number that is returned.
    EnsureNumbering(MainDatabase());
    TStockInHead h;
    h.unit = kUnit;
    h.inDate = QDate(2024, 3, 5);
    h.supplier = "S1";
    h.inputMan = "张三";
    h.entryDate = "2024-03-05";
    // The head's amounts are given, not derived from the line, so they must agree with it: 10 ×
    // 8.5 = 85. Equal due and paid amounts mean nothing is left owing.
    h.should = h.real = 85;
    TStockInLine l;
    l.goods = "G1";
    l.num = 10;
    l.price = 8.5;
    l.storeID = "1";
    return SaveNewStockIn(MainDatabase(), h, {l});
}
// The number is read from the database because after a save the window already shows the next
// document's. The highest number is the one just saved only while numbers rise, so use this on a
// document newer than all others of the unit.
QString saveWithF5(TInMemo_F* w) {
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    return value("select max(InWare_No) from aAuditor where ComUnit_ID=?", {kUnit});
}
}  // namespace

TEST_F(StockInWindowTest, StockInTypedWithKeysSavesRowsAndPayableAndTheNextKeepsTheHeader) {
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    EXPECT_EQ(w.eInWare_No->text(), "RK240305001");
    EXPECT_EQ(w.eStorePos_ID->text(), "1");
    EXPECT_EQ(w.eStorePos_Name->text(), "一号库");
    EXPECT_EQ(w.eAmtMode_ID->text(), "1");
    EXPECT_EQ(w.eAmtMode_Name->text(), "现金");
    // The term shown while no supplier has been chosen.
    EXPECT_EQ(w.esPay_EndDays->text(), "7");
    EXPECT_EQ(w.eTax_Rate->currentText(), "0.13");
    // Setting the text is enough to look up the name; neither Enter nor a change of focus is
    // needed.
    w.eSupplier_Com->setText("S1");
    EXPECT_EQ(w.eSupplierCom_Name->text(), "甲供应商");

    // An opening-stock window open meanwhile keeps its supplier to itself.
    TInMemo_F opening('I');
    opening.btnAddClick();
    // The other window fills in its own supplier code at once. The rows saved from the first
    // window further down must still say S1.
    EXPECT_EQ(opening.eSupplier_Com->text(), "qch001");

    w.FocusFirstCell();
    const struct {
        const char* goods;
        const char* num;
    } rows[] = {{"G1", "10"}, {"G2", "4"}, {"G3", "2"}};
    for (const auto& row : rows) {
        pickGoods(&w, row.goods);
        // Stops the test here if the cursor is elsewhere, since the quantity would otherwise be
        // typed into the wrong column and the later failures would mislead.
        ASSERT_EQ(w.StringGrid1->Col(), w.col(iNum)) << row.goods;
        typeCell(&w, QString::fromLatin1(row.num));   // on to the price the goods card gave
        QTest::keyClick(w.StringGrid1, Qt::Key_Return);   // next row
    }
    // Data rows count from 1, so after three finished rows the cursor waits on the fourth.
    EXPECT_EQ(w.StringGrid1->Row(), 4);
    // 10 × 8.5 + 4 × 1.25 + 2 × 3 = 85 + 5 + 6 = 96. The amount paid follows the amount due as
    // long as nobody types another.
    EXPECT_EQ(w.eShould_Amt->text(), "96.00");
    EXPECT_EQ(w.eReal_Amt->text(), "96.00");
    shot(&w, "new");
    const QString no = saveWithF5(&w);

    EXPECT_EQ(no, "RK240305001");
    EXPECT_EQ(messages(), QStringList{});
    const QStringList saved = QueryRows("select aOrder_ID, Material_ID, In_Num, Unit_Price, iBillType_ID, Audit_State, "
                                        "Should_Amt, Real_Amt, Supplier_Com, StorePos_ID, AmtMode_ID from aAuditor "
                                        "where InWare_No=? order by aOrder_ID",
                                        {no});
    // The document's amounts stand on its first row only and the other rows carry 0, so summing
    // over the rows gives 96 and not three times that.
    EXPECT_EQ(saved, (QStringList{"1|G1|10|8.5|1|I|96|96|S1|1|1", "2|G2|4|1.25|1|I|0|0|S1|1|1",
                                  "3|G3|2|3|1|I|0|0|S1|1|1"}));
    // One payable for the whole document, however many goods rows it has.
    EXPECT_EQ(joined("select PayType_ID, InListNo, sPay_Amt, pReal_Amt from aSupplierPay"),
              "1|RK240305001|96|96");
    // The next document has started with the last one's supplier, warehouse and date.
    EXPECT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(w.eSupplier_Com->text(), "S1");
    EXPECT_EQ(w.esPay_EndDays->text(), "30");   // the carried supplier's own term
    EXPECT_EQ(w.eStorePos_ID->text(), "1");
    EXPECT_EQ(w.eIn_Date->date(), QDate(2024, 3, 5));
    EXPECT_EQ(w.eInWare_No->text(), "RK240305002");

    // 预览打印 opens the print dialog on the stock-in styles for the document saved last.
    ASSERT_TRUE(w.btnPrint->isEnabled());
    // The expectations in the handler run only if the dialog appears. Without this flag a button
    // that opened nothing would pass.
    bool asked = false;
    // Armed before the click, because a modal dialog keeps click() from returning until the
    // handler has closed it.
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* dialog) {
        asked = true;
        EXPECT_EQ(dialog->eType->text(), "入库单");
        // This is the document just saved, not RK240305002, which is the one on screen by now.
        EXPECT_EQ(dialog->BillNo, "RK240305001");
        EXPECT_TRUE(dialog->eStyleIn->isVisible());
        dialog->reject();
    });
    w.btnPrint->click();
    EXPECT_TRUE(asked);
    // 直接打印 prints in the style used last, without the dialog (no printer here: into a PDF).
    DesktopRecorder desktop;
    // This file holds the name of the style used last, which the direct print goes by in place of
    // asking.
    QFile style(t.home() + "StyleIn.emd");
    ASSERT_TRUE(style.open(QIODevice::WriteOnly));
    style.write(QString("样式一\n").toUtf8());
    // Closing flushes the text to disk before the button's code reads the file.
    style.close();
    // An empty store takes the place of any pages kept earlier, so the page counted below comes
    // from this click.
    KeepBillPages(TPageStore());
    t.dialogs.shown.clear();
    w.btnQuickPrint->click();
    ASSERT_EQ(LastBillPages().pageCount(), 1);
    EXPECT_TRUE(LastBillPages().pageTexts(0).contains("入库单号：RK240305001"));
    EXPECT_TRUE(LastBillPages().pageTexts(0).contains("阿莫西林胶囊"));
    // The recorder catches the one file the print hands to the desktop, so no viewer opens during
    // the test.
    ASSERT_EQ(desktop.opened.size(), 1);
    opening.show();
    EXPECT_FALSE(opening.btnQuickPrint->isVisible()) << "opening stock prints nothing";
}

TEST_F(StockInWindowTest, OnlyANewDocumentWithGoodsAsksToBeSavedOnClosing) {
    TInMemo_F untouched('N');
    untouched.show();
    untouched.btnAddClick();
    untouched.FocusFirstCell();
    QTest::keyClick(untouched.StringGrid1, Qt::Key_Right);   // in the grid: 保存 is on
    ASSERT_TRUE(untouched.btnOK->isEnabled());
    // Being able to save is not what brings up the question: the grid was entered and 保存 is on,
    // but no goods were chosen, so the window closes silently.
    EXPECT_TRUE(untouched.close());
    EXPECT_EQ(messages(), QStringList{});

    TInMemo_F typed('N');
    typed.show();
    typed.btnAddClick();
    typed.FocusFirstCell();
    pickGoods(&typed, "G1");
    // Queued before close(), which asks while it runs. Cancelling makes close() return false and
    // leaves the window open, so the same window can be closed again below.
    t.dialogs.answers = {IDCANCEL};
    EXPECT_FALSE(typed.close());
    EXPECT_EQ(messages(), QStringList{"数据尚未保存，要保存吗？"});
    t.dialogs.answers = {IDNO};
    EXPECT_TRUE(typed.close());
}

TEST_F(StockInWindowTest, ChecksBeforeTheSave) {
    // Batch number and dates are checked here, so their columns are switched on before any window
    // is built.
    SysPara.ViewBatch_No = SysPara.ViewValid_Date = SysPara.ViewCreate_Date = QStringLiteral("Y");
    // The amount due is 85 in each case. Paid 0 is stored as mode 5, part paid (10) as 0, and paid
    // in full keeps the cash mode 1. A six-digit date is stored as the first of its month, 202611
    // becoming 20261101, while seven digits are refused. The long batch number has 17 characters
    // against a limit of 15.
    const struct {
        const char* real;     // 实付金额 typed after the rows
        const char* batch;
        const char* valid;
        const char* message;  // the refusal, or empty when saved
        const char* amtMode;  // saved payment mode
        const char* savedValid;
    } cases[] = {
        {"0", "B1", "20261231", "", "5", "20261231"},
        {"10", "B1", "20261231", "", "0", "20261231"},
        {"85", "B1", "202611", "", "1", "20261101"},
        {"85", "B1", "2026111", "有效期至必须6位或8位，4位年2位月，如：200506，或4位年2位月2位日，如：20050611\r\n 不输入日默认为1日，如：200506默认为20050601", "", ""},
        {"85", "B1234567890123456", "20261231", "批号超长，最长15位！", "", ""},
        {"85", "", "20261231", "批号不能为空！", "", ""},
    };
    // Empties both tables before each case, so the queries below can do without a condition and
    // still see only this case's document.
    const auto start = [&](TInMemo_F& w, const char* batch) {
        ExecBound("delete from aSupplierPay");
        ExecBound("delete from aAuditor");
        t.dialogs.shown.clear();
        w.show();
        w.btnAddClick();
        w.eSupplier_Com->setText("S1");
        setRow(&w, 1, "G1", "10", "8.50", QString::fromLatin1(batch));
    };
    for (const auto& c : cases) {
        TInMemo_F w('N');
        start(w, c.batch);
        w.StringGrid1->SetCells(w.col(iValid_Date), 1, QString::fromLatin1(c.valid));
        // Totals come before the amount paid. A recalculation can bring the paid amount into line
        // with the total, so doing it afterwards could replace the typed value.
        w.CalcTotals();
        w.eReal_Amt->setText(QString::fromLatin1(c.real));
        // Queued for each case although only unequal amounts lead to the question. Every answer is
        // the same, so one left over from an earlier case changes nothing.
        t.dialogs.answers << IDYES;   // 应付金额与实付金额不相等，确实要保存吗？
        w.btnOKClick();
        const QString refusal = QString::fromUtf8(c.message);
        if (!refusal.isEmpty()) {
            // Looks for the refusal among the messages, since the question about unequal amounts
            // may have been shown as well.
            EXPECT_TRUE(messages().contains(refusal)) << messages().join(" / ").toStdString();
            EXPECT_EQ(value("select count(*) from aAuditor"), "0");
            EXPECT_EQ(w.ActionCode, 'A') << "the window keeps the document";
            continue;
        }
        EXPECT_EQ(joined("select AmtMode_ID, Valid_Date from aAuditor"), QString(c.amtMode) + '|' + c.savedValid)
            << c.real << c.valid;
    }
    // A code typed that found no goods leaves a row without a name: no goods to stock in.
    TInMemo_F w('N');
    start(w, "B1");
    w.StringGrid1->SetCells(w.col(iName), 1, QString());
    w.btnOKClick();
    EXPECT_TRUE(messages().contains(QStringLiteral("请双击光标所在处选择") + GoodsWord() + QStringLiteral("！")))
        << messages().join(" / ").toStdString();
    EXPECT_EQ(value("select count(*) from aAuditor"), "0");
    EXPECT_EQ(w.ActionCode, 'A');
}

TEST_F(StockInWindowTest, PurchaseReturnRefusesPositiveQuantitiesAndDuplicatesAndBooksBatches) {
    SysPara.ViewBatch_No = QStringLiteral("Y");
    // Two batches of the same goods that differ in batch number, so the test can see which one a
    // returned row is booked against.
    const Batch b1 = AddBatch("G1", 5, "2024-01-01", 1, "B1");
    const Batch b2 = AddBatch("G1", 4, "2024-01-02", 1, "B2");
    TInMemo_F w('Y');
    w.show();
    w.btnAddClick();
    EXPECT_EQ(w.lIn_Date->text(), "退货日期");
    EXPECT_TRUE(w.lRetireHint->isVisible());
    w.eSupplier_Com->setText("S1");
    // The quantity is left blank so that the 3 typed below is the first value the cell gets.
    setRow(&w, 1, "G1", QString(), "10.00", "B1");
    w.StringGrid1->setFocus();
    // Writing cells directly does not move the cursor, so it is placed by hand before keys are
    // sent.
    w.StringGrid1->SetRow(1);
    w.StringGrid1->SetCol(w.col(iNum));
    typeCell(&w, "3");
    EXPECT_EQ(messages(), QStringList{"若是退货，请输入负数！"});
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iNum)) << "the cursor stays";
    shot(&w, "return");

    // The first case gets its positive quantity past the typing check through setRow and is
    // stopped at the save. Rows are duplicates when goods and batch number both match: G1/B1 twice
    // is refused, G1/B1 with G1/B2 is saved.
    const struct {
        const char* first;
        const char* second;
        const char* secondBatch;
        const char* message;
    } cases[] = {
        {"2", "-1", "B2", "退货时数量只能录入负数或0！"},
        {"-2", "-1", "B1", "第1行和2行的药品重复，\r\n均为阿莫西林胶囊盒 批号：B1，请手工合并为一行"},
        {"-2", "-1", "B2", ""},
    };
    // All cases share one window, since a refused document stays on screen and its rows are simply
    // overwritten. The case that saves must come last: after it the batches have returns booked,
    // and the check for 0 in the refused cases would fail.
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        setRow(&w, 1, "G1", QString::fromLatin1(c.first), "10.00", "B1");
        setRow(&w, 2, "G1", QString::fromLatin1(c.second), "10.00", QString::fromLatin1(c.secondBatch));
        w.CalcTotals();
        w.btnOKClick();
        if (*c.message) {
            EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(BackNum(b1), 0);
            continue;
        }
        EXPECT_EQ(messages(), QStringList{});
    }
    EXPECT_EQ(value("select count(*) from aAuditor where iBillType_ID=2"), "2");
    // Quantities are typed as negatives but booked on the batch as positive returns: -2 counts as
    // 2 for B1, -1 as 1 for B2.
    EXPECT_EQ(BackNum(b1), 2);
    EXPECT_EQ(BackNum(b2), 1);
}

TEST_F(StockInWindowTest, ReopenedDocumentRefusesWhatStockCannotBearAndAdjustsPrices) {
    const QString no = savedStockIn();
    // Seven of the ten are sold. That sets the lowest quantity the document may be changed to, and
    // gives the price adjustment further down an outgoing row to carry through to.
    SaveDocument({Line("G1", 7)});

    {
        TInMemo_F w('N');
        ASSERT_TRUE(w.LoadDocument('E', no));
        w.show();
        EXPECT_EQ(w.windowTitle(), "修改入库单");
        EXPECT_EQ(w.eReal_Amt->text(), "85.00");
        shot(&w, "modify");
        w.StringGrid1->SetRow(1);
        w.StringGrid1->SetCol(w.col(iNum));
        // Alt+Delete removes a row that was never saved. This one is in the database, so the
        // window suggests setting its quantity to 0.
        QTest::keyClick(w.StringGrid1, Qt::Key_Delete, Qt::AltModifier);
        EXPECT_EQ(messages(), QStringList{"已保存过，不能删除！（如需删除，可将其数量改为0）"});
        // One below the 7 already sold, the nearest value that would leave negative stock.
        w.StringGrid1->SetCells(w.col(iNum), 1, "6");
        w.CalcTotals();
        t.dialogs.answers << IDYES;
        w.btnOKClick();
        EXPECT_TRUE(messages().contains("阿莫西林胶囊盒的入库数量 6 小于已出库数量 7 ，会产生负库存,请修改数量后再保存！"))
            << messages().join(" / ").toStdString();
        // The refused change left the stored quantity alone.
        EXPECT_EQ(value("select In_Num from aAuditor where InWare_No=?", {no}), "10");
    }
    {
        // Saved in the price window with no price changed: no row is marked as adjusted.
        TInMemo_F w('N');
        ASSERT_TRUE(w.LoadDocument('C', no));
        w.show();
        t.dialogs.answers << IDYES;
        w.btnOKClick();
        EXPECT_TRUE(DBVarObj->DataChanged);
        // An adjusted row remembers its earlier price. Coalesce turns a missing one into -1, which
        // no real price can be mistaken for, while 0 could.
        EXPECT_EQ(joined("select Unit_Price, coalesce(OldIn_Price, -1), Head_No from aAuditor where InWare_No=?", {no}),
                  "8.5|-1|");
    }
    {
        TInMemo_F w('N');
        ASSERT_TRUE(w.LoadDocument('C', no));
        w.show();
        EXPECT_EQ(w.windowTitle(), "入库调价");
        EXPECT_TRUE(w.Visible(iOldPrice));
        EXPECT_FALSE(w.CanSelectCell(w.col(iNum), 1));
        EXPECT_TRUE(w.CanSelectCell(w.col(iUnitPrice), 1));
        shot(&w, "price");
        w.StringGrid1->SetCells(w.col(iUnitPrice), 1, "9.00");
        w.CalcTotals();
        t.dialogs.answers << IDYES;
        w.btnOKClick();
        EXPECT_TRUE(DBVarObj->DataChanged);
    }
    // The new price, the price before it, and an adjustment number made of TJ and the document's
    // own number.
    EXPECT_EQ(joined("select Unit_Price, OldIn_Price, Head_No from aAuditor where InWare_No=?", {no}),
              "9|8.5|TJ" + no);
    // The adjustment also reaches goods already sold from this document. The minimum is the right
    // test because the price rose: a single row left at 8.5 would show up.
    EXPECT_EQ(value("select min(Unit_Price) from aOutMemo where OutInWare_No=?", {no}), "9");
    TInMemo_F again('N');
    ASSERT_TRUE(again.LoadDocument('C', no));
    // The old price comes from the stored value and not from the current price, so it survives
    // closing and reopening the window.
    EXPECT_EQ(again.StringGrid1->Cells(again.col(iOldPrice), 1), "8.50");
    EXPECT_EQ(again.StringGrid1->Cells(again.col(iUnitPrice), 1), "9.00");
}

// A price stored with more digits than amounts show is shown with them, and a reopened
// document saved as it came back keeps it in every mode that saves.
TEST_F(StockInWindowTest, AReopenedDocumentSavedUnchangedKeepsItsPrices) {
    const QString no = savedStockIn();
    // Three decimals, one more than the amounts show. The totals match the price exactly, 10 ×
    // 8.125 = 81.25; rounding it to 8.13 would give 81.30 and be noticed.
    ExecBound("update aAuditor set Unit_Price=8.125, Pre_RetailPrice=12.345, Should_Amt=81.25, Real_Amt=81.25 "
              "where InWare_No=?", {no});
    // Each mode reopens what the one before it saved, so a rounding in any of them is caught in
    // that pass.
    for (char mode : {'E', 'F', 'C'}) {
        TInMemo_F w('N');
        ASSERT_TRUE(w.LoadDocument(mode, no)) << mode;
        w.show();
        EXPECT_EQ(w.StringGrid1->Cells(w.col(iUnitPrice), 1), "8.125") << mode;
        t.dialogs.answers << IDYES << IDYES;
        w.btnOKClick();
        EXPECT_TRUE(DBVarObj->DataChanged) << mode << messages().join(" / ").toStdString();
        EXPECT_EQ(joined("select Unit_Price, Pre_RetailPrice, Should_Amt from aAuditor where InWare_No=?", {no}),
                  "8.125|12.345|81.25") << mode;
        // The flag is global and stays set after a save. Left on, it would let the next mode pass
        // without having saved anything.
        DBVarObj->DataChanged = false;
    }
}

// Each reopened mode: its caption, the cells it lets the operator enter, whether it saves.
TEST_F(StockInWindowTest, ReopenedModesShowTheirCaptionAndOnlyTheirCells) {
    const QString no = savedStockIn();
    // E changes the document, F only its special items, C its prices, V audits it and 0 just
    // displays it.
    const struct {
        char mode;
        const char* shot;
        const char* title;
        // The lists are written inside the initializer of cases, so the arrays behind them live as
        // long as cases does. A case copied to outlive it would point at an array that is gone.
        std::initializer_list<GridRole> enterable;   // of iNum, iUnitPrice, iValid_Date, iRow_Remark
        bool saves;
    } cases[] = {
        {'E', "mode_modify", "修改入库单", {iNum, iUnitPrice, iValid_Date, iRow_Remark}, true},
        {'F', "mode_special", "修改入库单 特殊项(付款方式、入库日期...)", {iValid_Date, iRow_Remark}, true},
        {'C', "mode_price", "入库调价", {iUnitPrice}, true},
        {'V', "mode_audit", "审核入库单", {}, true},
        {'0', "mode_browse", "浏览入库单", {}, false},
    };
    // The date and remark columns have to be on display before the table can tell an enterable
    // cell from a locked one.
    SysPara.ViewValid_Date = SysPara.ViewRow_Remark = QStringLiteral("Y");
    for (const auto& c : cases) {
        TInMemo_F w('N');
        ASSERT_TRUE(w.LoadDocument(c.mode, no)) << c.mode;
        w.show();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
        // Each of the four columns is compared both ways: one the table does not list must refuse
        // the cursor, not merely go unmentioned.
        for (GridRole role : {iNum, iUnitPrice, iValid_Date, iRow_Remark})
            EXPECT_EQ(w.CanSelectCell(w.col(role), 1), std::find(c.enterable.begin(), c.enterable.end(), role) != c.enterable.end())
                << c.mode << " column " << w.col(role);
        EXPECT_EQ(w.btnOK->isVisible(), c.saves) << c.mode;
        EXPECT_EQ(w.btnLoc->isVisible(), c.mode != 'V' && c.mode != '0') << c.mode;
        // Usable as the window comes up, before any click in the grid.
        EXPECT_EQ(w.btnHisPrice->isEnabled(), c.saves) << c.mode;
        // The buttons are taken together: only E has insert visible and enabled and delete
        // enabled, and in every other mode at least one of the three must fail.
        EXPECT_EQ(w.btnInsert->isVisible() && w.btnInsert->isEnabled() && w.btnDelete->isEnabled(), c.mode == 'E') << c.mode;
        shot(&w, c.shot);
    }
}

// A save the database refuses part-way leaves nothing behind and the document on screen.
TEST_F(StockInWindowTest, AFailedSaveKeepsTheDocumentOnScreenWithTheError) {
    // The trigger is committed in a transaction of its own before the window saves. It refuses
    // only G2, the second row, so the save fails after G1 has gone in and there is something to
    // undo.
    RunSave([](SqlTransaction& tx) {
        tx.Exec("CREATE TRIGGER T_REFUSE_G2 FOR aAuditor BEFORE INSERT AS BEGIN "
                "IF (NEW.Material_ID = 'G2') THEN EXCEPTION E_STOCK_OUT '维C片不能入库'; END");
    });
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    w.eSupplier_Com->setText("S1");
    setRow(&w, 1, "G1", "10", "8.50");
    setRow(&w, 2, "G2", "4", "1.25");
    w.CalcTotals();
    w.btnOKClick();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("维C片不能入库")) << messages().first().toStdString();
    EXPECT_EQ(value("select count(*) from aAuditor"), "0");
    EXPECT_EQ(value("select count(*) from aSupplierPay"), "0");
    // Saving also writes the purchase price to the goods card. That update has to be undone with
    // the rows; coalesce lets an empty price and a zero one both count as untouched.
    EXPECT_EQ(value("select coalesce(First_Price, 0) from aMaterial where Material_ID='G1'"), "0") << "the card as it was";
    EXPECT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(w.StringGrid1->Cells(w.col(iID), 2), "G2");
    // 10 × 8.50 + 4 × 1.25 = 90, still on screen for the operator to correct and save again.
    EXPECT_EQ(w.eShould_Amt->text(), "90.00");
}

TEST_F(StockInWindowTest, OpeningStockFillsEveryGoodsInUseAndOwesNobody) {
    // Two goods that must not be filled in: a service, marked by its type FW, and below it one no
    // longer in use.
    AddGoods("FW01", "上门服务", "");
    ExecBound("update aMaterial set Material_BigType='FW' where Material_ID='FW01'");
    AddGoods("G9", "停用药", "");
    ExecBound("update aMaterial set Use_Flag='N' where Material_ID='G9'");
    TInMemo_F w('I');
    w.show();
    EXPECT_EQ(w.btnAdd->text(), "单个&A");
    EXPECT_TRUE(w.btnAllIni->isVisible());
    w.btnAllIni->click();
    EXPECT_EQ(w.LastDataRow(), 3);
    QStringList goods;
    for (int r = 1; r <= w.LastDataRow(); ++r) goods << w.StringGrid1->Cells(w.col(iID), r);
    EXPECT_EQ(goods, (QStringList{"G1", "G2", "G3"}));
    EXPECT_FALSE(w.CanSelectCell(w.col(iID), 1)) << "the goods of a filled grid stay";
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iNum));
    // Only the first row gets a quantity; the other two are left as the button filled them.
    typeCell(&w, "5");
    EXPECT_EQ(w.StringGrid1->Col(), w.col(iUnitPrice));
    shot(&w, "opening");
    w.btnOKClick();
    EXPECT_EQ(messages(), QStringList{});
    // Rows without a quantity are saved too, so three rows add up to the 5 that was typed.
    EXPECT_EQ(joined("select count(*), min(Supplier_Com), sum(In_Num) from aAuditor"), "3|qch001|5");
    EXPECT_EQ(value("select count(*) from aSupplierPay"), "0");
    EXPECT_EQ(w.ActionCode, '0') << "opening stock waits for the next button";
}

// 全部 reads each goods' last stock-in prices and lowest price for the whole grid at once;
// every row shows what its own lookup would have given.
TEST_F(StockInWindowTest, OpeningStockRowsTakeTheirLastPricesAsEachRowWould) {
    // The choice of where a price comes from is stored as the option's own text, so these strings
    // must match it exactly.
    SysPara.InUnitPriceType = QStringLiteral("上次的入库单价");
    SysPara.ViewPreRetailPrice = SysPara.ViewPreJobPrice = SysPara.LowestBuyPrice = QStringLiteral("Y");
    SysPara.PreRetailType = QStringLiteral("上次的预定零售价");
    SysPara.PreJobType = QStringLiteral("上次的预定批发价");
    CurOperator.P2 = CurOperator.P3 = true;
    // The latest purchase of G1 stands between older ones, so picking by position would go wrong:
    // by date the last price is 9, while the lowest, 7.5, is the oldest. G2 was bought only from
    // S1, and its lowest price is expected as 0.00 although its last price is found. G3 has no
    // history at all.
    const struct {
        const char* goods;
        const char* date;
        double price;
        double retail;
        const char* supplier;
    } history[] = {
        {"G1", "2024-01-10", 8, 12, "qch001"},
        {"G1", "2024-02-10", 9, 13, "S1"},      // the latest
        {"G1", "2023-12-01", 7.5, 11, "qch001"},
        {"G2", "2024-01-05", 1.1, 2, "S1"},
    };
    for (const auto& h : history) {
        // AddBatch knows nothing of these prices, so they are written afterwards to the row it
        // created, found by its List_No. The wholesale price is always one below retail, 13 giving
        // 12.
        const Batch b = AddBatch(h.goods, 5, h.date);
        ExecBound("update aAuditor set Unit_Price=?, Pre_RetailPrice=?, Pre_JobPrice=?, Supplier_Com=? where List_No=?",
                         {h.price, h.retail, h.retail - 1, h.supplier, b.list});
    }
    TInMemo_F w('I');
    w.show();
    t.dialogs.answers << IDYES;   // 已经设置过期初库存，继续吗？
    w.btnAllIni->click();
    ASSERT_EQ(w.LastDataRow(), 3);
    EXPECT_TRUE(messages().value(0).startsWith("已经设置过期初库存，继续吗？")) << messages().join(" / ").toStdString();
    const QList<GridRole> roles{iID, iUnitPrice, iPre_RetailPrice, iPre_JobPrice, iLowest_BuyPrice};
    const auto rowText = [&](int r) {
        QStringList cells;
        for (GridRole role : roles) cells << w.StringGrid1->Cells(w.col(role), r);
        return cells.join('|');
    };
    // Kept before the loop below overwrites the same cells with the single lookups.
    QStringList bulk;
    for (int r = 1; r <= 3; ++r) bulk << rowText(r);
    EXPECT_EQ(bulk.join(" / "), "G1|9.00|13.00|12.00|7.50 / G2|1.10|2.00|1.00|0.00 / G3|0.00|0.00|0.00|0.00");
    for (int r = 1; r <= 3; ++r) {
        w.FillLastUnitPrice(r);
        w.FillPresetPrices(r);
        // LowestBuyPrice returns its result and leaves the writing to the caller, whereas the two
        // calls before it fill their cells themselves.
        w.StringGrid1->SetCells(w.col(iLowest_BuyPrice), r, w.LowestBuyPrice(w.StringGrid1->Cells(w.col(iID), r)));
        EXPECT_EQ(rowText(r), bulk[r - 1]) << "row " << r;   // looked up by itself
    }
}

TEST_F(StockInWindowTest, AuditPassesTheDocumentAndBooksItsPayable) {
    // Must be on before the document is entered, so that it is saved as not yet audited.
    SysPara.Need_InAudit = QStringLiteral("Y");
    SetPara("Need_InAudit", "Y");
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    EXPECT_EQ(w.eAudit_State->currentText(), "未审核");
    w.eSupplier_Com->setText("S1");
    AddGoods("50010001", "甘草片", "盒");   // a code of the length the grid keeps on a key
    setRow(&w, 1, "50010001", "10", "8.50");
    w.CalcTotals();
    w.eReal_Amt->setText("50");   // part paid
    t.dialogs.answers << IDYES;
    w.btnOKClick();
    const QString no = value("select max(InWare_No) from aAuditor");
    // A document waiting for its audit owes the supplier nothing yet; the payable is expected only
    // after it has passed.
    EXPECT_EQ(value("select count(*) from aSupplierPay"), "0");
    t.dialogs.shown.clear();

    TInMemo_F a('N');
    ASSERT_TRUE(a.LoadDocument('V', no));
    a.show();
    EXPECT_EQ(a.windowTitle(), "审核入库单");
    // Moving about the grid leaves the amount paid as stored.
    QTest::keyClick(a.StringGrid1, Qt::Key_Down);
    QTest::keyClick(a.StringGrid1, Qt::Key_Up);
    EXPECT_EQ(a.eReal_Amt->text(), "50.00");
    shot(&a, "audit");
    const QString partPaid = QStringLiteral("应付金额与实付金额不相等，确实要保存吗？");
    // One answer only: it settles the question about the part payment, and the save then stops
    // because no audit result has been chosen.
    t.dialogs.answers << IDYES;
    a.btnOKClick();
    EXPECT_EQ(messages(), QStringList({partPaid, "请选择审核状态！"}));
    t.dialogs.shown.clear();
    // Choosing the result is what fills in the auditor, taken from the operator logged in.
    a.eAudit_State->setCurrentIndex(0);
    EXPECT_EQ(a.eAudit_Man->text(), "张三");
    // Two questions this time, the part payment and then the confirmation that the document
    // passes.
    t.dialogs.answers << IDYES << IDYES;
    a.btnOKClick();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().first(), partPaid);
    EXPECT_TRUE(messages().last().startsWith("确认要审核通过吗？")) << messages().last().toStdString();
    EXPECT_EQ(joined("select Audit_State, Audit_Man from aAuditor where InWare_No=?", {no}), "V|张三");
    // The payable keeps the full 85 due next to the 50 already paid.
    EXPECT_EQ(joined("select sPay_Amt, pReal_Amt, InListNo from aSupplierPay"), "85|50|" + no);
}

// The stock-in's print buttons ask the right to print stock-in bills, not the order's.
TEST_F(StockInWindowTest, PrintAsksTheStockInPrintRight) {
    // G1 and G2 are group codes here, apart from the goods of the same codes. B1 is the right that
    // lets the print through; BS alone is refused.
    ExecBound("insert into sGroup(Group_ID,Group_Name) values('G1','仓管组')");
    ExecBound("insert into sGroupPower(Group_ID,Function_ID) values('G1','B1')");
    ExecBound("insert into sGroup(Group_ID,Group_Name) values('G2','采购组')");
    ExecBound("insert into sGroupPower(Group_ID,Function_ID) values('G2','BS')");
    TInMemo_F w('N');
    w.btnPrint->setEnabled(true);
    // A null message stands for a print that goes through.
    const struct {
        const char* group;
        const char* message;
    } cases[] = {{"G1", nullptr}, {"G2", "权限不够，请与超级管理员联系！"}};
    // The window's document: one the style "样式一" prints.
    const QString no = SaveNewStockIn(MainDatabase(), [] {
        TStockInHead h;
        h.unit = kUnit;
        h.inDate = QDate(2024, 3, 5);
        h.supplier = QStringLiteral("S1");
        h.inputMan = QStringLiteral("张三");
        h.entryDate = QStringLiteral("2024-03-05");
        return h;
    }(), {[] {
        TStockInLine l;
        l.goods = QStringLiteral("G1");
        l.num = l.oldNum = 2;
        l.price = l.oldPrice = 8.5;
        l.storeID = QStringLiteral("1");
        return l;
    }()});
    // The quick print takes the document loaded in the window, so it is loaded before any click.
    ASSERT_TRUE(w.LoadDocument('E', no));
    QFile style(t.home() + "StyleIn.emd");
    ASSERT_TRUE(style.open(QIODevice::WriteOnly));
    style.write(QString("样式一\n").toUtf8());
    style.close();
    DesktopRecorder desktop;
    for (const auto& c : cases) {
        // SetUp's ADMIN is replaced, so that the outcome hangs on the rights given to the
        // operator's group.
        CurOperator.OperatorID = QStringLiteral("U01");
        CurOperator.GroupID = QString::fromLatin1(c.group);
        t.dialogs.shown.clear();
        // Cleared for each case; the page printed for the first group would otherwise be counted
        // for the second, which must print none.
        KeepBillPages(TPageStore());
        w.btnQuickPrint->click();
        EXPECT_EQ(LastBillPages().pageCount(), c.message ? 0 : 1) << c.group;
        if (c.message) {
            EXPECT_EQ(messages(), QStringList{QString::fromUtf8(c.message)}) << c.group;
        }
    }
}

// 历次进价 lists the row's goods' earlier stock-in prices; the one taken becomes the row's price
// for an operator who sees purchase prices, and stays out of reach for one who does not.
TEST_F(StockInWindowTest, APastPriceIsTakenIntoTheRowWithHistoryButton) {
    savedStockIn();   // 10 G1 at 8.50
    TInMemo_F w('N');
    w.show();
    w.btnAddClick();
    w.FocusFirstCell();
    pickGoods(&w, "G1");
    typeCell(&w, QStringLiteral("4"));
    // Both the goods card and the past purchase say 8.50. Only a different price in the row shows
    // whether the past one was taken.
    w.StringGrid1->SetCells(w.col(iUnitPrice), 1, QStringLiteral("9.00"));
    w.CalcTotals();
    ASSERT_TRUE(w.btnHisPrice->isVisible());
    ASSERT_TRUE(w.btnHisPrice->isEnabled()) << "follows 保存 once the grid was entered";
    EXPECT_EQ(w.btnHisPrice->toolTip(), "历次进货价");
    // The operator without the right comes first, while the row still holds 9.00. In the other
    // order the row would already have 8.50 and nothing could be told from it.
    for (bool p1 : {false, true}) {
        CurOperator.P1 = p1;
        QString title;
        WhenShown<TPopCode_F>([&](TPopCode_F* picker) {
            title = picker->windowTitle();
            const TResultModel* m = picker->DBGrid_Code->Model();
            ASSERT_EQ(m->rowCount(), 1);
            picker->DBGrid_Code->setCurrentIndex(m->index(0, picker->DBGrid_Code->VisibleColumnsInOrder().value(0)));
            // Calling the handler directly would work around a hidden button, so it is called only
            // when the operator could have clicked it.
            if (picker->btnOK->isVisible()) picker->btnOKClick();
        });
        QTest::mouseClick(w.btnHisPrice, Qt::LeftButton);
        EXPECT_TRUE(title.contains("历次进货价")) << title.toStdString();
        EXPECT_EQ(w.StringGrid1->Cells(w.col(iUnitPrice), 1), p1 ? "8.50" : "9.00") << p1;
    }
    // 4 × 8.50. The test does not call CalcTotals after taking the price, so the window has to
    // bring the total up to date itself.
    EXPECT_EQ(w.eShould_Amt->text(), "34.00");
    shot(&w, "past_price");
}

// F1 goes from anywhere to 收款 of the change calculator, its text selected; 帮助 says so.
TEST_F(StockInWindowTest, F1GoesToTheChangeCalculatorAndTheHelpTellsTheStockInsKeys) {
    TInMemo_F w('N');
    w.show();
    w.activateWindow();
    w.btnAddClick();
    // Something has to be in the field beforehand: if F1 did not select it, the digits typed below
    // would be added to the 100 and not replace it.
    w.eAmt->setText("100");
    w.FocusFirstCell();
    QTest::keyClick(w.StringGrid1, Qt::Key_F1);
    // The window's own focusWidget() remembers which child has the focus even when the window is
    // not the active one.
    EXPECT_EQ(w.focusWidget(), w.eAmt);
    EXPECT_EQ(w.eAmt->selectedText(), "100");
    QTest::keyClicks(w.focusWidget(), "50");
    EXPECT_EQ(w.eAmt->text(), "50") << "the digits go to 收款, not into the grid";
    EXPECT_TRUE(w.StringGrid1->Cells(w.col(iID), 1).isEmpty());

    const struct {
        char kind;
        const char* tail;
    } kinds[] = {{'N', "应付款日期 ＝ 入库日期 ＋ 付款期限\r\n"},
                 {'Y', "换货时请先退货，然后再新建所需要的货物。\r\n退货时数量必须录入负数。"},
                 {'I', "提示：所有药品的期初库存只需设置一次，以后的库存通过入库来增加！"}};
    for (const auto& k : kinds) {
        // The help goes by the kind in shared state at the moment it is opened, so one window
        // serves for all three texts.
        DBVarObj->InBillKind = k.kind;
        t.dialogs.shown.clear();
        w.NHelp->trigger();
        ASSERT_EQ(t.dialogs.shown.size(), 1);
        const QString help = t.dialogs.shown[0].text;
        EXPECT_TRUE(help.startsWith("录入新数据时，请先点击 新建 按钮！\r\nF1：              光标跳入找零计算\r\n")) << help.toStdString();
        EXPECT_TRUE(help.contains("找零 ＝ 收款 － 实付金额\r\n应付款日期 ＝ 入库日期 ＋ 付款期限\r\n"));
        EXPECT_TRUE(help.endsWith(QString::fromUtf8(k.tail))) << k.kind << help.toStdString();
    }
}

// Enter in the debt and in the staff fields moves on along the form instead of staying put.
TEST_F(StockInWindowTest, EnterInTheDebtAndTheStaffMovesOn) {
    // The staff fields are switched on before the window is built; a hidden field could not take
    // the focus.
    for (TFlagSetting* flag : {&SysPara.ViewChkMan, &SysPara.ViewKeepMan, &SysPara.ViewAccMan, &SysPara.ViewBuyMan})
        *flag = QStringLiteral("Y");
    TInMemo_F w('N');
    w.show();
    w.activateWindow();
    // QApplication::focusWidget(), used below, is null unless one of the application's windows is
    // active, so this window is made active explicitly.
    QApplication::setActiveWindow(&w);
    w.btnAddClick();
    const struct {
        QLineEdit* from;
        QWidget* to;
    } cases[] = {{w.eReal_Amt, w.eAmt},     {w.eOwe_Amt, w.esPay_EndDays}, {w.eChk_Man, w.eKeep_Man},
                 {w.eKeep_Man, w.eAcc_Man}, {w.eAcc_Man, w.eBuy_Man}};
    for (const auto& c : cases) {
        c.from->setFocus();
        QTest::keyClick(c.from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.to) << c.from->objectName().toStdString() << " went to "
                                                     << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    }
    w.eBuy_Man->setFocus();
    QTest::keyClick(w.eBuy_Man, Qt::Key_Return);
    // No fixed successor is laid down for the last staff field, only that Enter leaves it.
    EXPECT_NE(QApplication::focusWidget(), w.eBuy_Man);
    shot(&w, "enter_moves_on");
}
