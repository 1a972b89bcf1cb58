#pragma once
#include "layouts/stat_report_shape.h"

// The sales detail and the client purchase detail.
struct TRptStat3_F {
    static const stat_report::Form& QuickRepSellMemoDate();     // 销售明细表
    static const stat_report::Form& QuickRepSellMemoRemark();   // 客户购物明细表
};

// The goods sales ranking.
struct TRptStat4_F {
    static const stat_report::Form& QuickRepSellPlace();   // 销售排行榜
};

// The monthly sales summary and the commission goods' sales summary.
struct TRptStat6_F {
    static const stat_report::Form& QuickRepSellMemo();      // 销售情况月份汇总表
    static const stat_report::Form& QuickRepIsAgentSale();   // 代销商品销售汇总表
};
