// Two workstations opening a loss report in the same new units through a Firebird server at
// once: each unit gets its loss client exactly once, and neither station sees an error.
#include "tests/support/firebird_server.h"
#include "tests/support/station.h"
#include "tests/support/test_database.h"

#include <QProcess>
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
