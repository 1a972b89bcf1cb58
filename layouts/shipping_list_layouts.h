#pragma once
#include "layouts/bill_layout.h"

// The sales-out lists on half-height paper (210 × 140 mm): the buyer's delivery data above the
// goods, the totals, the seller's block and the signatures below. The outbound list with the
// shipping mode (样式七) is also printed again on A4; the sales delivery note (样式十三) prints its
// totals on the last page only.
struct TShippingListLayouts {
    static const TBillLayoutSpec& QuickRepHYFS(bool a4);   // the outbound list with shipping mode
    static const TBillLayoutSpec& QuickRepXSSHD();         // the sales delivery note
};
