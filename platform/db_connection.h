#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The program's one database connection, in either dialect: Firebird through QIBASE
// (an embedded file, or host:path on a Firebird server) or SQL Server through QODBC with
// the FreeTDS driver.
class TConnection {
public:
    explicit TConnection(const QString& name = QStringLiteral("orvo_main"));
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // Firebird: an empty or local host opens the file through the embedded engine.
    bool OpenFirebird(const QString& host, const QString& database, const QString& user,
                      const QString& password, QString* error);
    bool OpenOdbc(const QString& connectionString, QString* error);
    // False, with the connection left open and `why` filled, when the engine would not end
    // the attachment (a transaction of it still open): a connection is never forgotten while
    // its attachment lives on and holds the database file.
    bool Close(QString* why = nullptr);
    // After the link to the server broke: the dead attachment is let go as it stands (nothing of
    // it can be ended in order any more) and the same database opened again under the same name,
    // so every copy of the connection reaches the new attachment; the kept statements and the
    // kept queries are made afresh on it.  False, with the connection closed and `error` filled,
    // while the server cannot be reached.
    bool Reopen(QString* error);
    bool Connected() const;
    bool IsFirebird() const { return firebird_; }
    QString ConnectionString() const { return description_; }
    QSqlDatabase Database() const;

    // No SQL Server runs here: tests answer the ODBC logins of the password chain.
    using OdbcOpener = std::function<bool(const QString& connectionString, QString* error)>;
    static void SetOdbcOpener(OdbcOpener opener);

    // What the connection's users keep on it (the shared queries): let go before it closes,
    // so that none of their statements or transactions keeps the attachment, and made anew
    // on the new attachment once it opens.
    void SetKeptQueries(std::function<void()> letGo, std::function<void()> renew);

private:
    bool opened();
    std::function<void()> letGo_, renew_;
    bool answeredOpen_ = false;
    QString name_;
    QString description_;
    bool firebird_ = true;
};

// The text of the ODBC connection to a SQL Server through FreeTDS.
QString SqlServerOdbcString(const QString& server, const QString& database, const QString& user,
                            const QString& password);

// CREATE DATABASE through the Firebird client library (QIBASE cannot create one).
bool CreateFirebirdDatabase(const QString& path, QString* error);
// Whether the engine waits for every page to reach the disk (on in every database in use).
// A database being built from nothing may do without, as long as it is switched on before use.
bool SetFirebirdForcedWrites(const QString& path, bool on, QString* error);
