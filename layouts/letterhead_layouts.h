#pragma once
#include "layouts/bill_layout.h"

// The documents addressed to a client or a supplier under the own unit's letterhead: the price
// list of a quotation and the purchase order. Their totals, signatures and the unit's address
// lines print once, after the last line.
struct TQROut3_F {
    static const TBillLayoutSpec& QuickRepOutPrice();   // A4 portrait
    static const TBillLayoutSpec& QuickRepaIndent();    // A4 landscape
    static const TBillLayoutSpec& QuickRepOutLine();    // style "二(含空白线)", 220 × 140 mm, the total after the last line
    // 样式三(含大类): the bill with goods categories under the fax head, the charges (freight,
    // discount, total), the bank account and the signatures after the last line; A4 portrait.
    static const TBillLayoutSpec& QuickRepOut2();
    // The purchase order's code column prints this field of the rows (Material_ID when unset).
    static constexpr const char* CodeField = "CodeField";
};
