// Two workstations adding staff and units of measure through a Firebird server at the same
// moment, each save in its own transaction as the record windows make them.
#include "tests/support/firebird_server.h"
#include "tests/support/station.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(RecordServer, TwoStationsSavingAtOnceNeverShareAKeyOrCode) {
    const QString password = QStringLiteral("Record-Pair-7");
    FirebirdServer server;
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
    // Both tables are emptied so that the counts and highest keys checked at the end come from the
    // stations' saves alone.
    const QString empty = server.RunScript(password, "delete from aStuff;\ndelete from cMaterialUnit;\ncommit;\n");
    ASSERT_TRUE(empty.isEmpty()) << empty.toStdString();

    // Staff and units take turns, but within a round both stations are started before either is
    // waited for, so their saves can overlap. Two stations with 200 saves make 400 staff; two with
    // 10 make 20 units.
    for (const auto& [work, saves] : {std::pair{StationWork::Staff, 200}, std::pair{StationWork::Units, 10}}) {
        QProcess stations[2];
        for (QProcess& p : stations) StartStation(p, server.DatabaseAddress(), password, work, saves);
        for (QProcess& p : stations) {
            const StationRun run = FinishStation(p);
            EXPECT_EQ(run.saved.size(), saves);
            EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
        }
    }
    // Numbers start at 1, so a shared one would lower the distinct count and a skipped one would
    // push the maximum past 400.
    EXPECT_EQ(server.Query(password, "select count(*) || '|' || count(distinct Stuff_ID) || '|' || max(Stuff_ID) from aStuff"),
              "400|400|400");
    EXPECT_EQ(server.Query(password, "select count(*) || '|' || min(MaterialUnit_ID) || '|' || max(MaterialUnit_ID) from cMaterialUnit"),
              "20|01|20");
}
