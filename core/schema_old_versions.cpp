// Reading through the tables the schema upgrade rewrote, so that their superseded record
// versions go while the upgrade's progress shows, not on the first reader's time.
#include "core/schema_old_versions.h"

#include "core/connection.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "core/upgrade_progress.h"

#include <QSqlQuery>
#include <algorithm>

RewrittenRows ReadRewrittenRows(QSqlDatabase db) {
    // The monitoring tables are a snapshot taken once per transaction: a fresh one each time.
    SqlTransaction tx(db);
    QSqlQuery q = tx.Exec(QStringLiteral(
        "select trim(t.MON$TABLE_NAME), r.MON$RECORD_UPDATES + r.MON$RECORD_DELETES from MON$ATTACHMENTS a "
        "join MON$TABLE_STATS t on t.MON$STAT_ID = a.MON$STAT_ID "
        "join MON$RECORD_STATS r on r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
        "join RDB$RELATIONS rel on rel.RDB$RELATION_NAME = t.MON$TABLE_NAME "
        "where a.MON$ATTACHMENT_ID = current_connection and coalesce(rel.RDB$SYSTEM_FLAG, 0) = 0 "
        "and coalesce(rel.RDB$RELATION_TYPE, 0) = 0"));
    RewrittenRows rows;
    while (q.next()) rows.insert(q.value(0).toString(), q.value(1).toLongLong());
    tx.Commit();
    return rows;
}

QStringList TablesRewrittenBetween(const RewrittenRows& before, const RewrittenRows& after) {
    QStringList tables;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (it.value() > before.value(it.key())) tables << it.key();
    std::sort(tables.begin(), tables.end());
    return tables;
}

namespace {
// The name as the schema writes it, for the login form; the engine's own for a table it lacks.
QString shownName(const QString& table) {
    for (const SchemaTable& t : ProgramSchema(true).tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return t.name;
    return table;
}
}  // namespace

void ReleaseSharedQueries() {
    for (QSqlQuery* q : {SharedDb.Query1, SharedDb.Query2})
        if (q) q->clear();
}

void ReadThrough(QSqlDatabase db, const QStringList& tables) {
    ReleaseSharedQueries();
    BeginUpgradeStage(UpgradeStage::ReadThrough, int(tables.size()));
    for (const QString& table : tables) {
        NextUpgradePiece(shownName(table));
        // A transaction begun after the rewrites committed may remove every version they superseded.
        SqlTransaction tx(db);
        tx.Value(QStringLiteral("select count(*) from \"%1\"").arg(QString(table).replace('"', QStringLiteral("\"\""))));
        tx.Commit();
    }
}
