/*
 * Opens the program's shared database connection and looks after what surrounds it.
 * ConnectDatabase chooses between an embedded Firebird file, a Firebird server and SQL Server, and
 * leaves a failure in AppSetup.ConnError instead of returning it. Later, NoteIfConnectionLost
 * marks a broken link from an engine error text, and ReconnectIfLost reopens it on the main
 * thread. The rest checks and mends the Firebird file, stores the password, and writes and reads
 * back the ODBC and alias settings. Paths, server name and engine come from AppSetup, which must
 * be filled first.
 */
#include "core/connection.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/fresh_database.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "platform/app_control.h"
#include "core/database_errors.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "core/fb_service_login.h"
#include "platform/ini_file.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/whole_file.h"
#include "core/prn_infor.h"
#include "core/user_prompts.h"
#include "core/command_registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace {
// The series whose database is always on this computer.
bool standAloneLetter(const QString& l) { return l == QLatin1String("S") || l == QLatin1String("J") || l == QLatin1String("G"); }

bool onThisComputer() { return standAloneLetter(AppSetup.SeriesLetter); }

// The built-in database passwords are settings of the connection file, with the old values
// as defaults.
QString connectSetting(const QString& key, const QString& def) {
    return TIniFile(DBVarObj->ExeIniPath()).ReadString(QStringLiteral("Connect"), key, def);
}

// The two constants of the password scrambler.
constexpr char kScrambleEven = char(0x5A);
constexpr char kScrambleOdd = char(0xA7);

QString registryDataSource() { return QStringLiteral("Software\\ODBC\\ODBC.INI\\") + AppSetup.DBName; }
QString bfFile() { return AppSetup.ParentPath + QStringLiteral("bfFile/"); }
}  // namespace

TSharedDb SharedDb;

namespace {
std::atomic<bool> linkLost{false};   // a background reader may be the one to notice
// Lets ReconnectIfLost try once in each turn of the event loop.
bool triedThisTurn = false;
}  // namespace

// Only sets the mark: an error of another kind does not clear an earlier loss.
void NoteIfConnectionLost(const QString& engineText) {
    if (EngineErrorKindOf(engineText) == EngineErrorKind::ConnectionLost) linkLost = true;
}

bool ConnectionLost() { return linkLost; }

void ForgetLostConnection() {
    linkLost = false;
    triedThisTurn = false;
}

// True means the link was not marked lost or has just been reopened; false means it is still lost
// and the caller should not go on with its statement.
bool ReconnectIfLost() {
    if (!linkLost) return true;
    QCoreApplication* app = QCoreApplication::instance();
    // The connection is reopened on the application's thread only, as a Qt SQL connection may be
    // used only in the thread that owns it. A background reader gets false, and the mark stays for
    // the main thread.
    if (!SharedDb.Connection || !app || QThread::currentThread() != app->thread() || triedThisTurn) return false;
    triedThisTurn = true;
    // The zero timer fires once control is back in the event loop. Ten failing statements in one
    // handler thus cost one attempt at reopening, not ten waits.
    QTimer::singleShot(0, app, [] { triedThisTurn = false; });
    QString error;
    if (!SharedDb.Connection->Reopen(&error)) {
        WriteErrorLog(QStringLiteral("reconnect ") + SharedDb.Connection->ConnectionString(), QStringLiteral("  ") + error);
        return false;
    }
    linkLost = false;
    return true;
}

bool IsLocalServer() { return IsLocalServerName(AppSetup.ServerName); }

// The fixed names are compared exactly, the computer's name without regard to case.
bool IsLocalServerName(const QString& s) {
    if (s == QLatin1String("(local)") || s == QLatin1String("127.0.0.1") || s == QLatin1String("localhost")) return true;
    const QString computer = AppSetup.ComputerName.isEmpty() ? ComputerName() : AppSetup.ComputerName;
    if (!computer.isEmpty()) {
        if (s.compare(computer, Qt::CaseInsensitive) == 0) return true;
        // A named SQL Server instance counts by its machine part: on computer PC1, "pc1\SALES" is
        // local.
        const int slash = s.indexOf('\\');
        if (slash >= 0 && s.left(slash).compare(computer, Qt::CaseInsensitive) == 0) return true;
    }
    // Without the empty test, an empty server name would equal an unset LocalIP and pass as local.
    return !AppSetup.LocalIP.isEmpty() && s == AppSetup.LocalIP;
}

QString StartupServerName(const QString& seriesLetter, bool firebird, const QString& ds) {
    const QString localServer = firebird ? QStringLiteral("127.0.0.1") : QStringLiteral("(local)");
    if (seriesLetter.trimmed().isEmpty() || standAloneLetter(seriesLetter)) return localServer;
    if (!firebird && ds == QLatin1String("127.0.0.1")) return localServer;
    if (firebird && ds == QLatin1String("(local)")) return localServer;
    return ds;
}

// XOR with the same bytes undoes itself, so one function serves both writing and reading. "AB" (41
// 42) becomes 1B E5, and a second pass gives 41 42 again. Changing either constant makes stored
// password files unreadable.
QByteArray ScrambleText(const QByteArray& text) {
    QByteArray out = text;
    for (int i = 0; i < out.size(); ++i) out[i] = char(out[i] ^ (i % 2 ? kScrambleOdd : kScrambleEven));
    return out;
}

// kes.dll holds one line: the scrambled password as hex digits, so that no scrambled byte
// can break the line.
QString ReadPasswordFile(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened reads as an empty password, with no message.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    return QString::fromUtf8(ScrambleText(QByteArray::fromHex(file.readLine().trimmed())));
}

// The steps mirror ReadPasswordFile in reverse (UTF-8, scramble, hex), so both must change
// together. A failed write is reported to the operator, but the caller is not told.
void SavePassword(const QString& password) {
    const QString path = AppSetup.AppPath + QStringLiteral("kes.dll");
    // Readable by its owner only, before anything is written into it.
    const FileWriteResult written = WriteWholeFile(path, ScrambleText(password.toUtf8()).toHex() + '\n', FileAccess::OwnerOnly);
    if (!written.ok) ReportFileWriteFailure(path, written);
}

// Must follow the choice of engine, and come before the messages below that pass BakFileExt to the
// restore advice.
void SetExchangeExts() {
    const bool fb = AppSetup.IsFirebird();
    PrnInfor.CodeFileExt = fb ? "daif" : "dai";
    PrnInfor.DataFileExt = fb ? "eptf" : "ept";
    PrnInfor.DistFileExt = fb ? "dtcf" : "dtc";
    PrnInfor.BakFileExt = fb ? "datf" : "dat";
    PrnInfor.ZtFileExt = fb ? "ztf" : "zt";
}

bool StartDBServer(const QString&, const QString&, const QString&) {
    // The embedded engine needs no server, and SQL Server runs on another machine: there is
    // no local service to start.
    return true;
}

QString FirebirdDbFile() {
    return AppSetup.AppPath + QStringLiteral("Data/") + AppSetup.DBName + QStringLiteral(".fdb");
}

// A missing database file only brings a warning; the alias entry is still written.
void CheckFirebirdDbFile() {
    const QString dbName = AppSetup.DBName.toLower();
    const QString path = AppSetup.AppPath + QStringLiteral("Data/") + dbName + QStringLiteral(".fdb");
    if (!QFile::exists(path))
        UserPrompts().ShowWarning(QStringLiteral("严重错误：数据库文件 ") + path + QStringLiteral(" 丢失！") + RestoreFromBackupAdvice(FirebirdDbFile(), PrnInfor.BakFileExt));
    const QString aliases = bfFile() + QStringLiteral("aliases.conf");
    QDir().mkpath(bfFile());
    // The alias file is started with a comment line when there is none yet.
    if (!QFile::exists(aliases)) AppendLineFile(QString(), QStringLiteral("# aliases"), aliases);
    const QString line = dbName + QStringLiteral(" = ") + path;
    // Added only when the text is not there yet, so repeated calls do not pile up the same alias.
    if (!ReadTextFile(aliases).contains(line)) AppendLineFile(QString(), line, aliases);
}

namespace {
// The engine looks only at a file as long as its pages: a mend of a file cut short would
// throw away all it lacks and call the rest repaired.
FbFileCheck checkCopy(const QString& copy) {
    const FbFileShape shape = InspectFirebirdFile(copy);
    if (shape.result != FbFileShape::CutShort && shape.result != FbFileShape::NotADatabase) return ValidateFirebirdFile(copy);
    // The two refused shapes are returned as an Unusable check, so the caller handles them in the
    // same branch as a file the engine gives up on.
    FbFileCheck unusable;
    unusable.result = FbFileCheck::Unusable;
    unusable.engineText = shape.engineText();
    return unusable;
}
}  // namespace

// True only when damage was found and the mended file then proved sound. A sound file also returns
// false, since nothing was repaired. Each way out has shown the operator its own message.
bool RepairFirebirdDbFile() {
    const QString file = FirebirdDbFile();
    if (!QFile::exists(file)) {
        CheckFirebirdDbFile();   // says the file is missing
        return false;
    }
    // The file as it was is copied before anything reads it; the engine then looks at a
    // scratch copy of that, read-only, so a file found sound or beyond repair stays untouched.
    const QString stamp = file + QStringLiteral(".") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString kept = stamp + QStringLiteral(".bad");
    // QFile::copy does not overwrite, so a free name is sought first: a second repair within the
    // same second gets "-2.bad" after its stamp.
    for (int n = 2; QFile::exists(kept); ++n) kept = stamp + '-' + QString::number(n) + QStringLiteral(".bad");
    const QString scratch = kept + QStringLiteral(".check");
    // The scratch is copied from the kept file, not from the live one, so the bytes examined are
    // the bytes preserved. If either copy fails, both are removed and the repair stops before the
    // database is changed.
    if (!QFile::copy(file, kept) || !QFile::copy(kept, scratch)) {
        QFile::remove(kept);
        QFile::remove(scratch);
        UserPrompts().ShowError(QStringLiteral("无法保存修复前的数据库文件 ") + kept + QStringLiteral("，未作任何修改。"));
        return false;
    }
    const FbFileCheck found = checkCopy(scratch);
    // Removed before the verdict is acted on, so no branch below leaves a scratch file behind.
    QFile::remove(scratch);
    WriteErrorLog(QStringLiteral("validate ") + file, QStringLiteral("  ") + found.engineText);
    // The kept copy matters only if the file is about to be changed; for a sound or unusable file
    // it would just take up space.
    if (found.result != FbFileCheck::Damaged) QFile::remove(kept);
    switch (found.result) {
    case FbFileCheck::Sound:
        UserPrompts().ShowWarning(QStringLiteral("数据库文件 ") + file + QStringLiteral(" 经检查未发现损坏，无需修复，未作任何修改。\r\n"
                                                                  "请按前面的提示排除无法使用的原因后再试！"));
        return false;
    case FbFileCheck::Unusable:
        UserPrompts().ShowError(DatabaseFaultMessage(file, found.engineText) + QStringLiteral("无法修复，未作任何修改。") +
                  RestoreFromBackupAdvice(FirebirdDbFile(), PrnInfor.BakFileExt));
        return false;
    case FbFileCheck::Damaged:
        break;
    }
    // Mend leaves the damaged records and pages out; all else stays as it was.
    const FbFileCheck mended = MendFirebirdFile(file);
    WriteErrorLog(QStringLiteral("mend ") + file, QStringLiteral("  ") + mended.engineText);
    // Count and kinds come from the check made before mending, as they describe what was wrong;
    // both messages below start with this text.
    const QString what = QStringLiteral("数据库文件 ") + file + QStringLiteral(" 中发现") + QString::number(found.errors) +
                         QStringLiteral("处错误（") + FbErrorKindsText(found) + QStringLiteral("），");
    // The mend is judged by its own result. If the file is still not sound, it stays as the mend
    // left it, and the message names the kept copy.
    if (mended.result != FbFileCheck::Sound) {
        UserPrompts().ShowError(what + QStringLiteral("已尝试修复，修复后仍不能正常使用。修复前的文件已保存为 ") + kept +
                  RestoreFromBackupAdvice(FirebirdDbFile(), PrnInfor.BakFileExt));
        return false;
    }
    UserPrompts().ShowInfo(what + QStringLiteral("已修复：损坏的") + QStringList(found.errorsByKind.keys()).join(QStringLiteral("、")) +
             QStringLiteral("中的数据已被舍弃，其余数据未作修改，请核对最近录入的数据。\r\n修复前的文件已保存为 ") + kept);
    return true;
}

// Every TRegistry here is built on this path, so GetFirebirdClientFolder reads back what
// RegisterFirebirdOdbc wrote.
QString RegistryPath() { return AppSetup.AppPath + QStringLiteral("Registry.ini"); }

bool RemoveSqlServerKey() {
    TRegistry reg(RegistryPath());
    reg.OpenKey(QStringLiteral("SOFTWARE\\Microsoft"), true);
    return reg.DeleteKey(QStringLiteral("SOFTWARE\\Microsoft\\MSSQLServer"));
}

// Goes on after a failed step and gathers the texts, so one warning lists all that went wrong.
// Within a step the && chain stops at the first failed write, and the step adds a single line.
bool RegisterFirebirdOdbc() {
    TRegistry reg(RegistryPath());
    QString errors;
    const QString inst = QStringLiteral("Software\\ODBC\\ODBCINST.INI");
    const QString driverName = QStringLiteral("Firebird/InterBase(r) driver");
    const QString sources = QStringLiteral("Software\\ODBC\\ODBC.INI\\ODBC Data Sources");
    for (const QString& key : {QStringLiteral("Software\\ODBC"), inst, inst + QStringLiteral("\\ODBC Drivers"), sources,
                               QStringLiteral("Software\\ODBC\\ODBC.INI"), registryDataSource()})
        if (!reg.OpenKey(key, true))
            errors += QStringLiteral("注册表HKEY_LOCAL_MACHINE\\") + key + QStringLiteral(" 不存在！\r\n");

    const QString dll = bfFile() + QStringLiteral("OdbcJdbc.dll");
    if (!(reg.OpenKey(inst + QStringLiteral("\\ODBC Drivers"), true) && reg.WriteString(driverName, QStringLiteral("Installed"))))
        errors += QStringLiteral("增加Driver失败\r\n");
    const bool dllOk = reg.OpenKey(inst + '\\' + driverName, true) && reg.WriteString("APILevel", "1") &&
                       reg.WriteString("ConnectFunctions", "YYY") && reg.WriteString("Driver", dll) &&
                       reg.WriteString("DriverODBCVer", "03.51") && reg.WriteString("FileExtns", "*.fdb,*.gdb") &&
                       reg.WriteString("FileUsage", "0") &&
                       reg.WriteString("Setup", bfFile() + QStringLiteral("OdbcJdbcSetup.dll")) &&
                       reg.WriteString("SQLLevel", "1") && reg.WriteInteger("UsageCount", 1);
    if (!dllOk) errors += QStringLiteral("增加dll失败\r\n");
    if (!(reg.OpenKey(sources, true) && reg.WriteString(AppSetup.DBName, driverName)))
        errors += QStringLiteral("增加source失败\r\n");
    // The data source names no password: the SYSDBA password is a setting of the connection file.
    const QString dbname = AppSetup.WinType == 'W' ? FirebirdDbFile() : AppSetup.ServerName + ':' + AppSetup.DBName;
    // Client must keep its "/bin/" part: GetFirebirdClientFolder cuts the path there to find the
    // folder of aliases.conf.
    const bool dsOk = reg.OpenKey(registryDataSource(), true) && reg.WriteString("AutoQuotedIdentifier", "N") &&
                      reg.WriteString("CharacterSet", "UTF8") &&
                      reg.WriteString("Client", bfFile() + QStringLiteral("bin/fbclient.dll")) &&
                      reg.WriteString("Dbname", dbname) && reg.WriteString("Description", "") &&
                      reg.WriteString("Dialect", "3") && reg.WriteString("Driver", dll) &&
                      reg.WriteString("JdbcDriver", "IscDbc") && reg.WriteString("NoWait", "N") &&
                      reg.WriteString("PageSize", "") && reg.WriteString("QuotedIdentifier", "Y") &&
                      reg.WriteString("ReadOnly", "N") && reg.WriteString("Role", "") &&
                      reg.WriteString("SensitiveIdentifier", "N") && reg.WriteString("User", "SYSDBA") &&
                      reg.WriteString("UseSchemaIdentifier", "0");
    if (!dsOk) errors += QStringLiteral("增加dbname失败");
    if (errors.isEmpty()) return true;
    UserPrompts().ShowWarning(errors + QStringLiteral("\r\n注：Vista系统下请关闭用户账号控制（UAC）后再试！"));
    return false;
}

QString GetFirebirdClientFolder() {
    TRegistry reg(RegistryPath());
    if (!reg.OpenKey(registryDataSource(), false)) return QString();
    const QString client = reg.ReadString(QStringLiteral("Client"));
    const int bin = int(client.indexOf(QStringLiteral("/bin/")));
    // The slash is kept, so a file name can be appended directly: "/app/bfFile/bin/fbclient.dll"
    // gives "/app/bfFile/". Empty when the value has no "/bin/".
    return bin < 0 ? QString() : client.left(bin + 1);
}

QString GetFirebirdAlias() {
    const QString folder = GetFirebirdClientFolder();
    if (folder.isEmpty()) return QString();
    const QString name = AppSetup.ExeName.toLower();
    // The first line holding both the name and "=" wins. Everything after the first "=" is the
    // answer, so a path may itself contain one: "shop = /d/a=b.fdb" gives "/d/a=b.fdb".
    for (const QString& line : ReadTextFile(folder + QStringLiteral("aliases.conf")).split('\n'))
        if (line.contains(name) && line.contains('=')) return line.section('=', 1).trimmed();
    return QString();
}

// SharedDb.Connection must exist before this call. An old loss mark is dropped first, so that it
// does not count against the new connection.
void ConnectDatabase(const QString& dbName) {
    ForgetLostConnection();
    QString error;
    if (AppSetup.IsFirebird()) {
        // Embedded means the engine opens the file itself, with no server name or login; otherwise
        // host, user and password are passed.
        const bool embedded = IsLocalServer() || onThisComputer();
        bool ok;
        bool made = true;   // false: a new database could not be made
        const QString file = AppSetup.AppPath + QStringLiteral("Data/") + dbName + QStringLiteral(".fdb");
        if (embedded) {
            // A new installation has no database yet: make it, as the installer's copy would be.
            made = QFile::exists(file) || CreateFreshDatabase(file, &error);
            // If making the database failed, ok is already false, and the shape test below cannot
            // replace the reason CreateFreshDatabase left in error.
            ok = made;
            // A cut or foreign file is never attached: the engine would write to it at once.
            if (const FbFileShape shape = InspectFirebirdFile(file); ok && shape.result != FbFileShape::Whole) {
                ok = false;
                error = shape.engineText();
            }
            if (ok) ok = SharedDb.Connection->OpenFirebird(QString(), file, QString(), QString(), &error);
        } else {
            ok = SharedDb.Connection->OpenFirebird(AppSetup.ServerName, dbName, connectSetting("FbUser", "SYSDBA"),
                                          connectSetting("FbPassword", "gravelnut"), &error);
        }
        if (!ok) {
            // Callers learn of the failure from these two fields: "SVR" marks the Firebird branch,
            // "DS" the SQL Server one.
            AppSetup.ConnError = QStringLiteral("SVR");
            AppSetup.ConnFault = error;
            // No room for a new database: nothing is damaged or lost, and no repair can help.
            if (!made && EngineErrorKindOf(error) == EngineErrorKind::DiskFull) {
                WriteErrorLog(QString(), QStringLiteral("  ") + error);
                UserPrompts().ShowError(NoRoomForFreshDatabaseText(file));
            } else {
                ReportDatabaseFault(QStringLiteral("无法打开数据库："), QString(), error);
            }
        }
        return;
    }

    // SQL Server: the stored password, then the fallback, then an empty one.
    auto attempt = [&](const QString& password) {
        // Each attempt shares the one error variable, so the tests further down look at the latest
        // failure, not the first.
        return SharedDb.Connection->OpenOdbc(SqlServerOdbcString(AppSetup.ServerName, dbName, AppSetup.DBUser, password), &error);
    };
    if (attempt(AppSetup.DBPassword)) return;
    // The field is set before the attempt, so on success AppSetup holds the password that opened
    // the database.
    AppSetup.DBPassword = connectSetting("SaFallback", "qelmo");
    if (attempt(AppSetup.DBPassword)) return;
    AppSetup.DBPassword.clear();
    if (attempt(AppSetup.DBPassword)) {
        // An accepted empty password is stored, so that the password file no longer holds one the
        // server has refused.
        SavePassword(QString());
        return;
    }
    // A message naming user sa points to a refused login, not an unreachable server, so asking for
    // the password can help.
    if (error.toLower().contains(QLatin1String(" user 'sa'"))) {
        // The retry reads AppSetup.DBPassword, cleared above, so the command must put the typed
        // password there before it returns true. When the command is not registered, RunCommand
        // tells the operator and yields false.
        if (RunCommand<bool()>(QStringLiteral("AskSaPassword")) && !attempt(AppSetup.DBPassword)) {
            AppSetup.ConnError = QStringLiteral("DS");
            UserPrompts().ShowError(error);
        }
        return;
    }
    AppSetup.ConnError = QStringLiteral("DS");
    // With a server on another machine the program ends after the warning; with a local one it
    // goes on, with ConnError set.
    if (!onThisComputer() && !IsLocalServer()) {
        UserPrompts().ShowWarning(QStringLiteral("服务器没有启动或者局域网中断！?请保证在服务器上正常运行本软件，同时连通局域网后再试！?") + error);
        TerminateApplication();
    } else {
        UserPrompts().ShowWarning(QStringLiteral("数据库服务器已破坏（建议重新安装，然后恢复数据库）！?") + error);
    }
}

// Uses the same local test and the same settings as ConnectDatabase, so that service calls reach
// the engine the connection uses. A change to either must be made in both.
FbServiceLogin FirebirdServiceLogin() {
    FbServiceLogin login;
    if (IsLocalServer() || onThisComputer()) return login;   // the embedded engine, as Connect opens it
    login.host = AppSetup.ServerName;
    login.user = connectSetting("FbUser", "SYSDBA");
    login.password = connectSetting("FbPassword", "gravelnut");
    return login;
}
