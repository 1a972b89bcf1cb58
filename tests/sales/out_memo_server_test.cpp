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

#include <QMutex>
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
// the one that takes the batch first saves; the other meets the shortage when it runs again
// on the batch as it stands, and writes nothing at all.
TEST(OutMemoServer, TwoTillsSellingTheLastUnitsAtOnceOneSavesTheOtherIsRefused) {
    TestDatabase local;   // the program's objects and parameters
    const QString password = QStringLiteral("Sale-Pair-4");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString shop = server.RunScript(
        password,
        "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Use_Flag, Material_BigType, Material_TinyType, "
        "MidType_ID) values ('01010001', '板蓝根颗粒', '10g*20袋', 'Y', '01', '01', '-');\n"
        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, Back_Num, "
        "Unit_Price, StorePos_ID, Batch_No, iBillType_ID, Audit_State) values ('1', 1, 'IN0001', 1, '2024-02-10', '01010001', "
        "4, 0, 0, 5, 1, '', 1, 'V');\n"
        "insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) values ('1', 'gr001', '普通个人客户', '01');\n"
        "update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'N') matching (Para_ID);\n"
        "commit;\n");
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    CurOperator.OperatorName = QStringLiteral("tester");
    DBVarObj->CurComUnitID = stock_fixture::kUnit;
    MVars->InputDateText = QStringLiteral("2024-03-05");
    SysPara.PermitOut = QStringLiteral("N");
    const TSaleDoc sale = sale_fixture::Sale({sale_fixture::Line(sale_fixture::kG, 3, 9.5)});
    QMutex lock;
    QStringList saved, refused;
    // A third station holds the batch in an open change: both tills start saving before it
    // commits and meet on the batch.
    const QString stations = server.RunTwoStations(
        password, QStringLiteral("update aAuditor set Out_Date = '2024-03-01' where ComUnit_ID = '1' and List_No = 1"),
        [&](QSqlDatabase& db) {
            try {
                const QString no = SaveSale(db, sale);
                QMutexLocker l(&lock);
                saved << no;
            } catch (const SqlError& e) {
                QMutexLocker l(&lock);
                refused << e.message;
            }
        });
    ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
    EXPECT_EQ(saved.size(), 1) << refused.join('|').toStdString();
    EXPECT_EQ(refused, QStringList{QStringLiteral("第1行，板蓝根颗粒 10g*20袋 库存不足，不能出库！")});
    // Numbers as whole hundredths: the client prints its own float format.
    EXPECT_EQ(server.Query(password, "select (select cast(Out_Num as integer) from aAuditor where List_No = 1) || '|' || "
                                     "(select count(distinct OutBase_No) || '/' || cast(sum(PerOut_Num) as integer) from aOutMemo) "
                                     "|| '|' || (select count(*) || '/' || cast(sum(sGet_Amt) * 100 as integer) from aShouldGet) "
                                     "from rdb$database"),
              "3|1/3|1/2850");
}
