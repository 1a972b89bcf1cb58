// The program started again after a restore or an account switch holds none of the old
// process's files: the database file and the engine's lock files stay the old engine's
// business, so the new copy's engine can open the database.
#include "core/sql_exec.h"
#include "platform/app_control.h"
#include "tests/support/test_database.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

TEST(AppControl, AProgramStartedAgainInheritsNoneOfTheOpenDatabaseFiles) {
    TestDatabase t;
    ASSERT_FALSE(SqlValue("select count(*) from sOperator").isEmpty());   // the engine holds the file open
    const QString listed = t.home() + "fds.txt", done = t.home() + "fds.done";
    ASSERT_TRUE(StartDetachedAlone("/bin/sh", {"-c", "ls -l /proc/self/fd > '" + listed + "'; touch '" + done + "'"}));
    for (QDeadlineTimer wait(60000); !QFile::exists(done) && !wait.hasExpired();) QThread::msleep(20);
    QFile f(listed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString open = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(open.contains("fds.txt")) << open.toStdString();
    EXPECT_FALSE(open.contains(".fdb")) << open.toStdString();
    EXPECT_FALSE(open.contains("fb_lock")) << open.toStdString();
    EXPECT_FALSE(open.contains("fb_init")) << open.toStdString();
}
