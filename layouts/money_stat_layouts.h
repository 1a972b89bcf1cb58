#pragma once
#include "layouts/stat_report_shape.h"

// The money statistics: receipts and payments per month of a year.
struct TRptStatMoney_F {
    static const stat_report::Form& QuickRepMonth();   // 月份收支汇总表
    // The second line of the summary, "累  计": receipts, payments and their difference from the
    // beginning up to the end of the year, under the year's totals.
    static void AddRunningTotals(TBillLayout& layout, double received, double paid);
};
