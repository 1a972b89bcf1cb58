#include "platform/db_connection.h"

#include "platform/fb_statement.h"
#include "platform/fb_status.h"
#include "platform/owner_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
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

void TConnection::SetKeptQueries(std::function<void()> letGo, std::function<void()> renew) {
    letGo_ = std::move(letGo);
    renew_ = std::move(renew);
}

// An open connection: what its users keep on it is made on the new attachment.
bool TConnection::opened() {
    if (renew_) renew_();
    return true;
}

namespace {
// The transactions still open on the attachment, other than the one the question runs in: the
// engine refuses to end an attachment with one open, and leaves it shut down but alive.
int transactionsOpen(const QSqlDatabase& db) {
    QList<QVariantList> rows;
    FbFailure failure;
    const bool asked = FbSelectRows(db,
                                    QStringLiteral("select count(*) from mon$transactions where mon$attachment_id = "
                                                   "current_connection and mon$transaction_id <> current_transaction"),
                                    {}, &rows, &failure);
    return asked && !rows.isEmpty() ? rows.first().value(0).toInt() : 0;
}

// Ends the Firebird attachment itself, so that a refusal is seen: Qt's driver forgets the
// attachment even when the engine refused to end it, which then lives on unseen and keeps
// the engine on the database file (a file put in its place is never read).
bool detach(const QSqlDatabase& db, QString* why) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(isc_db_handle))) return true;
    isc_db_handle handle = *static_cast<const isc_db_handle*>(h.constData());
    ISC_STATUS_ARRAY status;
    if (!handle || !isc_detach_database(status, &handle)) return true;
    if (why) *why = FbStatusText(status);
    return false;
}
}  // namespace

bool TConnection::Close(QString* why) {
    answeredOpen_ = false;
    if (!QSqlDatabase::contains(name_)) return true;
    if (letGo_) letGo_();
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    const int open = firebird_ && db.isOpen() ? transactionsOpen(db) : 0;
    FbCloseKept(db);
    if (!db.isOpen()) return true;
    if (open > 0) {
        if (why) *why = QStringLiteral("连接上仍有%1个事务未结束").arg(open);
        return false;
    }
    if (firebird_ && !detach(db, why)) return false;
    db.close();   // the driver's own detach finds the attachment already ended
    return true;
}

bool TConnection::Reopen(QString* error) {
    answeredOpen_ = false;
    if (!QSqlDatabase::contains(name_)) {
        if (error) *error = QStringLiteral("数据库未连接");
        return false;
    }
    if (letGo_) letGo_();
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    FbCloseKept(db);
    db.close();
    if (db.open()) return opened();
    if (error) *error = db.lastError().text();
    return false;
}

static bool isLocalHost(const QString& host) {
    const QString h = host.trimmed().toLower();
    return h.isEmpty() || h == "127.0.0.1" || h == "localhost" || h == "(local)";
}

bool TConnection::OpenFirebird(const QString& host, const QString& database, const QString& user,
                               const QString& password, QString* error) {
    if (!Close(error)) return false;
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
    if (db.open()) return opened();
    if (error) *error = db.lastError().text();
    return false;
}

bool TConnection::OpenOdbc(const QString& connectionString, QString* error) {
    if (!Close(error)) return false;
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
    firebird_ = false;
    description_ = connectionString;
    if (odbcOpener) return (answeredOpen_ = odbcOpener(connectionString, error)) && opened();
    db.setDatabaseName(connectionString);
    if (db.open()) return opened();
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
    KeepToOwner(path);   // the engine makes its files readable by its group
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
