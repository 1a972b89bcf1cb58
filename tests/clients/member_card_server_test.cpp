// Two tills on the shop's Firebird server pay 100 each from a card holding 150 at the same
// moment: the card pays the one whose save reaches it first; the other, run again on the
// balance as it then stands, is refused whole.
#include "tests/sales/sale_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

TEST(MemberCardServer, TwoTillsPayingFromOneCardAtOnceNeverOverdrawIt) {
    TestDatabase local;   // the program's objects and parameters
    const QString password = QStringLiteral("Card-Pair-5");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString shop = server.RunScript(
        password, sale_fixture::ServerShopScript(10, QStringLiteral("insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID, "
                                                                    "Leaguer_Card, Card_Status, CardAdd_Amt, CardRemain_Amt) values "
                                                                    "('1', 'm001', '王芳', '01', 'Cm001', 'Y', 150, 150);\n")));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    TSaleDoc sale = sale_fixture::Sale({sale_fixture::Line(sale_fixture::kG, 1, 100)}, QStringLiteral("m001"));
    sale.amtMode = QStringLiteral("-1");
    // A third station holds the card in an open change: both tills meet on it.
    const sale_fixture::TillRace race = sale_fixture::SaveOnTwoTills(
        server, password, QStringLiteral("update aClient set Remark = 'held' where ComUnit_ID = '1' and Client_ID = 'm001'"), sale);
    ASSERT_TRUE(race.stations.isEmpty()) << race.stations.toStdString();
    EXPECT_EQ(race.saved.size(), 1) << race.refused.join('|').toStdString();
    EXPECT_EQ(race.refused, QStringList{QStringLiteral("卡内余额不足！还剩50.00元")});
    EXPECT_EQ(server.Query(password, "select cast(CardRemain_Amt as integer) || '|' || "
                                     "(select count(distinct OutBase_No) from aOutMemo) || '|' || "
                                     "(select cast(Out_Num as integer) from aAuditor where List_No = 1) "
                                     "from aClient where Client_ID = 'm001'"),
              "50|1|1");
}
