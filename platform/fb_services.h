#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// Firebird's own backup and restore through the client library's services API,
// as gbak does: the engine reads the database inside one snapshot, so a backup of a
// database in use is consistent.  An empty host runs the service inside this process (the
// embedded engine); otherwise the server's service manager at "<host>:service_mgr" does the
// work and the paths are the server's.
struct FbServiceLogin {
    QString host;
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// What the engine reported of one action: its lines, whether it asked for console input (a
// backup file that ends early), and the error it returned.
struct FbServiceReport {
    QStringList lines;
    bool askedForInput = false;
    QString error;
};

// Each function returns empty on success, otherwise why not (the engine's words): success
// needs the engine's closing line in its report, no error line and no question asked, so a
// backup file cut short is never taken for a whole one.  `line` hears each line of the
// engine's report as it comes (for a progress bar); it may be empty.
using FbServiceLine = std::function<void(const QString&)>;
QString FirebirdBackupFile(const FbServiceLogin& login, const QString& database, const QString& backupFile,
                           const FbServiceLine& line = {});
// Restores into a file that must not exist yet; rowCounts, when given, hears the rows the
// engine says it restored per table.
QString FirebirdRestoreFile(const FbServiceLogin& login, const QString& backupFile, const QString& database,
                            const FbServiceLine& line = {}, QMap<QString, qint64>* rowCounts = nullptr);
// Whether the file begins as the engine's backups begin: a record of the backup's own
// attributes (its format and the day it was made).  Read before a restore is asked for.
bool IsFirebirdBackupFile(const QString& path);
// The rows restored per table as a verbose restore reports them.
QMap<QString, qint64> FbRestoredRowCounts(const QStringList& lines);

// Ends the embedded engine of this process: every attachment and service is closed and the
// engine lets go of the database files and its lock files.
void FirebirdReleaseEngine();
