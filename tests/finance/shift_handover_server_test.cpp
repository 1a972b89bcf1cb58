// Two tills hand their shifts over at once through a Firebird server: every handover gets the
// unit's next List_No and the running balance over all handovers before it.
#include "tests/support/firebird_server.h"
#include "tests/support/station.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(ShiftHandoverServer, TwoTillsHandingOverAtOnceGetConsecutiveRowsWithRunningBalances) {
    const QString password = QStringLiteral("Till-Pair-5");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const int handovers = 25;
    QProcess stations[2];
    for (QProcess& p : stations) StartStation(p, server.DatabaseAddress(), password, StationWork::Handovers, handovers);
    for (QProcess& p : stations) {
        const StationRun run = FinishStation(p);
        EXPECT_EQ(run.saved.size(), handovers);
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    }
    // Each handover adds 10: the balance after row n is 10 n.
    EXPECT_EQ(server.Query(password, "select count(*) || '|' || count(distinct List_No) || '|' || min(List_No) || '|' || max(List_No) "
                                     "|| '|' || sum(iif(HoldAmt = 10 * List_No, 1, 0)) from aCashFlow where ComUnit_ID = '01'"),
              "50|50|1|50|50");
}
