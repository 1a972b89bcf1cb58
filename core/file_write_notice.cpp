/*
 * Turns failed file writes into log entries and warnings. TellFileWriteFailure, installed as the
 * platform's hook at start-up, logs each failure and shows it if the path is new to the set of
 * told files. WritePutOffFilesAtExit handles writes still waiting at the end, describing their
 * content with the functions registered through SetFileStakeWords.
 */
#include "core/file_write_notice.h"

#include "core/app_setup.h"
#include "core/database_errors.h"
#include "core/sql_exec.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "platform/put_off_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QThread>

namespace {
QMutex toldLock;

// A function-local static is built on first use, so it is ready even if the hook fires while other
// globals are still being initialised.
QSet<QString>& toldFiles() {
    static QSet<QString> files;
    return files;
}

bool firstTimeFor(const QString& path) {
    const QMutexLocker lock(&toldLock);
    // Absolute and cleaned, so that "a/../b.ini" and "b.ini" count as one file.
    const QString key = QDir::cleanPath(QDir(path).absolutePath());
    if (toldFiles().contains(key)) return false;
    toldFiles().insert(key);
    return true;
}

void show(const QString& text) {
    QCoreApplication* app = QCoreApplication::instance();
    // A background reader's failure is told by the thread of the windows.
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(app, [text] { UserPrompts().ShowWarning(text); }, Qt::QueuedConnection);
    else
        UserPrompts().ShowWarning(text);
}

const bool installed = [] {
    SetFileWriteFailureHook(TellFileWriteFailure);
    return true;
}();
}  // namespace

QString FileWriteFailureText(const QString& path, const FileWriteResult& result) {
    const QString file = QDir::toNativeSeparators(path);
    // The order of the tests matters: putOff comes before diskFull, so a change still held in
    // memory is not reported as lost.
    if (result.oldUnread)
        return QStringLiteral("无法读取文件 %1，为免丢失其中的设置，本次的更改没有写入该文件。\r\n请检查该文件（详情已记入错误日志）。").arg(file);
    if (result.putOff)
        return QStringLiteral("%1，无法保存文件 %2：本次的更改先留在本软件中，一有空间就写入该文件（最迟在退出本软件时）。\r\n请腾出磁盘空间，在此之前不要关掉电源。")
            .arg(FileWriteWords(result), file);
    if (result.diskFull)
        return QStringLiteral("磁盘已满，无法保存文件 %1：该文件保持原来的内容，本次的更改没有保存。\r\n请腾出磁盘空间。").arg(file);
    return QStringLiteral("无法保存文件 %1：该文件保持原来的内容，本次的更改没有保存（详情已记入错误日志）。").arg(file);
}

// The log gives the cause the person is told: a full disk that the system left unsaid ("未知错误")
// is still a full disk.
void LogFileWriteFailure(const QString& path, const FileWriteResult& result) {
    // Without AppPath there is no log entry; the warning is shown all the same.
    if (!AppSetup.AppPath.isEmpty())
        AppendErrorLog(LastErrorLogPath(), QStringLiteral("无法写入文件 ") + path + QStringLiteral("：") + FileWriteWords(result));
}

void TellFileWriteFailure(const QString& path, const FileWriteResult& result) {
    LogFileWriteFailure(path, result);
    if (firstTimeFor(path)) show(FileWriteFailureText(path, result));
}

namespace {
QMap<QString, std::function<QString(const QByteArray&)>>& stakeWords() {
    static QMap<QString, std::function<QString(const QByteArray&)>> words;
    return words;
}

QString stakeOf(const PutOffFailure& failure) {
    // Looked up by bare file name, as SetFileStakeWords stores it, whatever the folder. With no
    // words registered or no waiting content, the general phrase for settings is used.
    const auto words = stakeWords().value(QFileInfo(failure.path).fileName());
    const std::optional<QByteArray> content = PutOffContent(failure.path);
    return words && content ? words(*content) : QStringLiteral("本机的设置");
}

void logAtExit(const QList<PutOffFailure>& failed, const QString& what) {
    if (AppSetup.AppPath.isEmpty()) return;
    for (const PutOffFailure& failure : failed)
        AppendErrorLog(LastErrorLogPath(), what + failure.path + QStringLiteral("：") + FileWriteWords(failure.result));
}
}  // namespace

void SetFileStakeWords(const QString& fileName, std::function<QString(const QByteArray&)> words) {
    stakeWords().insert(fileName, std::move(words));
}

void WritePutOffFilesAtExit() {
    // The last chance for what they hold (a shift's cash): the operator makes room and tries
    // again as often as needed, and only giving up loses it.
    for (QList<PutOffFailure> failed = WritePutOffFiles(); !failed.isEmpty(); failed = WritePutOffFiles()) {
        logAtExit(failed, QStringLiteral("退出时无法写入文件 "));
        QString files;
        for (const PutOffFailure& failure : failed)
            files += QStringLiteral("  %1（%2）\r\n").arg(QDir::toNativeSeparators(failure.path), stakeOf(failure));
        const QString question =
            QStringLiteral("%1，退出前仍无法保存以下文件：\r\n%2其中的更改还在本软件中，退出后将丢失。\r\n"
                           "请腾出磁盘空间后按“重试”；按“放弃”则丢弃这些更改并退出。")
                .arg(FileWriteWords(failed.first().result), files);
        // Any answer but IDRETRY gives up, and the files abandoned are logged before the loop
        // ends.
        if (UserPrompts().AskRetry(question) != IDRETRY) {
            logAtExit(failed, QStringLiteral("退出时放弃了未能写入的文件 "));
            break;
        }
    }
    // Reached after success and after giving up alike, so no put-off content outlives this call.
    ForgetPutOffFiles();
}

void ForgetToldFileWriteFailures() {
    const QMutexLocker lock(&toldLock);
    toldFiles().clear();
}

FileWriteFailed::FileWriteFailed(const QString& path, const FileWriteResult& result)
    : std::runtime_error(QStringLiteral("无法写入文件%1：%2").arg(path, FileWriteWords(result)).toStdString()),
      path(path), result(result) {}
