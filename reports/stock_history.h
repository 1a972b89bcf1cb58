#pragma once
#include "reports/report_fragments.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>

class SqlTransaction;

// Which stock a history statement reads: the unit's batches (aAuditor a) and sales rows
// (aOutMemo a) of the goods the conditions name (aMaterial b), audited and of the warehouse
// as the launcher asked.
struct TStockScope {
    QString unit;
    TSqlFragment goods;      // on aMaterial b: classes, the one goods, services left out
    QString auditIn, auditOut;
    TSqlFragment store;      // a.StorePos_ID
    TSqlFragment outStore;   // a.OStorePos_ID
    bool usedGoodsOnly = true;   // only goods in use (Use_Flag 'Y')
};

// The goods of the scope in code order; each refill below works on the goods from `first` to
// `last` of this list, so that a long run goes in steps that can be stopped.
QStringList ScopeGoods(const TStockScope& scope);

// The movements' conditions of the ledger: the run's conditions on both tables ("a"), the
// period included.
struct TLedgerConditions {
    TSqlFragment stockIn;   // aAuditor a with aMaterial b
    TSqlFragment sales;     // aOutMemo a with aMaterial b
};
// 进销存明细台帐: a row per day, goods and kind of movement of the period (stock-in rows
// "入库" before the day's sales "出库"), its quantity and value (stock-ins at purchase price,
// sales at sale price) and the stock after it, valued at cost.
void FillLedger(SqlTransaction& tx, const TStockScope& scope, const TLedgerConditions& movements, const QDate& start,
                const QString& first, const QString& last);
// 库存余额明细表: the stock of each goods at the end of each day of the period; days without
// stock are left out with `skipZero`.
void FillDailyStock(SqlTransaction& tx, const TStockScope& scope, const QDate& start, const QDate& end, bool skipZero,
                    const QString& first, const QString& last);
// 库存历史表: the stock before the start, at the end of the period and (with `current`) now.
void FillStockHistory(SqlTransaction& tx, const TStockScope& scope, const QDate& start, const QDate& end, bool current,
                      const QString& first, const QString& last);
// 月份库存表: the stock at the end of each cut-off day, the latest first.
void FillMonthStock(SqlTransaction& tx, const TStockScope& scope, const QList<QDate>& cutOffs, const QString& first,
                    const QString& last);
// The cut-off days: the day before `beginDay` of the business month, then a month earlier
// each; a day past the month's end is its last day.
QList<QDate> MonthCutOffs(const QDate& business, int beginDay, int months);

// Runs `fill` over the goods in steps of `step` goods, each in its own transaction, showing
// the progress from 30 to 100 and "正在统计：…" through `stating`; stops when `stopped` says so.
// False when stopped or a step failed (reported).
bool FillInSteps(const QStringList& goods, int step, const std::function<void(SqlTransaction&, const QString&, const QString&)>& fill,
                 const std::function<void(const QString&)>& stating, const std::function<bool()>& stopped);
