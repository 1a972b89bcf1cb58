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
// True when the engine's text says the file may not be used now though nothing is wrong with
// it (no write permission, held by another program, a full disk): a repair cannot help.
bool RepairCannotHelp(const QString& engineText);

// What an engine error that reaches a person is, whatever the statement was: each kind has
// its own Chinese words, and the engine's own text goes to the error log only.
enum class EngineErrorKind {
    Other,        // no words of its own: the caller's message stands
    TooLong,      // a text too long for its field
    Malformed,    // a text that is not valid in the database's character set
    Damaged,      // a damaged page or file: the next step is 系统修复
    Conflict,     // a lock conflict with another workstation
    NotBackup,    // a file given to the restore that is no backup of this program
    DamagedBackup,   // a backup cut short or damaged inside: it cannot be restored
    DiskFull,        // no room left on the disk written to
    NoWriteAccess,   // the file or its folder may not be written
    InUse,           // the database file is held by another program
    ConnectionLost,   // the link to the database server broke: the next action connects again
};
EngineErrorKind EngineErrorKindOf(const QString& engineText);
// The person's words for the engine's text; empty for a kind without words of its own.
QString EngineErrorWords(const QString& engineText);
// True when the text holds the person's words for an engine error (those of some kind, or of
// a lost connection) rather than the engine's own text: a message that needs no marking as raw.
bool HoldsEngineErrorWords(const QString& text);
// What a failed action of the engine or its backup tool tells a person: the words of its
// kind, or the text as it stands (the program's own reason) when its kind has none.
QString FailureWords(const QString& why);
// The same for a failed restore: a cause outside the backup (a full disk, no write permission,
// a database in use) in its own words, and any other failure the engine's restore reports as
// a backup that cannot be read whole.
QString RestoreFailureWords(const QString& why);
extern const QString kConnectionLostMessage;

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
