#pragma once
#include "reports/report_fragments.h"

#include <functional>

class SqlTransaction;

// A run of the launcher: its inputs, their fragments, and the way back to the launcher's
// controls (a refusal puts the focus on the control it names, "eClient_ID").
struct TReportRun {
    TReportInputs in;
    TReportFragments f;
    std::function<void(const QString& control)> focus;
    // True once the launcher is closed: a long run stops at its next step.
    std::function<bool()> stopped = [] { return false; };
};

// A report of the launcher: its name ("{g}" the goods word, "{s}" the salesperson word), its
// right (empty: the routine it calls checks its own) and what runs it.
struct TReportEntry {
    const char* name;
    const char* code;
    void (*run)(TReportRun& run);
};

// The entry of a report name; nullptr for a name the launcher does not know.
const TReportEntry* FindReport(const QString& name);
// Runs the report of `run.in.name` through its entry after its right (refused: the check's
// message, nothing run); a report not built says so.
void RunReport(TReportRun& run);

// The sales reports (reports/sales_reports.cpp).
void RunSellMemoDate(TReportRun& run);     // 销售明细表
void RunSellMemo(TReportRun& run);         // 销售情况汇总表
void RunSellEarn(TReportRun& run);         // 销售业绩表
void RunSellPlace(TReportRun& run);        // {g}销售排行榜
void RunSellMonth(TReportRun& run);        // 销售情况月份汇总表
void RunSellMemoRemark(TReportRun& run);   // 客户购物明细表

// The stock-in and stock reports (reports/stock_reports.cpp).
void RunAuditorMemo(TReportRun& run);      // 入库明细表
void RunSaveMemo(TReportRun& run);         // 库存一览表
void RunSaveCost(TReportRun& run);         // 库存成本一览表
void RunSaveSell(TReportRun& run);         // 库存预售表

// The client reports (reports/client_reports.cpp).
void RunClientPlace(TReportRun& run);      // 客户购物排行榜
void RunClientSell(TReportRun& run);       // 客户购物汇总表

// The staff reports (reports/staff_reports.cpp).
void RunSeller(TReportRun& run);           // 登录人员销售统计表
void RunSellerRanking(TReportRun& run);    // {s}销售排行榜
void RunSellerDetail(TReportRun& run);     // {s}销售明细表

// The stock ledger and history reports over their work tables (reports/stock_history_reports.cpp).
void RunJXCMemo(TReportRun& run);          // 进销存明细台帐
void RunKCMemo(TReportRun& run);           // 库存余额明细表
void RunKCHis(TReportRun& run);            // 库存历史表
void RunKCMonth(TReportRun& run);          // 月份库存表

// The grid reports over the summary work tables (reports/work_table_reports.cpp).
// Runs a work table's refill in one transaction; false after reporting a failure.
bool RefillWorkTable(const std::function<void(SqlTransaction&)>& fill);
// Refills this workstation's rInDateWarn: the batches received before `limit` that still
// hold stock; conditions on aAuditor a and aMaterial b.
void FillInDateWarn(SqlTransaction& tx, const TSqlFragment& conditions, const QDate& limit);
void RunInDateWarn(TReportRun& run);       // 入库日期预警
// Refills this workstation's rStatTmp: a row per goods of the classes with its supplier
// receipts of the period (Amt_1, Amt_2), its stock now (Amt_3, Amt_4) and its sales of the
// period (Amt_5, Amt_6).
void FillReceiptStat(SqlTransaction& tx, const TReportFragments& f);
void RunReceiptStat(TReportRun& run);      // 采购销售一览表
// " 中类：…" and " 小类：…" of the chosen classes, for the heads after the warehouse.
QString ClassNamesText(const TReportRun& run);

// The printed reports over the summary work table (reports/stock_flow_reports.cpp).
// Refills this workstation's rStatTmp: a row per goods of the classes with its stock-ins of
// the period (Amt_1, Amt_2), its stock at the end (Amt_3, Amt_4: now when the end is `today`
// or later, else as the movements up to the end leave it), its sales of the period (Amt_5,
// Amt_6) and its stock before the period (Amt_7).
void FillStockFlow(SqlTransaction& tx, const TReportRun& run, const QDate& today);
void RunStockFlow(TReportRun& run);        // 进销存一览表
// Refills this workstation's rStatTmp with the commission goods' sales of the period: a row
// per goods (Item_ID) with its cost (Amt_1), quantity (Amt_2), stock now (Amt_3) and sales
// (Amt_4); by the warehouse chosen with `byStore`.
void FillAgentSales(SqlTransaction& tx, const TReportFragments& f, bool byStore);
void RunAgentSaleSum(TReportRun& run);     // 代销{g}销售汇总表
void RunAgentSaleMemo(TReportRun& run);    // 代销{g}销售明细表

// The returns lists (reports/stock_reports.cpp, reports/sales_reports.cpp).
void RunRetireIn(TReportRun& run);         // 采购退货清单
void RunRetireOut(TReportRun& run);        // 销售退货清单

// The money reports (reports/money_reports.cpp).
void RunMoneyDay(TReportRun& run);         // 现金收支日报 (the days refilled by finance)
// Refills this workstation's rows of r_ShouldGet: one a month ("YYYY-MM") of the unit's year
// with money in or out, and the month's sums; receipts count as finance's day report counts
// them (not those set against a prepayment).
void FillMoneyMonths(SqlTransaction& tx, const QString& unit, int year);
void RunMoneyMonth(TReportRun& run);       // 月份收支汇总表
