#include "core/database_errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
struct Fault {
    const char* engine;   // a piece of the engine's text, case ignored
    const char* words;
    bool fileFault;
};
// The first match wins: the more telling pieces stand first.
const Fault kFaults[] = {
    {"File size is less than expected", "不完整（长度小于应有长度），可能是复制或磁盘写入中断所致", true},
    {"is not a valid database", "不是有效的数据库文件", true},
    {"database file appears corrupt", "已损坏", true},
    {"wrong page type", "已损坏", true},
    {"checksum error", "已损坏", true},
    {"unsupported on-disk structure", "的版本与本软件的数据库引擎不符", true},
    {"No such file or directory", "不存在", false},
    {"Permission denied", "没有读写权限", false},
    {"I/O error", "读写出错", true},
    {"Unable to complete network request", "所在的服务器无法连接，请检查服务器是否运行、网络是否连通", false},
    {"user name and password are not defined", "拒绝登录：数据库用户名或密码错误", false},
    {"lock time-out", "正被其他程序独占使用", false},
    {"object in use", "正被其他程序独占使用", false},
};

const Fault* faultOf(const QString& engineText) {
    for (const Fault& f : kFaults)
        if (engineText.contains(QLatin1String(f.engine), Qt::CaseInsensitive)) return &f;
    return nullptr;
}
}  // namespace

QString DatabaseFaultMessage(const QString& database, const QString& engineText) {
    const bool isFile = !database.contains(':') || QFileInfo(database).isAbsolute();
    const QString subject = (isFile ? QStringLiteral("数据库文件 ") : QStringLiteral("数据库 ")) + database + ' ';
    // An empty file gives the same engine text as a cut one: say which it is.
    if (isFile && QFileInfo(database).isFile() && QFileInfo(database).size() == 0)
        return subject + QStringLiteral("是空文件（长度为0），不是有效的数据库文件。");
    const Fault* f = faultOf(engineText);
    return subject + (f ? QString::fromUtf8(f->words) : QStringLiteral("出错，数据库引擎不能完成操作")) + QStringLiteral("。");
}

bool IsDatabaseFileFault(const QString& engineText) {
    const Fault* f = faultOf(engineText);
    return f && f->fileFault;
}

QString WithoutLiterals(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inQuote = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\'') {
            if (inQuote && i + 1 < text.size() && text[i + 1] == '\'') {
                ++i;
                continue;
            }
            inQuote = !inQuote;
            out += inQuote ? QStringLiteral("'?") : QStringLiteral("'");
            continue;
        }
        if (!inQuote) out += c;
    }
    return out;
}

bool AppendErrorLog(const QString& path, const QString& entry) {
    // One line an entry; a very long statement keeps its head.
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + entry;
    line.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" "));
    if (line.size() > 8000) line = line.left(8000) + QStringLiteral("…");
    QList<QByteArray> lines;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly)) lines = old.readAll().split('\n');
    old.close();
    lines.removeAll(QByteArray());
    lines << line.toUtf8();
    if (lines.size() > kErrorLogEntries) lines = lines.mid(lines.size() - kErrorLogEntries);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& l : lines) file.write(l + '\n');
    return file.commit();
}

QString RestoreFromBackupAdvice(const QString& databaseFile, const QString& backupExt) {
    return (QFile::exists(databaseFile)
                ? QStringLiteral("\r\n请将数据库文件 ") + databaseFile + QStringLiteral(" 移到别处保存，再启动本软件")
                : QStringLiteral("\r\n请再启动本软件")) +
           QStringLiteral("（将建立新的空数据库），以管理员登录后用[系统]菜单的[恢复数据库]恢复最近的备份文件（.") + backupExt +
           QStringLiteral("）。备份文件不能改名后直接使用。");
}
