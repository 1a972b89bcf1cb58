// A backup of a shop database served by a Firebird server while another workstation keeps
// saving: the backup holds whole documents only; a restore waits until nobody else is attached.
#include "config/backup.h"
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "platform/fb_services.h"
#include "tests/support/server_workstation.h"
#include "config/config_services.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(BackupServer, ABackupTakenWhileAnotherStationSavesHoldsWholeDocumentsAndRestoreWaitsForIt) {
    const QString password = QStringLiteral("Backup-Server-5");
    ServerWorkstation workstation;
    const QString why = workstation.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    FirebirdServer& server = workstation.server;
    RecordingDialogHost& dialogs = workstation.dialogs;
    const QString h = workstation.home;
    ASSERT_EQ(server.RunScript(password, "create table tDoc (Doc integer, Line integer, Qty integer);\ncommit;\n"), "");
    PrnInfor.BakFileExt = "datf";

    // The other station saves documents of five lines, each in its own transaction.
    QString script;
    for (int doc = 1; doc <= 40000; ++doc) {
        for (int line = 1; line <= 5; ++line) script += QStringLiteral("insert into tDoc values (%1, %2, 1);\n").arg(doc).arg(line);
        script += QStringLiteral("commit;\n");
    }
    // The station reads its script from a file, so it goes on while this process is busy.
    const QString scriptFile = h + "station.sql";
    {
        QFile f(scriptFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
    }
    QProcess station;
    server.StartScript(station, password, "input '" + scriptFile + "';\n");
    ASSERT_TRUE(station.waitForStarted());
    station.waitForBytesWritten(5000);
    QElapsedTimer waited;
    waited.start();
    while (station.state() == QProcess::Running && SqlValue("select count(*) from tDoc").toInt() < 50 &&
           waited.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_GE(SqlValue("select count(*) from tDoc").toInt(), 50) << "the station never saved";

    const QString backup = h + "门店2026-12-14备份.datf";
    EXPECT_TRUE(BackupDatabase(backup, true));
    EXPECT_EQ(dialogs.texts(), QStringList{"备份成功！"});

    // With the station still attached, a restore is refused and the database stays.
    ASSERT_EQ(station.state(), QProcess::Running) << "the station finished before the check";
    dialogs.shown.clear();
    EXPECT_FALSE(RestoreDatabase(backup, true));
    EXPECT_EQ(dialogs.texts(), QStringList{"数据库正被使用，请先关闭连接数据库的程序！"});
    EXPECT_TRUE(SharedDb.Connection->Connected());
    EXPECT_FALSE(ApplicationTerminated());
    station.kill();
    station.waitForFinished();

    // Restored elsewhere, it validates and every document in it is whole.
    QTemporaryDir elsewhere;
    const QString restored = elsewhere.path() + "/restored.fdb";
    ASSERT_EQ(FirebirdRestoreFile(FbServiceLogin{}, backup, restored), "");
    EXPECT_EQ(ValidateFirebirdFile(restored).result, FbFileCheck::Sound);
    TConnection check(QStringLiteral("backup_server_check"));
    QString error;
    ASSERT_TRUE(check.OpenFirebird(QString(), restored, QString(), QString(), &error)) << error.toStdString();
    QSqlQuery q(check.Database());
    ASSERT_TRUE(q.exec("select count(distinct Doc), (select count(*) from (select Doc from tDoc group by Doc "
                       "having count(*) <> 5 or max(Line) <> 5)) from tDoc"));
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(0).toInt(), 10);
    EXPECT_EQ(q.value(1).toInt(), 0) << "a document cut in half";
}
