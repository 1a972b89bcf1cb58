/*
 * Asks Firebird's system tables for each listed table's indexes without statistics, then runs one
 * statement per index found. A table whose queries throw is logged and the loop goes on to the
 * next.
 */
#include "core/index_statistics.h"

#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QSqlError>
#include <QSqlQuery>

void CountUncountedIndexes(const QStringList& tables) {
    if (!AppSetup.IsFirebird() || !MVars) return;
    for (const QString& table : tables) {
        try {
            // Unquoted names are stored in upper case and padded with blanks, hence toUpper and
            // trim; a null statistic counts as 0.
            const QList<QVariantList> indexes = SqlRows(
                MainDatabase(),
                QStringLiteral("select trim(rdb$index_name) from rdb$indices where rdb$relation_name = ? and coalesce(rdb$statistics, 0) = 0"),
                {table.toUpper()});
            // An empty table is passed over, since counting it would leave its statistics at 0.
            if (indexes.isEmpty() || SqlRows(MainDatabase(), QStringLiteral("select first 1 1 from ") + table, {}, 1).isEmpty()) continue;
            for (const QVariantList& index : indexes) {
                const QString sql = QStringLiteral("set statistics index ") + index.value(0).toString();
                QSqlQuery q(MainDatabase());
                if (!q.exec(sql)) WriteErrorLog(sql, QStringLiteral("  ") + q.lastError().text());
            }
        } catch (const SqlError& e) {
            WriteErrorLog(e.sql, QStringLiteral("  ") + e.message);
        }
    }
}

void CountUncountedSearchIndexes() {
    CountUncountedIndexes({QStringLiteral("aMateGram"), QStringLiteral("aMateAbbr"), QStringLiteral("aMateName"),
                           QStringLiteral("gRecHisGram")});
}
