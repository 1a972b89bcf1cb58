// Two workstations adding staff and units of measure through a Firebird server at the same
// moment, each save in its own transaction as the record windows make them.
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
QString stationScript(const QString& station, int staff, int units) {
    QString s = QStringLiteral("set heading off;\nset term ^ ;\n");
    for (int i = 0; i < staff; ++i)
        s += QStringLiteral("execute procedure P_ASTUFF('%1-%2', '', '', '', '', '', '')^\ncommit^\n").arg(station).arg(i);
    // The code editor's save of a proposed code: the largest code it sees, then the counter.
    for (int i = 0; i < units; ++i)
        s += QStringLiteral(
                 "execute block as declare n bigint; begin "
                 "select NewKey from P_NextKey('', 'MaterialUnit', '', '', "
                 "(select coalesce(max(cast(MaterialUnit_ID as int)), 0) from cMaterialUnit)) into :n; "
                 "insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values (lpad(:n, 2, '0'), '%1-%2'); end^\n"
                 "commit^\n")
                 .arg(station)
                 .arg(i);
    return s;
}
}  // namespace

TEST(RecordServer, TwoStationsSavingAtOnceNeverShareAKeyOrCode) {
    const QString password = QStringLiteral("Record-Pair-7");
    FirebirdServer server;
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
    const QString empty = server.RunScript(password, "delete from aStuff;\ndelete from cMaterialUnit;\ncommit;\n");
    ASSERT_TRUE(empty.isEmpty()) << empty.toStdString();

    QProcess stations[2];
    server.StartScript(stations[0], password, stationScript("A", 200, 10));
    server.StartScript(stations[1], password, stationScript("B", 200, 10));
    for (QProcess& p : stations) {
        ASSERT_TRUE(p.waitForFinished(240000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()).trimmed().toStdString(), "");
    }
    QProcess count;
    server.StartScript(count, password,
                       "set heading off;\n"
                       "select count(*) || '|' || count(distinct Stuff_ID) || '|' || max(Stuff_ID) from aStuff;\n"
                       "select count(*) || '|' || min(MaterialUnit_ID) || '|' || max(MaterialUnit_ID) from cMaterialUnit;\n");
    ASSERT_TRUE(count.waitForFinished(30000));
    const QStringList lines = QString::fromLocal8Bit(count.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList values;
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty()) values << l.trimmed();
    EXPECT_EQ(values, (QStringList{"400|400|400", "20|01|20"}));
}
