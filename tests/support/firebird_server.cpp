/*
 * Runs a private Firebird server for tests, with its configuration, security database, locks and
 * shop database under a temporary folder. Start prepares that folder once and launches the server;
 * after that a database is created or copied in, and scripts, queries or several simultaneous
 * connections work on it. Most steps return an empty string on success and the reason otherwise.
 * Query differs: it returns the result or the error text.
 */
#include "tests/support/firebird_server.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "platform/app_control.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <thread>
#include <vector>

namespace {
const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kFirebirdRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSecurityDb = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A port nobody listens on right now, so that parallel runs never meet.
quint16 freePort() {
    QTcpServer probe;
    // Port 0 lets the system choose a free port; the probe closes on return, so the server can
    // take it.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
}  // namespace

FirebirdServer::FirebirdServer() : root_(dir_.path() + QStringLiteral("/fb")) {}

FirebirdServer::~FirebirdServer() {
    // Asks the server to end and waits up to five seconds before killing it.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(2000);
    }
}

void FirebirdServer::Stop() {
    if (server_.state() == QProcess::NotRunning) return;
    // Killed without a chance to shut down, as in a crash. The port and the files stay, so a later
    // Start brings the same server back.
    server_.kill();
    server_.waitForFinished(10000);
}

QString FirebirdServer::Start(const QString& password) {
    // A port already set means that the folder is prepared: the server is launched again on the
    // same port, and the password given here is not used.
    if (port_) return launch();
    for (const QString& need : {kServer, kIsql, kSecurityDb, kFirebirdRoot + QStringLiteral("/plugins")})
        if (!QFile::exists(need))
            return need + QStringLiteral(" is missing: scripts/setup installs firebird3.0-server and firebird3.0-utils");
    QDir().mkpath(root_ + QStringLiteral("/lock"));
    QDir().mkpath(root_ + QStringLiteral("/tmp"));
    // The installed parts are linked rather than copied; the configuration, the locks and the
    // databases are this server's own.
    for (const char* shared : {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"})
        QFile::link(kFirebirdRoot + '/' + shared, root_ + '/' + shared);
    const quint16 port = freePort();
    if (!writeFile(root_ + QStringLiteral("/firebird.conf"),
                   QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n"
                                  "SecurityDatabase = %2/security3.fdb\n")
                       .arg(port)
                       .arg(root_)
                       .toUtf8()) ||
        !writeFile(root_ + QStringLiteral("/databases.conf"), QStringLiteral("orvoshop = %1/orvoshop.fdb\n").arg(root_).toUtf8()))
        return QStringLiteral("cannot write the server's configuration under ") + root_;
    if (!QFile::copy(kSecurityDb, root_ + QStringLiteral("/security3.fdb"))) return QStringLiteral("cannot copy ") + kSecurityDb;
    // The copy takes over the permissions of its source, which may not let this user write, and
    // the password is about to be written into it.
    QFile(root_ + QStringLiteral("/security3.fdb")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    port_ = port;

    // The SYSDBA of this server's own security database (never the system's), set through
    // the embedded engine under this server's configuration.
    const QString out = isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), root_ + QStringLiteral("/security3.fdb")},
                             QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp;\ncommit;\n").arg(password),
                             true);
    if (!out.isEmpty()) return QStringLiteral("setting the SYSDBA password failed: ") + out;

    return launch();
}

// A started process is not yet a listening one, so this returns success only once a connection to
// the port is accepted. It gives up after 100 tries, or sooner if the server has ended, and then
// adds the server's output to the reason.
QString FirebirdServer::launch() {
    server_.setProcessEnvironment(environment());
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(kServer, {});
    if (!server_.waitForStarted(5000)) return QStringLiteral("the Firebird server did not start: ") + server_.errorString();
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port_);
        if (s.waitForConnected(100)) return QString();
        if (server_.state() == QProcess::NotRunning) break;
        // A refused connection fails at once, so without this pause the 100 tries would be over
        // before the server is ready.
        QThread::msleep(100);
    }
    return QStringLiteral("the Firebird server does not listen on port %1: ").arg(port_) + QString::fromLocal8Bit(server_.readAll());
}

QString FirebirdServer::CreateDatabase(const QString& password) {
    return isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), password},
                QStringLiteral("create database '%1' default character set UTF8;\ncommit;\n").arg(DatabaseAddress()), false);
}

QString FirebirdServer::UseDatabase(const QString& file) {
    const QString target = root_ + QStringLiteral("/orvoshop.fdb");
    // QFile::copy does not overwrite, so the earlier database has to go first. The file name is
    // the one that the alias orvoshop in databases.conf points to.
    QFile::remove(target);
    if (!QFile::copy(file, target)) return QStringLiteral("cannot copy ") + file;
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QString();
}

QString FirebirdServer::RunScript(const QString& password, const QString& script) {
    return isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), password, DatabaseAddress()}, script,
                false);
}

// Returns without waiting, so the script can run while the test does something else. The caller
// owns the process and must keep it alive until it has finished.
void FirebirdServer::StartScript(QProcess& client, const QString& password, const QString& script) {
    client.start(kIsql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), password,
                         DatabaseAddress()});
    client.write(script.toUtf8());
    // The end of input is what makes isql leave after the last statement.
    client.closeWriteChannel();
}

QString FirebirdServer::Query(const QString& password, const QString& sql) {
    QProcess client;
    // Without headings a single value comes back bare, so a caller can compare the answer with
    // "1".
    StartScript(client, password, QStringLiteral("set heading off;\n") + sql + QStringLiteral(";\n"));
    if (!client.waitForFinished(60000)) return QStringLiteral("isql did not finish");
    const QString err = QString::fromLocal8Bit(client.readAllStandardError()).trimmed();
    return err.isEmpty() ? QString::fromUtf8(client.readAllStandardOutput()).trimmed() : err;
}

// Sets up the program's global state as a workstation of this server: the two settings files go
// into home, and an empty address means this server's own. Start must have run before, since that
// address contains the port.
void FirebirdServer::PrepareClientWorkstation(const QString& home, const QString& password, const QString& address) const {
    const QString h = home.endsWith('/') ? home : home + '/';
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text);
    };
    write(h + QStringLiteral("APara.ini"), "[Hold]\nHd5=FB\nHd2=L\n");
    write(h + QStringLiteral("orvomedi.ini"),
          ("[Connect]\nDS=" + (address.isEmpty() ? Address() : address) + "\nDN=orvoshop\nFbPassword=" + password + "\n").toUtf8());
    ResetApplicationTerminated();
    // Clears what an earlier test left in the setup before the path and the name are set.
    AppSetup = TrSetup();
    AppSetup.AppPath = h;
    AppSetup.ExeName = QStringLiteral("orvomedi");
}

QString FirebirdServer::Address() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }

// The server and the embedded isql must share this environment; otherwise isql would work with the
// system's configuration and locks.
QProcessEnvironment FirebirdServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), root_);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root_ + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), root_ + QStringLiteral("/tmp"));
    return env;
}

QString FirebirdServer::isql(const QStringList& args, const QString& input, bool ownConfiguration) {
    QProcess p;
    if (ownConfiguration) p.setProcessEnvironment(environment());
    p.start(kIsql, QStringList{QStringLiteral("-q")} + args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) return QStringLiteral("isql did not finish");
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // Success needs both exit code 0 and no error output. An exit code of 1 without a message
    // still gives " (exit 1)", so the result is not empty.
    return (p.exitCode() == 0 && err.isEmpty()) ? QString() : err + QStringLiteral(" (exit %1)").arg(p.exitCode());
}

QString FirebirdServer::RunTwoStations(const QString& password, const QString& holdSql,
                                       const std::function<void(QSqlDatabase&)>& work) {
    return RunStations(password, holdSql, 2, [&](QSqlDatabase& db, int) { work(db); });
}

// Lets several connections work at the same time, each in its own thread, optionally while a
// further connection holds locks taken by holdSql. The work function is called from these threads
// at once, so what it shares needs its own guarding. An exception that leaves it would end the
// whole program. The returned text has one problem per line.
QString FirebirdServer::RunStations(const QString& password, const QString& holdSql, int stations,
                                    const std::function<void(QSqlDatabase&, int)>& work) {
    QMutex lock;
    QStringList problems;
    // Called from the station threads as well, hence the lock around the shared list.
    const auto connect = [&](const QString& name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        db.setDatabaseName(DatabaseAddress());
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(password);
        if (!db.open()) {
            QMutexLocker l(&lock);
            problems << name + QStringLiteral(": ") + db.lastError().text();
        }
        return db;
    };
    const auto station = [&](int index) {
        // Qt keeps connections by name, so each thread needs a different one: index 0 gives
        // stationA, index 1 stationB.
        const QString name = QStringLiteral("station") + QChar(char16_t(u'A' + index));
        {
            QSqlDatabase db = connect(name);
            if (db.isOpen()) work(db, index);
        }
        // Comes after the inner block, because Qt requires that no QSqlDatabase object still uses
        // a connection being removed.
        QSqlDatabase::removeDatabase(name);
    };
    {
        QSqlDatabase holder = connect(QStringLiteral("holder"));
        // The stations have logged in: a login registers the units' number formats.
        if (holder.isOpen()) {
            try {
                RunSave(holder, [](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
            } catch (const SqlError& e) {
                problems << e.message;
            }
        }
        const bool holds = !holdSql.isEmpty();
        // Without holdSql no transaction is opened and the stations start unhindered. If the
        // holder cannot connect, no station runs.
        if (holder.isOpen() && (!holds || holder.transaction())) {
            QSqlQuery hold(holder);
            // Runs before the threads start, so the holder has its locks first.
            if (holds && !hold.exec(holdSql)) problems << hold.lastError().text();
            std::vector<std::thread> running;
            for (int i = 0; i < stations; ++i) running.emplace_back(station, i);
            if (holds) {
                // Gives the stations time to log in and run into the held rows; the commit then
                // lets them go on.
                QThread::msleep(700);
                if (!holder.commit()) problems << holder.lastError().text();
            }
            // The threads use this function's locals by reference, so they must end before it
            // returns.
            for (std::thread& t : running) t.join();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    return problems.join('\n');
}

QString FirebirdServer::StartOnFreshDatabase(const QString& password) {
    const QString why = Start(password);
    // Start must come first, as it creates the folder that the template is copied into. If it
    // fails, its reason is returned and nothing is copied.
    return why.isEmpty() ? UseDatabase(TestDatabase::TemplateFile()) : why;
}
