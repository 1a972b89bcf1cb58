#include "core/background_query.h"

#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QSqlDatabase>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {
// The job fills the connection's own rows of the per-connection work table rPeriodWarn;
// the program's connection never sees them.
void fillWork(QSqlDatabase db, int rows) {
    SqlTransaction tx(db);
    for (int i = 0; i < rows; ++i)
        tx.Exec("insert into rPeriodWarn(Material_ID, Batch_No, Owe_Num) values (?, 'B', ?)",
                {QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), i});
    tx.Commit();
}
const QString kSelect = QStringLiteral("select Material_ID, Owe_Num from rPeriodWarn order by Material_ID");

bool backgroundConnectionsLeft() {
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.contains("-background-")) return true;
    return false;
}
}  // namespace

TEST(BackgroundQuery, RowsComeInOrderFromTheJobsOwnConnection) {
    TestDatabase t;
    {
        TBackgroundQuery q(MainDatabase(), [](QSqlDatabase db) { fillWork(db, 300); }, kSelect);
        ASSERT_TRUE(q.Opened());
        EXPECT_FALSE(q.Failed());
        EXPECT_EQ(q.Columns(), QStringList({"MATERIAL_ID", "OWE_NUM"}));
        QVariantList row;
        QString error;
        int n = 0;
        while (q.Next(row, error)) {
            EXPECT_EQ(row.value(0).toString(), QStringLiteral("G%1").arg(n, 4, 10, QLatin1Char('0')));
            ++n;
        }
        EXPECT_EQ(n, 300);
        EXPECT_TRUE(error.isEmpty());
        EXPECT_FALSE(q.Next(row, error)) << "the end stays the end";
    }
    EXPECT_EQ(SqlValue("select count(*) from rPeriodWarn").toInt(), 0) << "the work rows were the other connection's";
    EXPECT_FALSE(backgroundConnectionsLeft());
}

TEST(BackgroundQuery, AFailingJobOrSelectIsToldWithItsStatement) {
    TestDatabase t;
    const struct { const char* job; const char* select; const char* failedSql; } cases[] = {
        {"insert into NoSuchTable values (1)", "select 1 from rdb$database", "insert into NoSuchTable values (1)"},
        {"delete from rPeriodWarn", "select No_Such_Column from rPeriodWarn", "select No_Such_Column from rPeriodWarn"},
    };
    for (const auto& c : cases) {
        const QString job = QString::fromUtf8(c.job);
        TBackgroundQuery q(MainDatabase(), [job](QSqlDatabase db) { SqlExec(db, job); }, QString::fromUtf8(c.select));
        ASSERT_TRUE(q.Opened()) << c.job;
        EXPECT_TRUE(q.Failed()) << c.job;
        EXPECT_EQ(q.ErrorSql(), QString::fromUtf8(c.failedSql));
        EXPECT_FALSE(q.Error().isEmpty());
        QVariantList row;
        QString error;
        EXPECT_FALSE(q.Next(row, error));
    }
}

// A reader that leaves after its first row stops the reading; its connection closes.
TEST(BackgroundQuery, LeavingEarlyStopsTheReadingAndClosesTheConnection) {
    TestDatabase t;
    {
        TBackgroundQuery q(MainDatabase(), [](QSqlDatabase db) { fillWork(db, 2000); }, kSelect);
        QVariantList row;
        QString error;
        ASSERT_TRUE(q.Next(row, error));
    }
    EXPECT_FALSE(backgroundConnectionsLeft());
    // The engine ends a cancelled attachment a moment after its detach returns; each look is
    // a new read of the monitoring tables.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return SqlValue("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                                   "and mon$remote_protocol is null and mon$system_flag = 0")
                       .toInt() == 0;
        },
        5000));
}

// A query dropped while its job still runs cancels the job: nothing of it stays, and no
// connection is left behind.
TEST(BackgroundQuery, DroppedWhileItsJobRunsTheJobIsCancelled) {
    TestDatabase t;
    std::atomic<bool> began{false};
    {
        TBackgroundQuery q(
            MainDatabase(),
            [&began](QSqlDatabase db) {
                SqlTransaction tx(db);
                began = true;
                tx.Exec("execute block as declare i integer = 0; begin while (i < 200000000) do i = i + 1; "
                        "insert into sPaEx(Para_ID, Para_Name) values ('LONGJOB', 'done'); end");
                tx.Commit();
            },
            kSelect);
        while (!began) QThread::msleep(5);
        QThread::msleep(50);
    }
    EXPECT_EQ(SqlValue("select count(*) from sPaEx where Para_ID='LONGJOB'").toInt(), 0);
    EXPECT_FALSE(backgroundConnectionsLeft());
}

// A query dropped before its thread has its connection runs nothing there: neither its job
// nor its select.
TEST(BackgroundQuery, DroppedBeforeItsConnectionOpensNothingRuns) {
    TestDatabase t;
    std::atomic<bool> jobRan{false};
    std::atomic<bool> finished{false};
    {
        TBackgroundQuery q(MainDatabase(), [&jobRan](QSqlDatabase) { jobRan = true; }, kSelect, {},
                           [&finished] { finished = true; });
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(jobRan);
    EXPECT_FALSE(backgroundConnectionsLeft());
}
