/*
 * Drives the receipt window and the saving beneath it against a seeded client with unpaid
 * documents. A receipt is entered by client and amount, documents are marked for it, and F5 saves.
 * The tests then read three tables that have to agree: aComeAmt with one header per receipt,
 * aShouldGet with its rows per document or prepayment, and aOutMemo with what each document has
 * received. Some tests skip the window and call SaveAllotment or WriteAllotment, to pay documents
 * of several rows or to hold a transaction open. Dialog answers are queued in t.dialogs before the
 * step that asks.
 */
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"
#include "finance/invoice_queries.h"
#include "finance/money_rows.h"
#include "finance/supply_in.h"
#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/entry_grid.h"
#include "common/result_grid.h"
#include "tests/common/modal_driver.h"
#include "common/string_grid.h"
#include "platform/db_connection.h"
#include "platform/dialog_host.h"
#include "tests/core/business_rows.h"
#include "tests/finance/allot_window_driver.h"
#include "tests/finance/receipt_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QAction>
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
#include <future>
#include <gtest/gtest.h>

namespace {
// A shop with client C1 and his unpaid sales-out documents, each with the receivable row its
// sale wrote.
class ComeReceiptTest : public ::testing::Test {
protected:
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        MVars->LogDate = QDate(2024, 1, 15);
        MVars->LogDateText = "2024-01-15";
        InsertRow(t.db(), "aClient", {{"ComUnit_ID", "1"}, {"Client_ID", "C1"}, {"Client_Name", "张三药店"}});
    }

    // AmtMode_ID starts at 5 for a document without money; the tests expect 1 once it is paid in
    // full and 0 while it is paid in part. The receivable row goes in through InsertMoneyRow with
    // its receipt number left at the default, which is stored as -1, so queries for ComeNo>0 pass
    // it over.
    void Document(const QString& no, double due, double paid = 0) {
        // Static, so numbering goes on from test to test; a test that adds rows of its own takes
        // the next key from max(Order_ID).
        static int order = 0;
        InsertRow(t.db(), "aOutMemo",
                  {{"ComUnit_ID", "1"}, {"OutBase_No", no}, {"Order_ID", ++order}, {"RowNo", 1}, {"Client_ID2", "C1"},
                   {"OShould_Amt", due}, {"OReal_Amt", paid}, {"PerOut_Date", "2024-01-10"}, {"AmtMode_ID", 5}});
        RunSave([&](SqlTransaction& tx) {
            MoneyRow r;
            r.party = "C1";
            r.date = "2024-01-10";
            r.due = due;
            r.real = paid;
            r.document = no;
            InsertMoneyRow(tx, kReceiptSide, "1", r);
        });
    }

    // The first column of the first row, or an invalid QVariant when nothing matches. That
    // converts to 0, so a wrong document number reads as nothing received.
    QVariant Value(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q = SqlExec(t.db(), sql, values);
        return q.next() ? q.value(0) : QVariant();
    }
    double Received(const QString& no) { return Value("select OReal_Amt from aOutMemo where OutBase_No=?", {no}).toDouble(); }
    int AmtMode(const QString& no) { return Value("select AmtMode_ID from aOutMemo where OutBase_No=?", {no}).toInt(); }
    // What the client still has prepaid: rows with EarnType_ID 4 hold the money in sReal_Amt, and
    // offsets raise Rid_Amt on them. A prepayment of 100 with 20 used leaves 80; coalesce turns no
    // rows into 0.
    double Balance() {
        return Value("select coalesce(sum(sReal_Amt-Rid_Amt),0) from aShouldGet where EarnType_ID=4 and Get_ComName='C1'").toDouble();
    }
    // The receivable rows written by receipts: document and amount, in key order.
    QStringList ReceiptRows() {
        QStringList out;
        QSqlQuery q = SqlExec(t.db(), "select OutListNo,sReal_Amt,EarnType_ID,RidMark,Rid_Amt from aShouldGet where ComeNo>0 "
                                      "order by GetOrder_ID");
        // EarnType_ID, RidMark and Rid_Amt follow the amount. A blank RidMark leaves two spaces,
        // as in the rows of a plain receipt, and an offset shows Y.
        while (q.next())
            out << QString("%1 %2 %3 %4 %5").arg(q.value(0).toString().trimmed()).arg(q.value(1).toDouble()).arg(q.value(2).toInt())
                       .arg(q.value(3).toString().trimmed()).arg(q.value(4).toDouble());
        return out;
    }

    std::unique_ptr<TSupplyIn_F> Open(const QString& amount) { return OpenAllotWindow<TSupplyIn_F>("C1", "张三药店", amount); }
    void Mark(TSupplyIn_F& w, std::initializer_list<const char*> nos) { MarkDocuments(w, nos); }
    void Save(TSupplyIn_F& w) { QTest::keyClick(&w, Qt::Key_F5); }
};

TEST_F(ComeReceiptTest, MoneyGoesToTheDocumentsInTheOrderMarkedAndTheRestBecomesAPrepayment) {
    Document("P2401-00001", 300);
    Document("P2401-00002", 200);
    Document("P2401-00003", 50);
    // Money is placed in marking order: 300 for the first document, the remaining 100 for the
    // second, and 0 for the third, which therefore gets no receivable row from this receipt.
    auto w = Open("400");
    ASSERT_EQ(w->dxTreeList1->topLevelItemCount(), 3);
    Mark(*w, {"P2401-00001", "P2401-00002", "P2401-00003"});
    EXPECT_EQ(w->eHaveSum->text(), "400.00");
    EXPECT_EQ(w->eRemainSum->text(), "0.00");
    EXPECT_EQ(w->StringGrid1->Cells(TSupplyIn_F::cReal, 3), "0.00") << "marked after the money ran out";
    w->resize(1024, 700);
    FailureShot(w.get(), QStringLiteral("orvo_receipt_entry"));
    Save(*w);
    EXPECT_EQ(ReceiptRows(), QStringList({"P2401-00001 300 1  0", "P2401-00002 100 1  0"}));
    EXPECT_EQ(Received("P2401-00001"), 300);
    EXPECT_EQ(Received("P2401-00002"), 100);
    EXPECT_EQ(Received("P2401-00003"), 0);
    EXPECT_EQ(AmtMode("P2401-00001"), 1);
    EXPECT_EQ(AmtMode("P2401-00002"), 0);
    // The document's due amount stands on its first receivable row only.
    EXPECT_EQ(Value("select sum(sGet_Amt) from aShouldGet where OutListNo='P2401-00002'").toDouble(), 200);
    EXPECT_EQ(Value("select count(*) from aComeAmt where Come_Type='A' and Come_Amt=400").toInt(), 1);
    EXPECT_EQ(w->pOprHint->text(), "收款记录") << "the window waits for the next client";

    // A second receipt with money left over: asked, then kept as the client's prepayment.
    t.dialogs.answers = {IDYES};
    auto w2 = Open("250");
    Mark(*w2, {"P2401-00002"});
    EXPECT_EQ(w2->eRemainSum->text(), "150.00");
    Save(*w2);
    EXPECT_TRUE(t.dialogs.texts().contains("剩余金额 150.00 将被自动转为预收款项，保存吗？"));
    EXPECT_EQ(AmtMode("P2401-00002"), 1) << "paid in all by two receipts";
    EXPECT_EQ(Value("select count(*) from aShouldGet where EarnType_ID=4 and OutListNo='-1' and sReal_Amt=150 and ComeNo=2").toInt(), 1);
    EXPECT_EQ(Balance(), 150);
    // A blank text is stored as the empty text, as the SQL Server batch stores it, never as none.
    EXPECT_EQ(Value("select count(*) from aShouldGet where ComeNo>0 and (GetCheQue_No is null or GetRemark is null or "
                    "RidMark is null or Cs_Seller is null or HandleMan is null)").toInt(), 0);

    // Reopened, its prepayment comes back as a line of its own in a taller list.
    TSupplyIn_F edit;
    ASSERT_TRUE(edit.LoadForModify(2));
    ASSERT_EQ(edit.dxTreeList1->topLevelItemCount(), 2);
    EXPECT_EQ(edit.dxTreeList1->topLevelItem(1)->text(TSupplyIn_F::lNo), "预收款");
    EXPECT_FALSE(edit.btnBuyHis->isHidden()) << "the client's history beside his name";
    EXPECT_EQ(edit.pOut->maximumHeight(), 188 + 106);
}

TEST_F(ComeReceiptTest, AnOffsetConsumesThePrepaymentAndItsModifyNeitherCreatesNorLosesMoney) {
    Document("P2401-00001", 80);
    Document("P2401-00002", 60);
    t.dialogs.answers = {IDYES};
    auto pay = Open("100");
    Save(*pay);   // no document marked: all of it is prepaid
    ASSERT_EQ(Balance(), 100);

    t.dialogs.answers = {IDYES, IDYES};   // offset the prepayment; keep the rest
    // No amount is given, so the window offers the 100 prepaid as the sum to offset.
    auto off = Open(QString());
    EXPECT_EQ(off->lThisSum->text(), "预收款");
    EXPECT_EQ(off->eThisSum->text(), "100.00");
    Mark(*off, {"P2401-00001", "P2401-00002"});
    // 80 goes to the first document, so 20 of the 100 is left for the second, which owes 60.
    EXPECT_EQ(off->StringGrid1->Cells(TSupplyIn_F::cRid, 2), "20.00");
    Save(*off);
    EXPECT_EQ(Value("select trim(Come_Type) from aComeAmt where ComeNo=2").toString(), "B");
    // mid(1) leaves out the prepayment row of the first receipt. The offset rows carry Y and
    // repeat their amount in Rid_Amt, and with EarnType_ID 1 they stay out of Balance().
    EXPECT_EQ(ReceiptRows().mid(1), QStringList({"P2401-00001 80 1 Y 80", "P2401-00002 20 1 Y 20"}));
    EXPECT_EQ(Balance(), 0) << "consumed by exactly the marked total, no remainder row";
    EXPECT_EQ(Received("P2401-00002"), 20);

    // Modified to leave out the first document: as if only the second had been offset.
    TSupplyIn_F edit;
    ASSERT_TRUE(edit.LoadForModify(2));
    edit.show();
    EXPECT_TRUE(edit.IsOffset());
    t.dialogs.answers = {IDYES};
    // The loaded receipt comes with its documents marked, and marking one again takes it out.
    Mark(edit, {"P2401-00001"});
    Save(edit);
    // A modify does not keep its number: receipt 2 is removed and written anew as 3.
    EXPECT_EQ(Value("select trim(Come_Type) from aComeAmt where ComeNo=3").toString(), "B");
    EXPECT_EQ(Value("select count(*) from aComeAmt where ComeNo=2").toInt(), 0);
    // The 80 is taken back and the mode returns to 5, the state before any payment. The second
    // document keeps its 20 although it owes 60, so 100 - 20 = 80 is prepaid again.
    EXPECT_EQ(Received("P2401-00001"), 0);
    EXPECT_EQ(AmtMode("P2401-00001"), 5);
    EXPECT_EQ(Received("P2401-00002"), 20);
    EXPECT_EQ(Balance(), 80);
}

TEST_F(ComeReceiptTest, TheAmountIsTypedWithoutItsSeparatorsAndShownWithThem) {
    Document("P2401-00001", 3000);
    auto w = Open("1234.5");
    // Focus events reach the widgets of an active window, and the steps below depend on entering
    // and leaving the amount field.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(w->eThisSum->text(), "1,234.50");
    w->dxTreeList1->setFocus();
    w->eThisSum->setFocus();
    // The selection is made after the focus event returns. Without this step it would come later,
    // and the typed 1 would replace the whole amount instead of standing before it.
    QApplication::processEvents();   // entering selects the whole text
    EXPECT_EQ(w->eThisSum->text(), "1234.50");
    QTest::keyClick(w->eThisSum, Qt::Key_Home);
    QTest::keyClicks(w->eThisSum, "1");
    EXPECT_EQ(w->eRemainSum->text(), "11,234.50");
    w->dxTreeList1->setFocus();
    EXPECT_EQ(w->eThisSum->text(), "11,234.50");
    Mark(*w, {"P2401-00001"});
    EXPECT_EQ(w->eRemainSum->text(), "8,234.50");
}

TEST_F(ComeReceiptTest, RefusalsKeepTheEntry) {
    Document("P2401-00001", 300);
    struct Case {
        const char* amount;
        const char* message;
    };
    // This client has no prepayment, so a blank amount cannot mean an offset and is refused like
    // an unreadable one: no documents are listed and saving stays off.
    for (const Case& c : {Case{"", "请输入来款金额！"}, Case{"abc", "输入错误，请输入正确的金额！"}}) {
        t.dialogs.shown.clear();
        auto w = Open(c.amount);
        EXPECT_EQ(t.dialogs.texts(), QStringList({c.message}));
        EXPECT_EQ(w->dxTreeList1->topLevelItemCount(), 0);
        EXPECT_FALSE(w->btnOK->isEnabled());
    }
    // The amount lowered below what is marked.
    auto w = Open("300");
    Mark(*w, {"P2401-00001"});
    w->eThisSum->setFocus();
    w->eThisSum->selectAll();
    // 100 stands against 300 already marked. The save is refused, and the marks are not cut down
    // to fit.
    QTest::keyClicks(w->eThisSum, "100");
    t.dialogs.shown.clear();
    Save(*w);
    EXPECT_EQ(t.dialogs.texts(), QStringList({"剩余金额不足，请重新标记！"}));
    // A date after the business date is asked about; No keeps everything.
    w->eThisSum->setText("300.00");
    // Brings the remainder in line with the amount set by code, so the save gets past the check
    // above and reaches the date.
    w->CalcRemain();
    w->Edit("eCome_Date")->setText("2024-01-16");
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDNO};
    Save(*w);
    EXPECT_EQ(t.dialogs.texts(), QStringList({"来款日期 大于 系统日期2024-01-15，保存吗？"}));
    EXPECT_EQ(Value("select count(*) from aComeAmt").toInt(), 0);
    EXPECT_TRUE(w->btnOK->isEnabled());
}

TEST_F(ComeReceiptTest, AFailingRowLeavesNothingWritten) {
    for (const char* no : {"P2401-00001", "P2401-00002", "P2401-00003"}) Document(no, 100);
    SqlExec(t.db(), "create exception E_THIRD_ROW 'third row refused'");
    // The rows of the first two documents go in before the third raises the exception, so the save
    // fails with part of its work done. The header, those rows and the documents' amounts then
    // have to be rolled back together.
    SqlExec(t.db(), "create trigger T_THIRD_ROW for aShouldGet before insert as begin "
                    "if (new.ComeNo > 0 and new.OutListNo = 'P2401-00003') then exception E_THIRD_ROW; end");
    const int rows = Value("select count(*) from aShouldGet").toInt();
    auto w = Open("300");
    Mark(*w, {"P2401-00001", "P2401-00002", "P2401-00003"});
    Save(*w);
    EXPECT_EQ(Value("select count(*) from aComeAmt").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from aShouldGet").toInt(), rows);
    EXPECT_EQ(Value("select sum(OReal_Amt) from aOutMemo").toDouble(), 0);
    EXPECT_EQ(Value("select count(*) from aOutMemo where AmtMode_ID<>5").toInt(), 0);
    EXPECT_TRUE(w->btnOK->isEnabled()) << "the entry stays for another try";
    EXPECT_EQ(w->eHaveSum->text(), "300.00");
}

TEST_F(ComeReceiptTest, OnlyTheRowTextsAreTypedWithinTheirColumnsAndSavedWithTheirDocument) {
    CurOperator.OperatorName = "王店长";
    Document("P2401-00001", 300);
    Document("P2401-00002", 200);
    auto w = Open("500");
    Mark(*w, {"P2401-00001", "P2401-00002"});
    TStringGrid* g = w->StringGrid1;
    w->Entry->focusCell(TSupplyIn_F::cInvoice, 1);
    // setCurrentCell counts from 0 while Col() and Row() count the fixed column and row too, so
    // this aims at the amount cell of row 1.
    g->setCurrentCell(0, TSupplyIn_F::cReal - 1);
    EXPECT_EQ(g->Col(), TSupplyIn_F::cInvoice) << "amounts come from marking only";
    QTest::keyClicks(g, "FP0123456789ABCDEF");
    EXPECT_EQ(g->Cells(TSupplyIn_F::cInvoice, 1), "FP0123456789ABC") << "as long as the row's invoice column";
    // Return walks from invoice to handler to remark and then to the next row's invoice. The
    // handler of row 1 is already filled and is passed; in row 2 it is emptied by Delete, so that
    // Return has to fill in the operator.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Col(), TSupplyIn_F::cHandle);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Col(), TSupplyIn_F::cRemark) << "a filled handler moves on";
    QTest::keyClicks(g, "30 days");
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(int(TSupplyIn_F::cInvoice), 2)) << "the next row's invoice";
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(g->Cells(TSupplyIn_F::cHandle, 2), "");
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Cells(TSupplyIn_F::cHandle, 2), "王店长") << "an empty handler is the operator";
    Save(*w);
    QSqlQuery q = SqlExec(t.db(), "select trim(GetCheQue_No),trim(GetRemark),trim(HandleMan) from aShouldGet where ComeNo=1 "
                                  "order by GetOrder_ID");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    EXPECT_EQ(rows, QStringList({"FP0123456789ABC|30 days|王店长", "|" "|王店长"}));
}

TEST_F(ComeReceiptTest, TheListMenuChecksItsRightsAndOpensTheDocumentsInvoices) {
    CurOperator.OperatorID = kAdminID;
    Document("P2401-00001", 300);
    auto w = Open("100");
    w->dxTreeList1->setCurrentItem(w->dxTreeList1->topLevelItem(0));
    t.dialogs.shown.clear();
    QString shown;
    // Queued before the menu item is triggered, because the invoice window is modal and trigger()
    // returns after it closes.
    QTimer::singleShot(0, [&] {
        auto* q = qobject_cast<TInvoiceQry_F*>(QApplication::activeModalWidget());
        if (!q) return;
        shown = q->windowTitle() + (q->btnStat->isVisibleTo(q) ? " 统计" : "") + (q->DesignSql.contains("P2401-00001") ? " 本单" : "");
        q->close();
    });
    w->N2->trigger();
    EXPECT_EQ(shown, "销售开票信息查询 出库单号：P2401-00001 本单") << "the document's invoices only, without the statistics";
    EXPECT_EQ(t.dialogs.texts(), QStringList());
    CurOperator.OperatorID = "0002";   // a clerk whose group holds no rights
    for (QAction* item : {w->NViewOut, w->N2}) {
        t.dialogs.shown.clear();
        item->trigger();
        EXPECT_EQ(t.dialogs.texts(), QStringList({"权限不够，请与超级管理员联系！"})) << item->text().toStdString();
    }
}

// Documents of several rows, one of them paid in part before with its due amount on two
// receivable rows: every row of every document and every receivable row after one receipt.
TEST_F(ComeReceiptTest, AReceiptOfSeveralDocumentsLeavesEveryRowOfThemAsPaid) {
    Document("P2401-00001", 300);
    Document("P2401-00002", 200);
    Document("P2401-00003", 100);
    Document("P2401-00004", 80);
    // An earlier receipt paid 50 of the second and wrote its due amount again.
    SqlExec(t.db(), "update aOutMemo set OReal_Amt=50,AmtMode_ID=0 where OutBase_No='P2401-00002'");
    // Writes a receivable row for a document, with a key well above those of the rows from
    // Document(). A receipt number of -1 stands for none, as in those rows.
    const auto receivable = [&](int key, const char* no, double due, double real, int receipt) {
        InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", "1"}, {"GetOrder_ID", key}, {"Get_ComName", "C1"}, {"EarnType_ID", 1},
                                         {"sGet_Amt", due}, {"sReal_Amt", real}, {"OutListNo", no}, {"ComeNo", receipt}});
    };
    receivable(90, "P2401-00002", 200, 50, 7);
    // A second row without money for the third document. It and the row from Document() both have
    // to disappear when the receipt writes its own.
    receivable(91, "P2401-00003", 0, 0, -1);
    int order = Value("select max(Order_ID) from aOutMemo").toInt();
    // The extra rows hold no money but carry the mode of their document, 0 for the one paid in
    // part, so a mode updated on row 1 alone would show.
    for (const auto& [no, rows] : {std::pair("P2401-00001", 3), std::pair("P2401-00002", 2), std::pair("P2401-00003", 3),
                                   std::pair("P2401-00004", 2)})
        for (int row = 2; row <= rows; ++row)
            InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", "1"}, {"OutBase_No", no}, {"Order_ID", ++order}, {"RowNo", row},
                                           {"Client_ID2", "C1"}, {"OShould_Amt", 0}, {"OReal_Amt", 0}, {"AmtMode_ID", no == QString("P2401-00002") ? 0 : 5}});
    // The two amounts of a row are what the document still owed and what it gets now. 300 + 150 +
    // 50 uses up the 500, so no prepayment arises. The second document gets 150 because 50 of its
    // 200 was paid before.
    SaveAllotment(t.db(), UnitReceipt("C1", 500, 'A',
                                      {AllotRow{"P2401-00001", "2024-01-15", 300, 300, "", "王店长", "", ""},
                                       AllotRow{"P2401-00002", "2024-01-15", 150, 150, "", "王店长", "", ""},
                                       AllotRow{"P2401-00003", "2024-01-15", 100, 50, "", "王店长", "", ""}}));
    QStringList documents;
    for (const QVariantList& r : SqlRows(t.db(), "select OutBase_No,RowNo,OReal_Amt,AmtMode_ID from aOutMemo order by OutBase_No,RowNo", {}))
        documents << QString("%1/%2 %3 %4").arg(r[0].toString(), r[1].toString()).arg(r[2].toDouble()).arg(r[3].toInt());
    // Money is booked on the first row, the mode on each row of the document. The fourth document
    // was not in the receipt and stays at 5.
    EXPECT_EQ(documents, QStringList({"P2401-00001/1 300 1", "P2401-00001/2 0 1", "P2401-00001/3 0 1",
                                      "P2401-00002/1 200 1", "P2401-00002/2 0 1",
                                      "P2401-00003/1 50 0", "P2401-00003/2 0 0", "P2401-00003/3 0 0",
                                      "P2401-00004/1 0 5", "P2401-00004/2 0 5"}));
    // Due on each document's first row only; the last document's rows without money gave way
    // to the receipt's row, which carries its due amount.
    QStringList receivables;
    for (const QVariantList& r : SqlRows(t.db(), "select OutListNo,sGet_Amt,sReal_Amt,ComeNo from aShouldGet where EarnType_ID=1 "
                                                 "order by OutListNo,ComeNo", {}))
        receivables << QString("%1 %2 %3 %4").arg(r[0].toString()).arg(r[1].toDouble()).arg(r[2].toDouble()).arg(r[3].toInt());
    // The second document's due amount stood on two rows, 200 and 200. After the receipt the copy
    // on receipt 7's row is 0, so the rows add up to the 200 really due.
    EXPECT_EQ(receivables, QStringList({"P2401-00001 300 0 -1", "P2401-00001 0 300 1",
                                        "P2401-00002 200 0 -1", "P2401-00002 0 150 1", "P2401-00002 0 50 7",
                                        "P2401-00003 100 50 1",
                                        "P2401-00004 80 0 -1"}));
    EXPECT_EQ(Balance(), 0);
}

// A second workstation: its own connection, in a thread of its own.
QString SaveOnSecondConnection(const QString& path, Allotment r) {
    TConnection c(QStringLiteral("second_receipt_station"));
    QString error;
    if (!c.OpenFirebird(QString(), path, QString(), QString(), &error)) return "open: " + error;
    try {
        // The receipt number as text. A failure returns its message instead, which the caller's
        // toInt() turns into 0.
        return QString::number(SaveAllotment(c.Database(), r));
    } catch (const SqlError& e) {
        return e.message;
    }
}

TEST_F(ComeReceiptTest, TwoStationsPayingTheSameDocumentNeverOverpayIt) {
    Document("P2401-00001", 300);
    Allotment r;
    r.unit = "1";
    r.party = "C1";
    r.date = "2024-01-15";
    r.amount = 300;
    r.rows = {AllotRow{"P2401-00001", "2024-01-15", 300, 300, "", "王店长", "", ""}};
    // Station A has saved and not committed; B saves the same money against the same document.
    auto a = std::make_unique<SqlTransaction>();
    // Written inside A's open transaction, so B starts while the payment is not yet visible to it.
    const int first = WriteAllotment(*a, r);
    // launch::async starts a thread at once. A deferred call would run inside b.get(), after the
    // commit, and the two saves would not meet.
    auto b = std::async(std::launch::async, SaveOnSecondConnection, t.home() + "Data/orvomedi.fdb", r);
    a->Commit();
    const QString second = b.get();
    ASSERT_NE(second.toInt(), 0) << second.toStdString();
    EXPECT_NE(second.toInt(), first);
    EXPECT_EQ(Received("P2401-00001"), 300);
    EXPECT_EQ(Value("select sum(sReal_Amt) from aShouldGet where OutListNo='P2401-00001'").toDouble(), 300);
    EXPECT_EQ(Balance(), 300) << "B's money stays with the client as a prepayment";
}
}  // namespace

// One window takes receipt after receipt: after a save, and after 取消, 收款 starts the next
// one with the client picked by the button of its field.
TEST_F(ComeReceiptTest, ReceiptsFollowOneAnotherInOneWindow) {
    Document("P2401-00001", 300);
    Document("P2401-00002", 200);
    ExecBound("update aClient set Code_Status='使用'");   // offered by the picker
    auto w = Open("300");
    Mark(*w, {"P2401-00001"});
    Save(*w);
    auto* client = static_cast<TComboSMEdit*>(w->Edit("eClient_ID2"));
    const auto nextReceipt = [&](const QString& amount) {
        QTest::mouseClick(w->btnAdd, Qt::LeftButton);
        ASSERT_TRUE(client->isEnabled());
        ASSERT_TRUE(client->Button->isVisible());
        ASSERT_TRUE(client->Button->isEnabled()) << "the client is picked again";
        // Both answers are arranged before the button is clicked, as the click returns after the
        // picker and the amount box are closed.
        WhenShown<TPopCode_F>([](TPopCode_F* picker) {
            picker->DBGrid_Code->setCurrentIndex(picker->DBGrid_Code->Model()->index(0, 0));
            picker->btnOKClick();
        });
        // The amount is asked once the client is picked.
        auto* answer = new QTimer(w.get());
        // Polls because the amount box opens at an unknown time after the picker closes. While
        // another modal window is in front the cast gives null and the timer tries again; once the
        // box is answered the timer removes itself.
        QObject::connect(answer, &QTimer::timeout, [answer, amount] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box) return;
            box->setTextValue(amount);
            box->accept();
            answer->deleteLater();
        });
        answer->start(10);
        QTest::mouseClick(client->Button, Qt::LeftButton);
    };
    nextReceipt("100");
    EXPECT_EQ(client->text(), "C1");
    EXPECT_TRUE(w->btnBuyHis->isVisible()) << "beside the client picked";
    EXPECT_EQ(w->dxTreeList1->topLevelItemCount(), 1) << "the document still owing";
    t.dialogs.answers = {IDYES};   // given up
    QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(w->btnBuyHis->isVisible()) << "gone with the client";
    nextReceipt("200");
    Mark(*w, {"P2401-00002"});
    Save(*w);
    EXPECT_EQ(Received("P2401-00002"), 200);
    // The receipt given up after its amount of 100 left no header, so the 300 and the 200 make
    // two.
    EXPECT_EQ(Value("select count(*) from aComeAmt").toInt(), 2);
}
