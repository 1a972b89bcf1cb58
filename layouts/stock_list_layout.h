#pragma once
#include "layouts/bill_layout.h"

// The stock quantity list: stock on hand per warehouse and goods, a fixed count of lines a
// page, blank lines filling the last page, the grand total after the last line.
struct TRptStat5_F {
    static const TBillLayoutSpec& QuickRepSaveMemoNum();   // 210 × 297 mm
    // The goods column shows the self-defined numbers instead of the codes.
    static constexpr const char* ShowSelfNo = "ShowSelfNo";
    // Pages by `RowsPerPage` and `PageCount`, the total of every row into lSumRemainNum.
    static void SumSaveMemoNumPages(TBillLayout& layout);
};
