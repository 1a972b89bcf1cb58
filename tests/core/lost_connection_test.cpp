// A workstation whose link to the shop's Firebird server breaks: what it meets is told as a lost
// connection, the next action connects again with its shared queries and kept statements made
// afresh, and a save whose commit lost its answer is looked for before it is saved again.
#include "core/connection.h"
#include "core/database_errors.h"
#include "core/save_in_flight.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "platform/fb_statement.h"
#include "tests/support/commit_loss.h"
#include "tests/support/server_workstation.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace lost_connection_test {
const QString kPassword = QStringLiteral("Cut-Line-9");

// What the operator reads of a lookup, or of a failure to make one.
QString lookedUp(const std::function<QString()>& lookup) {
    try {
        return lookup();
    } catch (const SqlError& e) {
        return e.message;
    }
}
QString lookedUp(const QString& sql) {
    return lookedUp([&] { return SqlLookup(sql); });
}

// Every one-value lookup on the program's connection, asking how many rows are marked "x".
const struct {
    const char* name;
    QString (*lookup)();
} kOneValueLookups[] = {
    {"SqlValue", [] { return SqlValue("select count(*) from sDebug where Remark=?", {"x"}); }},
    {"SqlLookup", [] { return SqlLookup("select count(*) from sDebug where Remark=?", {"x"}); }},
    {"GetSqlValue", [] {
         QString value;
         GetSqlValue("select count(*) from sDebug where Remark='x'", value);
         return value;
     }},
    {"LookupValue", [] {
         QString value;
         LookupValue("Remark", "count(*)", "sDebug", "x", value);
         return value;
     }},
};

// The next action: the event loop has turned since the last one.
void nextAction() { QCoreApplication::processEvents(); }

void insertRow(SqlTransaction& tx, const QString& remark) {
    tx.Exec("insert into sDebug(ComUnit_ID,Err_Date,Remark) values('01',current_timestamp,?)", {remark});
}
}  // namespace lost_connection_test

using namespace lost_connection_test;

TEST(LostConnection, IsToldAsSuchAndTheNextActionConnectsAgainWithSharedQueriesAndKeptStatementsAfresh) {
    ServerWorkstation station;
    const QString why = station.StartLinked(kPassword);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString count = QStringLiteral("select count(*) from sDebug where Remark=?");
    // Run twice: the statement is kept on the connection from its second run.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(SqlLookup(count, {"x"}), "0");
    ASSERT_GT(FbPreparedCount(MainDatabase()), 0);
    // An ordinary engine error is reported as ever and leaves the connection as it is.
    EXPECT_EQ(SqlLookup("select nothing from sNoSuchTable"), "");
    EXPECT_FALSE(ExecBound("insert into sNoSuchTable values(1)"));
    ASSERT_EQ(station.dialogs.texts().size(), 1);
    EXPECT_TRUE(station.dialogs.texts()[0].startsWith("1:") && station.dialogs.texts()[0].contains("SNOSUCHTABLE"))
        << station.dialogs.texts()[0].toStdString();
    EXPECT_FALSE(ConnectionLost());
    station.dialogs.shown.clear();

    station.server.Stop();
    for (int action = 0; action < 2; ++action) {   // the first meets the break, the second a server still away
        nextAction();
        EXPECT_EQ(lookedUp("select count(*) from sDebug").toStdString(), kConnectionLostMessage.toStdString()) << action;
        // Never "nothing found": the lookup found out nothing.
        for (const auto& l : kOneValueLookups)
            EXPECT_EQ(lookedUp(l.lookup).toStdString(), kConnectionLostMessage.toStdString()) << l.name << ' ' << action;
        EXPECT_THROW(RunSave([](SqlTransaction& tx) { insertRow(tx, "away"); }), SqlError);
        // A window's query on the shared one, as 查询 runs it.
        station.dialogs.shown.clear();
        EXPECT_FALSE(OpenSql(*SharedDb.Query1, "select count(*) from sDebug")) << action;
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), kConnectionLostMessage.toStdString()) << action;
    }
    EXPECT_TRUE(ConnectionLost());
    station.dialogs.shown.clear();

    ASSERT_EQ(station.server.Start(kPassword), "");
    nextAction();
    EXPECT_EQ(lookedUp("select count(*) from sDebug"), "0");
    EXPECT_FALSE(ConnectionLost());
    for (const auto& l : kOneValueLookups) EXPECT_EQ(lookedUp(l.lookup), "0") << l.name;
    RunSave([](SqlTransaction& tx) { insertRow(tx, "back"); });
    for (int i = 0; i < 2; ++i) EXPECT_EQ(SqlLookup(count, {"back"}), "1");
    EXPECT_GT(FbPreparedCount(MainDatabase()), 0);
    for (QSqlQuery* shared : {SharedDb.Query1, SharedDb.Query2}) {
        ASSERT_TRUE(OpenSql(*shared, "select count(*) from sDebug"));
        ASSERT_TRUE(shared->next());
        EXPECT_EQ(shared->value(0).toInt(), 1);
    }
    EXPECT_EQ(station.server.Query(kPassword, "select count(*) from sDebug"), "1") << "nothing of the save met while away";
    EXPECT_TRUE(station.dialogs.shown.isEmpty()) << station.dialogs.texts().join('|').toStdString();
}

// The link breaks between the save's last change and the answer to its commit: whether the
// commit reached the server or not, the save is in doubt, is looked for once the server answers
// again, and stands exactly once.
TEST(LostConnection, ASaveWhoseCommitLostItsAnswerIsLookedForAndSavedOnce) {
    const struct {
        const char* what;
        bool commitArrives;
    } cases[] = {
        {"the commit reached the server, its answer was lost", true},
        {"the commit never reached the server", false},
    };
    for (const auto& c : cases) {
        ServerWorkstation station;
        const QString why = station.StartLinked(kPassword);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        CommitLoss loss(station, kPassword, c.commitArrives, QStringLiteral("select count(*) from sDebug"));
        SaveInFlight inFlight;
        try {
            RunSave(MainDatabase(), [&](SqlTransaction& tx) {
                insertRow(tx, "sale");
                inFlight.result = "XS0001";
            }, SaveIsolation::Queue, &inFlight);
            ADD_FAILURE() << c.what << ": the save reported success";
        } catch (const SqlError& e) {
            EXPECT_EQ(e.message, kConnectionLostMessage) << c.what;
        }
        loss.End();
        EXPECT_TRUE(inFlight.InDoubt()) << c.what;

        nextAction();
        EXPECT_EQ(inFlight.WasSaved(MainDatabase()), c.commitArrives) << c.what;
        EXPECT_FALSE(inFlight.InDoubt()) << c.what;
        if (c.commitArrives) EXPECT_EQ(inFlight.result, "XS0001") << c.what;
        else RunSave(MainDatabase(), [&](SqlTransaction& tx) { insertRow(tx, "sale"); }, SaveIsolation::Queue, &inFlight);
        // One row, and the mark of the run that stands, left for the window's next save to remove.
        EXPECT_EQ(station.server.Query(kPassword, "select count(*) || '|' || (select count(*) from sSaveMark) from sDebug"), "1|1")
            << c.what;
    }
}

TEST(LostConnection, TheEnginesWordsForABrokenLinkAreToldAsALostConnection) {
    const struct { const char* engine; EngineErrorKind kind; } cases[] = {
        {"Error writing data to the connection. - send_packet/send 无法开始事务", EngineErrorKind::ConnectionLost},
        {"Error reading data from the connection. Unable to commit transaction", EngineErrorKind::ConnectionLost},
        {"Unable to complete network request to host \"127.0.0.1\". - Failed to establish a connection.", EngineErrorKind::ConnectionLost},
        {"connection shutdown", EngineErrorKind::ConnectionLost},
        {"connection lost to database", EngineErrorKind::ConnectionLost},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_SPAEX\" on table \"SPAEX\"", EngineErrorKind::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngineErrorKindOf(c.engine), c.kind) << c.engine;
        EXPECT_EQ(EngineErrorWords(c.engine), c.kind == EngineErrorKind::Other ? QString() : kConnectionLostMessage) << c.engine;
    }
}
