// Two workstations creating clients through a Firebird server at the same moment, each save
// in its own transaction as the client card makes it.
#include "tests/support/firebird_server.h"
#include "tests/support/station.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

TEST(ClientServer, TwoStationsCreatingClientsAtOnceNeverShareAnIDOrCard) {
    const QString password = QStringLiteral("Client-Pair-5");
    FirebirdServer server;
    // Start, UseDatabase and RunScript return an error text that is empty on success, so a failure
    // stops the test with its reason.
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
    // The script commits because the stations work in connections of their own and would not see
    // an uncommitted unit.
    const QString unit = server.RunScript(password, "insert into cComUnit (ComUnit_ID, ComUnit_Name, LeaguerCard_Pre) "
                                                    "values ('01', '总店', 'V');\ncommit;\n");
    ASSERT_TRUE(unit.isEmpty()) << unit.toStdString();

    QProcess stations[2];
    // Both stations are started before either is waited for; starting and finishing them in one
    // loop would run them one after the other.
    for (QProcess& p : stations) StartStation(p, server.DatabaseAddress(), password, StationWork::Clients, 50);
    QSet<QString> saved;
    for (QProcess& p : stations) {
        const StationRun run = FinishStation(p);
        EXPECT_EQ(run.saved.size(), 50);
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
        EXPECT_TRUE(run.refusals.isEmpty()) << run.refusals.join('\n').toStdString();
        for (const QString& s : run.saved) saved.insert(s);
    }
    EXPECT_EQ(saved.size(), 100);
    // 100 different ids with 01000100 as the highest mean that 1 to 100 were each used once,
    // without a gap. The same holds for the cards.
    EXPECT_EQ(server.Query(password, "select count(*) || '|' || count(distinct Client_ID) || '|' || count(distinct Leaguer_Card) || '|' || "
                                     "max(Client_ID) || '|' || max(Leaguer_Card) from aClient where ComUnit_ID='01'"),
              "100|100|100|01000100|V000100");
}
