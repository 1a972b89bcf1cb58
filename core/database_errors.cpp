#include "core/database_errors.h"

#include "core/sql_transaction.h"
#include "platform/whole_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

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

namespace {
struct KindPiece {
    const char* engine;   // a piece of the engine's text, case ignored
    EngineErrorKind kind;
};
// The first match wins: a damaged page says so before anything it caused.
const KindPiece kKindPieces[] = {
    {"database file appears corrupt", EngineErrorKind::Damaged},
    {"wrong page type", EngineErrorKind::Damaged},
    {"checksum error", EngineErrorKind::Damaged},
    {"internal Firebird consistency check", EngineErrorKind::Damaged},
    {"is not a valid database", EngineErrorKind::Damaged},
    {"string right truncation", EngineErrorKind::TooLong},
    {"Malformed string", EngineErrorKind::Malformed},
    {"Cannot transliterate character", EngineErrorKind::Malformed},
    {"expected backup description record", EngineErrorKind::NotBackup},
    {"not a valid backup", EngineErrorKind::NotBackup},
    {"invalid backup file", EngineErrorKind::NotBackup},
    {"unexpected end of file on backup", EngineErrorKind::NotBackup},
    {"lock conflict", EngineErrorKind::Conflict},
    {"deadlock", EngineErrorKind::Conflict},
    {"update conflicts with concurrent update", EngineErrorKind::Conflict},
    {"lock time-out", EngineErrorKind::Conflict},
};

// "expected length 200, actual 201": the field's length, 0 when the engine did not say.
int expectedLength(const QString& engineText) {
    static const QRegularExpression length(QStringLiteral("expected length (\\d+)"), QRegularExpression::CaseInsensitiveOption);
    return length.match(engineText).captured(1).toInt();
}
}  // namespace

EngineErrorKind EngineErrorKindOf(const QString& engineText) {
    for (const KindPiece& p : kKindPieces)
        if (engineText.contains(QLatin1String(p.engine), Qt::CaseInsensitive)) return p.kind;
    return EngineErrorKind::Other;
}

QString EngineErrorWords(const QString& engineText) {
    switch (EngineErrorKindOf(engineText)) {
    case EngineErrorKind::TooLong: {
        const int limit = expectedLength(engineText);
        return QStringLiteral("录入的文字超长") + (limit > 0 ? QStringLiteral("，最长%1位").arg(limit) : QString()) +
               QStringLiteral("，未作修改！请缩短后再保存。");
    }
    case EngineErrorKind::Malformed:
        return QStringLiteral("录入的文字含有无法识别的字符（编码不正确），未作修改！请检查后重新录入。");
    case EngineErrorKind::Damaged:
        return QStringLiteral("数据库已损坏，无法读取其中的数据！请退出本软件后重新启动，在登录窗口用[系统修复]修复数据库。");
    case EngineErrorKind::Conflict:
        return kSaveConflictMessage;
    case EngineErrorKind::NotBackup:
        return QStringLiteral("所选文件不是本软件的备份文件，未作任何修改！请选择本软件备份的文件。");
    case EngineErrorKind::Other:
        break;
    }
    return QString();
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
    static QMutex writing;   // a background reader's error may come at the same moment
    const QMutexLocker lock(&writing);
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
    QByteArray bytes;
    for (const QByteArray& l : lines) bytes += l + '\n';
    return WriteWholeFile(path, bytes).ok;
}

QString RestoreFromBackupAdvice(const QString& databaseFile, const QString& backupExt) {
    return (QFile::exists(databaseFile)
                ? QStringLiteral("\r\n请将数据库文件 ") + databaseFile + QStringLiteral(" 移到别处保存，再启动本软件")
                : QStringLiteral("\r\n请再启动本软件")) +
           QStringLiteral("（将建立新的空数据库），以管理员登录后用[系统]菜单的[恢复数据库]恢复最近的备份文件（.") + backupExt +
           QStringLiteral("）。备份文件不能改名后直接使用。");
}
