#include "core/file_write_notice.h"

#include "core/app_setup.h"
#include "core/database_errors.h"
#include "core/sql_exec.h"
#include "core/user_prompts.h"
#include "platform/put_off_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QSet>
#include <QThread>

namespace {
QMutex toldLock;

QSet<QString>& toldFiles() {
    static QSet<QString> files;
    return files;
}

bool firstTimeFor(const QString& path) {
    const QMutexLocker lock(&toldLock);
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
    if (!AppSetup.AppPath.isEmpty())
        AppendErrorLog(LastErrorLogPath(), QStringLiteral("无法写入文件 ") + path + QStringLiteral("：") + FileWriteWords(result));
}

void TellFileWriteFailure(const QString& path, const FileWriteResult& result) {
    LogFileWriteFailure(path, result);
    if (firstTimeFor(path)) show(FileWriteFailureText(path, result));
}

void WritePutOffFilesAtExit() {
    for (const PutOffFailure& failure : WritePutOffFiles()) {
        if (!AppSetup.AppPath.isEmpty())
            AppendErrorLog(LastErrorLogPath(), QStringLiteral("退出时无法写入文件 ") + failure.path + QStringLiteral("：") + FileWriteWords(failure.result));
        // The last chance: every file is told, whether its first failure was or not.
        show(QStringLiteral("%1，退出时仍无法保存文件 %2：其中未保存的更改已丢失。")
                 .arg(FileWriteWords(failure.result), QDir::toNativeSeparators(failure.path)));
    }
    ForgetPutOffFiles();
}

void ForgetToldFileWriteFailures() {
    const QMutexLocker lock(&toldLock);
    toldFiles().clear();
}

FileWriteFailed::FileWriteFailed(const QString& path, const FileWriteResult& result)
    : std::runtime_error(QStringLiteral("无法写入文件%1：%2").arg(path, FileWriteWords(result)).toStdString()),
      path(path), result(result) {}
