#pragma once
#include <QByteArray>
#include <QString>

class QSqlQuery;
class TConnection;

// The program's connection and the two queries its windows share: the data module sets them
// while it holds the connection.
struct TSharedDb {
    TConnection* Connection = nullptr;
    QSqlQuery* Query1 = nullptr;
    QSqlQuery* Query2 = nullptr;
};
extern TSharedDb SharedDb;

// A broken link to the database server, noted wherever the engine's words say so: the next
// action on the program's connection opens it again (its shared queries and kept statements
// made afresh).  One try a turn of the event loop, so that an action meeting a server still
// away waits for it once, not at every statement.
void NoteIfConnectionLost(const QString& engineText);
bool ConnectionLost();
// On the main thread: opens the program's connection again when its link was lost; false
// while it is lost still.
bool ReconnectIfLost();
// A connection opened anew (or a test's start) has lost nothing.
void ForgetLostConnection();

// Opening the database in either dialect, the local server and the files and keys it needs.

bool StartDBServer(const QString& server, const QString& user, const QString& password);
// Opens SharedDb.Connection on the database; a failure is told and leaves it closed.
void ConnectDatabase(const QString& dbName);
bool IsLocalServer();
// Whether a server name means this computer (its name, address or the words for it).
bool IsLocalServerName(const QString& server);
// The server that the start-up settings name: this computer's for the series letters S, J and G
// (an empty letter counts as S), else [Connect] DS, each dialect's word for this computer put
// for the other's.  Empty when DS is.
QString StartupServerName(const QString& seriesLetter, bool firebird, const QString& ds);
QString ReadPasswordFile(const QString& fileName);
void SavePassword(const QString& password);
void SetExchangeExts();   // the exchange files' extensions for the dialect
void CheckFirebirdDbFile();
// Validates the database file through the engine and mends what it can, saying what it
// found and did; true when the file is whole again.
bool RepairFirebirdDbFile();
QString FirebirdDbFile();   // <AppPath>Data/<DBName>.fdb
QByteArray ScrambleText(const QByteArray& text);   // applied twice gives the text back
bool RemoveSqlServerKey();
bool RegisterFirebirdOdbc();
QString GetFirebirdClientFolder();
QString GetFirebirdAlias();
QString RegistryPath();   // the ini file that holds the registry keys
