#pragma once
#include "layouts/stat_report_shape.h"

#include <memory>

// The money statistics: receipts and payments per month of a year, and the cash day report.
struct TRptStatMoney_F {
    static const stat_report::Form& QuickRepMonth();   // 月份收支汇总表
    // The second line of the summary, "累  计": receipts, payments and their difference from the
    // beginning up to the end of the year, under the year's totals.
    static void AddRunningTotals(TBillLayout& layout, double received, double paid);
    static const TBillLayoutSpec& QuickRepDay();   // 现金收支日报: A4 portrait (layouts/money_day_layout.cpp)
    // The day's report over its rows (columns EarnType_Name, Client_Name, sReal_Amt, pReal_Amt,
    // HandleMan, GetRemark) with its head texts, the totals of income and expense and the net
    // after the last row, and the page count: ready to preview.
    static std::shared_ptr<TBillLayout> DayReport(TRowSet rows, const QString& title, const QString& unitName, const QString& maker,
                                                  const QString& date, const QString& day);
};
