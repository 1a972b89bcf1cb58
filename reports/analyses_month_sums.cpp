#include "reports/analyses_month_sums.h"

#include "core/app_setup.h"
#include "core/sql_transaction.h"
#include "core/table_def.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The columns that key a month's sums (the profit's rows are keyed by goods where they are
// costed as the analysis runs); every other column is a sum or its count of rows.
QStringList keysOf(const QString& table) {
    return {QStringLiteral("ComUnit_ID"), QStringLiteral("Sum_Month"), QStringLiteral("Audited"),
            table.compare(QLatin1String("aProfitMonthSum"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Material_ID")
                                                                                      : QStringLiteral("Is_Service")};
}

QStringList sumColumns(const QString& table) {
    QStringList out;
    if (const TableDef* t = FindTable(table))
        for (const ColumnDef& c : t->columns)
            if (!keysOf(table).contains(c.name)) out << c.name;
    return out;
}

// The conditions of the scope on the kept sums (columns of `alias`), values bound.
QString scopeConditions(const TMonthSumScope& scope, const QString& alias, QVariantList& values) {
    QString sql;
    if (!scope.unit.isEmpty()) {
        sql += QStringLiteral(" and %1ComUnit_ID=? ").arg(alias);
        values << scope.unit;
    }
    if (scope.year != 0) {
        sql += QStringLiteral(" and %1Sum_Month>=? and %1Sum_Month<=? ").arg(alias);
        values << scope.year * 100 + 1 << scope.year * 100 + 12;
    }
    if (scope.auditedOnly) sql += QStringLiteral(" and %1Audited=1 ").arg(alias);
    if (scope.goodsOnly) sql += QStringLiteral(" and %1Is_Service=0 ").arg(alias);
    return sql;
}

QString monthOf(const QString& alias) { return QStringLiteral("%1Sum_Month-%1Sum_Month/100*100").arg(alias); }

QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}
}  // namespace

void MergeMonthSums(SqlTransaction& tx, const QString& table) {
    const QStringList keyColumns = keysOf(table);
    const QStringList sums = sumColumns(table);
    QStringList summed;
    for (const QString& c : sums) summed << QStringLiteral("sum(%1)").arg(c);
    const QString keys = keyColumns.join(QLatin1Char(','));
    // SQL Server reads committed rows as they come: the lock keeps the rows summed and the
    // rows deleted the same until the merge commits.
    const QString lock = AppSetup.IsFirebird() ? QString() : QStringLiteral(" with (tablockx, holdlock)");
    QSqlQuery q = tx.Exec(QStringLiteral("select %1,%2 from %3%4 group by %1 having count(*)>1")
                              .arg(keys, summed.join(QLatin1Char(',')), table, lock));
    QList<QVariantList> merged;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c) row << q.value(c);
        merged << row;
    }
    const QString remove = QStringLiteral("delete from %1 where %2=?").arg(table, keyColumns.join(QLatin1String("=? and ")));
    const QString insert = QStringLiteral("insert into %1(%2,%3) values(%4)")
                               .arg(table, keys, sums.join(QLatin1Char(',')), placeholders(keyColumns.size() + sums.size()));
    for (const QVariantList& row : merged) {
        tx.Exec(remove, row.mid(0, keyColumns.size()));
        tx.Exec(insert, row);
    }
}

QString MonthSumsSelect(const QString& table, const QStringList& columns, const TMonthSumScope& scope, QVariantList& values) {
    QString sql = QStringLiteral("select ") + monthOf({});
    for (const QString& c : columns) sql += QStringLiteral(",case when sum(%1_Rows)<>0 then sum(%1) end").arg(c);
    sql += QStringLiteral(" from %1 where 1=1 ").arg(table) + scopeConditions(scope, {}, values);
    return sql + QStringLiteral(" group by ") + monthOf({});
}

QString MonthProfitSelect(const TMonthSumScope& scope, QVariantList& values) {
    QString priced = QStringLiteral("select %1 as m,case when sum(Profit_Rows)<>0 then sum(Profit) end as v from aProfitMonthSum "
                                    "where Material_ID='' ").arg(monthOf({}));
    priced += scopeConditions(scope, {}, values) + QStringLiteral(" group by ") + monthOf({});
    // A goods item without a purchase price gives its rows no profit, as the sales view.
    QString costed = QStringLiteral("select %1,sum(s.Sale_Less_Fees)-g.Cost_Price*sum(s.Cost_Num) from aProfitMonthSum s "
                                    "join aMaterial g on g.Material_ID=s.Material_ID where s.Material_ID<>'' and g.Cost_Price is not null ")
                         .arg(monthOf(QStringLiteral("s.")));
    costed += scopeConditions(scope, QStringLiteral("s."), values) +
              QStringLiteral(" group by s.Sum_Month,s.Material_ID,g.Cost_Price having sum(s.Cost_Rows)<>0");
    return QStringLiteral("select m,sum(v) from (") + priced + QStringLiteral(" union all ") + costed + QStringLiteral(") x group by m");
}
