/*
 * Reads the points rules of many goods in runs of a fixed size, dropping empty and repeated IDs
 * first and collecting the rows by trimmed goods ID.
 */
#include "sales/goods_score_rules.h"

#include "core/sql_transaction.h"

#include <QSet>

namespace {
// IDs per run.  The statement's text never changes (short runs repeat their last ID), so it is
// prepared once per connection.
constexpr int kIdsPerRun = 50;

const QString& rulesSql() {
    static const QString sql = [] {
        QStringList marks;
        for (int i = 0; i < kIdsPerRun; ++i) marks << QStringLiteral("?");
        return QStringLiteral("select Material_ID,Mate_ScoreRate,Mate_ScoreFix from aMaterial where Material_ID in (") +
               marks.join(',') + ')';
    }();
    return sql;
}
}  // namespace

QHash<QString, GoodsScoreRule> ReadGoodsScoreRules(const QStringList& goodsIDs) {
    QStringList ids;
    QSet<QString> seen;
    for (const QString& id : goodsIDs)
        if (!id.isEmpty() && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    QHash<QString, GoodsScoreRule> rules;
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerRun) {
        QVariantList values;
        // 120 IDs make three runs. The last has 20 of its own and fills the other 30 marks with
        // the 120th ID; repeats inside `in` bring no row twice. An empty list runs nothing.
        for (qsizetype i = from; i < from + kIdsPerRun; ++i) values << ids.at(qMin(i, ids.size() - 1));
        for (const QVariantList& row : SqlRows(MainDatabase(), rulesSql(), values))
            rules.insert(row.value(0).toString().trimmed(), {row.value(1).toDouble(), row.value(2).toDouble()});
    }
    return rules;
}
