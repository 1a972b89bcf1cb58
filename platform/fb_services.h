#pragma once
#include <QString>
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

// Each function returns empty on success, otherwise the engine's words.  `line` hears each
// line of the engine's report as it comes (for a progress bar); it may be empty.
using FbServiceLine = std::function<void(const QString&)>;
QString FirebirdBackupFile(const FbServiceLogin& login, const QString& database, const QString& backupFile,
                           const FbServiceLine& line = {});
// Restores into a file that must not exist yet.
QString FirebirdRestoreFile(const FbServiceLogin& login, const QString& backupFile, const QString& database,
                            const FbServiceLine& line = {});
