/*
 * Takes access by group and others away, either from one existing file or from files created
 * during a scope.
 */
#include "platform/owner_files.h"

#include <QFile>
#include <sys/stat.h>

bool KeepToOwner(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// umask returns the mask it replaces, which the destructor puts back, so guards must end in
// reverse order.
OwnerOnlyFiles::OwnerOnlyFiles() : previous_(umask(S_IRWXG | S_IRWXO)) {}

OwnerOnlyFiles::~OwnerOnlyFiles() { umask(previous_); }
