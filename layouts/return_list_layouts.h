#pragma once
#include "layouts/stat_report_shape.h"

// The purchase and the sales returns lists: returns are rows of negative quantity, listed with
// the sign turned.
struct TRptStatRetire_F {
    static const stat_report::Form& QuickRepRetireIn();    // 采购退货清单
    static const stat_report::Form& QuickRepRetireOut();   // 销售退货清单
};
