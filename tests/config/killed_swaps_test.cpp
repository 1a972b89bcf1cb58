// A restore or a rewrite of the database file that the program is killed in the middle of:
// the copies of the shop it was writing were their owner's alone from the first byte, the
// file holds the old content, the next start removes the copies and says so in the error log,
// and the rewrite owed for passwords once kept in clear is finished at the next login.  The
// swap runs in a child process (this test program started again on the child test below)
// that is killed with SIGKILL while its copy is being written.
#include "common/secret_hash.h"
#include "config/backup.h"
#include "config/clear_secrets.h"
#include "core/connection.h"
#include "core/sql_exec.h"
#include "core/swap_files.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "tests/support/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace killed_swaps_test {
const char* const kChildHome = "ORVO_KILLED_SWAP_HOME";
const char* const kChildSwap = "ORVO_KILLED_SWAP";
const QString kSecret = QStringLiteral("Secret-Zhang-77");

QString databaseIn(const QString& home) { return home + QStringLiteral("Data/orvomedi.fdb"); }
QString backupIn(const QString& home) { return home + QStringLiteral("shop.fbk"); }

// What a killed child left: whether it was killed while the copy was there, how often the
// copy was looked at, and each look that found others could read it.
struct Killed {
    bool whileWriting = false;
    int looks = 0;
    QStringList readableByOthers;
};

// Others may read a file they have read access to in a folder they may enter.
bool othersMayRead(const QFileInfo& file) {
    const QFileDevice::Permissions mode = file.permissions(), folder = QFileInfo(file.absolutePath()).permissions();
    return (mode.testFlag(QFileDevice::ReadGroup) && folder.testFlag(QFileDevice::ExeGroup)) ||
           (mode.testFlag(QFileDevice::ReadOther) && folder.testFlag(QFileDevice::ExeOther));
}

// Starts the swap in a child and kills it once `copy` holds more than `bytes`.  The child's
// engine keeps its lock files in `engineLocks`: a process killed inside the engine may leave
// a lock there held for good, which in the machine's shared lock folder would stop every
// other program's engine.
Killed killWhileWriting(const QString& swap, const QString& home, const QString& copy, qint64 bytes,
                        const QString& engineLocks) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildHome), home);
    env.insert(QString::fromLatin1(kChildSwap), swap);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), engineLocks);
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KilledSwapChild.*")});
    Killed k;
    if (!child.waitForStarted()) return k;
    // Looked at between waits of a millisecond; a child that hangs is ended after ten minutes.
    for (int waits = 0; waits < 600000 && !child.waitForFinished(1); ++waits) {
        const QFileInfo file(copy);
        if (!file.exists()) continue;
        ++k.looks;
        if (othersMayRead(file))
            k.readableByOthers << QString::number(file.permissions().toInt(), 16) + QStringLiteral(" at ") +
                                      QString::number(file.size());
        if (file.size() <= bytes) continue;
        child.kill();
        k.whileWriting = true;
        break;
    }
    if (child.state() != QProcess::NotRunning) child.kill();
    child.waitForFinished();
    return k;
}

bool fileHolds(const QString& file, const QString& text) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8());
}

QString readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the Data folder holds, by name.
std::string dataFolder(const QString& home) {
    return QDir(home + QStringLiteral("Data"))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
        .join(' ')
        .toStdString();
}
}  // namespace killed_swaps_test

// Only as the child of KilledSwaps: the program started on the home folder it was given does
// the swap it was told, as the login or 恢复数据库 does it, until it is killed.
TEST(KilledSwapChild, RunsTheSwapItIsToldUntilKilled) {
    using namespace killed_swaps_test;
    const QString home = qEnvironmentVariable(kChildHome);
    if (home.isEmpty()) GTEST_SKIP() << "runs only as the child process of KilledSwaps";
    TestDatabase program(TestDatabase::ExistingHome{home});
    SetRestartHandler([](const QString&) {});
    if (qEnvironmentVariable(kChildSwap) == QLatin1String("rewrite")) ReplaceClearSecrets();
    else RestoreDatabase(backupIn(home), false);
}

TEST(KilledSwaps, TheNextStartRemovesTheCopiesAndTheNextLoginFinishesTheRewrite) {
    using namespace killed_swaps_test;
    const struct {
        const char* swap;
        QString SwapFiles::*copy;
        qint64 bytes;   // killed once the copy holds more
    } cases[] = {
        {"rewrite", &SwapFiles::rewriteBackup, -1},   // as the engine creates it
        {"rewrite", &SwapFiles::rewriteBackup, 0},
        {"rewrite", &SwapFiles::rewriteFresh, -1},
        {"rewrite", &SwapFiles::rewriteFresh, 0},
        {"restore", &SwapFiles::restoring, 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString home = dir.path() + '/';
        const SwapFiles files = SwapFilesBeside(databaseIn(home));
        const QString copy = files.*c.copy;
        SCOPED_TRACE(copy.toStdString() + " over " + std::to_string(c.bytes) + " bytes");
        TestDatabase::WriteInstallerFiles(home, QStringLiteral("orvomedi"), QStringLiteral("orvomedi"));
        ASSERT_TRUE(QFile::copy(TestDatabase::TemplateFile(), databaseIn(home)));
        {
            // An older program's operator with a password in clear; a backup with one mark
            // fewer than the database.
            TestDatabase shop(TestDatabase::ExistingHome{home});
            ASSERT_TRUE(ExecSqlPlain("create table tMark (Id integer)"));
            ASSERT_TRUE(ExecSqlPlain("insert into tMark values (1)"));
            ASSERT_TRUE(BackupDatabase(backupIn(home), false));
            ASSERT_TRUE(ExecSqlPlain("insert into tMark values (2)"));
            ASSERT_TRUE(ExecBound("update sOperator set Pwd=? where Operator_ID='ADMIN'", {kSecret}));
        }

        const QTemporaryDir engineLocks;
        const Killed killed = killWhileWriting(QString::fromLatin1(c.swap), home, copy, c.bytes, engineLocks.path());
        ASSERT_FALSE(QDir(engineLocks.path()).isEmpty()) << "the child's engine kept its locks apart";
        ASSERT_TRUE(killed.whileWriting) << "the swap ended before its copy was written";
        ASSERT_TRUE(QFile::exists(copy));
        EXPECT_GT(killed.looks, 0);
        EXPECT_TRUE(killed.readableByOthers.isEmpty())
            << "the owner's alone from the first byte, not " << killed.readableByOthers.join(", ").toStdString();

        const bool rewrite = QLatin1String(c.swap) == QLatin1String("rewrite");
        TestDatabase next(TestDatabase::ExistingHome{home});
        EXPECT_TRUE(next.dialogs.texts().isEmpty()) << next.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(dataFolder(home), rewrite ? "orvomedi.fdb orvomedi.rewrite-pending" : "orvomedi.fdb");
        EXPECT_TRUE(readAll(home + "sql.txt").contains(copy)) << readAll(home + "sql.txt").toStdString();
        EXPECT_EQ(SqlValue("select list(Id) from (select Id from tMark order by Id)"), "1,2") << "the old content";
        if (!rewrite) continue;

        // The next login: the passwords are hashed already, the rewrite owed is done.
        ReplaceClearSecrets();
        EXPECT_TRUE(next.dialogs.texts().isEmpty()) << next.dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(IsSecretHash(SqlValue("select Pwd from sOperator where Operator_ID='ADMIN'")));
        EXPECT_EQ(dataFolder(home), "orvomedi.fdb");
        SharedDb.Connection->Close();
        EXPECT_FALSE(fileHolds(databaseIn(home), kSecret)) << "the clear password is gone from the file";
        EXPECT_FALSE(readAll(home + "sql.txt").contains(kSecret)) << "the password is never logged";
    }
}
