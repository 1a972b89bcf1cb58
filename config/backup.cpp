// Backup and restore of the whole database.  Firebird's own backup runs through the services
// API (a consistent copy of a database in use); a restore is written to a new file in the
// swap's own folder beside the database, validated, opened, its version mark checked and its
// schema brought up to date before anything of the working database is touched.  Only then
// is the old file moved aside, the new one put in its place and the program started again.
#include "config/backup.h"

#include "common/message_boxes.h"
#include "config/version_check.h"
#include "core/app_setup.h"
#include "core/background_query.h"
#include "core/connection.h"
#include "core/data_module.h"
#include "core/database_errors.h"
#include "core/dbvar.h"
#include "core/fb_service_login.h"
#include "core/local_files.h"
#include "core/not_provided.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/swap_files.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "platform/owner_files.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The database file as the engine that holds it names it (the server's path in server mode).
QString databaseFile() { return SqlValue(QStringLiteral("select mon$database_name from mon$database")); }

// A backup is written under a working name and renamed only when the engine finished it, so
// that a failure never leaves a half file under the chosen name or spoils an older backup.
QString backupFirebird(const QString& file) {
    const QString database = databaseFile();
    if (database.isEmpty()) return QStringLiteral("数据库未连接");
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    int lines = 0;
    QString why = FirebirdBackupFile(FirebirdServiceLogin(), database, part, [&lines](const QString&) {
        if (++lines % 200 == 0) StepProgress(1);
    });
    if (why.isEmpty() && QFileInfo(part).size() == 0) why = QStringLiteral("备份文件为空");
    if (why.isEmpty() && !KeepToOwner(part)) why = QStringLiteral("无法设置文件的读写权限：") + part;
    if (why.isEmpty() && QFile::exists(file) && !QFile::remove(file)) why = QStringLiteral("无法替换原有文件：") + file;
    if (why.isEmpty() && !QFile::rename(part, file)) why = QStringLiteral("无法写入文件：") + file;
    if (!why.isEmpty()) QFile::remove(part);
    return why;
}

// Other programs attached to the database through the server (this program's own
// connections are closed before the swap).
bool othersAttached() {
    if (FirebirdServiceLogin().host.isEmpty()) return false;
    const QString count = SqlValue(
        QStringLiteral("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                       "and mon$system_flag = 0 and (mon$remote_pid is null or mon$remote_pid <> ?)"),
        {QCoreApplication::applicationPid()});
    return count.toInt() != 0;
}

// The program's connection to a file as the service login reaches it.
bool openOn(TConnection& c, const FbServiceLogin& login, const QString& file, QString* why) {
    const bool server = !login.host.isEmpty();
    return c.OpenFirebird(login.host, file, server ? login.user : QString(), server ? login.password : QString(), why);
}

// A restored file on a connection of its own: each table holds the rows the engine said it
// restored, and the version mark is read.
bool checkRestored(const FbServiceLogin& login, const QString& file, const QMap<QString, qint64>& rows, QString* mark,
                   QString* why) {
    TConnection check(QStringLiteral("orvo_restore_check"));
    if (!openOn(check, login, file, why)) return false;
    QSqlQuery query(check.Database());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QString table = '"' + QString(it.key()).replace('"', QStringLiteral("\"\"")) + '"';
        if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next() ||
            query.value(0).toLongLong() != it.value()) {
            *why = QStringLiteral("备份文件不完整：表 ") + it.key() + QStringLiteral(" 恢复的行数与备份报告的不一致");
            return false;
        }
    }
    if (!query.exec(QStringLiteral("select Para_Name from sPaEx where Para_ID='Cur_VersionNo'"))) {
        *why = QStringLiteral("恢复的文件不是本软件的数据库");
        return false;
    }
    if (query.next()) *mark = query.value(0).toString();
    query.finish();
    return true;
}

// A backup restored into a new file beside the database and found whole (the engine's report
// reached its end, the rows it reported are there, the engine's validation finds nothing):
// empty, or why not with the new file removed.
QString restoreBeside(const FbServiceLogin& login, const QString& backup, const QString& fresh, QString* mark) {
    QFile::remove(fresh);
    int lines = 0;
    QMap<QString, qint64> rows;
    QString why = FirebirdRestoreFile(
        login, backup, fresh, [&lines](const QString&) { if (++lines % 200 == 0) StepProgress(1); }, &rows);
    if (why.isEmpty() && !KeepToOwner(fresh)) why = QStringLiteral("无法设置文件的读写权限：") + fresh;
    if (why.isEmpty()) {
        StepProgress(10);
        // The restored file is closed and on this computer (restores run on the database's own).
        const FbFileCheck check = ValidateFirebirdFile(fresh);
        if (check.result != FbFileCheck::Sound) why = QStringLiteral("恢复的数据库未通过校验：") + check.engineText;
    }
    if (why.isEmpty()) checkRestored(login, fresh, rows, mark, &why);
    if (!why.isEmpty()) QFile::remove(fresh);
    return why;
}

// The program's connection on the database again, unless it never closed.
void reopenDatabase() {
    if (!SharedDb.Connection->Connected()) ConnectDatabase(AppSetup.DBName);
}

// Every connection of the program closed: the reading threads' (each reads to its end), then
// the program's own with what it keeps.  Empty, or why not (the program's connection stays open).
QString closeEveryConnection() {
    TBackgroundQuery::WaitForAll();
    QString why;
    if (!SharedDb.Connection->Close(&why)) {
        WriteErrorLog(QStringLiteral("close ") + SharedDb.Connection->ConnectionString(), QStringLiteral("  ") + why);
        return QStringLiteral("本程序的数据库连接无法关闭，数据库文件未作替换");
    }
    return QString();
}

// A file is replaced only when nothing is attached to it any more: an attachment left over
// (another program's, or one of this program's that outlived its close) would go on reading
// and writing the old file after it was moved aside.  Empty, or why not.
QString attachedStill(const FbServiceLogin& login, const QString& file) {
    TConnection check(QStringLiteral("orvo_attachment_check"));
    QString why;
    if (!openOn(check, login, file, &why)) return QStringLiteral("无法检查数据库的连接：") + why;
    QSqlQuery query(check.Database());
    const bool counted = query.exec(QStringLiteral("select count(*) from mon$attachments "
                                                   "where mon$attachment_id <> current_connection and mon$system_flag = 0")) &&
                         query.next();
    const qint64 others = counted ? query.value(0).toLongLong() : -1;
    query = QSqlQuery();
    if (others == 0) return QString();
    return QStringLiteral("数据库仍被连接，请先关闭连接数据库的程序！");
}

enum class Upgrade { Done, Failed };

// The restored file becomes the program's connection for the schema upgrade; on failure the
// working database is opened again.
Upgrade upgradeRestored(const FbServiceLogin& login, const QString& file, QString* why) {
    *why = closeEveryConnection();
    bool ok = why->isEmpty() && openOn(*SharedDb.Connection, login, file, why);
    if (ok) {
        ok = DM_F ? DM_F->CheckDBStruct() : true;
        if (!ok) *why = QStringLiteral("升级数据库结构出错");
        const QString closing = closeEveryConnection();
        if (ok && !closing.isEmpty()) *why = closing;
        ok = ok && closing.isEmpty();
    }
    return ok ? Upgrade::Done : Upgrade::Failed;
}

// Puts the new file in the database's place (every connection of the program closed).  The
// old file is removed once the new one opens in its place: it holds old data, earlier
// versions of records included.  Empty, or why not with the old file back in place and the
// new one removed; `note` says where an old file stayed that could not be removed.
QString swapIn(const FbServiceLogin& login, const QString& database, const QString& fresh, QString* note) {
    if (const QString held = attachedStill(login, database); !held.isEmpty()) {
        QFile::remove(fresh);
        return held;
    }
    // Under the name the next start knows: a program ended before the new file took the name
    // gets the old one back, one ended after loses the old copy.
    const QString kept = SwapFilesBeside(database).replaced;
    if (!QFile::rename(database, kept)) {
        QFile::remove(fresh);
        return QStringLiteral("无法更名原数据库文件：") + database;
    }
    QString why, mark;
    if (!QFile::rename(fresh, database)) why = QStringLiteral("无法放置恢复的数据库文件：") + database;
    else if (!checkRestored(login, database, {}, &mark, &why)) why = QStringLiteral("恢复的数据库文件无法打开：") + why;
    if (!why.isEmpty()) {
        QFile::remove(fresh);
        QFile::remove(database);
        QFile::rename(kept, database);
        return why;
    }
    if (!QFile::remove(kept))
        *note = QStringLiteral("原数据库文件已保存为 ") + kept +
                QStringLiteral("，其中含有旧的数据（包括已修改或删除的记录），不再需要时请将其删除。");
    return QString();
}

// How a restore ends: told to the operator once its progress bar is gone.
struct RestoreEnd {
    void (*tell)(const QString&) = nullptr;
    QString text;
    bool restored = false;
    bool startAgain = false;   // the program logs in again on the restored database
};

RestoreEnd restoreFirebird(const QString& file) {
    const auto fail = [&file](const QString& why) {
        WriteErrorLog(QStringLiteral("restore ") + file, QStringLiteral("  ") + why);
        return RestoreEnd{&ShowWarning, QStringLiteral("操作失败！\r\n") + RestoreFailureWords(why) + QStringLiteral("\r\n当前数据库未作任何修改。")};
    };
    if (!QFileInfo(file).isFile()) return fail(QStringLiteral("备份文件不存在：") + file);
    if (!IsFirebirdBackupFile(file)) return fail(QStringLiteral("所选文件不是本软件的备份文件：") + file);
    if (othersAttached()) return {&ShowWarning, QStringLiteral("数据库正被使用，请先关闭连接数据库的程序！")};
    const FbServiceLogin login = FirebirdServiceLogin();
    const QString database = databaseFile();
    if (database.isEmpty()) return fail(QStringLiteral("数据库未连接"));
    const SwapFolder swap(database);
    if (!swap.Made()) return fail(swap.WhyNotMade());
    const QString fresh = swap.Files().restoring;

    QString mark;
    QString why = restoreBeside(login, file, fresh, &mark);
    if (!why.isEmpty()) return fail(why);
    if (CompareVersions(mark, AppSetup.Version) > 0) {
        QFile::remove(fresh);
        return {&ShowError, QStringLiteral("数据库版本不一致，高版本的不能恢复到低版本当中！")};
    }
    StepProgress(10);
    const auto reopen = [] {
        reopenDatabase();
        if (DM_F) LoadSysParams();
    };
    if (upgradeRestored(login, fresh, &why) == Upgrade::Failed) {
        QFile::remove(fresh);
        reopen();
        return fail(why);
    }

    QString note;
    why = closeEveryConnection();
    if (why.isEmpty()) why = swapIn(login, database, fresh, &note);
    else QFile::remove(fresh);
    if (!why.isEmpty()) {
        reopen();
        return fail(why);
    }
    const bool accountSet = QFileInfo(file).fileName().contains('.' + PrnInfor.ZtFileExt);
    return {&ShowInfo,
            (accountSet ? QStringLiteral("切换成功，") : QStringLiteral("恢复成功，")) + QStringLiteral("需要重新登录，请点击确定") +
                (note.isEmpty() ? QString() : QStringLiteral("\r\n") + note),
            false, true};
}

// SQL Server refuses backup and restore inside a transaction: each runs on its own.
QString runOutsideTransaction(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(SharedDb.Connection->Database());
    if (!query.prepare(sql)) return query.lastError().text();
    for (const QVariant& value : values) query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().text();
}

// SQL Server: the path is bound, the database name quoted as a name.
QString sqlServerName(const QString& dbName) { return '[' + QString(dbName).replace(']', QStringLiteral("]]")) + ']'; }
}  // namespace

bool RewriteDatabase(QString* message) {
    const auto refuse = [message](const QString& why) {
        *message = why;
        return false;
    };
    if (!AppSetup.IsFirebird()) return refuse(QStringLiteral("只有Firebird数据库可以重写"));
    // The file is renamed: only the embedded engine's own file is this computer's to rename.
    const FbServiceLogin login = FirebirdServiceLogin();
    if (!login.host.isEmpty()) return refuse(QStringLiteral("数据库文件由服务器管理，需在服务器上备份并恢复数据库"));
    const QString database = databaseFile();
    if (database.isEmpty()) return refuse(QStringLiteral("数据库未连接"));
    const SwapFolder swap(database);
    if (!swap.Made()) return refuse(swap.WhyNotMade());
    const SwapFiles& files = swap.Files();
    QString why = FirebirdBackupFile(login, database, files.rewriteBackup);
    QString mark, note;
    if (why.isEmpty()) why = restoreBeside(login, files.rewriteBackup, files.rewriteFresh, &mark);
    QFile::remove(files.rewriteBackup);
    if (why.isEmpty()) {
        why = closeEveryConnection();
        if (why.isEmpty()) why = swapIn(login, database, files.rewriteFresh, &note);
        else QFile::remove(files.rewriteFresh);
        reopenDatabase();
    }
    *message = why.isEmpty() ? note : why;
    return why.isEmpty();
}

QString SqlServerBackupText(const QString& dbName) {
    return QStringLiteral("backup database ") + sqlServerName(dbName) + QStringLiteral(" to disk = ?  with init");
}

QString SqlServerRestoreText(const QString& dbName) {
    return QStringLiteral("restore database ") + sqlServerName(dbName) + QStringLiteral(" from Disk = ? with replace");
}

bool BackupDatabase(const QString& fileName, bool report) {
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
        WriteErrorLog(QStringLiteral("backup ") + fileName, QStringLiteral("  ") + why);
        if (report)
            ShowWarning(AppSetup.IsFirebird()
                                   ? QStringLiteral("备份失败！\r\n") + FailureWords(why)
                                   : QStringLiteral("备份失败！请检查目标磁盘的空间是否足够？或尝试备份到其它磁盘。"));
        return false;
    }
    if (report) {
        ShowInfo(QStringLiteral("备份成功！"));
        try {
            WriteLineFile(QStringLiteral("LastBakDate.emd"), now());
            WriteLineFile(QStringLiteral("LastBakPath.emd"), fileName);
        } catch (const std::exception&) {
            // The backup is written; only the note of when and where is missing.
        }
    }
    return true;
}

namespace {
RestoreEnd restoreSqlServer(const QString& fileName, bool report) {
    QString why = runOutsideTransaction(QStringLiteral(" use master "));
    if (why.isEmpty()) why = runOutsideTransaction(SqlServerRestoreText(AppSetup.DBName), {fileName});
    if (why.isEmpty()) why = runOutsideTransaction(QStringLiteral("use ") + sqlServerName(AppSetup.DBName));
    if (why.contains(QLatin1String("Database in use")) || why.contains(QStringLiteral("使用")))
        return {&ShowWarning, QStringLiteral("数据库正被使用，请先关闭连接数据库的程序！")};
    if (why.contains(QLatin1String("upgraddb.cpp:214")))
        return {&ShowError, QStringLiteral("数据库版本不一致，高版本的不能恢复到低版本当中！")};
    if (!why.isEmpty()) return {&ShowError, QStringLiteral("恢复失败！") + why};
    if (CheckVersion() != 0) return {};
    if (!(DM_F && DM_F->CheckDBStruct()))
        return {&ShowError, QStringLiteral("升级数据库结构出错，请运行系统菜单下升级数据库结构重试")};
    return {report ? &ShowInfo : nullptr, QStringLiteral("恢复成功！"), true};
}
}  // namespace

bool RestoreDatabase(const QString& fileName, bool report) {
    StepProgress(10);
    const RestoreEnd end = AppSetup.IsFirebird() ? restoreFirebird(fileName) : restoreSqlServer(fileName, report);
    // The bar stands for the work: it is gone before the operator reads how the work ended.
    HideProgress();
    if (end.tell) end.tell(end.text);
    if (end.startAgain) {
        RestartApplication(AppSetup.AppPath);
        TerminateApplication();
        return false;
    }
    return end.restored;
}

QString BackupFileName(const QDate& date) {
    const QString ext = PrnInfor.BakFileExt;
    const QString unit = DBVarObj->CurComUnitName;
    if (SysPara.Bak31Day.on())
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
    if (AskWarning(question) != IDYES) return true;
    const QString file = ChooseBackupFile(BackupFileName(QDate::currentDate()));
    return !file.isEmpty() && BackupDatabase(file, true);
}

bool ConfirmOthersClosed() {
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
void ShrinkLogFile() {
    const double size =
        SqlValue(QStringLiteral(" SELECT size*8/1024 FROM sysfiles WHERE name = 'OrvoWare2_log' ")).toDouble();
    if (!LogNeedsShrinking(size)) return;
    const QString why = runOutsideTransaction(ShrinkLogScript());
    if (!why.isEmpty()) ReportSqlError(QStringLiteral("shrink log"), QStringLiteral(" ") + why);
}

namespace {
// The main window backs up, restores and shrinks the log by name.
const bool registered = [] {
    RegisterCommand<QString(const QDate&)>(QStringLiteral("BackupFileName"), [](const QDate& date) { return BackupFileName(date); });
    RegisterCommand<QString(const QString&)>(QStringLiteral("ChooseBackupFile"),
                                           [](const QString& proposed) { return ChooseBackupFile(proposed); });
    RegisterCommand<bool(const QString&, bool)>(QStringLiteral("BackupDatabase"), [](const QString& file, bool report) {
        return BackupDatabase(file, report);
    });
    RegisterCommand<bool(const QString&, bool)>(QStringLiteral("RestoreDatabase"),
                                              [](const QString& file, bool report) { return RestoreDatabase(file, report); });
    RegisterCommand<bool()>(QStringLiteral("ConfirmOthersClosed"), [] { return ConfirmOthersClosed(); });
    RegisterCommand<void()>(QStringLiteral("ShrinkLogFile"), [] { ShrinkLogFile(); });
    return true;
}();
}  // namespace
