// A workstation checking a right through a Firebird server while the administrator saves
// the group again and again: a kept code is never missing, not even for a moment.
#include "shell/group_rights.h"
#include "platform/db_connection.h"
#include "core/sql_transaction.h"
#include "tests/support/firebird_server.h"
#include "tests/support/station.h"

#include <QProcess>
#include <gtest/gtest.h>

// Two connections work at once: a station process checks the right 300 times while this process
// saves the group 100 times. A save that removed BD and put it back where others could see the gap
// would give an answer other than 1.
TEST(RightsServer, AKeptCodeIsNeverMissingWhileItsGroupIsSaved) {
    const QString password = QStringLiteral("Rights-Pair-3");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // Committed before the station starts, so its first check already finds BD.
    const QString group = server.RunScript(password, "insert into sGroup (Group_ID, Group_Name) values ('G', 'G');\n"
                                                     "insert into sGroupPower (Group_ID, Function_ID) values ('G', 'BD');\n"
                                                     "commit;\n");
    ASSERT_TRUE(group.isEmpty()) << group.toStdString();

    QProcess station;
    StartStation(station, server.DatabaseAddress(), password, StationWork::RightsCheck, 300);
    TConnection admin(QStringLiteral("administrator"));
    QString error;
    const QString address = server.DatabaseAddress();
    // Cut at the last colon: host/3050:/data/x.fdb gives host/3050 and /data/x.fdb. The file path
    // itself must hold no colon.
    const int cut = address.lastIndexOf(':');
    ASSERT_TRUE(admin.OpenFirebird(address.left(cut), address.mid(cut + 1), "SYSDBA", password, &error))
        << error.toStdString();
    for (int i = 0; i < 100; ++i) {
        // Other codes come and go with each save; BD stays.
        const QStringList codes = i % 2 ? QStringList{"BD", "AU", "W6"} : QStringList{"XZ", "BD"};
        // Each save is a transaction of its own, so the station meets 100 separate commits.
        RunSave(admin.Database(), [&](SqlTransaction& tx) { SaveGroupRights(tx, "G", codes); });
    }
    const StationRun run = FinishStation(station);
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
    EXPECT_EQ(run.saved.size(), 300);
    EXPECT_EQ(run.saved.count("1"), 300) << run.saved.join(' ').toStdString();
    // The last round, i = 99, is odd and saves BD, AU and W6: three rows, all three in the list,
    // so XZ from round 98 is gone.
    EXPECT_EQ(server.Query(password, "select count(*) || '|' || sum(iif(Function_ID in ('AU', 'BD', 'W6'), 1, 0)) "
                                     "from sGroupPower where Group_ID = 'G'"),
              "3|3");
}
