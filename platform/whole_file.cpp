#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {
// The failure of the system call just made.
FileWriteResult failedCall() {
    const int error = errno;
    FileWriteResult result;
    result.ok = false;
    result.diskFull = error == ENOSPC || error == EDQUOT;
    result.reason = qt_error_string(error);
    return result;
}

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
    // A folder (the work folder) is made with the first file written to it, never before.
    if (const QFileInfo folder(QFileInfo(path).absolutePath()); !folder.exists()) QDir().mkpath(folder.absoluteFilePath());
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

FileWriteResult PlaceWrittenFile(const QString& written, const QString& path) {
    QFile file(written);
    if (!file.open(QIODevice::ReadWrite)) return FailedWrite(file);
    // A disk that delays its allocation says only here that it had no room.
    if (::fsync(file.handle()) != 0) return failedCall();
    file.close();
    if (::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()) != 0) return failedCall();
    return {};
}

void SetFileWriteFailureHook(FileWriteFailureHook hook) { failureHook() = std::move(hook); }

void ReportFileWriteFailure(const QString& path, const FileWriteResult& result) {
    if (failureHook()) failureHook()(path, result);
}
