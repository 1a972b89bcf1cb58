#include "platform/whole_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>

namespace {
FileWriteFailureHook& failureHook() {
    static FileWriteFailureHook hook;
    return hook;
}
}  // namespace

FileWriteResult FailedWrite(const QFileDevice& file) {
    FileWriteResult result;
    result.ok = false;
    result.reason = file.errorString();
    result.diskFull = result.reason == qt_error_string(ENOSPC) || result.reason == qt_error_string(EDQUOT);
    // A write cut short when the disk filled up, a creation or a rename that found no room, may
    // leave the system's reason unsaid: the disk's free room tells it.
    if (!result.diskFull) result.diskFull = FreeDiskBytes(file.fileName()) == 0;
    return result;
}

qint64 FreeDiskBytes(const QString& path) {
    // The nearest folder that exists: a new file's folder may be made only with it.
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath()) at = QFileInfo(at.absolutePath());
    QStorageInfo disk(at.absoluteFilePath());
    disk.refresh();
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

QString FileWriteWords(const FileWriteResult& result) {
    return result.diskFull ? QStringLiteral("磁盘已满") : result.reason;
}

FileWriteResult WriteWholeFile(const QString& path, const QByteArray& bytes, FileAccess access) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return FailedWrite(file);
    if (access == FileAccess::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return FailedWrite(file);
    if (file.write(bytes) != bytes.size()) {
        const FileWriteResult result = FailedWrite(file);
        file.cancelWriting();   // the new file goes with the object
        return result;
    }
    return CommitWholeFile(file);
}

FileWriteResult CommitWholeFile(QSaveFile& file) {
    if (!file.flush()) {
        const FileWriteResult result = FailedWrite(file);
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) return FailedWrite(file);
    return {};
}

void SetFileWriteFailureHook(FileWriteFailureHook hook) { failureHook() = std::move(hook); }

void ReportFileWriteFailure(const QString& path, const FileWriteResult& result) {
    if (failureHook()) failureHook()(path, result);
}
