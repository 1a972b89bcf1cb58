/*
 * Runs the stored procedures and the view behind sales documents directly, without a window, and
 * checks the tables they leave. SaleOfSeven sets up the common case: it saves a sale split over
 * two batches and then writes its header through P_AOUTMEMO_SUM. The tests then sum again, delete,
 * update the receiving unit or read the view, and compare document rows, batch quantities and
 * receivables. A TestDatabase has to exist before the sale is built, as the sale writes to the
 * main database. The system parameters are set in the database and so must be in place before the
 * procedure they are meant to steer.
 */
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/goods/stock_fixture.h"
#include "tests/common/modal_driver.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

// The tests of a folder compile together: the stock fixture's names (Line, …) stay in this file.
namespace out_memo_data_test {
using namespace stock_fixture;

namespace {
const QString kGoods = QStringLiteral("01010001");

// A sale of 7 at 12.5 over batches of 5 and 3: row 1 takes 5 from the first, row 2 takes 2
// from the second; the header written as the sales save writes it.
struct SaleOfSeven {
    Batch first, second;
    QString doc;
    // By default the sale is paid in full: 7 × 12.5 = 87.5.
    explicit SaleOfSeven(double real = 87.5, int amtMode = 1, const QString& audit = QStringLiteral("D")) {
        EnsureNumbering(MainDatabase());
        AddGoods(kGoods, "阿莫西林胶囊", "0.25g*24");
        // The dates decide which batch is used first: the 5 of January 1 go out whole and the
        // remaining 2 come from the next day's batch.
        first = AddBatch(kGoods, 5, "2024-01-01");
        second = AddBatch(kGoods, 3, "2024-01-02");
        doc = SaveDocument({Line(kGoods, 7)});
        // The rows must be saved before this, since the sum works on the document by its number.
        Sum(real, amtMode, audit);
    }
    // Can be called again on the same sale, which stands for saving the document a second time.
    void Sum(double real, int amtMode = 1, const QString& audit = QStringLiteral("D")) const {
        RunSave([&](SqlTransaction& tx) { SumOutMemo(tx, doc, real, amtMode, audit); });
    }
    static void SumOutMemo(SqlTransaction& tx, const QString& doc, double real, int amtMode, const QString& audit) {
        QStringList marks;
        // One mark for each of the procedure's 50 parameters. They are passed by position, so a
        // value added or dropped in the list below has to change this count too.
        for (int i = 0; i < 50; ++i) marks << QStringLiteral("?");
        tx.Exec(QStringLiteral("execute procedure P_AOUTMEMO_SUM(") + marks.join(',') + ')',
                {kUnit, "C001", 0, 0, 0, 0, 0, 0, 0, doc, "", "", 0, amtMode, "s1", "L", "", "", "1900-01-01", "",
                 "", "", "", 1, 0, 1, 2, "", "", "", "N", "", "1900-01-01", audit, "N", "N", 0, "", "N",
                 "2024-03-05", 87.5, real, "tester", "tester", "2024-03-05", "2024-03-05 09:00:00", "", "", "", 90});
    }
    // RowNo is handed on when a row is deleted but Order_ID stays with its row, so the ID is what
    // identifies a row across a deletion.
    int orderOfRow(int rowNo) const {
        return SqlValue("select Order_ID from aOutMemo where OutBase_No=? and RowNo=?", {doc, rowNo}).toInt();
    }
    // Type L deletes the single row with the given order ID; type D deletes the whole document,
    // and the ID is then passed as 0.
    void Delete(QChar type, int orderID, const QString& busKind = QStringLiteral("1")) const {
        RunSave([&](SqlTransaction& tx) {
            tx.Exec("execute procedure P_AOUTMEMO_D(?,?,?,?,?)", {busKind, QString(type), kUnit, orderID, doc});
        });
    }
    // A column name can't be bound as a parameter, so it is put into the text; pass only fixed
    // names. Row 1 is read because the document's totals are kept there.
    QString head(const char* column) const {
        return SqlValue(QStringLiteral("select %1 from aOutMemo where OutBase_No=? and RowNo=1").arg(column), {doc});
    }
};

int receivables(const QString& doc) {
    return SqlValue("select count(*) from aShouldGet where OutListNo=?", {doc}).toInt();
}
}  // namespace

TEST(OutMemoDelete, OneRowGivesBackItsStockAndHandsRowOneOn) {
    // Row 1 is 5 × 12.5 = 62.5, so 25 of the 87.5 remains due. The received amount drops by the
    // same 62.5: 87.5 becomes 25, while 30 would become −32.5 and stops at 0.
    const struct {
        const char* needAudit;
        const char* accDefAmt;
        double paid;
        double realAfter;       // row 1 and receivable after deleting the 62.5 of row 1
        double firstOutAfter;   // Out_Num of the batch row 1 took its 5 from
    } cases[] = {
        {"N", "N", 87.5, 25, 0},
        {"N", "N", 30, 0, 0},     // never below zero
        {"N", "Y", 0, 0, 0},      // finance keeps the received amounts
        {"Y", "N", 87.5, 25, 5},  // an unaudited row took nothing, so gives nothing back
    };
    for (const auto& c : cases) {
        TestDatabase t;
        SaleOfSeven sale(c.paid, 1, "I");
        // The parameters change only after the sale is saved, so the first batch stands at 5 out
        // in every case and the deletion alone decides whether it returns to 0.
        SetPara("NeedAudit", c.needAudit);
        SetPara("AccDefAmt", c.accDefAmt);
        // Read before the deletion, because afterwards this row is row 1 and no row 2 is left.
        const int secondOrder = sale.orderOfRow(2);
        sale.Delete('L', sale.orderOfRow(1));

        EXPECT_EQ(sale.orderOfRow(1), secondOrder) << c.paid;
        EXPECT_EQ(SqlValue("select count(*) from aOutMemo where OutBase_No=?", {sale.doc}), "1");
        EXPECT_DOUBLE_EQ(sale.head("OShould_Amt").toDouble(), 25);
        EXPECT_DOUBLE_EQ(sale.head("OReal_Amt").toDouble(), c.realAfter) << c.paid << c.needAudit << c.accDefAmt;
        EXPECT_DOUBLE_EQ(OutNum(sale.first), c.firstOutAfter) << c.needAudit;
        // The deleted row drew on the first batch only, so the second keeps its 2 out.
        EXPECT_DOUBLE_EQ(OutNum(sale.second), 2);
        // With AccDefAmt at Y the receivable is not looked at here.
        if (QString(c.accDefAmt) == "N") {
            EXPECT_DOUBLE_EQ(SqlValue("select sGet_Amt from aShouldGet where OutListNo=?", {sale.doc}).toDouble(), 25);
            EXPECT_DOUBLE_EQ(SqlValue("select sReal_Amt from aShouldGet where OutListNo=?", {sale.doc}).toDouble(),
                             c.realAfter);
        }
    }
}

TEST(OutMemoDelete, WholeDocumentRestoresStockCardAndRepairOrder) {
    TestDatabase t;
    ASSERT_TRUE(ExecBound("insert into aClient(ComUnit_ID,Client_ID,Client_Name,CardRemain_Amt) values(?,?,?,?)",
                                 {kUnit, "C001", "张三", 100}));
    ASSERT_TRUE(ExecBound("insert into bCarFix(ComUnit_ID,Fix_ID,Fix_No,CurState) values(?,1,'FX001','S')", {kUnit}));
    // Mode −1 ties the payment to the client's card: deleting the sale puts the 87.5 back on the
    // 100 there, which makes 187.5.
    SaleOfSeven sale(87.5, -1);
    // The header was written without a repair order, so the link is added by hand; through it the
    // deletion finds the order to set from S back to I.
    ASSERT_TRUE(ExecBound("update aOutMemo set Fix_No='FX001' where OutBase_No=?", {sale.doc}));
    // Makes sure there is a receivable to begin with, or the count of 0 after the deletion would
    // prove nothing.
    ASSERT_EQ(receivables(sale.doc), 1);

    // Business kind 4 is passed here in place of the default 1, for a sale tied to a repair order.
    sale.Delete('D', 0, "4");

    EXPECT_EQ(SqlValue("select count(*) from aOutMemo where OutBase_No=?", {sale.doc}), "0");
    EXPECT_EQ(receivables(sale.doc), 0);
    EXPECT_DOUBLE_EQ(OutNum(sale.first), 0);
    EXPECT_DOUBLE_EQ(OutNum(sale.second), 0);
    EXPECT_DOUBLE_EQ(SqlValue("select CardRemain_Amt from aClient where Client_ID='C001'").toDouble(), 187.5);
    EXPECT_EQ(SqlValue("select CurState from bCarFix where Fix_No='FX001'"), "I");
}

TEST(OutMemoSum, HeaderOnEveryRowTotalsOnRowOneAndOneReceivable) {
    for (const char* accDefAmt : {"N", "Y"}) {
        TestDatabase t;
        SetPara("AccDefAmt", accDefAmt);
        ASSERT_TRUE(ExecBound("insert into aClient(ComUnit_ID,Client_ID,Client_Name,Tel) values(?,?,?,?)",
                                     {kUnit, "C001", "张三", "123"}));
        SaleOfSeven sale(50);
        sale.Sum(60);   // saved again: the same receivable takes the new amount

        // The sum runs over both rows and still gives 87.5, so the total stands on one row and is
        // not repeated on the other.
        EXPECT_EQ(SqlValue("select sum(OShould_Amt) from aOutMemo where OutBase_No=?", {sale.doc}).toDouble(),
                  87.5);
        // Only the code C001 was passed in; name and telephone are filled in from the client's
        // record, on both rows. The 90 and s1 are values from the parameter list of the sum.
        EXPECT_EQ(SqlValue("select count(*) from aOutMemo where OutBase_No=? and Client_Name='张三' and "
                                  "Tel='123' and Get_Days=90 and Co_Seller='s1'",
                                  {sale.doc}),
                  "2");
        if (QString(accDefAmt) == "Y") {   // finance enters the received amount later
            // Although 60 was passed as received, no receivable is made and row 1 shows 0.
            EXPECT_EQ(receivables(sale.doc), 0);
            EXPECT_DOUBLE_EQ(sale.head("OReal_Amt").toDouble(), 0);
            continue;
        }
        // Two sums leave one receivable: the second replaced its 50 with 60 instead of adding a
        // row.
        ASSERT_EQ(receivables(sale.doc), 1);
        EXPECT_DOUBLE_EQ(SqlValue("select sGet_Amt from aShouldGet where OutListNo=?", {sale.doc}).toDouble(),
                         87.5);
        EXPECT_DOUBLE_EQ(SqlValue("select sReal_Amt from aShouldGet where OutListNo=?", {sale.doc}).toDouble(), 60);
        EXPECT_DOUBLE_EQ(sale.head("OReal_Amt").toDouble(), 60);
    }
}

TEST(OutMemoSum, ReceivingSideTakesWhatTheOutDocumentNowSends) {
    TestDatabase t;
    SaleOfSeven sale;
    // The receiving unit 2 starts with an outdated 3 pieces, and below with 3 × 12.5 = 37.5 to
    // pay, so every checked figure has to change to pass.
    ASSERT_TRUE(ExecBound(
        "insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,In_Num,Out_Num,Back_Num,"
        "Supplier_Com,Batch_No,StorePos_ID) values('2',1,'R1',1,?,3,0,0,?,'',1)",
        {kGoods, kUnit}));
    ASSERT_TRUE(ExecBound("insert into aSupplierPay(ComUnit_ID,ListNo,InListNo,PayType_ID,sPay_Amt,pReal_Amt) "
                                 "values('2',1,'R1',1,37.5,0)"));
    RunSave([&](SqlTransaction& tx) {
        // Names both ends: the sender's unit and document, and unit 2 with its stock-in R1. The
        // quantity is not among the values; the 7 expected below is what the sender's two rows add
        // up to.
        tx.Exec("execute procedure P_UPDATE_SUB_IN(1,?,'2','R1',?,'2024-03-06',?,12.5,1,?,87.5,87.5,'','h')",
                {kUnit, sale.doc, kGoods, kUnit});
    });
    EXPECT_DOUBLE_EQ(SqlValue("select In_Num from aAuditor where ComUnit_ID='2' and InWare_No='R1'").toDouble(), 7);
    EXPECT_DOUBLE_EQ(SqlValue("select Should_Amt from aAuditor where ComUnit_ID='2' and InWare_No='R1'").toDouble(),
                     87.5);
    EXPECT_DOUBLE_EQ(SqlValue("select sPay_Amt from aSupplierPay where ComUnit_ID='2'").toDouble(), 87.5);
    // The paid amount follows as well, from 0 to the full 87.5.
    EXPECT_DOUBLE_EQ(SqlValue("select pReal_Amt from aSupplierPay where ComUnit_ID='2'").toDouble(), 87.5);
}

TEST(OutMemoView, DerivedColumnsAndTexts) {
    TestDatabase t;
    SaleOfSeven sale(50);
    ASSERT_TRUE(ExecBound("update aMaterial set Cost_Price=4 where Material_ID=?", {kGoods}));
    // Row 2 loses its batch cost so that the view has to fall back on the goods' cost price, and
    // gets a retail price above the 12.5 it was sold at.
    ASSERT_TRUE(ExecBound("update aOutMemo set Retail_Price=15, Unit_Price=0, Valid_Date='' where OutBase_No=? "
                                 "and RowNo=2",
                                 {sale.doc}));
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select RowNo, Owe_Amt, FitPrice, In_Amt, Audit_State, Valid_Date, Create_Date, Audit_Date, "
                          "CurState from V_aOutMemo where OutBase_No=? order by RowNo",
                          {sale.doc});
    ASSERT_TRUE(q.next());
    // The index follows the select list, with RowNo at 0. Row 1 owes 87.5 − 50 = 37.5, the whole
    // document's debt, and row 2 below owes 0.
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 37.5);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 50);   // the batch's cost 10 × 5
    // The view turns the stored audit code D into this text.
    EXPECT_EQ(q.value(4).toString().trimmed(), "不需审");
    EXPECT_TRUE(q.value(7).isNull());
    EXPECT_EQ(q.value(8).toString().trimmed(), "零售");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 5);    // (15 − 12.5) × 2
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 8);    // no batch cost: the goods' 4 × 2
    EXPECT_TRUE(q.value(5).isNull());
    EXPECT_TRUE(q.value(6).isNull());
}

}  // namespace out_memo_data_test
