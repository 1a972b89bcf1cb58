/*
 * Checks how goods codes are numbered and what the goods and stock views show, each test on its
 * own database. Codes come in two ways: NextGoodsCode() proposes one without saving, while
 * P_NewMaterial_Mini saves the goods itself and returns the code it took. Both count on from the
 * largest number in use and pass over codes that do not end in one. AddCode() inserts rows
 * directly, so a test can set up codes that do not fit their class.
 */
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/sql_transaction.h"
#include "goods/goods_records.h"
#include "platform/db_connection.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>
#include <future>

using namespace stock_fixture;

namespace {
void AddCode(const QString& id, const QString& big, const QString& tiny, const QString& mid = "-") {
    ASSERT_TRUE(ExecBound("insert into aMaterial(Material_ID,Material_Name,Material_BigType,MidType_ID,"
                                 "Material_TinyType,Use_Flag) values(?,'x',?,?,?,'Y')",
                                 {id, big, mid, tiny}));
}

// Selecting from the procedure also inserts the goods, so the commit is needed for the new code to
// count for other connections. The database is a parameter so that a second connection can use it
// too.
QString NewMini(QSqlDatabase db, const QString& prefix, const QString& name) {
    SqlTransaction tx(db);
    const QString id = tx.Value("select * from P_NewMaterial_Mini('', ?, ?, '-', '01', '', 0, '', 'Y', '', 0, '', "
                                "0, 0, '', '')",
                                {name, prefix})
                           .toString();
    tx.Commit();
    return id;
}
}  // namespace

TEST(GoodsCode, CardProposesTheNextCounterOfTheClass) {
    TestDatabase t;
    EXPECT_EQ(NextGoodsCode("01", "-", "02"), "01020001");
    AddCode("01020009", "01", "02");
    AddCode("01030015", "01", "02");   // moved into the class, keeps its old code
    AddCode("0102ABCD", "01", "02");   // hand-typed, not a counter
    // The largest counter in the class is 15, from the goods moved in, so 16 follows under the
    // class's own prefix 0102.
    EXPECT_EQ(NextGoodsCode("01", "-", "02"), "01020016");
    AddCode("01059999", "01", "05");
    // After 9999 the counter grows to five digits, and the code to nine characters.
    EXPECT_EQ(NextGoodsCode("01", "-", "05"), "010510000");
    AddCode("010510000", "01", "05");
    // Counters are compared as numbers; compared as text, 9999 would rank above 10000 and the same
    // code would be proposed again.
    EXPECT_EQ(NextGoodsCode("01", "-", "05"), "010510001");

    // With this setting the middle class becomes part of the prefix: 01, 03, 02, then the counter.
    SysPara.FourDir = "Y";
    AddCode("0103020007", "01", "02", "03");
    EXPECT_EQ(NextGoodsCode("01", "03", "02"), "0103020008");
    // SysPara outlives the test and no fixture resets it here.
    SysPara.FourDir.text.clear();
}

TEST(GoodsCode, QuickCodesCountOnFromTheLargestNumber) {
    TestDatabase t;
    EXPECT_EQ(NewMini(t.db(), "FW", "注射费"), "FW000003");   // after the three default service items
    EXPECT_EQ(NewMini(t.db(), "50", "新药"), "50010001");
    AddCode("50ABCDEF", "50", "01");
    EXPECT_EQ(NewMini(t.db(), "50", "新药2"), "50010002");
    EXPECT_EQ(SqlValue("select Material_Name from aMaterial where Material_ID='50010002'"), "新药2");
}

TEST(GoodsCode, TwoWorkstationsCreatingAtOnceGetTwoCodes) {
    TestDatabase t;
    const QString path = t.home() + "Data/orvomedi.fdb";
    // Left open on purpose of the check below: its new code stays uncommitted while the second
    // workstation asks for one.
    SqlTransaction a;
    const QString first = a.Value("select * from P_NewMaterial_Mini('', 'A', 'FW', '-', '01', '', 0, '', 'Y', '', "
                                  "0, '', 0, 0, '', '')")
                              .toString();
    // The second workstation needs its own connection, created in its own thread, as Qt ties a
    // connection to the thread that made it. A failed opening returns the error text, which then
    // shows in the comparison with FW000004.
    auto second = std::async(std::launch::async, [path] {
        TConnection c(QStringLiteral("second_workstation"));
        QString error;
        if (!c.OpenFirebird(QString(), path, QString(), QString(), &error)) return error;
        return NewMini(c.Database(), "FW", "B");
    });
    // The timeout is the expected result: the second creation has to wait for the first. The
    // commit must come before get(), which would otherwise wait for a thread that cannot go on.
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    a.Commit();
    EXPECT_EQ(first, "FW000003");
    EXPECT_EQ(second.get(), "FW000004");
}

TEST(GoodsViews, CodesAsTextAndEmptyDatesAsNull) {
    TestDatabase t;
    EnsureNumbering(t.db());
    AddGoods("01010001", "当归");
    // A null flag must read as 作废, and IsAgentSale, not set here, as 否.
    ASSERT_TRUE(ExecBound("update aMaterial set Use_Flag=null, IsODC='Y' where Material_ID='01010001'"));
    EXPECT_EQ(SqlValue("select Use_Flag from V_aMaterial where Material_ID='01010001'"), "作废");
    EXPECT_EQ(SqlValue("select IsAgentSale from V_aMaterial where Material_ID='01010001'"), "否");
    EXPECT_EQ(SqlValue("select IsODC from V_aMaterial where Material_ID='01010001'"), "是");
    EXPECT_EQ(SqlValue("select Use_Flag from V_aMaterial where Material_ID='FW000000'"), "使用");

    AddBatch("01010001", 5, "2024-01-01");
    AddBatch("01010001", 3, "2024-01-02");
    SaveDocument({Line("01010001", 6)});
    EXPECT_EQ(SqlValue("select count(*) from V_aAuditor where Material_ID='01010001' and Create_Date is null "
                              "and Audit_Date is null and Audit_State='通过'"),
              "2");
    // 5 and 3 received less 6 sold leave 2, whether read per goods or summed over the rows of
    // V_HaveNumInRec.
    EXPECT_EQ(SqlValue("select Remain_Num from V_HaveNum where Material_ID='01010001'").toDouble(), 2);
    EXPECT_EQ(SqlValue("select sum(Remain_Num) from V_HaveNumInRec where Material_ID='01010001'").toDouble(), 2);
    EXPECT_EQ(SqlValue("select count(*) from V_aMateRemain where Material_ID='01010001'"), "2");
}
