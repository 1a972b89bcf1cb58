/*
 * Takes over four system calls by defining them in the test program under their C names; each
 * passes on to the next definition and notes the call in one shared record. That record exists
 * from the constructor of SyncedWrites to its destructor, and outside that span calls go through
 * unrecorded. Syncs and Placed filter the record by resolved folder. A mutex guards it, since the
 * calls may come from several threads.
 */
#include "tests/support/synced_writes.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace synced_writes {
struct Record {
    std::vector<QString> syncedFolders;   // the folder of each flushed file
    std::vector<QString> placed;          // full paths put in place
};

std::mutex lock;
Record* active = nullptr;

QString folderOfDescriptor(int fd) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminating zero, so the text is taken by its length n.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    // A new file without a name yet reads as "<folder>/#<inode> (deleted)".
    return n > 0 ? QFileInfo(QString::fromLocal8Bit(target, n)).absolutePath() : QString();
}

void noteSync(int fd) {
    const std::lock_guard guard(lock);
    if (active) active->syncedFolders.push_back(folderOfDescriptor(fd));
}

void notePlaced(const char* from, const char* to) {
    const std::lock_guard guard(lock);
    if (!active) return;
    // The old name drops out: a file linked as a.tmp and then renamed to a leaves just a in the
    // list.
    if (from) std::erase(active->placed, QFileInfo(QString::fromLocal8Bit(from)).absoluteFilePath());
    active->placed.push_back(QFileInfo(QString::fromLocal8Bit(to)).absoluteFilePath());
}

template <class F>
F real(const char* name) {
    // RTLD_NEXT searches past this program's own definition; a plain lookup could find the wrapper
    // again and recurse without end.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The folder as the system names it, links resolved.
QString realFolder(const QString& folder) {
    const QString real = QFileInfo(QDir::cleanPath(QDir(folder).absolutePath())).canonicalFilePath();
    // canonicalFilePath is empty for a folder that doesn't exist, so the cleaned absolute path
    // stands in.
    return real.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : real;
}
}  // namespace synced_writes

extern "C" {
int fdatasync(int fd) {
    static const auto next = synced_writes::real<int (*)(int)>("fdatasync");
    synced_writes::noteSync(fd);
    return next(fd);
}

int fsync(int fd) {
    static const auto next = synced_writes::real<int (*)(int)>("fsync");
    synced_writes::noteSync(fd);
    return next(fd);
}

int rename(const char* from, const char* to) {
    static const auto next = synced_writes::real<int (*)(const char*, const char*)>("rename");
    const int result = next(from, to);
    if (result == 0) synced_writes::notePlaced(from, to);
    return result;
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto next = synced_writes::real<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = next(fromDir, from, toDir, to, flags);
    // A relative name under another directory descriptor is skipped, because notePlaced resolves
    // names against the working directory. The source is null as linking removes no name.
    if (result == 0 && (to[0] == '/' || toDir == AT_FDCWD)) synced_writes::notePlaced(nullptr, to);
    return result;
}
}

SyncedWrites::SyncedWrites() {
    const std::lock_guard guard(synced_writes::lock);
    synced_writes::active = new synced_writes::Record;
}

SyncedWrites::~SyncedWrites() {
    const std::lock_guard guard(synced_writes::lock);
    delete std::exchange(synced_writes::active, nullptr);
}

int SyncedWrites::Syncs(const QString& folder) const {
    // The /proc links give resolved paths, so the folder asked for must be resolved too before
    // comparing.
    const QString wanted = synced_writes::realFolder(folder);
    const std::lock_guard guard(synced_writes::lock);
    return int(std::count(synced_writes::active->syncedFolders.begin(), synced_writes::active->syncedFolders.end(), wanted));
}

QStringList SyncedWrites::Placed(const QString& folder) const {
    const QString wanted = synced_writes::realFolder(folder);
    const std::lock_guard guard(synced_writes::lock);
    QStringList names;
    for (const QString& path : synced_writes::active->placed)
        if (synced_writes::realFolder(QFileInfo(path).absolutePath()) == wanted) names << QFileInfo(path).fileName();
    return names;
}
