// Backup and restore of the whole database.  Firebird's own backup runs through the services
// API (a consistent copy of a database in use); a restore is written to a new file beside
// the database, validated, opened, its version mark checked and its schema brought up to
// date before anything of the working database is touched.  Only then is the old file kept
// under another name, the new one put in its place and the program started again.
#include "config/backup.h"

#include "config/version_check.h"
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/fb_service_login.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/prn_infor.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The database file as the engine that holds it names it (the server's path in server mode).
QString databaseFile() { return MVars->SqlValue(QStringLiteral("select mon$database_name from mon$database")); }

// A backup is written under a working name and renamed only when the engine finished it, so
// that a failure never leaves a half file under the chosen name or spoils an older backup.
QString backupFirebird(const QString& file) {
    const QString database = databaseFile();
    if (database.isEmpty()) return QStringLiteral("数据库未连接");
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    int lines = 0;
    QString why = FirebirdBackupFile(FirebirdServiceLogin(), database, part, [&lines](const QString&) {
        if (++lines % 200 == 0) DBVarObj->StepProgress(1);
    });
    if (why.isEmpty() && QFileInfo(part).size() == 0) why = QStringLiteral("备份文件为空");
    if (why.isEmpty() && QFile::exists(file) && !QFile::remove(file)) why = QStringLiteral("无法替换原有文件：") + file;
    if (why.isEmpty() && !QFile::rename(part, file)) why = QStringLiteral("无法写入文件：") + file;
    if (!why.isEmpty()) QFile::remove(part);
    return why;
}

// Other programs attached to the database through the server (this program's own
// connections are closed before the swap).
bool othersAttached() {
    if (FirebirdServiceLogin().host.isEmpty()) return false;
    const QString count = MVars->SqlValue(
        QStringLiteral("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                       "and mon$system_flag = 0 and (mon$remote_pid is null or mon$remote_pid <> ?)"),
        {QCoreApplication::applicationPid()});
    return count.toInt() != 0;
}

// The version mark of a restored file, read on a connection of its own.
bool readVersionMark(const FbServiceLogin& login, const QString& file, QString* mark, QString* why) {
    TConnection check(QStringLiteral("orvo_restore_check"));
    const bool server = !login.host.isEmpty();
    if (!check.OpenFirebird(login.host, file, server ? login.user : QString(), server ? login.password : QString(), why))
        return false;
    QSqlQuery query(check.Database());
    if (!query.exec(QStringLiteral("select Para_Name from sPaEx where Para_ID='Cur_VersionNo'"))) {
        *why = QStringLiteral("恢复的文件不是本软件的数据库");
        return false;
    }
    if (query.next()) *mark = query.value(0).toString();
    query.finish();
    return true;
}

// The shared queries belong to the connection they were made on: after another file was
// opened they are made again on it.
void renewSharedQueries() {
    for (QSqlQuery* q : {MVars->Query1, MVars->Query2})
        if (q) *q = QSqlQuery(MVars->Connection->Database());
}

enum class Upgrade { Done, Failed };

// The restored file becomes the program's connection for the schema upgrade; on failure the
// working database is opened again.
Upgrade upgradeRestored(const FbServiceLogin& login, const QString& file, QString* why) {
    MVars->Connection->Close();
    const bool server = !login.host.isEmpty();
    bool ok = MVars->Connection->OpenFirebird(login.host, file, server ? login.user : QString(),
                                              server ? login.password : QString(), why);
    if (ok) {
        renewSharedQueries();
        ok = DM_F ? DM_F->CheckDBStruct() : true;
        if (!ok) *why = QStringLiteral("升级数据库结构出错");
        MVars->Connection->Close();
    }
    return ok ? Upgrade::Done : Upgrade::Failed;
}

bool restoreFirebird(const QString& file) {
    const auto fail = [](const QString& why) {
        MVars->ShowWarning(QStringLiteral("操作失败！\r\n") + why);
        return false;
    };
    if (!QFileInfo(file).isFile()) return fail(QStringLiteral("备份文件不存在：") + file);
    if (othersAttached()) {
        MVars->ShowWarning(QStringLiteral("数据库正被使用，请先关闭连接数据库的程序！"));
        return false;
    }
    const FbServiceLogin login = FirebirdServiceLogin();
    const QString database = databaseFile();
    if (database.isEmpty()) return fail(QStringLiteral("数据库未连接"));
    const QFileInfo info(database);
    const QString fresh = info.absolutePath() + '/' + info.completeBaseName() + QStringLiteral(".restoring.fdb");
    QFile::remove(fresh);
    const auto discard = [&fresh](const QString& why) {
        QFile::remove(fresh);
        return why;
    };

    int lines = 0;
    QString why = FirebirdRestoreFile(login, file, fresh, [&lines](const QString&) {
        if (++lines % 200 == 0) DBVarObj->StepProgress(1);
    });
    if (!why.isEmpty()) return fail(discard(why));
    DBVarObj->StepProgress(10);
    // The restored file is closed and on this computer (restores run on the database's own).
    const FbFileCheck check = ValidateFirebirdFile(fresh);
    if (check.result != FbFileCheck::Sound)
        return fail(discard(QStringLiteral("恢复的数据库未通过校验：") + check.engineText));
    QString mark;
    if (!readVersionMark(login, fresh, &mark, &why)) return fail(discard(why));
    if (CompareVersions(mark, AppSetup.Version) > 0) {
        discard(QString());
        MVars->ShowError(QStringLiteral("数据库版本不一致，高版本的不能恢复到低版本当中！"));
        return false;
    }
    DBVarObj->StepProgress(10);
    const auto reopen = [] {
        MVars->Connect(AppSetup.DBName);
        renewSharedQueries();
        if (DM_F) DBVarObj->LoadSysParams();
    };
    if (upgradeRestored(login, fresh, &why) == Upgrade::Failed) {
        discard(QString());
        reopen();
        return fail(why);
    }

    // The swap: every connection of the program is closed; the old file stays beside the new.
    MVars->Connection->Close();
    const QString kept = info.absolutePath() + '/' + info.completeBaseName() + QStringLiteral("-恢复前") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + '.' + info.suffix();
    if (!QFile::rename(database, kept)) {
        discard(QString());
        reopen();
        return fail(QStringLiteral("无法更名原数据库文件：") + database);
    }
    if (!QFile::rename(fresh, database)) {
        QFile::rename(kept, database);
        discard(QString());
        reopen();
        return fail(QStringLiteral("无法放置恢复的数据库文件：") + database);
    }
    const bool accountSet = QFileInfo(file).fileName().contains('.' + PrnInfor.ZtFileExt);
    MVars->ShowInfo((accountSet ? QStringLiteral("切换成功，") : QStringLiteral("恢复成功，")) +
                    QStringLiteral("需要重新登录，请点击确定"));
    RestartApplication(AppSetup.AppPath);
    TerminateApplication();
    return false;
}

// SQL Server refuses backup and restore inside a transaction: each runs on its own.
QString runOutsideTransaction(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(MVars->Connection->Database());
    if (!query.prepare(sql)) return query.lastError().text();
    for (const QVariant& value : values) query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().text();
}

// SQL Server: the path is bound, the database name quoted as a name.
QString sqlServerName(const QString& dbName) { return '[' + QString(dbName).replace(']', QStringLiteral("]]")) + ']'; }
}  // namespace

QString SqlServerBackupText(const QString& dbName) {
    return QStringLiteral("backup database ") + sqlServerName(dbName) + QStringLiteral(" to disk = ?  with init");
}

QString SqlServerRestoreText(const QString& dbName) {
    return QStringLiteral("restore database ") + sqlServerName(dbName) + QStringLiteral(" from Disk = ? with replace");
}

bool TDBVar::BackupDatabase(const QString& fileName, bool report) {
    StepProgress(30);
    QString why;
    if (AppSetup.IsFirebird()) {
        why = backupFirebird(fileName);
    } else {
        StepProgress(30);
        why = runOutsideTransaction(SqlServerBackupText(AppSetup.DBName), {fileName});
    }
    StepProgress(10);
    HideProgress();
    if (!why.isEmpty()) {
        MVars->WriteErrorLog(QStringLiteral("backup ") + fileName, why);
        if (report)
            MVars->ShowWarning(AppSetup.IsFirebird()
                                   ? QStringLiteral("备份失败！\r\n") + why
                                   : QStringLiteral("备份失败！请检查目标磁盘的空间是否足够？或尝试备份到其它磁盘。"));
        return false;
    }
    if (report) {
        MVars->ShowInfo(QStringLiteral("备份成功！"));
        try {
            MVars->WriteLineFile(QStringLiteral("LastBakDate.emd"), now());
            MVars->WriteLineFile(QStringLiteral("LastBakPath.emd"), fileName);
        } catch (const std::exception&) {
            // The backup is written; only the note of when and where is missing.
        }
    }
    return true;
}

bool RestoreDatabase(const QString& fileName, bool report) {
    DBVarObj->StepProgress(10);
    bool restored = false;
    if (AppSetup.IsFirebird()) {
        restored = restoreFirebird(fileName);
    } else {
        QString why = runOutsideTransaction(QStringLiteral(" use master "));
        if (why.isEmpty()) why = runOutsideTransaction(SqlServerRestoreText(AppSetup.DBName), {fileName});
        if (why.isEmpty()) why = runOutsideTransaction(QStringLiteral("use ") + sqlServerName(AppSetup.DBName));
        if (why.contains(QLatin1String("Database in use")) || why.contains(QStringLiteral("使用")))
            MVars->ShowWarning(QStringLiteral("数据库正被使用，请先关闭连接数据库的程序！"));
        else if (why.contains(QLatin1String("upgraddb.cpp:214")))
            MVars->ShowError(QStringLiteral("数据库版本不一致，高版本的不能恢复到低版本当中！"));
        else if (!why.isEmpty())
            MVars->ShowError(QStringLiteral("恢复失败！") + why);
        else if (DBVarObj->CheckVersion() == 0) {
            restored = DM_F && DM_F->CheckDBStruct();
            if (!restored) MVars->ShowError(QStringLiteral("升级数据库结构出错，请运行系统菜单下升级数据库结构重试"));
            else if (report) MVars->ShowInfo(QStringLiteral("恢复成功！"));
        }
    }
    DBVarObj->HideProgress();
    return restored;
}

QString BackupFileName(const QDate& date) {
    const QString ext = PrnInfor.BakFileExt;
    const QString unit = DBVarObj->CurComUnitName;
    if (SysPara.Bak31Day == QLatin1String("Y"))
        return unit + date.toString(QStringLiteral("dd")) + QStringLiteral("备份.") + ext;
    return unit + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("备份.") + ext;
}

QString ChooseBackupFile(const QString& proposedName) {
    const QString ext = PrnInfor.BakFileExt;
    return DialogHost::current().chooseFile({.save = true,
                                             .folder = AppSetup.WorkPath,
                                             .filter = ext + QStringLiteral("文件(*.") + ext + QStringLiteral(")"),
                                             .proposed = proposedName});
}

bool OfferBackup(const QString& question) {
    if (MVars->AskWarning(question) != IDYES) return true;
    const QString file = ChooseBackupFile(BackupFileName(QDate::currentDate()));
    return !file.isEmpty() && DBVarObj->BackupDatabase(file, true);
}

bool TMVars::ConfirmOthersClosed() {
    const QString& letter = AppSetup.SeriesLetter;
    if (letter != QLatin1String("L") && letter != QLatin1String("E")) return true;
    return AskWarning(QStringLiteral("请先关闭其他计算机中使用的本软件，否则会出现数据错误！继续吗？")) == IDYES;
}

bool LogNeedsShrinking(double logMegabytes) { return logMegabytes > 921.6; }

// Fills and empties a dummy table until the log file gives its space back, for at most ten
// minutes.  The database is the connection's own (db_name()), so no name enters the text.
QString ShrinkLogScript() {
    return QStringLiteral(
        "SET NOCOUNT ON\n"
        "DECLARE @LogicalFileName sysname, @MaxMinutes INT, @NewSize INT\n"
        "SELECT @LogicalFileName = 'OrvoWare2_log', @MaxMinutes = 10, @NewSize = 1\n"
        "DECLARE @OriginalSize int\n"
        "SELECT @OriginalSize = size FROM sysfiles WHERE name = @LogicalFileName\n"
        "SELECT 'Original Size of ' + db_name() + ' LOG is ' + CONVERT(VARCHAR(30),@OriginalSize) + ' 8K pages or ' + "
        "CONVERT(VARCHAR(30),(@OriginalSize*8/1024)) + 'MB' FROM sysfiles WHERE name = @LogicalFileName\n"
        "CREATE TABLE DummyTrans (DummyColumn char (8000) not null)\n"
        "DECLARE @Counter INT, @StartTime DATETIME, @TruncLog VARCHAR(255)\n"
        "SELECT @StartTime = GETDATE(), @TruncLog = 'BACKUP LOG ' + QUOTENAME(db_name()) + ' WITH TRUNCATE_ONLY'\n"
        "DBCC SHRINKFILE (@LogicalFileName, @NewSize)\n"
        "EXEC (@TruncLog)\n"
        "WHILE @MaxMinutes > DATEDIFF (mi, @StartTime, GETDATE()) "
        "AND @OriginalSize = (SELECT size FROM sysfiles WHERE name = @LogicalFileName) "
        "AND (@OriginalSize * 8 / 1024) > @NewSize\n"
        "BEGIN\n"
        "  SELECT @Counter = 0\n"
        "  WHILE ((@Counter < @OriginalSize / 16) AND (@Counter < 50000))\n"
        "  BEGIN\n"
        "    INSERT DummyTrans VALUES ('Fill Log')\n"
        "    DELETE DummyTrans\n"
        "    SELECT @Counter = @Counter + 1\n"
        "  END\n"
        "  EXEC (@TruncLog)\n"
        "END\n"
        "SELECT 'Final Size of ' + db_name() + ' LOG is ' + CONVERT(VARCHAR(30),size) + ' 8K pages or ' + "
        "CONVERT(VARCHAR(30),(size*8/1024)) + 'MB' FROM sysfiles WHERE name = @LogicalFileName\n"
        "DROP TABLE DummyTrans\n"
        "SET NOCOUNT OFF\n");
}

// The server refuses log backups inside a transaction: the script runs on its own.
void TDBVar::ShrinkLogFile() {
    const double size =
        MVars->SqlValue(QStringLiteral(" SELECT size*8/1024 FROM sysfiles WHERE name = 'OrvoWare2_log' ")).toDouble();
    if (!LogNeedsShrinking(size)) return;
    const QString why = runOutsideTransaction(ShrinkLogScript());
    if (!why.isEmpty()) MVars->ReportSqlError(QStringLiteral("shrink log"), QStringLiteral(" ") + why);
}
