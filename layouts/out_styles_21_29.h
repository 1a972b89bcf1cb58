#pragma once
#include "layouts/bill_layout.h"

// The sales-out bill styles 二十一 to 二十九: one family of layouts with page subtotals, the
// document's totals and the amount in capitals; each style its paper, head, columns and footer.
// `code` is the style's number, 21 … 29; nullptr for any other.
const TBillLayoutSpec* OutStyleLayout(int code);
