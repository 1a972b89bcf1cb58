#pragma once
#include "layouts/bill_layout.h"

// The stock-check list "盘  点  清  单" on A4 landscape: 17 lines a page, blank lines filling the
// last page, the four totals and the signature line after the last line; the pages before carry
// the signature captions in their footers.
struct TQROut_F {
    static constexpr int CheckRowsPerPage = 17;
    static const TBillLayoutSpec& QuickRepCheck();
    // Options of the layout: prices shown by the stock-check parameters and the operator's rights.
    static constexpr const char* RetailPrice = "ChkRetailPrice";   // the retail price column shows the price
    static constexpr const char* CostPrice = "ChkCostPrice";       // the purchase price column shows it
    static constexpr const char* NoRetailRight = "NoRetailRight";  // … as "*"
    static constexpr const char* NoCostRight = "NoCostRight";
    // Totals into the summary, the signature line after the totals and in the earlier pages'
    // footers, row numbers on the blank lines. `chkMan` and `remark` fill the signature line.
    static void PrepareCheckList(TBillLayout& layout, const QString& chkMan, const QString& remark);
};
