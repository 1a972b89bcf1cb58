#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QFileDevice;
class QSaveFile;

// Settings, layouts and local files are written whole or not at all: the bytes go to a new
// file beside the old one, are flushed to the disk, and only then renamed over it.  A write
// that fails leaves the old file as it was.

// What became of a write: done, or why not (the system's words) and whether it was the disk
// that had no room left.
struct FileWriteResult {
    bool ok = true;
    bool diskFull = false;
    bool oldUnread = false;   // the old file could not be read, so it was not written over
    bool putOff = false;      // the new content is kept to be written later (put_off_files.h)
    QString reason;
};

// The person's words for why: "磁盘已满" or the system's.
QString FileWriteWords(const FileWriteResult& result);

enum class FileAccess { AsBefore, OwnerOnly };   // OwnerOnly: readable by its owner from the first byte

// A missing folder of the file is made first.
FileWriteResult WriteWholeFile(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::AsBefore);

// Renames a save file over the old one only when all that was written to it reached the disk;
// else drops it.  For files written in pieces (a stream); the commit alone renames an empty
// file over the old one when its own flush fails.
FileWriteResult CommitWholeFile(QSaveFile& file);

// Puts a file that another writer (a library) wrote in full under `written` in place of path:
// flushed to the disk, then renamed over it.  A failure leaves path as it was.
FileWriteResult PlaceWrittenFile(const QString& written, const QString& path);

// The room left on the disk that holds path (a file or folder, which need not exist yet), in
// bytes; -1 when the disk cannot be looked at.
qint64 FreeDiskBytes(const QString& path);

// The failure of a file's opening, or of the last write, flush or commit on it.
FileWriteResult FailedWrite(const QFileDevice& file);

// Hears the failed saves of writers whose callers look at no result (the settings files):
// platform shows no boxes, the core tells the person.
using FileWriteFailureHook = std::function<void(const QString& path, const FileWriteResult& result)>;
void SetFileWriteFailureHook(FileWriteFailureHook hook);
void ReportFileWriteFailure(const QString& path, const FileWriteResult& result);
