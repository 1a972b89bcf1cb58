/*
 * Drives the income and expense windows as a clerk would, with keys, buttons and grid cells, then
 * reads the tables to see what a save did. A save can reach beyond the money row: to a supplier or
 * client booked for the counterparty, or to the received amount and payment state of a sales
 * document. Questions and messages go through t.dialogs, where a test queues its answers before
 * the action that asks and compares the texts afterwards. Those texts pile up until they are
 * cleared, so the order of answer, action, check and clear matters.
 */
#include "common/entry_grid.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/expense_window.h"
#include "finance/income_window.h"
#include "finance/money_rows.h"
#include "platform/dialog_host.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class IncomeExpenseTest : public ::testing::Test {
protected:
    TestDatabase t;
    // Each counterparty starts on one side only: C1 as a client, 0300001 as a supplier. The tests
    // rely on this to see when a save books the missing one on the other side.
    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        MVars->LogDate = QDate(2024, 1, 15);
        MVars->LogDateText = "2024-01-15";
        InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "C1"}, {"Client_Name", "张三药店"}});
        InsertRow(t.db(), "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", "0300001"}, {"SupplierCom_Name", "李四"}, {"Supplier_Level", "03"}});
    }
    // Gives -1 when the query returns no row, so that this cannot pass for a count of 0.
    int Count(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q = SqlExec(t.db(), sql, values);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Sends key events, which setText does not, so the field's own key handling takes part.
    // Selecting everything first makes the typed text replace what was there.
    void Type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};
}  // namespace

// Saves borrowed money twice for one lender, then operating income against a sale. Client C1 has
// to become a supplier at the first save and be found again at the second, with SupplySelf_ID
// leading back to the client.
TEST_F(IncomeExpenseTest, BorrowedMoneyBooksItsLenderOnceAndOperatingIncomePaysTheDocument) {
    TSupplierGet_F w;
    w.show();
    w.btnAddClick();
    w.Edit("eEarnType_ID")->setText("2");
    w.Edit("eClient_ID2")->setText("C1");
    w.StartClientEntry();
    w.StringGrid1->SetCells(TSupplierGet_F::cReal, 1, "500");
    w.StringGrid1->SetCells(TSupplierGet_F::cHandle, 1, "王店长");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(t.dialogs.texts(), QStringList());
    EXPECT_EQ(Count("select count(*) from aShouldGet where EarnType_ID=2 and sReal_Amt=500 and OutListNo='-1'"), 1);
    EXPECT_EQ(Count("select count(*) from cSupplierCom where SupplierCom_Name='张三药店' and Input_Man='借入款项' and "
                    "SupplySelf_ID='C1'"), 1);
    // The next entry starts with the same type and counterparty: the saved row and an empty one.
    EXPECT_EQ(w.Type(), "2");
    w.StartClientEntry();
    // Row 1 is the receipt saved before, read back with two decimals; the new amount therefore
    // goes into row 2.
    EXPECT_EQ(w.StringGrid1->Cells(TSupplierGet_F::cReal, 1), "500.00");
    w.StringGrid1->SetCells(TSupplierGet_F::cDate, 2, "2024-01-15");
    w.StringGrid1->SetCells(TSupplierGet_F::cReal, 2, "20");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Count("select count(*) from cSupplierCom where SupplierCom_Name='张三药店'"), 1) << "created once";
    // The second F5 saved a grid holding both rows, yet the table has 2 and not 3: the row of 500
    // was not inserted again.
    EXPECT_EQ(Count("select count(*) from aShouldGet where EarnType_ID=2"), 2);

    // Operating income against a document: its received amount and payment state follow.
    InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "P2401-00001"}, {"Order_ID", 1}, {"RowNo", 1},
                                   {"Client_ID2", "C1"}, {"OShould_Amt", 300}, {"OReal_Amt", 0}, {"AmtMode_ID", 5}});
    // Gives the sale its own receivable row, with 300 due and nothing set as received. The save
    // below has to find this row by its document number and fill it, which the count of 1 at the
    // end proves.
    RunSave([](SqlTransaction& tx) {
        MoneyRow r;
        r.party = "C1";
        r.due = 300;
        r.document = "P2401-00001";
        InsertMoneyRow(tx, kReceiptSide, "1", r);
    });
    w.Edit("eEarnType_ID")->setText("1");
    w.ChooseDocument("P2401-00001", "2024-01-10", 300);
    // The document is dated 2024-01-10, so the cell shows that the date comes from LogDate and not
    // from the document.
    EXPECT_EQ(w.StringGrid1->Cells(TSupplierGet_F::cDate, 1), "2024-01-15") << "nothing received yet: the business date";
    w.StringGrid1->SetCells(TSupplierGet_F::cReal, 1, "120");
    // 300 due less the 120 just entered leaves 180.00, worked out before anything is saved.
    EXPECT_EQ(w.eRemain_Amt->text(), "180.00");
    w.resize(1024, 700);
    FailureShot(&w, QStringLiteral("orvo_income_window"));
    QTest::keyClick(&w, Qt::Key_F5);
    QSqlQuery doc = SqlExec(t.db(), "select OReal_Amt,AmtMode_ID from aOutMemo where OutBase_No='P2401-00001'");
    ASSERT_TRUE(doc.next());
    // The save carried the 120 over to the document, where OReal_Amt was 0, and AmtMode_ID went
    // from 5 to 0.
    EXPECT_EQ(doc.value(0).toDouble(), 120);
    EXPECT_EQ(doc.value(1).toInt(), 0);
    EXPECT_EQ(Count("select count(*) from aShouldGet where OutListNo='P2401-00001'"), 1) << "the sale's own row was rewritten";
}

// Walks one receipt row by keyboard as the administrator, saves it, then tries the same columns as
// an operator with fewer rights. The second half needs the receipt saved by the first.
TEST_F(IncomeExpenseTest, EachReceiptColumnTakesItsOwnKeysAndEnterWalksTheRow) {
    CurOperator.OperatorName = "王店长";
    InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", "P2401-00001"}, {"Order_ID", 1}, {"RowNo", 1},
                                   {"Client_ID2", "C1"}, {"OShould_Amt", 300}, {"OReal_Amt", 0}, {"AmtMode_ID", 5}});
    TSupplierGet_F w;
    w.show();
    w.btnAddClick();
    w.Edit("eEarnType_ID")->setText("1");
    w.Edit("eClient_ID2")->setText("C1");
    w.ChooseDocument("P2401-00001", "2024-01-10", 300);
    TStringGrid* g = w.StringGrid1;
    ASSERT_EQ(std::pair(g->Col(), g->Row()), std::pair(int(TSupplierGet_F::cDate), 1));
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Col(), TSupplierGet_F::cReal) << "the due column is hidden for operating income";
    EXPECT_EQ(g->Cells(TSupplierGet_F::cReal, 1), "300.00") << "what the document still owes";
    EXPECT_EQ(g->Cells(TSupplierGet_F::cHandle, 1), "王店长");
    struct Case {
        int col;
        const char* keys;
        const char* cell;
    };
    // Keys a column does not take are dropped one by one while the rest stay: in "-12a.5.0-" the
    // letter, the second point and the last sign go, which leaves -12.50. The date is last on
    // purpose, as the Enter after the loop completes it.
    const Case cases[] = {
        {TSupplierGet_F::cReal, "-12a.5.0-", "-12.50"},   // a refund: one sign, one point, no letters
        {TSupplierGet_F::cInvoice, "FP-7", "FP-7"},
        {TSupplierGet_F::cDate, "0x1a16", "0116"},
    };
    for (const Case& c : cases) {
        w.Entry->focusCell(c.col, 1);
        QTest::keyClicks(g, c.keys);
        EXPECT_EQ(g->Cells(c.col, 1), c.cell) << c.keys;
    }
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(TSupplierGet_F::cDate, 1), "2024-01-16") << "a short date is completed";
    // setCurrentCell counts rows and columns from 0, while Col, Row and Cells count from 1, hence
    // row 0 and the - 1. The Enter above had moved the cursor to cReal, and the refused selection
    // leaves it there.
    g->setCurrentCell(0, TSupplierGet_F::cRid - 1);
    EXPECT_EQ(g->Col(), TSupplierGet_F::cReal) << "offsets are never selected";
    w.Entry->focusCell(TSupplierGet_F::cRemark, 1);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(int(TSupplierGet_F::cDate), 2)) << "on to the next row's date";
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(w.focusWidget(), w.Edit("eOutListNo"));

    // A clerk barred from the receipt date types nothing into it, and no saved received amount
    // is reached by one barred from changing it.
    t.dialogs.answers = {IDYES};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(t.dialogs.texts(), QStringList{"第1行实收金额为负数（-12.50），确实要保存吗？"}) << "a refund is asked for";
    // Cleared so that the last check of the test sees only what the barred operator causes.
    t.dialogs.shown.clear();
    // One row has to carry the amount, date and invoice typed above, so the filtered and completed
    // texts are also what was stored.
    ASSERT_EQ(Count("select count(*) from aShouldGet where OutListNo='P2401-00001' and sReal_Amt=-12.5 and "
                    "sGet_Date='2024-01-16' and GetCheQue_No='FP-7'"), 1);
    // Up to here the operator was kAdminID, who could reach both columns; from here on the rights
    // of group G1 count.
    CurOperator.OperatorID = "0002";
    CurOperator.GroupID = "G1";
    for (const char* code : {"W8", "WV"}) InsertRow(t.db(), "sGroupPower", {{"Group_ID", "G1"}, {"Function_ID", code}});
    w.Edit("eEarnType_ID")->setText("1");
    // Chosen again so that row 1 now holds the saved receipt, which is what the bar on changing
    // the received amount is about.
    w.ChooseDocument("P2401-00001", "2024-01-10", 300);
    for (int col : {int(TSupplierGet_F::cDate), int(TSupplierGet_F::cReal)}) {
        // The cursor is first put on a column that stays open, so a refused move shows as the
        // cursor still being there.
        w.Entry->focusCell(TSupplierGet_F::cInvoice, 1);
        g->setCurrentCell(0, col - 1);
        EXPECT_EQ(g->Col(), TSupplierGet_F::cInvoice) << col;
    }
    // Row 2 is a new row, so the bar on the date holds there too and not just for a saved receipt.
    w.Entry->focusCell(TSupplierGet_F::cDate, 2);
    QTest::keyClicks(g, "0117");
    EXPECT_EQ(g->Cells(TSupplierGet_F::cDate, 2), "") << "the date is the system's";
    // The refusals are silent: neither the blocked moves nor the dropped keys bring up a message.
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
}

// Follows one loan through a save, a refused second save and a delete. The client for the supplier
// may appear only with a payment that is really written.
TEST_F(IncomeExpenseTest, MoneyLentBooksItsClientOnlyInsideAnAddOrModify) {
    TSupplierPay_F w;
    w.show();
    w.btnAddClick();
    Type(w.Edit("ePayType_ID"), "4");
    w.Edit("eSupplier_Com")->setText("0300001");
    Type(w.Edit("epReal_Amt"), "800");
    Type(w.Edit("eCheQue_No"), "ZP01");
    EXPECT_FALSE(w.Edit("esPay_Amt")->isVisible()) << "lent money has no amount due";
    w.resize(1024, 500);
    FailureShot(&w, QStringLiteral("orvo_expense_window"));
    w.btnOKClick();
    EXPECT_EQ(Count("select count(*) from aSupplierPay where PayType_ID=4 and pReal_Amt=800 and sPay_Amt=0 and InListNo='-1'"), 1);
    // The new client points back to its supplier: Leaguer_Card holds the supplier's ID, and
    // ClientType_ID takes the 03 of Supplier_Level.
    EXPECT_EQ(Count("select count(*) from aClient where Client_Name='李四' and Input_Man1='借出款项' and Leaguer_Card='0300001' "
                    "and ClientType_ID='03'"), 1);

    // The same cheque to the same supplier is refused, and nothing of it stays.
    SqlExec(t.db(), "delete from aClient where Client_Name='李四'");
    w.btnAddClick();
    Type(w.Edit("ePayType_ID"), "4");
    w.Edit("eSupplier_Com")->setText("0300001");
    Type(w.Edit("epReal_Amt"), "10");
    Type(w.Edit("eCheQue_No"), "ZP01");
    w.btnOKClick();
    EXPECT_TRUE(t.dialogs.texts().contains("已给此供应商用此支票号付过款！"));
    // The single payment left is the one of 800; the refused 10 left no row.
    EXPECT_EQ(Count("select count(*) from aSupplierPay"), 1);
    EXPECT_EQ(Count("select count(*) from aClient where Client_Name='李四'"), 0) << "the refused save created no client";
    w.btnCancelClick();
    t.dialogs.answers = {IDNO};

    // A delete never creates the client.
    const QString list = SqlValue("select ListNo from aSupplierPay");
    ASSERT_TRUE(w.LoadListNo(list));
    // The test sets the delete action and enables the button by hand, so OK runs straight into the
    // delete branch with the loaded payment.
    w.ActionCode = 'D';
    w.btnOK->setEnabled(true);
    // Queued before the click, because the answer has to be waiting when the delete asks.
    t.dialogs.answers = {IDYES};
    w.btnOKClick();
    EXPECT_EQ(Count("select count(*) from aSupplierPay"), 0);
    EXPECT_EQ(Count("select count(*) from aClient where Client_Name='李四'"), 0);
}

// Each receipt text is measured as the other money windows measure theirs (GBK bytes), each
// amount is rounded to the amount digits as it is entered, a negative one is asked for, and
// each fault is told once; a refused save writes nothing and leaves the cursor on the fault.
TEST_F(IncomeExpenseTest, ReceiptsAreCheckedAndRoundedAsEnteredAndEachFaultIsToldOnce) {
    TSupplierGet_F w;
    w.show();
    TStringGrid* g = w.StringGrid1;
    // Begins a new entry of borrowed money. The texts are cleared first, so each case is compared
    // with its own messages alone, including one that opening the entry might raise.
    const auto start = [&] {
        t.dialogs.shown.clear();
        w.btnAddClick();
        w.Edit("eEarnType_ID")->setText("2");
        w.Edit("eClient_ID2")->setText("C1");
        w.StartClientEntry();
    };
    // Types into row 1 and leaves the cell with Enter, which is when an amount is rounded or
    // refused. SetCells puts a text in without these steps.
    const auto enter = [&](int col, const QString& typed) {
        w.Entry->focusCell(col, 1);
        QTest::keyClicks(g, typed);
        QTest::keyClick(g, Qt::Key_Return);
    };
    // The lengths count bytes: 101 Chinese characters take 202 and break the limit of 200 just as
    // 201 letters do. An answer of 0 means that no question is expected, only a message.
    const struct { const char* what; int col; QString typed; int answer; const char* message; int faultCol; } refusals[] = {
        {"a remark of 201", TSupplierGet_F::cRemark, QString(201, 'r'), 0, "备注超长，最长200位！", TSupplierGet_F::cRemark},
        {"101 Chinese", TSupplierGet_F::cRemark, QString(101, QChar(0x5907)), 0, "备注超长，最长200位！", TSupplierGet_F::cRemark},
        {"300 Chinese", TSupplierGet_F::cRemark, QString(300, QChar(0x5907)), 0, "备注超长，最长200位！", TSupplierGet_F::cRemark},
        {"an invoice of 16", TSupplierGet_F::cInvoice, QString(16, '7'), 0, "发票号超长，最长15位！", TSupplierGet_F::cInvoice},
        {"1e15", TSupplierGet_F::cReal, "1000000000000000", 0, "金额输入错误！", TSupplierGet_F::cReal},
        {"-500 not confirmed", TSupplierGet_F::cReal, "-500", IDNO, "第1行实收金额为负数（-500.00），确实要保存吗？",
         TSupplierGet_F::cReal},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        start();
        // A good amount goes in first so that the tested column is the only fault; where that
        // column is the amount itself, the next line overwrites the 10.
        w.StringGrid1->SetCells(TSupplierGet_F::cReal, 1, "10");
        // Set without typing, so the fault reaches the save and the save's own check has to catch
        // it.
        w.StringGrid1->SetCells(c.col, 1, c.typed);
        if (c.answer) t.dialogs.answers = {c.answer};
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(t.dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        // The cursor starts elsewhere or not at will, but after the refusal it has to stand on the
        // faulty cell of row 1.
        EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(c.faultCol, 1));
        EXPECT_EQ(Count("select count(*) from aShouldGet"), 0);
        if (c.col == TSupplierGet_F::cRemark) FailureShot(&w, QStringLiteral("orvo_income_remark_refused"));
        // Drops the refused entry, so the next case begins with a fresh one.
        w.btnCancelClick();
    }

    // Typed with keys: rounded as Enter leaves the cell, and stored so.
    const struct { const char* typed; const char* shown; double stored; } amounts[] = {
        {"12.345", "12.35", 12.35},
        {"0.005", "0.01", 0.01},
    };
    for (const auto& a : amounts) {
        SCOPED_TRACE(a.typed);
        // Leaves the table empty, so the amount read back at the end can only be the one saved in
        // this round.
        SqlExec(t.db(), "delete from aShouldGet");
        start();
        enter(TSupplierGet_F::cReal, a.typed);
        EXPECT_EQ(g->Cells(TSupplierGet_F::cReal, 1), a.shown);
        QTest::keyClick(&w, Qt::Key_F5);
        EXPECT_EQ(t.dialogs.texts(), QStringList());
        EXPECT_EQ(SqlValue("select sReal_Amt from aShouldGet").toDouble(), a.stored);
    }
    // An amount out of range is told once as it is entered, and the cursor stays.
    SqlExec(t.db(), "delete from aShouldGet");
    start();
    // The same amount as in the refusals, but typed: the message now comes from leaving the cell
    // and reads 金额录入错误！, where the save says 金额输入错误！.
    enter(TSupplierGet_F::cReal, "1000000000000000");
    EXPECT_EQ(t.dialogs.texts(), QStringList{"金额录入错误！"});
    EXPECT_EQ(g->Col(), TSupplierGet_F::cReal);
    // A refund confirmed is saved, with a remark of 100 Chinese characters (200 bytes).
    w.btnCancelClick();
    start();
    // Entering the negative amount asks nothing yet; the single question in the list below comes
    // with the save.
    enter(TSupplierGet_F::cReal, "-500");
    w.StringGrid1->SetCells(TSupplierGet_F::cRemark, 1, QString(100, QChar(0x5907)));
    t.dialogs.answers = {IDYES};
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(t.dialogs.texts(), QStringList{"第1行实收金额为负数（-500.00），确实要保存吗？"});
    // char_length counts characters and not bytes, so a remark of exactly 200 bytes shows as 100
    // and was stored uncut.
    EXPECT_EQ(Count("select count(*) from aShouldGet where sReal_Amt=-500 and char_length(GetRemark)=100"), 1);
}
