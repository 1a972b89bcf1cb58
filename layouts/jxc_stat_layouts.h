#pragma once
#include "layouts/stat_report_shape.h"

// The purchase-sales-stock overview and the commission goods' sales detail, both read from the
// summary work table.
struct TRptStatJXC_F {
    static const stat_report::Form& QuickRepJXC();             // 进销存一览表
    static const stat_report::Form& QuickRepAgentSaleMemo();   // 代销商品销售明细表
};
