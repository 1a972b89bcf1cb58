#pragma once
// The whole-file writes of the program as the system sees them: each flush of a file to the
// disk and each file put in place under its name (linked or renamed there), from the making of
// the object to its end.  The system calls are taken over in the test program itself, so
// nothing in the program under test knows it is watched.
#include <QString>
#include <QStringList>

class SyncedWrites {
public:
    SyncedWrites();
    ~SyncedWrites();
    SyncedWrites(const SyncedWrites&) = delete;
    SyncedWrites& operator=(const SyncedWrites&) = delete;

    // Flushes to the disk of files in `folder` (with or without a trailing '/').
    int Syncs(const QString& folder) const;
    // The files of `folder` put in place, in order, by name; a name put twice shows twice.  The
    // passing names a new file takes on its way to its own are left out.
    QStringList Placed(const QString& folder) const;
};
