#pragma once
// A real Firebird server for tests, started on the loopback address with its own
// configuration, port and security database (never the machine's own), serving one
// database under the alias "orvoshop".
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class QSqlDatabase;

class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();

    // Empty when the server runs; otherwise why it does not.  Started again after Stop, it
    // serves the same database on the same port.
    QString Start(const QString& password);
    // Kills the server at once, as a crash or a pulled cable would leave its clients: their
    // attachments break, and what they had committed stays in the database.
    void Stop();
    // Creates the shop's database through the server; empty on success.
    QString CreateDatabase(const QString& password);
    // Serves a copy of an existing database file as the shop's database; empty on success.
    QString UseDatabase(const QString& file);
    // Starts and serves a copy of the fresh database the tests start from; empty on success.
    QString StartOnFreshDatabase(const QString& password);
    // Runs a script on the shop's database through the server as a separate client process;
    // its error output, empty on success.
    QString RunScript(const QString& password, const QString& script);
    // The output of a query run through the server as a separate client, without headings.
    QString Query(const QString& password, const QString& sql);
    // Starts a client process running a script on the shop's database; the caller waits.
    void StartScript(QProcess& client, const QString& password, const QString& script);

    // Two workstations at once: each runs `work` on a connection of its own, while a third
    // holds rows in an open change (`holdSql`), so that both start by waiting on those rows and
    // go on together once it commits.  Empty, or why the stations could not work.
    QString RunTwoStations(const QString& password, const QString& holdSql, const std::function<void(QSqlDatabase&)>& work);
    // The same with `stations` workstations, each told its index (0, 1, …; its connection is
    // named "stationA", "stationB", … by it); with an empty
    // holdSql nothing is held and the stations start at once.
    QString RunStations(const QString& password, const QString& holdSql, int stations,
                        const std::function<void(QSqlDatabase&, int)>& work);

    // A client workstation of this server in the home folder (deployment letter L, the server's
    // address and password in its connection file) as the program's set-up; the data module
    // started next connects through the server.
    // Given an address (a link to this server), the workstation connects there instead.
    void PrepareClientWorkstation(const QString& home, const QString& password, const QString& address = {}) const;

    QString Address() const;
    quint16 Port() const { return port_; }
    QString DatabaseAddress() const { return Address() + QStringLiteral(":orvoshop"); }

private:
    QProcessEnvironment environment() const;
    QString launch();   // the server process on the configuration made
    QString isql(const QStringList& args, const QString& input, bool ownConfiguration);

    QTemporaryDir dir_;
    QString root_;
    QProcess server_;
    quint16 port_ = 0;
};
