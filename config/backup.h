#pragma once
#include <QDate>
#include <QString>

// The SQL Server statements of backup and restore: the file is the one bound value.
QString SqlServerBackupText(const QString& dbName);
QString SqlServerRestoreText(const QString& dbName);

// Restores the whole database from a backup.  Firebird: the restore is made in a new file and
// checked before it takes the database's place; then the program is started again and this
// call returns false, as it does on any failure (each says why).  SQL Server: true once the
// database is restored and opened.
bool RestoreDatabase(const QString& fileName, bool report);

// Rewrites the Firebird database file through a backup and a restore of its own, checked
// whole before it takes the old file's place, so that no earlier version of any record
// (a password once stored in clear) stays in the file's free space; the old file is removed
// and the program's connection opened again on the new one.  True once the new file is in
// place (message then says where an old file stayed that could not be removed, if one did);
// false with why not in message (the database stays as it was).
bool RewriteDatabase(QString* message);

// Networked installations ask that the program be closed on the other computers first;
// false when the operator says No.
bool ConfirmOthersClosed();

// The SQL Server log is shrunk at exit once it passed 900 MB.
bool LogNeedsShrinking(double logMegabytes);
QString ShrinkLogScript();

// The name a backup of the day is proposed under: "<unit><date>备份.<ext>", or with the
// day of the month only when Bak31Day keeps one file per day.
QString BackupFileName(const QDate& date);
// The save dialog of a backup; empty when cancelled.
QString ChooseBackupFile(const QString& proposedName);
// Asks the question; Yes makes a backup.  False when a backup was asked for and not made
// (cancelled or failed): the caller stops.
bool OfferBackup(const QString& question);
