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

// Why the write failed; the disk counts as full also when the creation or the rename failed
// for want of room without the system naming it.
FileWriteResult failure(const QString& path, const QFileDevice& file) {
    FileWriteResult result = FailedWrite(file);
    if (!result.diskFull) {
        const QStorageInfo disk(QFileInfo(path).absolutePath());
        result.diskFull = disk.isValid() && disk.bytesAvailable() == 0;
    }
    return result;
}
}  // namespace

FileWriteResult FailedWrite(const QFileDevice& file) {
    FileWriteResult result;
    result.ok = false;
    result.reason = file.errorString();
    result.diskFull = result.reason == qt_error_string(ENOSPC) || result.reason == qt_error_string(EDQUOT);
    return result;
}

QString FileWriteWords(const FileWriteResult& result) {
    return result.diskFull ? QStringLiteral("磁盘已满") : result.reason;
}

FileWriteResult WriteWholeFile(const QString& path, const QByteArray& bytes, FileAccess access) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failure(path, file);
    if (access == FileAccess::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failure(path, file);
    if (file.write(bytes) != bytes.size()) {
        const FileWriteResult result = failure(path, file);
        file.cancelWriting();   // the new file goes with the object
        return result;
    }
    return CommitWholeFile(file);
}

FileWriteResult CommitWholeFile(QSaveFile& file) {
    if (!file.flush()) {
        const FileWriteResult result = failure(file.fileName(), file);
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) return failure(file.fileName(), file);
    return {};
}

void SetFileWriteFailureHook(FileWriteFailureHook hook) { failureHook() = std::move(hook); }

void ReportFileWriteFailure(const QString& path, const FileWriteResult& result) {
    if (failureHook()) failureHook()(path, result);
}
