// The start-up settings of APara.ini and <ExeName>.ini, read once at start and written at exit.
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/local_config.h"
#include "platform/app_control.h"
#include "platform/ini_file.h"
#include "core/operator.h"
#include "core/user_prompts.h"

#include <QDir>
#include <QFile>

namespace {
// A connection setting that is missing is told with the line that puts it back; the program
// stops rather than guess another mode or another database.
void stopForMissingSetting(const QString& file, const QString& section, const QString& key, const QString& what,
                           const QString& line) {
    UserPrompts().ShowError(QStringLiteral("文件 %1 中缺少%2的设置（[%3] 节的 %4）。\r\n请在该文件的 [%3] 节加上一行 %5，然后重新启动本软件。")
                                .arg(QDir::toNativeSeparators(file), what, section, key, line));
    TerminateApplication();
}

const QString kModeLine = QStringLiteral("Hd5=FB（本机的 Firebird 数据库；用 SQL Server 时写 Hd5=SQL）");

void stopForMissingFile(const QString& file) {
    UserPrompts().ShowError(QStringLiteral("初始化文件%1不存在").arg(file) +
                            QStringLiteral("\r\n请在主目录 %1 下建立文本文件 APara.ini，至少写入下面两行：\r\n[Hold]\r\n%2\r\n然后重新启动本软件。")
                                .arg(QDir::toNativeSeparators(AppSetup.AppPath), kModeLine));
    TerminateApplication();
}

// The settings object whose start took its settings whole: only its exit writes them back, so
// that a start refused for its settings leaves the files as it found them.
const TDBVar* startupConfigLoadedBy = nullptr;

void stopForUnreadable(const QString& file) {
    UserPrompts().ShowError(QStringLiteral("无法读取文件 %1，其中的设置不能使用。\r\n请检查该文件（或从备份中取回），然后重新启动本软件。")
                                .arg(QDir::toNativeSeparators(file)));
    TerminateApplication();
}
}  // namespace

QString TDBVar::AParaPath() const { return AppSetup.AppPath + QStringLiteral("APara.ini"); }
QString TDBVar::ExeIniPath() const { return AppSetup.AppPath + AppSetup.ExeName + QStringLiteral(".ini"); }

QString TDBVar::ReadAParaHold(const QString& key, const QString& def) const {
    return ReadAPara(QStringLiteral("Hold"), key, def);
}

QString TDBVar::ReadAPara(const QString& section, const QString& key, const QString& def) const {
    if (!QFile::exists(AParaPath())) return QString();
    return TIniFile(AParaPath()).ReadString(section, key, def);
}

void TDBVar::WriteAParaHold(const QString& key, const QString& value) const {
    WriteAPara(QStringLiteral("Hold"), key, value);
}

void TDBVar::WriteAPara(const QString& section, const QString& key, const QString& value) const {
    WriteAParaKeys(section, {{key, value}});
}

void WriteAParaKeys(const QString& section, const QList<QPair<QString, QString>>& values) {
    const QString path = DBVarObj->AParaPath();
    if (!QFile::exists(path)) return;
    TIniFile ini(path);
    ini.HoldWrites();
    for (const auto& [key, value] : values) ini.WriteString(section, key, value);
    ini.UpdateFile();
}

bool TDBVar::SaveServerName() {
    if (!QFile::exists(ExeIniPath())) {
        UserPrompts().ShowInfo(QStringLiteral("初始化文件") + ExeIniPath() + QStringLiteral("不存在"));
        return false;
    }
    TIniFile(ExeIniPath()).WriteString(QStringLiteral("Connect"), QStringLiteral("DS"), AppSetup.ServerName);
    return true;
}

void TDBVar::LoadStartupConfig() {
    startupConfigLoadedBy = nullptr;
    if (QFile::exists(AParaPath())) {
        TIniFile ini(AParaPath());
        if (ini.ReadFailed()) return stopForUnreadable(AParaPath());
        CurOperator.ImeName = ini.ReadString("Para", "ImeName", "");
        CurComUnitID = ini.ReadString("Hold", "Hd1", "").trimmed();
        if (CurComUnitID.isEmpty()) CurComUnitID = QStringLiteral("1");
        AppSetup.SeriesLetter = ini.ReadString("Hold", "Hd2", "");
        AppSetup.WorkPath = ini.ReadString("Hold", "Hd4", "");
        AppSetup.DBMode = ini.ReadString("Hold", "Hd5", "");
        AppSetup.BackPicture = ini.ReadString("Hold", "Hd6", "");
        AppSetup.BackBmpLink = ini.ReadString("Hold", "BackBmpLink", "");
        AppSetup.AutoBakPath = ini.ReadString("Hold", "Hd7", "");
        if (AppSetup.BackPicture == QLatin1String("*") && AppSetup.IsFirebird())
            AppSetup.BackPicture = AppSetup.AppPath + QStringLiteral("back.jpg");
        // No drive letters here: the work folder defaults to a folder of the home folder.
        if (AppSetup.WorkPath.isEmpty()) AppSetup.WorkPath = AppSetup.AppPath + QStringLiteral("1-vtx");
        // The work folder is made by the first file written to it: a start makes no empty folder.
        if (AppSetup.AutoBakPath.isEmpty()) AppSetup.AutoBakPath = AppSetup.WorkPath;
        if (AppSetup.SeriesLetter.trimmed().isEmpty()) AppSetup.SeriesLetter = QStringLiteral("S");
    } else {
        // Without the file the database mode is unknown: say what the new file must hold.
        return stopForMissingFile(AParaPath());
    }
    // An empty mode is a lost setting, not SQL Server.
    if (AppSetup.DBMode.trimmed().isEmpty())
        return stopForMissingSetting(AParaPath(), QStringLiteral("Hold"), QStringLiteral("Hd5"), QStringLiteral("数据库方式"), kModeLine);

    const bool firebird = AppSetup.IsFirebird();
    const QString localServer = firebird ? QStringLiteral("127.0.0.1") : QStringLiteral("(local)");
    if (!QFile::exists(ExeIniPath())) {
        UserPrompts().ShowInfo(QStringLiteral("配置文件") + ExeIniPath() + QStringLiteral("不存在，请检查程序运行位置是否正确？") +
                        QStringLiteral("\r\n正确位置应该在程序的主目录 ") + QDir::toNativeSeparators(AppSetup.AppPath) +
                        QStringLiteral(" 下\r\n如不正确，请用 scripts/run 启动程序（--home 可指定主目录），它会准备好主目录"));
        TerminateApplication();
        return;
    }
    TIniFile exeIni(ExeIniPath());
    if (exeIni.ReadFailed()) return stopForUnreadable(ExeIniPath());
    AppSetup.ServerName = StartupServerName(AppSetup.SeriesLetter, firebird, exeIni.ReadString("Connect", "DS", ""));
    AppSetup.DBName = exeIni.ReadString("Connect", "DN", "");
    // Without it the embedded engine would make a new empty database beside the shop's.
    if (AppSetup.DBName.isEmpty())
        return stopForMissingSetting(ExeIniPath(), QStringLiteral("Connect"), QStringLiteral("DN"), QStringLiteral("数据库名称"),
                                     QStringLiteral("DN=") + AppSetup.ExeName.toLower() +
                                         QStringLiteral("（数据库名称：本机数据库文件为主目录下 Data/名称.fdb）"));
    SaveServerName();
    if (AppSetup.ServerName.trimmed().isEmpty()) {
        UserPrompts().ShowWarning(QStringLiteral("配置文件的服务器名称为空，默认以本机运行！"));
        AppSetup.ServerName = localServer;
    }
    if (firebird) {
        AppSetup.DBUser.clear();
        AppSetup.DBPassword.clear();
    } else {
        AppSetup.DBUser = QStringLiteral("sa");
        AppSetup.DBPassword = ReadPasswordFile(AppSetup.AppPath + QStringLiteral("kes.dll"));
    }
    startupConfigLoadedBy = this;
}

void TDBVar::SaveStartupConfig() {
    if (startupConfigLoadedBy != this) return;
    if (!QFile::exists(AParaPath())) {
        UserPrompts().ShowInfo(QStringLiteral("初始化文件") + AParaPath() + QStringLiteral("不存在"));
        return;
    }
    TIniFile ini(AParaPath());
    ini.HoldWrites();   // one write of the file, and none when nothing changed
    ini.WriteString("Para", "ImeName", CurOperator.ImeName);
    ini.WriteString("Hold", "Hd1", CurComUnitID);
    ini.WriteString("Hold", "Hd2", AppSetup.SeriesLetter);
    ini.WriteString("Hold", "Hd4", AppSetup.WorkPath);
    ini.WriteString("Hold", "Hd6", AppSetup.BackPicture);
    ini.WriteString("Hold", "BackBmpLink", AppSetup.BackBmpLink);
    ini.WriteString("Hold", "Hd7", AppSetup.AutoBakPath);
    ini.UpdateFile();
}
