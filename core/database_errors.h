#pragma once
#include <QString>

// The engine speaks English; the operator is told in Chinese what is wrong with which
// database, and the engine's own words go to the error log.

// "数据库文件 <file> 不完整（长度小于应有长度）": the fault the engine's text names, about the
// database file or server address given.
QString DatabaseFaultMessage(const QString& database, const QString& engineText);
// True when the engine's text says the database file itself is damaged or cannot be read as
// a database: a fault that validation and mend may look at.
bool IsDatabaseFileFault(const QString& engineText);

// Appends one entry, stamped with the time, to the error log at path, keeping the last
// kErrorLogEntries entries: the log tells what went wrong lately, not only the last time.
// False when the file cannot be written.
inline constexpr int kErrorLogEntries = 100;
bool AppendErrorLog(const QString& path, const QString& entry);
// The text with every quoted literal ('…') replaced by '?' (an unclosed one to its end): what
// the operator typed, and the engine repeats in its messages, stays out of the log.
QString WithoutLiterals(const QString& text);

// What to do with the program's own backups (the engine's backup files, extension
// backupExt): they are restored through the program, never renamed into the database's
// place.  databaseFile is the file that cannot be used.
QString RestoreFromBackupAdvice(const QString& databaseFile, const QString& backupExt);
