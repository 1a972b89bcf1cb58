/*
 * Drives the supplier payment window against a test database and checks both what it shows and
 * which rows it saves. The window tests start with StockIn, which gives a document an unpaid
 * aAuditor row and a payable row; Open then shows the window, Mark chooses documents and Save
 * presses F5. Results are read back with SQL from tables that have to agree: aGoAmt holds the
 * payment, aSupplierPay its rows per document, aAuditor what each document has been paid. Dialog
 * answers must be queued before the step that asks. The last test uses no window and checks the
 * SQL Server batch as text.
 */
#include "common/entry_grid.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"
#include "finance/go_amt.h"
#include "finance/money_rows.h"
#include "platform/dialog_host.h"
#include "tests/core/business_rows.h"
#include "tests/finance/allot_window_driver.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// A shop with supplier S1 and his stock-ins still owing money, each with the payable row its
// stock-in wrote.
class SupplierPaymentTest : public ::testing::Test {
protected:
    // Each test gets its own fixture and so its own database; dialogs hands out the queued answers
    // and keeps the texts shown until a test clears them.
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        CurOperator.OperatorName = "王店长";
        MVars->LogDate = QDate(2024, 1, 15);
        MVars->LogDateText = "2024-01-15";
        InsertRow(t.db(), "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", "S1"}, {"SupplierCom_Name", "华东医药"}});
    }

    // The counter is static, so List_No keeps rising across tests in one run and no test may rely
    // on its value. AmtMode_ID starts at 5, the state of a document nothing has been paid on.
    void StockIn(const QString& no, double due) {
        static int list = 0;
        InsertRow(t.db(), "aAuditor",
                  {{"ComUnit_ID", "1"}, {"List_No", ++list}, {"InWare_No", no}, {"aOrder_ID", 1}, {"Material_ID", "G1"},
                   {"Supplier_Com", "S1"}, {"Should_Amt", due}, {"Real_Amt", 0}, {"In_Date", "2024-01-10"}, {"AmtMode_ID", 5}});
        RunSave([&](SqlTransaction& tx) {
            MoneyRow r;
            r.party = "S1";
            r.date = "2024-01-10";
            r.due = due;
            r.document = no;
            InsertMoneyRow(tx, kPaymentSide, "1", r);
        });
    }

    QVariant Value(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q = SqlExec(t.db(), sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    double Paid(const QString& no) { return Value("select Real_Amt from aAuditor where InWare_No=? and aOrder_ID=1", {no}).toDouble(); }
    // 5 before any payment, 0 when partly paid, 1 when paid in full.
    int State(const QString& no) { return Value("select AmtMode_ID from aAuditor where InWare_No=? and aOrder_ID=1", {no}).toInt(); }
    // What is left of the supplier's prepayments: 100 paid in advance with 80 offset gives 20. The
    // coalesce makes it 0 when there are no such rows.
    double Balance() {
        return Value("select coalesce(sum(pReal_Amt-Rid_Amt2),0) from aSupplierPay where PayType_ID=5 and Supplier_Com='S1'").toDouble();
    }

    std::unique_ptr<TGoAmt_F> Open(const QString& amount) { return OpenAllotWindow<TGoAmt_F>("S1", "华东医药", amount); }
    // Marking works as a toggle: a document that is already marked loses its mark and its allotted
    // amount.
    void Mark(TGoAmt_F& w, std::initializer_list<const char*> nos) { MarkDocuments(w, nos); }
    void Save(TGoAmt_F& w) { QTest::keyClick(&w, Qt::Key_F5); }
};

TEST_F(SupplierPaymentTest, MoneyPaysTheStockInsInTheOrderMarkedAndAPaymentInTwoPartsPaysInFull) {
    StockIn("I2401-00001", 250);
    StockIn("I2401-00002", 400);
    auto w = Open("450");
    ASSERT_EQ(w->dxTreeList1->topLevelItemCount(), 2);
    // The order decides who is paid first: 450 covers the 250 of the first document, and the
    // remaining 200 goes to the second, which owes 400.
    Mark(*w, {"I2401-00001", "I2401-00002"});
    EXPECT_EQ(w->StringGrid1->Cells(TGoAmt_F::cReal, 2), "200.00");
    EXPECT_EQ(w->eRemainSum->text(), "0.00");
    w->resize(1024, 700);
    FailureShot(w.get(), QStringLiteral("orvo_supplier_payment"));
    Save(*w);
    EXPECT_EQ(t.dialogs.texts(), QStringList());
    EXPECT_EQ(Paid("I2401-00001"), 250);
    EXPECT_EQ(Paid("I2401-00002"), 200);
    EXPECT_EQ(State("I2401-00001"), 1);
    EXPECT_EQ(State("I2401-00002"), 0);
    EXPECT_EQ(Value("select count(*) from aGoAmt where GoNo=1 and Go_Type='A' and Go_Amt=450 and SupplierCom_ID='S1'").toInt(), 1);
    EXPECT_EQ(Value("select count(*) from aSupplierPay where GoNo=1 and PayType_ID=1").toInt(), 2);
    EXPECT_EQ(w->pOprHint->text(), "付款记录") << "the window waits for the next supplier";

    // The 200 still owing on the second document brings it to 400 and its state from 0 to 1.
    auto second = Open("200");
    Mark(*second, {"I2401-00002"});
    Save(*second);
    EXPECT_EQ(Paid("I2401-00002"), 400);
    EXPECT_EQ(State("I2401-00002"), 1) << "paid in two instalments";
    // The due amount stands on the document's first payable row only.
    EXPECT_EQ(Value("select sum(sPay_Amt) from aSupplierPay where InListNo='I2401-00002'").toDouble(), 400);
}

TEST_F(SupplierPaymentTest, ARemainderIsPrepaidAndAnOffsetSpendsWhatItAllotsAlsoWhenModified) {
    StockIn("I2401-00001", 80);
    StockIn("I2401-00002", 60);
    t.dialogs.answers = {IDYES};
    // Nothing is marked, so the whole 100 is remainder and becomes a prepayment, stored under
    // document number -1.
    auto pay = Open("100");
    Save(*pay);
    EXPECT_TRUE(t.dialogs.texts().contains("剩余金额 100.00 将被自动转为预付款，保存吗？"));
    EXPECT_EQ(Value("select count(*) from aSupplierPay where PayType_ID=5 and InListNo='-1' and pReal_Amt=100 and GoNo=1").toInt(), 1);
    EXPECT_EQ(Value("select count(*) from aSupplierPay where GoNo=1 and (CheQue_No is null or SupRemark is null or RidMark2 is null)")
                  .toInt(), 0) << "a blank text is the empty text, as under SQL Server";

    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES, IDYES};   // offset the prepayment; leave the rest unspent
    // An empty amount together with an existing prepayment makes the window offer an offset
    // instead of asking for money.
    auto off = Open(QString());
    EXPECT_EQ(t.dialogs.texts().value(0), "该供应商有预付款 100.00 ，要抵消预付款吗？");
    EXPECT_EQ(off->lThisSum->text(), "预付款");
    Mark(*off, {"I2401-00001"});
    Save(*off);
    // The offset is booked at the 80 allotted, not at the 100 available, which leaves a balance of
    // 20.
    EXPECT_EQ(Value("select Go_Amt from aGoAmt where GoNo=2 and Go_Type='B'").toDouble(), 80) << "what it allotted";
    EXPECT_EQ(Value("select count(*) from aSupplierPay where GoNo=2 and RidMark2='Y' and Rid_Amt2=80").toInt(), 1);
    EXPECT_EQ(Balance(), 20);

    // Modified to set nothing against the document: as if it had never been offset.
    TGoAmt_F edit;
    ASSERT_TRUE(edit.LoadForModify(2));
    edit.show();
    EXPECT_TRUE(edit.IsOffset());
    EXPECT_TRUE(edit.btnSupHis->isVisible()) << "the supplier's history beside his name";
    t.dialogs.answers = {IDYES};
    // The loaded offset comes with its document already marked, so this takes the mark off. Saving
    // must then undo the 80: the document returns to state 5, not 0, and the balance to 100.
    Mark(edit, {"I2401-00001"});
    // Only the document of this offset is listed, although I2401-00002 still owes 60.
    ASSERT_EQ(edit.dxTreeList1->topLevelItemCount(), 1);
    Save(edit);
    EXPECT_EQ(Paid("I2401-00001"), 0);
    EXPECT_EQ(State("I2401-00001"), 5);
    EXPECT_EQ(Balance(), 100) << "nothing offset any more";
    EXPECT_EQ(Value("select count(*) from aGoAmt where Go_Type='B'").toInt(), 1) << "kept its kind";
}

TEST_F(SupplierPaymentTest, RefusalsKeepTheEntry) {
    StockIn("I2401-00001", 300);
    struct Case {
        const char* amount;
        const char* message;
    };
    // Without a prepayment to offset, an empty amount is refused as soon as the window opens, just
    // like one that is no number.
    for (const Case& c : {Case{"", "请输入付款金额！"}, Case{"abc", "输入错误，请输入正确的金额！"}}) {
        t.dialogs.shown.clear();
        auto w = Open(c.amount);
        EXPECT_EQ(t.dialogs.texts(), QStringList({c.message}));
        EXPECT_FALSE(w->btnOK->isEnabled());
    }
    auto w = Open("300");
    Mark(*w, {"I2401-00001"});
    struct Refusal {
        const char* amount;
        const char* date;
        const char* message;
    };
    // Each row breaks one thing while 300 stays marked: 100 is less than the marked sum, the next
    // amount is too large, and the last has a valid amount but month 13. Exactly one message is
    // expected, so no question about a remainder may come first.
    const Refusal refusals[] = {
        {"100", "2024-01-15", "剩余金额不足，请重新标记！"},
        {"99999999999999", "2024-01-15", "金额输入错误！"},
        {"300", "2024-13-01", nullptr},   // the date message
    };
    for (const Refusal& r : refusals) {
        w->eThisSum->setText(r.amount);
        // Brings the remainder in line with the amount just set, before Save checks it.
        w->CalcRemain();
        w->Edit("eGo_Date")->setText(r.date);
        t.dialogs.shown.clear();
        Save(*w);
        EXPECT_EQ(t.dialogs.texts(), QStringList({r.message ? QString(r.message) : MVars->DateErrorMsg})) << r.amount;
    }
    EXPECT_EQ(Value("select count(*) from aGoAmt").toInt(), 0);
    EXPECT_TRUE(w->btnOK->isEnabled());
}

TEST_F(SupplierPaymentTest, AFailingRowLeavesNothingWritten) {
    StockIn("I2401-00001", 100);
    StockIn("I2401-00002", 100);
    SqlExec(t.db(), "create exception E_SECOND_ROW 'second row refused'");
    // Created after the stock-ins, whose payable rows are therefore already in. It refuses only
    // the second document's payment row, so the failure comes in the middle of the save and the
    // rollback has earlier writes to undo.
    SqlExec(t.db(), "create trigger T_SECOND_ROW for aSupplierPay before insert as begin "
                    "if (new.GoNo > 0 and new.InListNo = 'I2401-00002') then exception E_SECOND_ROW; end");
    // The stock-ins already wrote payable rows, so the count is compared with this figure and not
    // with zero.
    const int rows = Value("select count(*) from aSupplierPay").toInt();
    auto w = Open("200");
    Mark(*w, {"I2401-00001", "I2401-00002"});
    Save(*w);
    EXPECT_EQ(Value("select count(*) from aGoAmt").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from aSupplierPay").toInt(), rows);
    EXPECT_EQ(Value("select sum(Real_Amt) from aAuditor").toDouble(), 0);
    EXPECT_TRUE(w->btnOK->isEnabled()) << "the entry stays for another try";
}

// The quote in the party must come out doubled. Of the 500 paid only 300 is allotted, so the batch
// also needs a row under -1 for the other 200.
TEST(SupplierPaymentSqlServer, TheBatchNamesThePayablesAndTheStockIns) {
    TestDatabase t;
    Allotment r;
    r.side = &kPaymentSide;
    r.unit = "1";
    r.party = "S'1";
    r.date = "2024-01-15";
    r.amount = 500;
    r.rows = {AllotRow{"I2401-00001", "2024-01-15", 300, 300, "", "王店长", "", ""}};
    const QString text = AllotmentSqlServerText(r);
    for (const char* s : {"insert into aGoAmt(ComUnit_ID,GoNo,SupplierCom_ID,Go_Date,Go_Amt,", ",@GoNo,'S''1','2024-01-15',500.000000,",
                          "update aAuditor set Real_Amt=isnull(Real_Amt,0)+@Real where InWare_No='I2401-00001' and ComUnit_ID='1' and aOrder_ID=1",
                          "'I2401-00001','',0,@GoNo)", "'-1','N',0,@GoNo)", " select @GoNo "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Cs_Seller"));
}
}  // namespace
