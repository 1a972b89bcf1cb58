#pragma once
// A small disk of its own for tests of what a full disk does: a tmpfs mounted on a fresh
// temporary folder (the tests run as root, as the test script does), unmounted when the
// object goes.  Fill() takes the free room with a filler file; Free() gives it back.
#include <QString>
#include <QTemporaryDir>

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 16 * 1024 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is mounted; otherwise why not (a test skips with it).
    QString Why() const { return why_; }
    // The mounted folder, with a trailing '/'.
    QString Path() const;
    // Leaves at most `room` bytes free; false when the filler could not be written.
    bool Fill(qint64 room = 0);
    // Removes the filler.
    void Free();
    qint64 FreeBytes() const;

private:
    QTemporaryDir dir_;
    QString why_;
    bool mounted_ = false;
};
