// One-off statements (SqlExec) run through statements kept per connection: what goes in and
// comes back is what Qt's own driver gives for the same statement, changes count their rows,
// and what is kept never stands in the way of a schema change, a failure or another connection.
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "platform/fb_statement.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
// The driver's own run of a statement, beside which the kept run is compared.
QSqlQuery driverRun(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    q.exec();
    return q;
}

std::string shown(const QVariant& v) {
    return (QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "invalid") + (v.isNull() ? " null " : " ") +
            v.toString()).toStdString();
}

// Every row and column of both runs alike: the same values of the same types, nulls typed.
void expectSameRows(QSqlQuery& driver, QSqlQuery& kept, const std::string& what) {
    ASSERT_EQ(driver.record().count(), kept.record().count()) << what;
    for (int i = 0; i < driver.record().count(); ++i) {
        EXPECT_EQ(driver.record().fieldName(i), kept.record().fieldName(i)) << what;
        EXPECT_EQ(driver.record().field(i).metaType(), kept.record().field(i).metaType()) << what;
    }
    int rows = 0;
    while (true) {
        const bool d = driver.next(), k = kept.next();
        ASSERT_EQ(d, k) << what << " row " << rows << ' ' << kept.lastError().text().toStdString();
        if (!d) break;
        ++rows;
        for (int i = 0; i < driver.record().count(); ++i) {
            const QVariant a = driver.value(i), b = kept.value(i);
            EXPECT_EQ(shown(a), shown(b)) << what << " column " << i;
            EXPECT_EQ(a.metaType(), b.metaType()) << what << " column " << i;
        }
    }
    EXPECT_EQ(driver.lastError().nativeErrorCode(), kept.lastError().nativeErrorCode()) << what;
}
}  // namespace

// Each value bound to each kind of parameter, and each kind of column read back, as the
// driver does it, through the first (prepared) and the second (kept) run alike.
TEST(OneOffStatements, ValuesGoInAndComeBackAsTheDriversDo) {
    TestDatabase t;
    const QDateTime moment(QDate(2024, 1, 2), QTime(3, 4, 5, 6));
    const QVariantList values = {QString(""), QString(), QStringLiteral("12"), QStringLiteral("12.7"), 12.7, -0.125, 3,
                                 qlonglong(9000000000LL), true, QDate(2024, 1, 2), moment, QTime(10, 11, 12, 345),
                                 QStringLiteral("abcdefgh"), QStringLiteral("中文字"), QVariant(),
                                 QVariant(QMetaType::fromType<int>()), QDate(), QDateTime(), QStringLiteral(" 7 ")};
    const char* types[] = {"integer", "smallint", "bigint", "numeric(18,4)", "numeric(9,2)", "double precision",
                           "float", "varchar(5)", "char(3)", "date", "time", "timestamp", "boolean"};
    for (const char* type : types) {
        const QString sql = QStringLiteral("select cast(? as %1) as v, cast(? as varchar(40)) as w from rdb$database").arg(QLatin1String(type));
        for (const QVariant& v : values) {
            for (int run = 0; run < 2; ++run) {
                const std::string what = std::string(type) + " <- " + shown(v) + (run ? " (kept)" : "");
                QSqlQuery driver = driverRun(t.db(), sql, {v, v});
                QSqlQuery kept;
                try {
                    kept = SqlExec(t.db(), sql, {v, v});
                } catch (const SqlError& e) {
                    EXPECT_FALSE(driver.isActive()) << what << ": only the kept run failed: " << e.message.toStdString();
                    EXPECT_EQ(e.code, driver.lastError().nativeErrorCode()) << what;
                    continue;
                }
                ASSERT_TRUE(driver.isActive()) << what << ": only the driver failed: " << driver.lastError().text().toStdString();
                expectSameRows(driver, kept, what);
            }
        }
    }

    // Columns of every kind from a table, scaled numbers over a range of values among them.
    ExecSqlPlain("create table tKinds (i integer, s smallint, g bigint, n numeric(18,4), n2 numeric(9,2), "
                        "n3 numeric(4,1), d double precision, f float, c char(3), v varchar(10), dt date, tm time, "
                        "ts timestamp, bo boolean)");
    for (int i = -30; i <= 30; ++i)
        SqlExec(t.db(), "insert into tKinds values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {i, i, qlonglong(i) * 3000000000LL, 12.3456 + i * 0.0107, i * 1.01, i * 0.3, i / 7.0, i / 3.0,
                 QStringLiteral("ab"), QStringLiteral("中文%1").arg(i), QDate(2024, 1, 2).addDays(i),
                 QTime(10, 11, 12, 345).addSecs(i), moment.addDays(i), i % 2 == 0});
    SqlExec(t.db(), "insert into tKinds (i) values (?)", {99});   // nulls in every other column
    const QString all = QStringLiteral("select i, s, g, n, n2, n3, d, f, c, v, dt, tm, ts, bo, n * 2 as \"名称\", "
                                       "count(*) over () as cnt from tKinds order by i");
    for (int run = 0; run < 2; ++run) {
        QSqlQuery driver = driverRun(t.db(), all, {});
        QSqlQuery kept = SqlExec(t.db(), all);
        expectSameRows(driver, kept, run ? "table (kept)" : "table");
    }
}

// A change gives the count of rows it touched, as the callers that check a claim or a delete
// read it; an executed block counts all it changed.
TEST(OneOffStatements, ChangesCountTheRowsTheyTouched) {
    TestDatabase t;
    ExecSqlPlain("create table tCount (k integer, v varchar(10))");
    const struct {
        const char* sql;
        QVariantList values;
        int rows;
    } cases[] = {
        {"insert into tCount (k, v) values (?, ?)", {1, "a"}, 1},
        {"insert into tCount (k, v) values (?, ?)", {2, "b"}, 1},
        {"insert into tCount (k, v) values (?, ?)", {3, "b"}, 1},
        {"update tCount set v = ? where v = ?", {"c", "b"}, 2},
        {"update tCount set v = ? where v = ?", {"c", "none"}, 0},
        {"delete from tCount where k = ?", {1}, 1},
        {"delete from tCount where k = ?", {1}, 0},
        {"execute block (a integer = ?) as begin insert into tCount (k) values (:a); "
         "update tCount set v = 'd' where k >= 2; end", {7}, 4},
    };
    for (const auto& c : cases) {
        {
            SqlTransaction tx;
            EXPECT_EQ(tx.Exec(c.sql, c.values).numRowsAffected(), c.rows) << c.sql << " (in a transaction)";
        }   // rolled back
        EXPECT_EQ(SqlExec(t.db(), c.sql, c.values).numRowsAffected(), c.rows) << c.sql;
    }
    EXPECT_EQ(SqlValue("select count(*) from tCount").toInt(), 3);
}

// A one-off statement inside a transaction is part of it (it sees its rows and goes with its
// rollback); outside, it is committed at once, for another station to see.
TEST(OneOffStatements, RunInTheOpenTransactionOrCommitAtOnce) {
    TestDatabase t;
    ExecSqlPlain("create table tTx (k integer)");
    TConnection other(QStringLiteral("other_station"));
    QString error;
    ASSERT_TRUE(other.OpenFirebird(QString(), t.db().databaseName(), QString(), QString(), &error)) << error.toStdString();
    const auto seenBy = [](QSqlDatabase db) {
        QSqlQuery q = SqlExec(db, "select count(*) from tTx");
        return q.next() ? q.value(0).toInt() : -1;
    };
    for (int run = 0; run < 2; ++run) {
        {
            SqlTransaction tx;
            SqlExec(t.db(), "insert into tTx (k) values (?)", {1});
            EXPECT_EQ(seenBy(t.db()), 1);
            EXPECT_EQ(seenBy(other.Database()), 0);
        }   // rolled back
        EXPECT_EQ(seenBy(t.db()), 0);
    }
    SqlExec(t.db(), "insert into tTx (k) values (?)", {1});
    EXPECT_EQ(seenBy(other.Database()), 1);

    // A read outside a transaction reads read-only; one that writes through its procedure
    // still writes, each time, and its rows come as before.
    ASSERT_TRUE(ExecSqlPlain("create procedure P_TakeTx (k integer) returns (n integer) as begin "
                                    "insert into tTx (k) values (:k); n = :k; suspend; n = :k + 1; suspend; end"));
    for (int k = 10; k < 13; ++k) {
        QSqlQuery q = SqlExec(t.db(), "select n from P_TakeTx(?)", {k});
        QList<int> rows;
        while (q.next()) rows << q.value(0).toInt();
        EXPECT_EQ(rows, QList<int>({k, k + 1}));
    }
    EXPECT_EQ(seenBy(other.Database()), 4);
    QCoreApplication::processEvents();
}

// What is kept: a text at its second run, within a bound, per connection; dropped before DDL
// (so a table it reads can be dropped), after a failure, and when its connection closes.
TEST(OneOffStatements, KeptStatementsGiveWayToSchemaChangesFailuresAndOtherConnections) {
    TestDatabase t;
    ExecSqlPlain("create table tKeep (k integer, v varchar(10))");
    const QString insert = QStringLiteral("insert into tKeep (k, v) values (?, ?)");
    const QString read = QStringLiteral("select v from tKeep where k = ?");
    const int before = FbPreparedCount(t.db());
    SqlExec(t.db(), insert, {1, "a"});
    EXPECT_EQ(FbPreparedCount(t.db()), before);
    SqlExec(t.db(), insert, {2, "b"});
    SqlExec(t.db(), insert, {3, "c"});
    EXPECT_EQ(FbPreparedCount(t.db()), before + 1);

    // A reader still reading and the same text run again: each has its own rows.
    SqlExec(t.db(), read, {1});
    QSqlQuery outer = SqlExec(t.db(), QStringLiteral("select k from tKeep order by k"));
    QStringList pairs;
    while (outer.next()) {
        QSqlQuery inner = SqlExec(t.db(), read, {outer.value(0)});
        pairs << outer.value(0).toString() + (inner.next() ? inner.value(0).toString() : QString());
    }
    EXPECT_EQ(pairs, QStringList({"1a", "2b", "3c"}));

    // A failure is the driver's, with its code; the statement is prepared again next time.
    try {
        SqlExec(t.db(), insert, {4, "far too long text"});
        FAIL() << "a text longer than its column must fail";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.code, "-802") << e.message.toStdString();
    }
    EXPECT_EQ(SqlExec(t.db(), insert, {4, "d"}).numRowsAffected(), 1);
    EXPECT_THROW(SqlExec(t.db(), "select No_Such from tKeep"), SqlError);

    // Another connection keeps its own; closing it leaves this one's working.
    {
        TConnection other(QStringLiteral("keeping_station"));
        QString error;
        ASSERT_TRUE(other.OpenFirebird(QString(), t.db().databaseName(), QString(), QString(), &error)) << error.toStdString();
        for (int i = 0; i < 2; ++i) SqlExec(other.Database(), read, {1});
        EXPECT_GE(FbPreparedCount(other.Database()), 1);
        other.Close();
    }
    QSqlQuery q = SqlExec(t.db(), read, {2});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "b");
    q = QSqlQuery();

    // The bound: many different texts run twice keep no more than a few hundred.
    for (int i = 0; i < 600; ++i)
        for (int run = 0; run < 2; ++run) SqlExec(t.db(), QStringLiteral("select %1 from tKeep where k = ?").arg(i), {1});
    EXPECT_LE(FbPreparedCount(t.db()), 256);
    EXPECT_GT(FbPreparedCount(t.db()), 100);

    // DDL through the driver drops what is kept, so the table can go.
    QSqlQuery ddl(t.db());
    EXPECT_TRUE(ddl.exec("drop table tKeep")) << ddl.lastError().text().toStdString();
    EXPECT_EQ(FbPreparedCount(t.db()), 0);
    ExecSqlPlain("create table tKeep (k integer, v varchar(10), w integer)");
    EXPECT_EQ(SqlExec(t.db(), insert, {1, "new"}).numRowsAffected(), 1);
}
