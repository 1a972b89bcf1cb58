#include "core/file_write_notice.h"

#include "core/app_setup.h"
#include "core/database_errors.h"
#include "core/sql_exec.h"
#include "core/user_prompts.h"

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
    if (result.diskFull)
        return QStringLiteral("磁盘已满，无法保存文件 %1：该文件保持原来的内容，本次的更改没有保存。\r\n请腾出磁盘空间。").arg(file);
    return QStringLiteral("无法保存文件 %1：该文件保持原来的内容，本次的更改没有保存（详情已记入错误日志）。").arg(file);
}

void TellFileWriteFailure(const QString& path, const FileWriteResult& result) {
    if (!AppSetup.AppPath.isEmpty())
        AppendErrorLog(LastErrorLogPath(), QStringLiteral("无法写入文件 ") + path + QStringLiteral("：") + result.reason);
    if (firstTimeFor(path)) show(FileWriteFailureText(path, result));
}

void ForgetToldFileWriteFailures() {
    const QMutexLocker lock(&toldLock);
    toldFiles().clear();
}

FileWriteFailed::FileWriteFailed(const QString& path, const FileWriteResult& result)
    : std::runtime_error(QStringLiteral("无法写入文件%1：%2").arg(path, FileWriteWords(result)).toStdString()),
      path(path), result(result) {}
