#pragma once
#include <QString>

// The SQL Server statements of backup and restore: the file is the one bound value.
QString SqlServerBackupText(const QString& dbName);
QString SqlServerRestoreText(const QString& dbName);

// Restores the whole database from a backup.  Firebird: the restore is made in a new file and
// checked before it takes the database's place; then the program is started again and this
// call returns false, as it does on any failure (each says why).  SQL Server: true once the
// database is restored and opened.
bool RestoreDatabase(const QString& fileName, bool report);
