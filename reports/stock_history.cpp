// Stock as it stood on past days, rebuilt from the batches and the sales rows: each report's
// work table is filled by grouped statements over a step of goods at a time, the balances as
// the stock before the period plus the running sum of the period's movements.
#include "reports/stock_history.h"

#include "core/app_setup.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QSqlQuery>

namespace {
QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The goods of the scope between two codes, on aMaterial b.
TSqlFragment goodsWhere(const TStockScope& s, const QString& first, const QString& last) {
    TSqlFragment w{s.usedGoodsOnly ? QStringLiteral(" where b.Use_Flag='Y' ") : QStringLiteral(" where 1=1 "), {}};
    return w.add(s.goods).add(QStringLiteral(" and b.Material_ID between ? and ? "), {first, last});
}

// The unit's batches and sales rows of the goods between two codes that the stock counts.
TSqlFragment batchesOf(const TStockScope& s, const QString& first, const QString& last) {
    TSqlFragment w{QStringLiteral(" where a.ComUnit_ID=? and a.Material_ID between ? and ? "), {s.unit, first, last}};
    return w.add(s.auditIn).add(s.store);
}
// The sales rows have no index that starts with the unit and the goods, and the indexes that
// start with the unit alone (client, store, …) hold every row of a one-unit shop: joined to
// each goods' index they were read whole for every goods.  The unit is compared as a value, so
// the goods index alone finds the rows.
QString salesUnit() { return QStringLiteral(" coalesce(a.ComUnit_ID,'')=? "); }
TSqlFragment salesOf(const TStockScope& s, const QString& first, const QString& last) {
    TSqlFragment w{QStringLiteral(" where") + salesUnit() + QStringLiteral("and a.Material_ID between ? and ? "), {s.unit, first, last}};
    return w.add(s.auditOut).add(s.outStore);
}

// Per goods of the scope between two codes, the quantity in minus out up to before each bound
// and, with `all`, whatever the date: one grouped pass over the goods, their batches and their
// sales ("select Material_ID, balance 1, … from …"). Every goods has its row, also at 0.
TSqlFragment balancesUpTo(const TStockScope& s, const QList<QDateTime>& before, bool all, const QString& first, const QString& last) {
    QString zeros, ins, outs, sums;
    QVariantList bounds;
    for (int k = 0; k < before.size(); ++k) {
        zeros += QStringLiteral(",0e0");
        ins += QStringLiteral(",case when a.In_Date<? then a.In_Num else 0e0 end");
        outs += QStringLiteral(",case when a.PerOut_Date<? then -a.PerOut_Num else 0e0 end");
        sums += QStringLiteral(",sum(x.N%1)").arg(k + 1);
        bounds << before[k];
    }
    if (all) {
        zeros += QStringLiteral(",0e0");
        ins += QStringLiteral(",a.In_Num");
        outs += QStringLiteral(",-a.PerOut_Num");
        sums += QStringLiteral(",sum(x.N%1)").arg(before.size() + 1);
    }
    QStringList names{QStringLiteral("Material_ID")};
    for (int k = 1; k <= before.size() + (all ? 1 : 0); ++k) names << QStringLiteral("N%1").arg(k);
    // Driven from the scope's goods: each goods finds its own batches and sales rows through
    // their goods indexes, where a range of codes over a class's goods spread through the
    // dictionary read nearly every row.  A goods without movements adds a row of nulls.
    const auto movements = [&](const QString& table, const QString& unit, const QString& columns, const TSqlFragment& own) {
        TSqlFragment part{QStringLiteral(" union all select b.Material_ID") + columns + QStringLiteral(" from aMaterial b left join ") + table +
                              QStringLiteral(" a on a.Material_ID=b.Material_ID and") + unit,
                          bounds + QVariantList{s.unit}};
        return part.add(own).add(goodsWhere(s, first, last));
    };
    TSqlFragment sql{QStringLiteral("select x.Material_ID") + sums + QStringLiteral(" from (select b.Material_ID") + zeros +
                         QStringLiteral(" from aMaterial b"),
                     {}};
    sql.add(goodsWhere(s, first, last))
        .add(movements(QStringLiteral("aAuditor"), QStringLiteral(" a.ComUnit_ID=? "), ins, TSqlFragment{s.auditIn, {}} + s.store))
        .add(movements(QStringLiteral("aOutMemo"), salesUnit(), outs, TSqlFragment{s.auditOut, {}} + s.outStore))
        .add(QStringLiteral(") x (") + names.join(',') + QStringLiteral(") group by x.Material_ID"));
    return sql;
}

// A statement with common table expressions that inserts its rows: the insert comes first in
// Firebird, the expressions first in SQL Server.
QString insertWith(const QString& insert, const QString& with, const QString& select) {
    if (AppSetup.IsFirebird()) return insert + QStringLiteral(" with recursive ") + with + ' ' + select;
    return QStringLiteral("with ") + with + ' ' + insert + ' ' + select;
}
QString oneRow() { return AppSetup.IsFirebird() ? QStringLiteral(" from rdb$database") : QString(); }
QString plusDays(const QString& n, const QString& date) {
    return AppSetup.IsFirebird() ? QStringLiteral("dateadd(%1 day to %2)").arg(n, date) : QStringLiteral("dateadd(day,%1,%2)").arg(n, date);
}
}  // namespace

QStringList ScopeGoods(const TStockScope& s) {
    TSqlFragment sql{QStringLiteral("select b.Material_ID from aMaterial b") +
                         (s.usedGoodsOnly ? QStringLiteral(" where b.Use_Flag='Y' ") : QStringLiteral(" where 1=1 ")),
                     {}};
    sql.add(s.goods).add(QStringLiteral(" order by b.Material_ID"));
    QSqlQuery q = SqlExec(MainDatabase(), sql.text, sql.values);
    QStringList goods;
    while (q.next()) goods << q.value(0).toString();
    return goods;
}

void FillLedger(SqlTransaction& tx, const TStockScope& s, const TLedgerConditions& m, const QDate& start, const QString& first,
                const QString& last) {
    const TSqlFragment step{QStringLiteral(" and a.Material_ID between ? and ? "), {first, last}};
    // The day's movements of each kind; stock-ins (1) stand before sales (2) on one day.
    TSqlFragment sql{QStringLiteral("insert into rJXCMemo(Biz_Date,Material_ID,BillType_ID,BillType_Name,Biz_Num,Biz_Amt,Ku_Num,Ku_Amt) "
                                    "select m.Biz_Date,m.Material_ID,m.Kind,case m.Kind when 1 then '入库' else '出库' end,m.Num,m.Amt,"
                                    "coalesce(o.Num,0)+sum(m.NetNum) over (partition by m.Material_ID order by m.Biz_Date,m.Kind),"
                                    "coalesce(o.Cost,0)+sum(m.NetCost) over (partition by m.Material_ID order by m.Biz_Date,m.Kind) "
                                    "from (select cast(a.In_Date as date) Biz_Date,a.Material_ID,1 Kind,sum(a.In_Num) Num,"
                                    "sum(a.In_Num*a.Unit_Price) Amt,sum(a.In_Num) NetNum,sum(a.In_Num*a.Unit_Price) NetCost "
                                    "from aAuditor a left join aMaterial b on a.Material_ID=b.Material_ID where 1=1 "),
                     {}};
    sql.add(m.stockIn)
        .add(step)
        .add(QStringLiteral(" group by cast(a.In_Date as date),a.Material_ID union all "
                            "select cast(a.PerOut_Date as date),a.Material_ID,2,sum(a.PerOut_Num),sum(a.PerOut_Num*a.Out_UnitPrice),"
                            "-sum(a.PerOut_Num),-sum(a.PerOut_Num*a.Unit_Price) "
                            "from aOutMemo a left join aMaterial b on a.Material_ID=b.Material_ID where 1=1 "))
        .add(m.sales)
        .add(step)
        .add(QStringLiteral(" group by cast(a.PerOut_Date as date),a.Material_ID) m left join ("
                            // The stock before the period: sales at their batches' cost.
                            "select x.Material_ID,sum(x.Num) Num,sum(x.Cost) Cost from ("
                            "select a.Material_ID,a.In_Num Num,a.In_Num*a.Unit_Price Cost from aAuditor a"))
        .add(batchesOf(s, first, last))
        .add(QStringLiteral(" and a.In_Date<? union all select a.Material_ID,-a.PerOut_Num,-a.PerOut_Num*a.Unit_Price from aOutMemo a"),
             {dayStart(start)})
        .add(salesOf(s, first, last))
        .add(QStringLiteral(" and a.PerOut_Date<?) x group by x.Material_ID) o on o.Material_ID=m.Material_ID"), {dayStart(start)});
    tx.Exec(sql.text, sql.values);
    // No stock is worth nothing, whatever the costs of its ins and outs.
    tx.Exec(QStringLiteral("update rJXCMemo set Ku_Amt=0 where Ku_Num=0 and Material_ID between ? and ?"), {first, last});
}

void FillDailyStock(SqlTransaction& tx, const TStockScope& s, const QDate& start, const QDate& end, bool skipZero, const QString& first,
                    const QString& last) {
    // Days as numbers 0 to 9,999 from the start; the movements before the start count on the
    // first day, so that each day's running sum is its stock.
    const QString with =
        QStringLiteral("n(i) as (select 0") + oneRow() +
        QStringLiteral(" union all select i+1 from n where i<99), "
                       "days(Biz_Date) as (select ") +
        plusDays(QStringLiteral("x.i*100+y.i"), QStringLiteral("cast(? as date)")) +
        QStringLiteral(" from n x cross join n y where x.i*100+y.i<=?), "
                       "goods(Material_ID) as (select b.Material_ID from aMaterial b");
    TSqlFragment sql{with, {start, int(start.daysTo(end))}};
    sql.add(goodsWhere(s, first, last))
        .add(QStringLiteral("), moves(Material_ID,Biz_Date,Num,Amt) as (select a.Material_ID,"
                            "case when a.In_Date<? then cast(? as date) else cast(a.In_Date as date) end,a.In_Num,a.In_Num*a.Unit_Price "
                            "from aAuditor a"),
             {dayStart(start), start})
        .add(batchesOf(s, first, last))
        .add(QStringLiteral(" and a.In_Date<? union all select a.Material_ID,"
                            "case when a.PerOut_Date<? then cast(? as date) else cast(a.PerOut_Date as date) end,-a.PerOut_Num,"
                            "-a.PerOut_Num*a.Unit_Price from aOutMemo a"),
             {dayStart(end.addDays(1)), dayStart(start), start})
        .add(salesOf(s, first, last))
        .add(QStringLiteral(" and a.PerOut_Date<?), nets(Material_ID,Biz_Date,Num,Amt) as (select Material_ID,Biz_Date,sum(Num),sum(Amt) "
                            "from moves group by Material_ID,Biz_Date)"),
             {dayStart(end.addDays(1))});
    const QString select =
        QStringLiteral("select s.Biz_Date,s.Material_ID,s.Ku_Num,case when s.Ku_Num=0 then 0 else s.Ku_Amt end from ("
                       "select d.Biz_Date,g.Material_ID,"
                       "sum(coalesce(m.Num,0)) over (partition by g.Material_ID order by d.Biz_Date) Ku_Num,"
                       "sum(coalesce(m.Amt,0)) over (partition by g.Material_ID order by d.Biz_Date) Ku_Amt "
                       "from goods g cross join days d left join nets m on m.Material_ID=g.Material_ID and m.Biz_Date=d.Biz_Date) s") +
        (skipZero ? QStringLiteral(" where s.Ku_Num<>0") : QString());
    tx.Exec(insertWith(QStringLiteral("insert into rKCMemo(Biz_Date,Material_ID,Ku_Num,Ku_Amt)"), sql.text, select), sql.values);
}

void FillStockHistory(SqlTransaction& tx, const TStockScope& s, const QDate& start, const QDate& end, bool current, const QString& first,
                      const QString& last) {
    // A movement on the start day is the period's, one on the end day is in the end stock.
    const TSqlFragment sums = balancesUpTo(s, {dayStart(start), dayStart(end.addDays(1))}, current, first, last);
    QString sql = QStringLiteral("insert into rKCHis(Material_ID,Ku_Num1,Ku_Num2") + (current ? QStringLiteral(",Ku_Num3) ") : QStringLiteral(") "));
    tx.Exec(sql + sums.text, sums.values);
    if (!current) tx.Exec(QStringLiteral("update rKCHis set Ku_Num3=0 where Ku_Num3 is null"));
}

void FillMonthStock(SqlTransaction& tx, const TStockScope& s, const QList<QDate>& cutOffs, const QString& first, const QString& last) {
    QList<QDateTime> before;
    QStringList columns;
    for (int k = 0; k < cutOffs.size(); ++k) {
        before << dayStart(cutOffs[k].addDays(1));
        columns << QStringLiteral("Ku_Num%1").arg(k + 1);
    }
    const TSqlFragment sums = balancesUpTo(s, before, false, first, last);
    tx.Exec(QStringLiteral("insert into rKCMonth(Material_ID,") + columns.join(',') + QStringLiteral(") ") + sums.text, sums.values);
    // Months beyond those asked for hold 0.
    QStringList rest;
    for (int k = cutOffs.size() + 1; k <= 12; ++k) rest << QStringLiteral("Ku_Num%1=0").arg(k);
    if (!rest.isEmpty())
        tx.Exec(QStringLiteral("update rKCMonth set ") + rest.join(',') + QStringLiteral(" where Material_ID between ? and ?"), {first, last});
}

QList<QDate> MonthCutOffs(const QDate& business, int beginDay, int months) {
    QList<QDate> cuts;
    for (int k = 0; k < months; ++k) {
        const QDate month = QDate(business.year(), business.month(), 1).addMonths(-k);
        cuts << QDate(month.year(), month.month(), qMin(beginDay, month.daysInMonth())).addDays(-1);
    }
    return cuts;
}

bool FillInSteps(const QStringList& goods, int step, const std::function<void(SqlTransaction&, const QString&, const QString&)>& fill,
                 const std::function<void(const QString&)>& stating, const std::function<bool()>& stopped) {
    step = qMax(1, step);
    for (int at = 0; at < goods.size(); at += step) {
        const QString& first = goods[at];
        const QString& last = goods[qMin(at + step, int(goods.size())) - 1];
        if (stating) stating(QStringLiteral("正在统计：") + first + (first == last ? QString() : QStringLiteral(" 至 ") + last));
        try {
            RunSave(MainDatabase(), [&](SqlTransaction& tx) { fill(tx, first, last); });
        } catch (const SqlError& e) {
            HideProgress();
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            return false;
        }
        const int done = qMin(at + step, int(goods.size()));
        SetProgress(30 + qRound(70.0 * done / goods.size()));
        // The launcher may be closed between steps; then the run stops here.
        QApplication::processEvents();
        if (stopped && stopped()) {
            HideProgress();
            return false;
        }
    }
    return true;
}
