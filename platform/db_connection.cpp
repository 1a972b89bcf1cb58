#include "platform/db_connection.h"

#include "platform/fb_statement.h"
#include "platform/fb_status.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <ibase.h>

TConnection::TConnection(const QString& name) : name_(name) {}

TConnection::~TConnection() {
    Close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase TConnection::Database() const {
    return QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false) : QSqlDatabase();
}

namespace {
TConnection::OdbcOpener odbcOpener;
}

void TConnection::SetOdbcOpener(OdbcOpener opener) { odbcOpener = std::move(opener); }

bool TConnection::Connected() const { return answeredOpen_ || Database().isOpen(); }

void TConnection::Close() {
    answeredOpen_ = false;
    if (!QSqlDatabase::contains(name_)) return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    FbCloseKept(db);
    if (db.isOpen()) db.close();
}

static bool isLocalHost(const QString& host) {
    const QString h = host.trimmed().toLower();
    return h.isEmpty() || h == "127.0.0.1" || h == "localhost" || h == "(local)";
}

bool TConnection::OpenFirebird(const QString& host, const QString& database, const QString& user,
                               const QString& password, QString* error) {
    Close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name_);
    firebird_ = true;
    // Without a host the client library loads the embedded engine: no server, no password.
    const QString target = isLocalHost(host) ? database : host.trimmed() + ':' + database;
    description_ = target;
    db.setDatabaseName(target);
    db.setUserName(user.isEmpty() ? QStringLiteral("SYSDBA") : user);
    if (!isLocalHost(host)) db.setPassword(password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (db.open()) return true;
    if (error) *error = db.lastError().text();
    return false;
}

bool TConnection::OpenOdbc(const QString& connectionString, QString* error) {
    Close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    firebird_ = false;
    description_ = connectionString;
    if (odbcOpener) return answeredOpen_ = odbcOpener(connectionString, error);
    db.setDatabaseName(connectionString);
    if (db.open()) return true;
    if (error) *error = db.lastError().text();
    return false;
}

QString SqlServerOdbcString(const QString& server, const QString& database, const QString& user,
                            const QString& password) {
    // Braces keep a password with ';' or '}' from ending the attribute early.
    auto braced = [](QString v) { return '{' + v.replace('}', QStringLiteral("}}")) + '}'; };
    QString host = server;
    if (host.compare("(local)", Qt::CaseInsensitive) == 0) host = QStringLiteral("127.0.0.1");
    return QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=1433;DATABASE=%2;UID=%3;PWD=%4;"
                          "TDS_Version=7.3;ClientCharset=UTF-8;")
        .arg(host, braced(database), braced(user), braced(password));
}

bool CreateFirebirdDatabase(const QString& path, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString escaped = path;
    escaped.replace('\'', QStringLiteral("''"));
    const QByteArray sql = "CREATE DATABASE '" + escaped.toUtf8() +
                           "' USER 'SYSDBA' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8";
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr)) {
        if (error) *error = FbStatusText(status);
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}

bool SetFirebirdForcedWrites(const QString& path, bool on, QString* error) {
    const QByteArray file = path.toUtf8();
    const char user[] = "SYSDBA";
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_user_name)).append(char(sizeof user - 1)).append(user, sizeof user - 1);
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, file.constData(), &db, short(dpb.size()), dpb.constData())) {
        if (error) *error = FbStatusText(status);
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}
