#pragma once
#include "layouts/stat_report_shape.h"

// The staff reports: sales per entering operator, the operator day report with its profit
// line, one salesperson's sales detail and the salesperson ranking.
struct TRptStatSeller_F {
    static const stat_report::Form& QuickRepSeller();      // 登录人员销售统计表
    static const stat_report::Form& QuickRepSellerDay();   // 登录人员销售日报
    static const stat_report::Form& QuickRepSell();        // 业务员销售明细表
    static const stat_report::Form& QuickRepsellSum();     // 业务员销售排行榜
    // The day report's profit line: "利润额：" and the sales total less the cost total, from the
    // totals as they print (it prints for every operator).
    static void WriteProfit(TBillLayout& layout);
};
