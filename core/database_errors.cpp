#include "core/database_errors.h"

#include "core/sql_transaction.h"
#include "platform/whole_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

namespace {
// Where the cause of a fault lies, and so whether validation and mend may help.
enum class Cause {
    InFile,    // the file's own pages: validation and mend look at it
    Outside,   // the file is missing, or the server or login is wrong
    Blocked,   // the file may not be written now (no permission, held by another program, a full
               // disk): it is not damaged, and a repair cannot help
};
struct Fault {
    const char* engine;   // a piece of the engine's text, case ignored
    const char* words;
    Cause cause;
};
// The first match wins: the more telling pieces stand first.
const Fault kFaults[] = {
    {"File size is less than expected", "不完整（长度小于应有长度），可能是复制或磁盘写入中断所致", Cause::InFile},
    {"is not a valid database", "不是有效的数据库文件", Cause::InFile},
    {"database file appears corrupt", "已损坏", Cause::InFile},
    {"wrong page type", "已损坏", Cause::InFile},
    {"checksum error", "已损坏", Cause::InFile},
    {"unsupported on-disk structure", "的版本与本软件的数据库引擎不符", Cause::InFile},
    {"No such file or directory", "不存在", Cause::Outside},
    {"Permission denied", "没有读写权限", Cause::Blocked},
    {"no permission for read-write access", "不允许本程序写入（文件或其所在的文件夹没有写入权限），请检查其权限后再试", Cause::Blocked},
    {"Database already opened with engine instance", "正被其他程序使用，请关闭使用它的程序后再试", Cause::Blocked},
    {"No space left on device", "所在的磁盘空间已满，请清理磁盘空间后再试", Cause::Blocked},
    {"I/O error", "读写出错", Cause::InFile},
    {"Unable to complete network request", "所在的服务器无法连接，请检查服务器是否运行、网络是否连通", Cause::Outside},
    {"user name and password are not defined", "拒绝登录：数据库用户名或密码错误", Cause::Outside},
    {"lock time-out", "正被其他程序独占使用", Cause::Blocked},
    {"object in use", "正被其他程序独占使用", Cause::Blocked},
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
    return f && f->cause == Cause::InFile;
}

bool RepairCannotHelp(const QString& engineText) {
    const Fault* f = faultOf(engineText);
    return f && f->cause == Cause::Blocked;
}

namespace {
struct KindPiece {
    const char* engine;   // a piece of the engine's text, case ignored
    EngineErrorKind kind;
};
// The first match wins: a broken link to the server and a damaged page say so before anything
// they caused.
const KindPiece kKindPieces[] = {
    {"Error writing data to the connection", EngineErrorKind::ConnectionLost},
    {"Error reading data from the connection", EngineErrorKind::ConnectionLost},
    {"Unable to complete network request", EngineErrorKind::ConnectionLost},
    {"connection shutdown", EngineErrorKind::ConnectionLost},
    {"connection lost", EngineErrorKind::ConnectionLost},
    {"database file appears corrupt", EngineErrorKind::Damaged},
    {"wrong page type", EngineErrorKind::Damaged},
    {"checksum error", EngineErrorKind::Damaged},
    {"internal Firebird consistency check", EngineErrorKind::Damaged},
    {"is not a valid database", EngineErrorKind::Damaged},
    {"string right truncation", EngineErrorKind::TooLong},
    {"Malformed string", EngineErrorKind::Malformed},
    {"Cannot transliterate character", EngineErrorKind::Malformed},
    {"No space left on device", EngineErrorKind::DiskFull},
    {"free disk space exhausted", EngineErrorKind::DiskFull},
    {"no permission for read-write access", EngineErrorKind::NoWriteAccess},
    {"cannot open backup file", EngineErrorKind::NoWriteAccess},
    {"Operation not permitted", EngineErrorKind::NoWriteAccess},
    {"Database already opened with engine instance", EngineErrorKind::InUse},
    {"object DATABASE is in use", EngineErrorKind::InUse},
    {"expected backup description record", EngineErrorKind::NotBackup},
    {"not a valid backup", EngineErrorKind::NotBackup},
    {"invalid backup file", EngineErrorKind::NotBackup},
    {"unexpected end of file on backup", EngineErrorKind::DamagedBackup},
    {"string truncated", EngineErrorKind::DamagedBackup},
    {"do not recognize record type", EngineErrorKind::DamagedBackup},
    {"备份文件不完整", EngineErrorKind::DamagedBackup},
    {"恢复的数据库未通过校验", EngineErrorKind::DamagedBackup},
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

const QString kConnectionLostMessage =
    QStringLiteral("与数据库服务器的连接已中断，本次操作未完成！请检查服务器是否运行、网络是否连通，恢复后再操作一次即可，程序会自动重新连接。");

EngineErrorKind EngineErrorKindOf(const QString& engineText) {
    for (const KindPiece& p : kKindPieces)
        if (engineText.contains(QString::fromUtf8(p.engine), Qt::CaseInsensitive)) return p.kind;
    return EngineErrorKind::Other;
}

namespace {
QString wordsOf(EngineErrorKind kind, const QString& engineText) {
    switch (kind) {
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
    case EngineErrorKind::DamagedBackup:
        return QStringLiteral("备份文件不完整或已损坏，无法从中恢复数据！请选择其他备份文件。");
    case EngineErrorKind::DiskFull:
        return QStringLiteral("磁盘空间已满，未能写入（本次操作未作任何修改）！请清理磁盘空间或换用其他磁盘后再试。");
    case EngineErrorKind::NoWriteAccess:
        return QStringLiteral("文件或其所在的文件夹没有写入权限，未能写入（本次操作未作任何修改）！请检查其权限后再试。");
    case EngineErrorKind::InUse:
        return QStringLiteral("数据库文件正被其他程序使用（本次操作未作任何修改）！请关闭使用它的程序后再试。");
    case EngineErrorKind::ConnectionLost:
        return kConnectionLostMessage;
    case EngineErrorKind::Other:
        break;
    }
    return QString();
}
}  // namespace

QString EngineErrorWords(const QString& engineText) { return wordsOf(EngineErrorKindOf(engineText), engineText); }

bool HoldsEngineErrorWords(const QString& text) {
    // Each kind's words up to their first pause: what stays the same whatever field or length
    // they name.
    static const QStringList heads = [] {
        QStringList list;
        for (int k = int(EngineErrorKind::Other) + 1; k <= int(EngineErrorKind::ConnectionLost); ++k) {
            const QString words = wordsOf(EngineErrorKind(k), QString());
            const qsizetype pause = words.indexOf(QRegularExpression(QStringLiteral("[，！]")));
            list << (pause < 0 ? words : words.left(pause));
        }
        return list;
    }();
    for (const QString& head : heads)
        if (text.contains(head)) return true;
    return false;
}

QString FailureWords(const QString& why) {
    const QString words = EngineErrorWords(why);
    return words.isEmpty() ? why : words;
}

QString RestoreFailureWords(const QString& why) {
    switch (const EngineErrorKind kind = EngineErrorKindOf(why)) {
    case EngineErrorKind::DiskFull:
    case EngineErrorKind::NoWriteAccess:
    case EngineErrorKind::InUse:
    case EngineErrorKind::NotBackup:
    case EngineErrorKind::DamagedBackup:
        return wordsOf(kind, why);
    default:
        break;
    }
    // What the restore reads from a damaged backup may look like any fault of the engine's (a
    // malformed string, a bad request); every failure the restore reports ends with these words.
    if (!why.contains(QLatin1String("Exiting before completion"), Qt::CaseInsensitive)) return why;
    return wordsOf(EngineErrorKind::DamagedBackup, why);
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
