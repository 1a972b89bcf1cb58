#pragma once
#include <QString>
#include <sys/types.h>

// Files holding the shop's data (database files, backups, exchange files) are read and
// written by their owner only, whatever mode the engine or the process's mask gave them.
bool KeepToOwner(const QString& path);

// While one lives, every file this process creates is its owner's alone from its first byte
// (unless its maker sets another mode itself, as the engine does for database files).  The
// embedded engine writes its backups inside this process, readable by everyone under the usual
// mask: a change of mode once the file is written would come after others could open it.
class OwnerOnlyFiles {
public:
    OwnerOnlyFiles();
    ~OwnerOnlyFiles();
    OwnerOnlyFiles(const OwnerOnlyFiles&) = delete;
    OwnerOnlyFiles& operator=(const OwnerOnlyFiles&) = delete;

private:
    mode_t previous_;
};
