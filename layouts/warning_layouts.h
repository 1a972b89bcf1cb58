#pragma once
#include "layouts/bill_layout.h"
#include "layouts/stat_report_shape.h"

// The printed stock warnings of the statistics report form: goods below their lower stock limit
// and batches whose validity ends within the warning months; and the form's two sales reports.
struct TRptStat_F {
    // The sales reports (layouts/sales_stat_layouts.cpp).
    static const stat_report::Form& QuickRepSellMemo();   // 销售情况汇总表
    static const stat_report::Form& QuickRepSellEarn();   // 销售业绩表
    static const TBillLayoutSpec& QuickRepOwe();          // 库存预警表
    static const TBillLayoutSpec& QuickRepPeriodWarn();   // 有效期预警表
    // The price column of the shortage shows the wholesale price under "批发价".
    static constexpr const char* JobPrice = "JobPrice";
    // The production-date column, left out when the parameters hide it (the validity column
    // then takes its place).
    static constexpr const char* CreateDateColumn = "QRDBText31";
    // The totals of the summary band, from the rows' columns Sum_Remain and Sum_Owe (the sums of
    // Remain_Num and Owe_Num over every row), taken when the summary prints.
    static void SumOwe(TBillLayout& layout);
    static void SumPeriodWarn(TBillLayout& layout);
};
