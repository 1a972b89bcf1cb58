#include "platform/owner_files.h"

#include <QFile>

bool KeepToOwner(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
