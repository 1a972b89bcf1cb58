// Backup of the database and the shrinking of the SQL Server log.  Neither is built yet: a
// backup that cannot be verified by a restore is not offered as one, so each says so and
// writes nothing.
#include "core/dbvar.h"
#include "core/not_provided.h"

bool TDBVar::BackupDatabase(const QString&, bool) {
    ShowNotProvided(QStringLiteral("数据库备份"));
    return false;
}

void TDBVar::ShrinkLogFile() { ShowNotProvided(QStringLiteral("数据库日志压缩")); }
