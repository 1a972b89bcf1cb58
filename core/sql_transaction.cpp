#include "core/sql_transaction.h"

#include "core/mvars.h"
#include "platform/db_connection.h"

#include <QSqlError>

SqlError::SqlError(const QString& s, const QString& m)
    : std::runtime_error(m.toStdString()), sql(s), message(m) {}

QSqlDatabase MainDatabase() {
    return MVars && MVars->Connection ? MVars->Connection->Database() : QSqlDatabase();
}

QSqlQuery SqlExec(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values) q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) throw SqlError(sql, q.lastError().text());
    return q;
}

SqlTransaction::SqlTransaction() : SqlTransaction(MainDatabase()) {}

SqlTransaction::SqlTransaction(QSqlDatabase db) : db_(db) {
    if (!db_.isOpen()) throw SqlError(QString(), QStringLiteral("数据库未连接"));
    if (!db_.transaction()) throw SqlError(QString(), db_.lastError().text());
    open_ = true;
}

SqlTransaction::~SqlTransaction() {
    if (open_) db_.rollback();
}

QSqlQuery SqlTransaction::Exec(const QString& sql, const QVariantList& values) {
    return SqlExec(db_, sql, values);
}

QVariant SqlTransaction::Value(const QString& sql, const QVariantList& values) {
    QSqlQuery q = Exec(sql, values);
    if (q.next()) return q.value(0);
    // A selectable procedure fails while its row is fetched, not when it is started.
    if (q.lastError().isValid()) throw SqlError(sql, q.lastError().text());
    return QVariant();
}

void SqlTransaction::Commit() {
    if (!open_) return;
    if (!db_.commit()) {
        const QString error = db_.lastError().text();
        db_.rollback();
        open_ = false;
        throw SqlError(QStringLiteral("commit"), error);
    }
    open_ = false;
}

void SqlTransaction::Rollback() {
    if (open_) db_.rollback();
    open_ = false;
}
