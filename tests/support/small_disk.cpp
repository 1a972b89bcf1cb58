/*
 * Mounts a tmpfs of a given size on a temporary folder and fills it or frees it through one filler
 * file. The constructor mounts and keeps the reason if that fails; the destructor unmounts only
 * what was mounted. Filling measures the free room again before each write, as the file system's
 * own bookkeeping takes room too.
 */
#include "tests/support/small_disk.h"

#include <QFile>
#include <QProcess>
#include <QStorageInfo>

namespace {
QString fillerPath(const QString& root) { return root + QStringLiteral(".filler"); }

// Waits at most ten seconds. A program that cannot be started also ends up as "did not finish".
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) return program + QStringLiteral(" did not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return QString();
}
}  // namespace

SmallDisk::SmallDisk(qint64 bytes) {
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    why_ = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                         QStringLiteral("size=%1,mode=0700").arg(bytes), QStringLiteral("tmpfs"), dir_.path()});
    if (why_.isEmpty()) mounted_ = true;
    else why_ = QStringLiteral("a small disk could not be mounted (tests of a full disk need root): ") + why_;
}

SmallDisk::~SmallDisk() {
    // The -l option detaches the folder even while a file on it is still open. This runs before
    // dir_ is destroyed, so the temporary folder is a plain one again when it is removed.
    if (mounted_) run(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
}

QString SmallDisk::Path() const { return dir_.path() + '/'; }

qint64 SmallDisk::FreeBytes() const {
    QStorageInfo info(dir_.path());
    info.refresh();
    return info.bytesAvailable();
}

bool SmallDisk::Fill(qint64 room) {
    QFile filler(fillerPath(Path()));
    // Append lets a second call add to the filler already there.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray block(64 * 1024, 'x');
    // Block by block, then byte-sized tails, until the disk refuses or only `room` is left.
    for (qint64 chunk = block.size(); chunk > 0; chunk /= 2) {
        // With 200704 bytes free and room 0, three blocks of 65536 leave 4096; the chunk then
        // halves down to 4096 and takes the rest.
        while (FreeBytes() - chunk >= room) {
            // The flush sends QFile's buffer to the disk, so that FreeBytes counts it and a full
            // disk shows here. The break ends just this chunk size, and the next smaller one is
            // tried.
            if (filler.write(block.constData(), chunk) != chunk || !filler.flush()) break;
        }
    }
    filler.close();
    return FreeBytes() <= room || FreeBytes() < 4096;
}

void SmallDisk::Free() { QFile::remove(fillerPath(Path())); }
