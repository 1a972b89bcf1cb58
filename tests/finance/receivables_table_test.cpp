/*
 * Checks the rules that the database itself keeps for receivables and payables: numbering per
 * unit, the fields a change may not touch, and the amounts and dates the views derive. Receivable
 * rows go in through the stored procedure P_ASHOULDGET, payable rows through InsertMoneyRow inside
 * RunSave. Both are then read back with plain queries, without a window.
 */
#include "core/sql_transaction.h"
#include "finance/money_rows.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Gives the first column of the first row, or a null QVariant when the query returns no row, so a
// null alone does not tell an empty column from a missing row.
QVariant Value(QSqlDatabase db, const QString& sql) {
    QSqlQuery q = SqlExec(db, sql);
    return q.next() ? q.value(0) : QVariant();
}

// Adds a receivable of 100 with 40 received, which leaves 60 owing. The key is passed as 0 and the
// row's number is read back from the table afterwards.
void AddRow(QSqlDatabase db, const char* unit, const char* date = "2024-01-15") {
    SqlExec(db, QString("execute procedure P_ASHOULDGET('A', '%1', 0, 'C1', 'F01', '%2', 100, '', 1, 40, '李', '王店长', "
                        "'2024-01-15', 'P2401-00001', 0, '', 7, 'S1')")
                    .arg(unit, date));
}
}  // namespace

TEST(ReceivablesTable, RowsAreNumberedPerUnitAndAChangeKeepsWhoAndWhatTheyBelongTo) {
    TestDatabase t;
    AddRow(t.db(), "1");
    AddRow(t.db(), "2");
    // Unit 2's row was added in between, yet this one must become 1:2: the count runs within a
    // unit. 1900-01-01 stands for no date.
    AddRow(t.db(), "1", "1900-01-01");
    QSqlQuery keys = SqlExec(t.db(), "select ComUnit_ID,GetOrder_ID from aShouldGet order by ComUnit_ID,GetOrder_ID");
    QStringList seen;
    while (keys.next()) seen << keys.value(0).toString().trimmed() + ":" + keys.value(1).toString();
    EXPECT_EQ(seen, QStringList({"1:1", "1:2", "2:1"}));

    // The change passes new values throughout. Client, amounts, type and seller are taken over,
    // while who entered the row and when, its document and its ComeNo keep their first values: 王店长
    // and not X, 7 and not 99.
    SqlExec(t.db(), "execute procedure P_ASHOULDGET('E', '1', 1, 'C2', 'F02', '2024-02-01', 90, 'r', 3, 50, '赵', 'X', "
                    "'2030-01-01', 'OTHER', 5, 'Y', 99, 'S2')");
    QSqlQuery row = SqlExec(t.db(), "select Get_ComName,sGet_Amt,sReal_Amt,EarnType_ID,Input_Man,Input_Date,OutListNo,ComeNo,"
                                    "Rid_Amt,Cs_Seller from aShouldGet where ComUnit_ID='1' and GetOrder_ID=1");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "C2");
    EXPECT_EQ(row.value(1).toDouble(), 90);
    EXPECT_EQ(row.value(2).toDouble(), 50);
    EXPECT_EQ(row.value(3).toInt(), 3);
    EXPECT_EQ(row.value(4).toString(), "王店长");
    EXPECT_EQ(row.value(5).toDate(), QDate(2024, 1, 15));
    EXPECT_EQ(row.value(6).toString(), "P2401-00001");
    EXPECT_EQ(row.value(7).toInt(), 7);
    EXPECT_EQ(row.value(8).toDouble(), 5);
    EXPECT_EQ(row.value(9).toString(), "S2");

    // The view shows the empty date as none, and the owing of a row.
    EXPECT_TRUE(Value(t.db(), "select sGet_Date from V_aShouldGet where ComUnit_ID='1' and GetOrder_ID=2").isNull());
    // 100 − 40 = 60. This also proves that row 2 exists, which the null above could not.
    EXPECT_EQ(Value(t.db(), "select Remain_Amt from V_aShouldGet where ComUnit_ID='1' and GetOrder_ID=2").toDouble(), 60);
}

TEST(PayablesTable, TheViewShowsWhatIsOwedOrLeftOfAPrepaymentAndTheEmptyDateAsNone) {
    TestDatabase t;
    RunSave([](SqlTransaction& tx) {
        MoneyRow prepaid;   // 100 paid ahead, 30 of it set against later payables
        prepaid.party = "S1";
        prepaid.date = "2024-01-15";
        prepaid.type = 5;
        prepaid.real = 100;
        prepaid.rid = 30;
        InsertMoneyRow(tx, kPaymentSide, "1", prepaid);
        MoneyRow owed;      // owed without a date: 80 due, 50 paid
        owed.party = "S1";
        owed.due = 80;
        owed.real = 50;
        InsertMoneyRow(tx, kPaymentSide, "1", owed);
    });
    // The prepayment has 100 − 30 = 70 left, shown as −70 in Remain_Amt; the other row owes 80 −
    // 50 = 30 and has nothing left over.
    QSqlQuery q = SqlExec(t.db(), "select ListNo,Odd_Amt,Remain_Amt,sPay_Date from V_aSupplierPay where ComUnit_ID='1' order by ListNo");
    QStringList rows;
    while (q.next())
        rows << QString("%1 %2 %3 %4").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble())
                    .arg(q.value(3).isNull() ? "none" : q.value(3).toDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(rows, QStringList({"1 70 -70 2024-01-15", "2 0 30 none"}));
}
