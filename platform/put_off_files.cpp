/*
 * Writes small files whole and remembers, per path, content that a full disk refused.
 * WriteOrPutOff updates the shared map after each attempt, and WritePutOffFiles sends the
 * remembered entries through it again. The mutex guards the map alone and is not held during disk
 * work.
 */
#include "platform/put_off_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>

namespace {
QMutex putOffLock;

QMap<QString, QByteArray>& putOff() {
    static QMap<QString, QByteArray> files;
    return files;
}

// Different spellings of a path, such as "a/../b" and "b", must share one entry.
QString keyOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool holds(const QString& path, const QByteArray& bytes) {
    QFile held(path);
    return held.exists() && held.size() == bytes.size() && held.open(QIODevice::ReadOnly) && held.readAll() == bytes;
}

void keep(const QString& key, const std::optional<QByteArray>& bytes) {
    const QMutexLocker lock(&putOffLock);
    if (bytes) putOff().insert(key, *bytes);
    else putOff().remove(key);
}
}  // namespace

FileWriteResult WriteOrPutOff(const QString& path, const QByteArray& bytes) {
    const QString key = keyOf(path);
    if (holds(path, bytes)) {
        // The disk already has this content, so an older one put off must not overwrite it later.
        keep(key, std::nullopt);
        return {};
    }
    FileWriteResult written = WriteWholeFile(path, bytes);
    // A file already put off keeps its newest content whatever kept it from the disk this time.
    written.putOff = !written.ok && (written.diskFull || PutOffContent(path));
    keep(key, written.putOff ? std::optional<QByteArray>(bytes) : std::nullopt);
    return written;
}

std::optional<QByteArray> PutOffContent(const QString& path) {
    const QMutexLocker lock(&putOffLock);
    const auto found = putOff().constFind(keyOf(path));
    if (found == putOff().constEnd()) return std::nullopt;
    return *found;
}

QList<PutOffFailure> WritePutOffFiles() {
    QMap<QString, QByteArray> files;
    {
        const QMutexLocker lock(&putOffLock);
        // The loop works on a copy because WriteOrPutOff takes the same lock, which is not
        // recursive, and changes the map.
        files = putOff();
    }
    QList<PutOffFailure> failed;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (const FileWriteResult written = WriteOrPutOff(it.key(), it.value()); !written.ok) failed.append({it.key(), written});
    return failed;
}

void ForgetPutOffFiles() {
    const QMutexLocker lock(&putOffLock);
    putOff().clear();
}
