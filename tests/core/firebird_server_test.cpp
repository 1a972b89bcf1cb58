// The program's connection in server mode, against a real Firebird server started for the
// test on the loopback address with its own configuration, port and security database.
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/mvars.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "tests/support/recording_dialog_host.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kFirebirdRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kSecurityDb = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

// A port nobody listens on right now, so that parallel runs never meet.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class FirebirdServer {
public:
    FirebirdServer() : root_(dir_.path() + QStringLiteral("/fb")) {}
    ~FirebirdServer() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000)) server_.kill();
            server_.waitForFinished(2000);
        }
    }

    // Empty when the server runs; otherwise why it does not.
    QString Start(const QString& password) {
        for (const QString& need : {kServer, kIsql, kSecurityDb, kFirebirdRoot + QStringLiteral("/plugins")})
            if (!QFile::exists(need))
                return need + QStringLiteral(" is missing: scripts/setup installs firebird3.0-server and firebird3.0-utils");
        QDir().mkpath(root_ + QStringLiteral("/lock"));
        QDir().mkpath(root_ + QStringLiteral("/tmp"));
        for (const char* shared : {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"})
            QFile::link(kFirebirdRoot + '/' + shared, root_ + '/' + shared);
        port_ = freePort();
        writeFile(root_ + QStringLiteral("/firebird.conf"),
                  QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n"
                                 "SecurityDatabase = %2/security3.fdb\n")
                      .arg(port_)
                      .arg(root_)
                      .toUtf8());
        writeFile(root_ + QStringLiteral("/databases.conf"),
                  QStringLiteral("orvoshop = %1/orvoshop.fdb\n").arg(root_).toUtf8());
        if (!QFile::copy(kSecurityDb, root_ + QStringLiteral("/security3.fdb")))
            return QStringLiteral("cannot copy ") + kSecurityDb;
        QFile(root_ + QStringLiteral("/security3.fdb")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // The SYSDBA of this server's own security database (never the system's), set through
        // the embedded engine under this server's configuration.
        const QString out = isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), root_ + QStringLiteral("/security3.fdb")},
                                 QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp;\ncommit;\n")
                                     .arg(password),
                                 true);
        if (!out.isEmpty()) return QStringLiteral("setting the SYSDBA password failed: ") + out;

        server_.setProcessEnvironment(environment());
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(kServer, {});
        if (!server_.waitForStarted(5000)) return QStringLiteral("the Firebird server did not start: ") + server_.errorString();
        for (int i = 0; i < 100; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port_);
            if (s.waitForConnected(100)) return QString();
            if (server_.state() == QProcess::NotRunning) break;
            QThread::msleep(100);
        }
        return QStringLiteral("the Firebird server does not listen on port %1: ").arg(port_) +
               QString::fromLocal8Bit(server_.readAll());
    }

    // Creates the shop's database through the server; empty on success.
    QString CreateDatabase(const QString& password) {
        return isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"), password},
                    QStringLiteral("create database '%1' default character set UTF8;\ncommit;\n").arg(Address() + QStringLiteral(":orvoshop")),
                    false);
    }

    QString Address() const { return QStringLiteral("127.0.0.1/%1").arg(port_); }

private:
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), root_);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), root_ + QStringLiteral("/lock"));
        env.insert(QStringLiteral("FIREBIRD_TMP"), root_ + QStringLiteral("/tmp"));
        return env;
    }

    QString isql(const QStringList& args, const QString& input, bool ownConfiguration) {
        QProcess p;
        if (ownConfiguration) p.setProcessEnvironment(environment());
        p.start(kIsql, QStringList{QStringLiteral("-q")} + args);
        p.write(input.toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(30000)) return QStringLiteral("isql did not finish");
        const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return (p.exitCode() == 0 && err.isEmpty()) ? QString() : err + QStringLiteral(" (exit %1)").arg(p.exitCode());
    }

    QTemporaryDir dir_;
    QString root_;
    QProcess server_;
    quint16 port_ = 0;
};
}  // namespace

TEST(FirebirdServerMode, ClientWorkstationOpensTheShopDatabaseThroughTheServer) {
    // Not the built-in default: the workstation reads it from its connection file.
    const QString password = QStringLiteral("Shop-Server-7");
    FirebirdServer server;
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString created = server.CreateDatabase(password);
    ASSERT_TRUE(created.isEmpty()) << created.toStdString();

    // A client workstation: deployment letter L, the server's address in the connection file.
    QTemporaryDir home;
    const QString h = home.path() + '/';
    writeFile(h + "APara.ini", "[Hold]\nHd5=FB\nHd2=L\n");
    writeFile(h + "orvomedi.ini",
              ("[Connect]\nDS=" + server.Address() + "\nDN=orvoshop\nFbPassword=" + password + "\n").toUtf8());
    RecordingDialogHost dialogs;
    ResetApplicationTerminated();
    AppSetup = TrSetup();
    AppSetup.AppPath = h;
    AppSetup.ExeName = "orvomedi";
    TDM_F dm;
    dm.ACDMCreate();
    ASSERT_TRUE(MVars->Connection->Connected()) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(AppSetup.ServerName, server.Address());
    EXPECT_EQ(AppSetup.Networked, 'Y');
    EXPECT_FALSE(QFile::exists(h + "Data/orvoshop.fdb")) << "nothing is created locally";

    EXPECT_EQ(MVars->SqlValue("select mon$remote_protocol from mon$attachments where mon$attachment_id = current_connection"),
              "TCPv4");
    ASSERT_TRUE(MVars->ExecSql("create table tShop (Id integer, Remark varchar(20))"));
    ASSERT_TRUE(MVars->ExecSql("insert into tShop values (1, 'a''b;c'); insert into tShop values (2, 'x')"));
    EXPECT_EQ(MVars->SqlValue("select Remark from tShop where Id = ?", {1}), "a'b;c");
    EXPECT_EQ(MVars->SqlValue("select count(*) from tShop"), "2");
}
