#pragma once
#include "layouts/bill_layout.h"

// The sales-out bills whose lines flow page after page with the total once after the last line
// (no page subtotals), and the sales lists with the page's amount in the head.

// 样式一: the delivery list 送货清单, retail or discounted prices, 220 × 140 mm.
const TBillLayoutSpec& OutDeliveryListLayout();
// 样式二(含产地): the bill with the place of origin and, in the repair series, the vehicle, 220 × 140 mm.
const TBillLayoutSpec& OutOriginBillLayout();
// 样式四(出库小票): the narrow ticket, 127 mm wide.
const TBillLayoutSpec& OutTicketLayout();
// 样式五(含欠款): the bill with the receivable, received and owed amounts, 220 × 140 mm; a 货位
// column the print hides unless asked for.
const TBillLayoutSpec& OutDebtBillLayout();
// 样式十五(销售单) and, with `validDates`, 样式二十(有效期): name and origin in one column, the page's
// amount in the head, the total (and a total with tax) at the foot, 220 × 140 mm.
const TBillLayoutSpec& OutSaleListLayout(bool validDates);

namespace OutCells {
// A price or an amount of the line: "*" for an operator without the retail-price right.
TLayoutColumn GuardedPrice(const char* name, const char* caption, const char* field, double width);
}  // namespace OutCells
