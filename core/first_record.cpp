/*
 * Fetches one row from a select and turns a thrown SqlError into a report and false. The caller's
 * row is assigned only on success.
 */
#include "core/first_record.h"

#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QSqlQuery>

bool SqlFirstRecord(QSqlDatabase db, const QString& sql, const QVariantList& values, QSqlRecord& row) {
    try {
        QSqlQuery q = SqlExec(db, sql, values);
        if (!q.next()) return false;
        row = q.record();
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return false;
    }
}
