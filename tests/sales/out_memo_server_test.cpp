// Two workstations through a Firebird server at once: opening a loss report in the same new
// units gives each unit its loss client exactly once; selling the last units of a goods item
// lets one sale through and refuses the other whole.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "sales/sale_save.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/support/station.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QSqlDatabase>
#include <gtest/gtest.h>

TEST(OutMemoServer, TwoStationsCreatingTheLossClientOfNewUnitsLeaveOneRowEach) {
    const QString password = QStringLiteral("Loss-Pair-3");
    FirebirdServer server;
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();

    const int units = 100;
    QProcess stations[2];
    for (QProcess& p : stations) StartStation(p, server.DatabaseAddress(), password, StationWork::LossClients, units);
    for (QProcess& p : stations) {
        const StationRun run = FinishStation(p);
        EXPECT_EQ(run.saved.size(), units);
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    }
    EXPECT_EQ(server.Query(password, "select count(*) || '|' || count(distinct ComUnit_ID) from aClient where Client_ID='matebad001' "
                                     "and ClientType_ID='00' and C_Abbr='SPBS'"),
              "100|100");
}

// Two tills on the shop's server sell 3 of the last 4 units of one goods at the same moment:
// the one that takes the batch first saves; the other meets the shortage when its turn comes,
// on the batch as it stands, and writes nothing at all.
TEST(OutMemoServer, TwoTillsSellingTheLastUnitsAtOnceOneSavesTheOtherIsRefused) {
    TestDatabase local;   // the program's objects and parameters
    const QString password = QStringLiteral("Sale-Pair-4");
    FirebirdServer server;
    const QString shop = sale_fixture::OpenServerShop(server, password, 4,
                                                      QStringLiteral("insert into aClient (ComUnit_ID, Client_ID, Client_Name, "
                                                                     "ClientType_ID) values ('1', 'gr001', '普通个人客户', '01');\n"));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    // A third station holds the batch in an open change: both tills start saving before it
    // commits and meet on the batch.
    const sale_fixture::TillRace race = sale_fixture::SaveOnTwoTills(
        server, password, QStringLiteral("update aAuditor set Out_Date = '2024-03-01' where ComUnit_ID = '1' and List_No = 1"),
        sale_fixture::Sale({sale_fixture::Line(sale_fixture::kG, 3, 9.5)}));
    ASSERT_TRUE(race.stations.isEmpty()) << race.stations.toStdString();
    EXPECT_EQ(race.saved.size(), 1) << race.refused.join('|').toStdString();
    EXPECT_EQ(race.refused, QStringList{QStringLiteral("第1行，板蓝根颗粒 10g*20袋 库存不足，不能出库！")});
    // Numbers as whole hundredths: the client prints its own float format.
    EXPECT_EQ(server.Query(password, "select (select cast(Out_Num as integer) from aAuditor where List_No = 1) || '|' || "
                                     "(select count(distinct OutBase_No) || '/' || cast(sum(PerOut_Num) as integer) from aOutMemo) "
                                     "|| '|' || (select count(*) || '/' || cast(sum(sGet_Amt) * 100 as integer) from aShouldGet) "
                                     "from rdb$database"),
              "3|1/3|1/2850");
}

// Two stations distribute to the same new branch at the same moment: the branch, its supplier,
// client and warehouse are made once, and both distributions are saved with their own
// receiving stock-in and payable.
TEST(OutMemoServer, TwoStationsDistributingToTheSameNewBranchMakeItOnce) {
    TestDatabase local;
    const QString password = QStringLiteral("Branch-Pair-5");
    FirebirdServer server;
    const QString shop = sale_fixture::OpenServerShop(
        server, password, 10, QStringLiteral("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', '总店');\n"));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    TSaleDoc distribution = sale_fixture::Sale({sale_fixture::Line(sale_fixture::kG, 2, 9.5)}, QStringLiteral("B09"));
    distribution.billType = '5';
    distribution.outBillKind = 'D';
    distribution.clientType = QStringLiteral("02");
    distribution.clientName = QStringLiteral("城西分店");
    const sale_fixture::TillRace race = sale_fixture::SaveOnTwoTills(
        server, password, QStringLiteral("update aAuditor set Out_Date = '2024-03-01' where ComUnit_ID = '1' and List_No = 1"), distribution);
    ASSERT_TRUE(race.stations.isEmpty()) << race.stations.toStdString();
    EXPECT_EQ(race.saved.size(), 2) << race.refused.join('|').toStdString();
    EXPECT_EQ(server.Query(password, "select (select count(*) from cComUnit where ComUnit_ID = 'B09') || '|' || "
                                     "(select count(*) from cSupplierCom where ComUnit_ID = 'B09') || '|' || "
                                     "(select count(*) from aClient where ComUnit_ID = 'B09') || '|' || "
                                     "(select count(*) from aStorePos where ComUnit_ID = 'B09') || '|' || "
                                     "(select count(distinct InWare_No) || '/' || cast(sum(In_Num) as integer) from aAuditor "
                                     "where ComUnit_ID = 'B09') || '|' || (select count(*) from aSupplierPay where ComUnit_ID = 'B09') "
                                     "from rdb$database"),
              "1|1|1|1|2/4|2");
}

// Four tills sell one goods item through the shop's server at the same moment, all starting
// while a fifth station holds the goods' batch: they queue on the rows they share, and every
// sale is saved whole, the batch gives exactly what was sold and the numbers run without a gap.
TEST(OutMemoServer, FourTillsSellingOneGoodsAtOnceAllSaveWithoutAGap) {
    TestDatabase local;
    const QString password = QStringLiteral("Four-Tills-6");
    FirebirdServer server;
    const QString shop = sale_fixture::OpenServerShop(
        server, password, 1000,
        QStringLiteral("insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', '总店', 'XS;YYMM-00001');\n"
                       "insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) values ('1', 'gr001', '普通个人客户', "
                       "'01');\n"));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    const int tills = 4, salesEach = 40, sold = tills * salesEach;
    sale_fixture::TillRace race = sale_fixture::SaveOnTills(
        server, password, QStringLiteral("update aAuditor set Out_Date = '2024-03-01' where ComUnit_ID = '1' and List_No = 1"),
        sale_fixture::Sale({sale_fixture::Line(sale_fixture::kG, 1, 9.5)}), tills, salesEach);
    ASSERT_TRUE(race.stations.isEmpty()) << race.stations.toStdString();
    EXPECT_TRUE(race.refused.isEmpty()) << race.refused.join('|').toStdString();
    QStringList expected;
    for (int i = 1; i <= sold; ++i) expected << QStringLiteral("XS2403-%1").arg(i, 5, 10, QChar('0'));
    race.saved.sort();
    EXPECT_EQ(race.saved, expected);
    // The batch's Out_Num, the rows, their keys and numbers, and one receivable a sale.
    EXPECT_EQ(server.Query(password, "select (select cast(Out_Num as integer) from aAuditor where List_No = 1) || '|' || "
                                     "(select count(*) || '/' || count(distinct Order_ID) || '/' || count(distinct OutBase_No) || '/' || "
                                     "cast(sum(PerOut_Num) as integer) from aOutMemo) || '|' || "
                                     "(select count(*) || '/' || count(distinct GetOrder_ID) from aShouldGet) from rdb$database")
                  .toStdString(),
              QStringLiteral("%1|%1/%1/%1/%1|%1/%1").arg(sold).toStdString());
}
