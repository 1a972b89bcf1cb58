// The database connection in both dialects and the set-up of the local server.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/fresh_database.h"
#include "core/mvars.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "platform/ini_file.h"
#include "printing/prn_infor.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>

namespace {
bool onThisComputer() {
    const QString& l = AppSetup.SeriesLetter;
    return l == QLatin1String("S") || l == QLatin1String("J") || l == QLatin1String("G");
}

// The built-in database passwords are settings of the connection file, with the old values
// as defaults.
QString connectSetting(const QString& key, const QString& def) {
    return TIniFile(DBVarObj->ExeIniPath()).ReadString(QStringLiteral("Connect"), key, def);
}

// kes.dll holds the stored password scrambled, so that it is not readable at a glance.
const QByteArray kScramble = QByteArrayLiteral("orvo-kes");
QString scramble(const QString& plain) {
    QByteArray bytes = plain.toUtf8();
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ kScramble[i % kScramble.size()]);
    return QString::fromLatin1(bytes.toHex());
}
QString unscramble(const QString& stored) {
    QByteArray bytes = QByteArray::fromHex(stored.trimmed().toLatin1());
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ kScramble[i % kScramble.size()]);
    return QString::fromUtf8(bytes);
}
}  // namespace

bool TMVars::IsLocalServer() const {
    const QString& s = AppSetup.ServerName;
    if (s == QLatin1String("(local)") || s == QLatin1String("127.0.0.1") || s == QLatin1String("localhost")) return true;
    const QString computer = AppSetup.ComputerName.isEmpty() ? QSysInfo::machineHostName() : AppSetup.ComputerName;
    if (!computer.isEmpty()) {
        if (s.compare(computer, Qt::CaseInsensitive) == 0) return true;
        const int slash = s.indexOf('\\');
        if (slash >= 0 && s.left(slash).compare(computer, Qt::CaseInsensitive) == 0) return true;
    }
    return !AppSetup.LocalIP.isEmpty() && s == AppSetup.LocalIP;
}

QString TMVars::ReadPasswordFile(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    return unscramble(QString::fromUtf8(file.readLine()));
}

void TMVars::SavePassword(const QString& password) {
    const QString path = AppSetup.AppPath + QStringLiteral("kes.dll");
    QFile::remove(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(scramble(password).toLatin1() + '\n');
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.commit();
}

void TMVars::SetExchangeExts() {
    const bool fb = AppSetup.IsFirebird();
    PrnInfor.CodeFileExt = fb ? "daif" : "dai";
    PrnInfor.DataFileExt = fb ? "eptf" : "ept";
    PrnInfor.DistFileExt = fb ? "dtcf" : "dtc";
    PrnInfor.BakFileExt = fb ? "datf" : "dat";
    PrnInfor.ZtFileExt = fb ? "ztf" : "zt";
}

bool TMVars::StartDBServer(const QString&, const QString&, const QString&) {
    if (!onThisComputer() && !IsLocalServer()) return true;
    if (AppSetup.IsFirebird()) {
        StartFirebirdServer();
        return true;
    }
    // SQL Server runs on another machine: there is no local service to start.
    return true;
}

bool TMVars::StartFirebirdServer() { return true; }   // the embedded engine needs no server
bool TMVars::StopFirebirdServer() { return true; }

QString TMVars::FirebirdDbFile() const {
    return AppSetup.AppPath + QStringLiteral("Data/") + AppSetup.DBName + QStringLiteral(".fdb");
}

void TMVars::CheckFirebirdDbFile() {
    if (QFile::exists(FirebirdDbFile())) return;
    ShowWarning(QStringLiteral("严重错误：数据库文件 ") + FirebirdDbFile() + QStringLiteral(" 丢失！\r\n 提示：将最新备份的数据库文件名改为") +
                AppSetup.DBName + QStringLiteral("，扩展名改为fdb，复制到") + AppSetup.AppPath + QStringLiteral("Data下再试！"));
}

void TMVars::Connect(const QString& dbName) {
    QString error;
    if (AppSetup.IsFirebird()) {
        const bool embedded = IsLocalServer() || onThisComputer();
        bool ok;
        if (embedded) {
            const QString file = AppSetup.AppPath + QStringLiteral("Data/") + dbName + QStringLiteral(".fdb");
            // A new installation has no database yet: make it, as the installer's copy would be.
            const bool fresh = !QFile::exists(file);
            ok = !fresh || CreateFirebirdDatabase(file, &error);
            if (ok) ok = Connection->OpenFirebird(QString(), file, QString(), QString(), &error);
            if (ok && fresh && !BuildFreshDatabase(Connection->Database(), &error)) {
                Connection->Close();
                QFile::remove(file);
                ok = false;
            }
        } else {
            ok = Connection->OpenFirebird(AppSetup.ServerName, dbName, connectSetting("FbUser", "SYSDBA"),
                                          connectSetting("FbPassword", "gravelnut"), &error);
        }
        if (!ok) {
            AppSetup.ConnError = QStringLiteral("SVR");
            ShowError(error);
        }
        return;
    }

    // SQL Server: the stored password, then the fallback, then an empty one.
    auto attempt = [&](const QString& password) {
        return Connection->OpenOdbc(SqlServerOdbcString(AppSetup.ServerName, dbName, AppSetup.DBUser, password), &error);
    };
    if (attempt(AppSetup.DBPassword)) return;
    AppSetup.DBPassword = connectSetting("SaFallback", "qelmo");
    if (attempt(AppSetup.DBPassword)) return;
    AppSetup.DBPassword.clear();
    if (attempt(AppSetup.DBPassword)) {
        SavePassword(QString());
        return;
    }
    AppSetup.ConnError = QStringLiteral("DS");
    if (!onThisComputer() && !IsLocalServer()) {
        ShowWarning(QStringLiteral("服务器没有启动或者局域网中断！?请保证在服务器上正常运行本软件，同时连通局域网后再试！?") + error);
        TerminateApplication();
    } else {
        ShowWarning(QStringLiteral("数据库服务器已破坏（建议重新安装，然后恢复数据库）！?") + error);
    }
}

bool TMVars::BackupDbFile(const QString& dbFile, const QString& bakFile) {
    if (!QFile::exists(dbFile)) {
        ShowWarning(QStringLiteral("数据库源路径不存在，请检查当前软件执行位置是否正确？实际路径：") + dbFile);
        return false;
    }
    QFile::remove(bakFile);
    return QFile::copy(dbFile, bakFile);
}

bool TMVars::RestoreDbFile(const QString& bakFile, const QString& dbFile) {
    if (!QFile::exists(dbFile)) {
        ShowWarning(QStringLiteral("数据库目标路径不存在，请检查当前软件执行位置是否正确？"));
        return false;
    }
    QFile::remove(dbFile);
    return QFile::copy(bakFile, dbFile);
}
