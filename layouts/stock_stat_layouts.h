#pragma once
#include "layouts/stat_report_shape.h"

// The stock-in detail and the client purchase summary.
struct TRptStat1_F {
    static const stat_report::Form& QuickRepAuditorMemo();   // 入库明细表
    static const stat_report::Form& QuickRepClientSell();    // 客户购物汇总表
};

// The client ranking and the three stock snapshots.
struct TRptStat2_F {
    static const stat_report::Form& QuickRepClientPlace();   // 客户购物排行榜
    static const stat_report::Form& QuickRepSaveMemo();      // 库存一览表
    static const stat_report::Form& QuickRepSaveSell();      // 库存预售表
    static const stat_report::Form& QuickRepSaveF();         // 库存成本一览表
    // The pre-sale table values and prints the wholesale price under "批发价".
    static constexpr const char* JobPrice = "JobPrice";
};
