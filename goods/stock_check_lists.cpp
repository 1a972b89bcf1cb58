// The goods list of a warehouse that a stock check starts from, with book stock now or as
// of a past check date.
#include "goods/stock_check_lists.h"

#include "core/sql_transaction.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace {
// The separator keeps the parts apart: goods A1 with batch 2 and goods A with batch 12 would
// otherwise give the same key.
QString key(const QString& goods, const QString& batch, const QString& valid) { return goods + '\x1f' + batch + '\x1f' + valid; }
}  // namespace

// The stock-in statement fixes the rows and their order, and "at" maps each goods, batch and
// validity to its row index. For a past date the stock-out statement then only subtracts from rows
// found there; it adds none.
QList<TCheckListRow> StoreGoodsList(const TCheckListQuery& query) {
    const bool past = query.date < query.today;
    QString extra;
    // A batch without a number is one row, stored as '' or NULL alike.
    if (query.byBatch) extra += QStringLiteral(",coalesce(a.Batch_No,'')");
    if (query.byBatch && query.withValid) extra += QStringLiteral(",a.Valid_Date");
    const QString audit = query.needInAudit ? QStringLiteral(" and a.Audit_State='V' ") : QString();
    // Past dates: only what came in before the next day counts; the goods list stays whole.
    const QString inNum = past ? QStringLiteral("case when a.In_Date<? then a.In_Num else 0 end") : QStringLiteral("a.In_Num-a.Out_Num");
    QVariantList values;
    // inNum stands twice in the select list, in the quantity and in the amount, so its date is
    // bound twice and ahead of the where values. For a check on the 10th both are the 11th, so a
    // stock-in at 16:00 on the 10th counts.
    if (past) values << query.date.addDays(1) << query.date.addDays(1);
    // Grouping is by goods code, so max() only carries the descriptive columns through. The left
    // joins keep goods that have no colour or unit. The extra columns come last, which puts the
    // batch at index 10 and the validity at 11.
    const QString sql =
        QStringLiteral("select a.Material_ID,max(b.Material_Name),max(e.MaterialUnit_Name),max(b.Material_Pattern),"
                       "max(c.Color_Name),max(b.Create_Addr),max(b.Cost_Price),max(b.Retail_Price),sum(") +
        inNum + QStringLiteral("),sum((") + inNum + QStringLiteral(")*a.Unit_Price)") + extra +
        QStringLiteral(" from aAuditor a join aMaterial b on a.Material_ID=b.Material_ID"
                       " left join cColor c on b.Color_ID=c.Color_ID"
                       " left join cMaterialUnit e on e.MaterialUnit_ID=b.Material_Unit"
                       " where a.ComUnit_ID=? and a.StorePos_ID=? and b.Material_BigType<>'FW'"
                       " and (b.Use_Flag='Y' or b.Use_Flag='使用') ") +
        audit + query.filter + QStringLiteral(" group by a.Material_ID") + extra +
        QStringLiteral(" order by a.Material_ID") + extra;
    values << query.unit << query.storeID.toInt() << query.filterValues;
    QList<TCheckListRow> rows;
    QHash<QString, int> at;
    {
        QSqlQuery q = SqlExec(MainDatabase(), sql, values);
        while (q.next()) {
            TCheckListRow r;
            r.goods = q.value(0).toString().trimmed();
            r.name = q.value(1).toString().trimmed();
            r.unitName = q.value(2).toString().trimmed();
            r.pattern = q.value(3).toString().trimmed();
            r.colour = q.value(4).toString().trimmed();
            r.origin = q.value(5).toString().trimmed();
            r.costPrice = q.value(6).toDouble();
            r.retailPrice = q.value(7).toDouble();
            r.remain = q.value(8).toDouble();
            r.remainAmt = q.value(9).toDouble();
            if (query.byBatch) r.batchNo = q.value(10).toString().trimmed();
            if (query.byBatch && query.withValid) r.validDate = q.value(11).toString().trimmed();
            at.insert(key(r.goods, r.batchNo, r.validDate), int(rows.size()));
            rows << r;
        }
    }
    if (!past) {
        // A zero quantity can leave a value behind when prices differ: 5 in at 2.00 and -5 at 2.40
        // sum to 0 pieces but -2.00, which is cleared here.
        for (TCheckListRow& r : rows)
            if (std::fabs(r.remain) <= 0.000001) r.remainAmt = 0;
        return rows;
    }
    // What went out of the warehouse up to the date, by the batches the out rows drew on.
    QString outExtra;
    // Not coalesced here: a NULL and an empty batch number come as two rows, but both read as
    // empty text, find the same key and are both subtracted.
    if (query.byBatch) outExtra += QStringLiteral(",a.Batch_No");
    if (query.byBatch && query.withValid) outExtra += QStringLiteral(",a.Valid_Date");
    QString outSql = QStringLiteral("select a.Material_ID,sum(a.PerOut_Num),sum(a.PerOut_Num*a.Unit_Price)") + outExtra +
                     QStringLiteral(" from aOutMemo a where a.ComUnit_ID=? and a.OStorePos_ID=? and a.PerOut_Date<?");
    if (query.needOutAudit) outSql += QStringLiteral(" and a.Audit_State='V'");
    outSql += QStringLiteral(" group by a.Material_ID") + outExtra;
    QSqlQuery q = SqlExec(MainDatabase(), outSql, {query.unit, query.storeID.toInt(), query.date.addDays(1)});
    while (q.next()) {
        const int i = at.value(key(q.value(0).toString().trimmed(), query.byBatch ? q.value(3).toString().trimmed() : QString(),
                                   query.byBatch && query.withValid ? q.value(4).toString().trimmed() : QString()),
                               -1);
        // The out statement carries neither the goods filter nor the in-use test, so it also
        // returns goods that are not listed; those are skipped.
        if (i < 0) continue;
        rows[i].remain -= q.value(1).toDouble();
        rows[i].remainAmt -= q.value(2).toDouble();
    }
    for (TCheckListRow& r : rows)
        if (std::fabs(r.remain) <= 0.000001) r.remainAmt = 0;
    return rows;
}
