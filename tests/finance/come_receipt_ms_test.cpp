/*
 * Checks the SQL Server form of a receipt by its text: AllotmentSqlServerText builds one batch,
 * and the first test looks for fragments that must or must not stand in it, without running it.
 * The second test saves a receipt of 0 through SaveAllotment on the Firebird test database and
 * checks that both dialects write its header.
 */
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"
#include "tests/finance/receipt_fixture.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {
// The quote in the client's number makes the receipts here show whether texts are escaped: it must
// arrive as 'O''C1'.
Allotment Receipt(double amount, char type, QList<AllotRow> rows, int old = 0) { return UnitReceipt("O'C1", amount, type, rows, old); }
}  // namespace

TEST(ComeReceiptSqlServer, OneBatchWithLockedKeysQuotedValuesAndTheUnitsOwnCleanUp) {
    TestDatabase t;
    CurOperator.OperatorName = "王店长";
    MVars->InputDateText = "2024-01-15";
    const AllotRow paid{"P2401-00001", "2024-01-15", 300, 300, "", "王店长", "", "S1"};
    // Money of 400 against 300 owed leaves 100 to prepay, hence @Left=100.000000. An offset of 500
    // against 300 leaves 200, which must not appear, since an offset consumes a prepayment and
    // does not create one.
    const struct {
        const char* what;
        Allotment receipt;
        QStringList contains;
        QStringList lacks;
    } cases[] = {
        {"a receipt of 0 still writes its header",
         Receipt(0, 'A', {}),
         {"insert into aComeAmt(", ",@ComeNo,'O''C1','2024-01-15',0.000000,", "with(UPDLOCK,HOLDLOCK) where ComUnit_ID='1'",
          " select @ComeNo "},
         {"delete from aShouldGet", "update aOutMemo"}},
        {"money against a document, the rest prepaid",
         Receipt(400, 'A', {paid}),
         {" delete from aShouldGet where ComUnit_ID='1' and sReal_Amt=0 and OutListNo='P2401-00001'",
          "if (@Real>0 and @Owe>=0 and @Real>@Owe) select @Real=@Owe", "update aOutMemo set OReal_Amt=isnull(OReal_Amt,0)+@Real",
          "select @Left=100.000000+@Unplaced", "'-1','N',0,@ComeNo,''"},
         {"Rid_Amt=isnull(Rid_Amt,0)+@Part"}},
        {"an offset consumes the prepayment and keeps no remainder",
         Receipt(500, 'B', {paid}),
         {"'P2401-00001','Y',@Real,@ComeNo,'S1'", "Rid_Amt=isnull(Rid_Amt,0)+@Part", "order by GetOrder_ID if"},
         {"select @Left=200"}},
        {"a modify takes the old receipt back first",
         Receipt(300, 'B', {paid}, 7),
         {"and ComeNo=7 delete from aComeAmt where ComUnit_ID='1' and ComeNo=7",
          "if (@OldType='B') begin select @Left=@Offset", "order by GetOrder_ID desc", "select @Left=@Others"},
         {}},
    };
    for (const auto& c : cases) {
        const QString text = AllotmentSqlServerText(c.receipt);
        for (const QString& s : c.contains) EXPECT_TRUE(text.contains(s)) << c.what << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.lacks) EXPECT_FALSE(text.contains(s)) << c.what << ": " << s.toStdString();
        // indexOf gives -1 for a receipt that replaces none, which still counts as before the
        // header. When the header itself is missing the comparison fails, as nothing here is below
        // -1.
        const int modify = text.indexOf("delete from aComeAmt"), header = text.indexOf("insert into aComeAmt");
        EXPECT_LT(modify, header) << c.what;
    }
}

// A receipt of 0 writes its header under Firebird too, as the batch does.
TEST(ComeReceiptSqlServer, AReceiptOfNothingIsKeptInBothDialects) {
    TestDatabase t;
    // The number returned by the save is the key the header is read back by.
    const int no = SaveAllotment(t.db(), Receipt(0, 'A', {}));
    QSqlQuery q = SqlExec(t.db(), "select Come_Amt,Client_ID from aComeAmt where ComUnit_ID='1' and ComeNo=?", {no});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 0);
    EXPECT_EQ(q.value(1).toString(), "O'C1");
    QSqlQuery rows = SqlExec(t.db(), "select count(*) from aShouldGet");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0) << "nothing to set against and nothing left over";
    EXPECT_TRUE(AllotmentSqlServerText(Receipt(0, 'A', {})).contains("insert into aComeAmt("));
}
