/*
 * Exercises the way to an open database: the password file, the chain of passwords tried at login,
 * the test for a local server, the Firebird registration and the closing of a connection. The SQL
 * Server cases use a station whose callback plays the server: it accepts or refuses each password,
 * and the station records the attempts. The closing test works on a real Firebird test database.
 * The tests steer the code through the program-wide AppSetup, so its fields are set before each
 * call that reads them.
 */
#include "common/secret_hash.h"
#include "core/connection.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "config/connection_dialogs.h"
#include "core/dbvar.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "tests/common/utility_fixture.h"
#include "tests/core/sql_server_station.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

TEST(PasswordFile, ScrambledAndReadableByItsOwnerOnly) {
    // Scrambling twice gives the text back and the length stays the same, so one function serves
    // both directions.
    EXPECT_EQ(ScrambleText(ScrambleText("gravel;nut\n")), "gravel;nut\n");
    EXPECT_NE(ScrambleText("ab"), "ab");
    EXPECT_EQ(ScrambleText("abc").size(), 3);
    SqlServerStation s([](const QString&, QString*) { return true; });
    SavePassword("s3cret'密");
    EXPECT_FALSE(s.kesLine().contains("s3cret"));
    const auto permissions = QFile(AppSetup.AppPath + "kes.dll").permissions();
    EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
    // In Qt's permission flags the low byte holds the group and other bits; the owner bits lie
    // above it.
    EXPECT_EQ(permissions & 0x00FF, 0) << "no group or other access";
    EXPECT_EQ(ReadPasswordFile(AppSetup.AppPath + "kes.dll"), "s3cret'密");
    // A missing file reads as an empty password, not as an error.
    EXPECT_EQ(ReadPasswordFile(AppSetup.AppPath + "none.dll"), "");
}

TEST(PasswordChain, StoredThenFallbackThenEmpty) {
    {
        // This server takes the empty password alone, so the chain has to run to its end: stored,
        // fallback, empty.
        SqlServerStation s([](const QString& pw, QString* e) { return pw.isEmpty() || refuseLogin(e); });
        AppSetup.DBPassword = "old";
        ConnectDatabase("orvomedi");
        EXPECT_TRUE(s.connection.Connected());
        EXPECT_EQ(s.attempts, QStringList({"old", "qelmo", ""}));
        EXPECT_EQ(s.kesLine(), "\n") << "the empty password is stored";
        EXPECT_TRUE(s.u.dialogs.shown.isEmpty());
    }
    {
        SqlServerStation s([](const QString& pw, QString* e) { return pw == "qelmo" || refuseLogin(e); });
        AppSetup.DBPassword = "wrong";
        ConnectDatabase("orvomedi");
        EXPECT_TRUE(s.connection.Connected());
        // The chain stops at the first password that works, so the empty one is not tried here.
        EXPECT_EQ(s.attempts.size(), 2);
        EXPECT_EQ(s.kesLine(), "(missing)") << "a fallback that works is not stored";
    }
    {
        // The error here is not a refused login. ConnectDatabase then reports the server as down
        // with the code DS and one message, and the program goes on.
        SqlServerStation s([](const QString&, QString* e) {
            *e = "[FreeTDS]Unable to connect: Adaptive Server is unavailable or does not exist";
            return false;
        });
        ConnectDatabase("orvomedi");
        EXPECT_FALSE(s.connection.Connected());
        EXPECT_EQ(AppSetup.ConnError, "DS");
        ASSERT_EQ(s.u.dialogs.shown.size(), 1) << "no password dialog when the server is down";
        EXPECT_TRUE(s.u.dialogs.shown[0].text.startsWith("数据库服务器已破坏（建议重新安装，然后恢复数据库）！?"));
        EXPECT_FALSE(ApplicationTerminated());
    }
}

TEST(PasswordChain, AskedPasswordIsTriedAndStored) {
    SqlServerStation s([](const QString& pw, QString* e) { return pw == "n3w" || refuseLogin(e); });
    // The dialog checks what is typed through this hook, while the login goes through the
    // station's callback. Both must accept the same password, or the dialog would close on one
    // that the server then refuses.
    TInputPwd_F::SaPasswordCheck = [](const QString& pw) { return pw == "n3w"; };
    // ConnectDatabase blocks in the modal dialog, so the typing is queued beforehand and runs
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TInputPwd_F*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->lPwd->isVisible()) << "letter S may reinstall the local server";
        QTest::keyClicks(d->EInPwd, "bad");
        // A wrong password brings up the message checked at the end of the test and leaves the
        // dialog open for another try.
        QTest::keyClick(d->EInPwd, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        FailureShot(d, QStringLiteral("orvo_sa_password"));
        d->EInPwd->clear();
        QTest::keyClicks(d->EInPwd, "n3w");
        QTest::mouseClick(d->BtnInstall, Qt::LeftButton);
    });
    ConnectDatabase("orvomedi");
    EXPECT_TRUE(s.connection.Connected());
    EXPECT_EQ(s.attempts.last(), "n3w");
    EXPECT_EQ(AppSetup.DBPassword, "n3w");
    EXPECT_EQ(ReadPasswordFile(AppSetup.AppPath + "kes.dll"), "n3w");
    EXPECT_EQ(s.u.dialogs.texts(), QStringList({"密码不正确"}));
}

TEST(LocalServer, NamesOfThisComputer) {
    UtilityObject u;
    AppSetup.ComputerName = "ShopPC";
    AppSetup.LocalIP = "192.0.2.7";
    // The fixed names match by exact case, so LOCALHOST is not local, while the computer name
    // matches in either case. An instance name after the backslash is ignored: shoppc\SQLEXPRESS
    // is still ShopPC.
    const struct { const char* server; bool local; } cases[] = {
        {"(local)", true},         {"127.0.0.1", true}, {"localhost", true}, {"LOCALHOST", false},
        {"shoppc\\SQLEXPRESS", true}, {"SHOPPC", true},  {"192.0.2.7", true}, {"192.0.2.8", false},
    };
    for (const auto& c : cases) {
        AppSetup.ServerName = c.server;
        EXPECT_EQ(IsLocalServer(), c.local) << c.server;
    }
}

TEST(FirebirdRegistration, KeysAliasesAndFailures) {
    QTemporaryDir dir;
    UtilityObject u;
    // A fresh record drops what earlier tests left in the program-wide setup.
    AppSetup = TrSetup();
    AppSetup.DBMode = "FB";
    AppSetup.AppPath = dir.path() + "/shop/";
    AppSetup.ParentPath = dir.path() + '/';
    AppSetup.ExeName = "orvomedi";
    AppSetup.DBName = "orvomedi";
    AppSetup.ServerName = "127.0.0.1";
    QDir().mkpath(AppSetup.AppPath + "Data");
    QFile(AppSetup.AppPath + "Data/orvomedi.fdb").open(QIODevice::WriteOnly);

    EXPECT_TRUE(RegisterFirebirdOdbc());
    EXPECT_EQ(GetFirebirdClientFolder(), AppSetup.ParentPath + "bfFile/");
    // The second call must find the alias already there: the file compared below holds one line
    // for the database, not two.
    CheckFirebirdDbFile();
    CheckFirebirdDbFile();
    const QString aliases = ReadTextFile(AppSetup.ParentPath + "bfFile/aliases.conf");
    EXPECT_EQ(aliases, "# aliases\norvomedi = " + AppSetup.AppPath + "Data/orvomedi.fdb\n");
    EXPECT_EQ(GetFirebirdAlias(), AppSetup.AppPath + "Data/orvomedi.fdb");
    EXPECT_TRUE(u.dialogs.shown.isEmpty());
    EXPECT_TRUE(RemoveSqlServerKey() == false) << "no SQL Server key was there";

    // A registry that cannot be written: one warning naming every failed step.
    QFile::remove(RegistryPath());
    // A directory standing at the registry file's path makes every write to it fail.
    QDir().mkpath(RegistryPath());
    EXPECT_FALSE(RegisterFirebirdOdbc());
    ASSERT_EQ(u.dialogs.shown.size(), 1);
    const QString text = u.dialogs.shown[0].text;
    EXPECT_EQ(text.count("不存在！"), 6);
    for (const char* step : {"增加Driver失败", "增加dll失败", "增加source失败", "增加dbname失败", "关闭用户账号控制（UAC）"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(step))) << step;
}


// A connection is never forgotten while its attachment lives on: with a transaction still open
// on it the close is refused and the connection stays usable; the shared queries let go of
// what they hold by themselves, and come back on the attachment opened next.
TEST(ConnectionClose, AnAttachmentWithATransactionOpenIsNeverForgotten) {
    TestDatabase t;
    // The shared query stays on an unfinished result on purpose: Close has to release it without
    // help from the caller.
    ASSERT_TRUE(OpenSql(*SharedDb.Query1, "select Operator_ID from sOperator"));   // left on its first row
    ASSERT_TRUE(SharedDb.Query1->next());
    QString why;
    {
        // This query belongs to the test, not to the shared ones, so Close cannot let go of it.
        // Its unfinished select keeps a transaction open until the block ends, and then the second
        // Close succeeds.
        QSqlQuery reading(t.db());
        ASSERT_TRUE(reading.exec("select Operator_ID from sOperator") && reading.next());
        EXPECT_FALSE(SharedDb.Connection->Close(&why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(SharedDb.Connection->Connected());
        // A working select shows that the refused close left the attachment usable and not just
        // marked as connected.
        EXPECT_EQ(SqlValue("select count(*) from sOperator where Operator_ID='ADMIN'"), "1");
    }
    EXPECT_TRUE(SharedDb.Connection->Close(&why)) << why.toStdString();
    EXPECT_FALSE(SharedDb.Connection->Connected());
    ConnectDatabase(AppSetup.DBName);
    // The same Query1 object is used again after the reconnect, so it must have moved to the new
    // attachment.
    ASSERT_TRUE(OpenSql(*SharedDb.Query1, "select count(*) from sOperator where Operator_ID='ADMIN'"));
    ASSERT_TRUE(SharedDb.Query1->next());
    EXPECT_EQ(SharedDb.Query1->value(0).toInt(), 1);
}
