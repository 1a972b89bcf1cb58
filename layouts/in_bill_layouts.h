#pragma once
#include "layouts/bill_layout.h"

// The stock-in bill layouts: one description each, the differences of a family configured on one
// builder. The print routines of the stock-in styles fill their head texts and page them.

// Notices and acceptance records: page subtotals, the document total and the capitals on every page.
// The notice of styles 三 and 八 (348.1 × 96.4 mm): with `acceptance` a 验收 column on every line
// and a 财务 signature.
const TBillLayoutSpec& InNoticeLayout(bool acceptance);
const TBillLayoutSpec& InStorageLayout();        // 样式九(存储): acceptance and storage columns, 297 × 92 mm
const TBillLayoutSpec& InPurchaseNoteLayout();   // 样式十(进货单): 297 × 92 mm
const TBillLayoutSpec& InLooseCountLayout();     // 样式十一(零散数): 381 × 92 mm
const TBillLayoutSpec& InPriceAdjustLayout();    // 入库调价单: old and adjusted prices, 381 × 92 mm

// Page-subtotal bills of one stock-in document.
const TBillLayoutSpec& InPageSumLayout();        // 样式五(页小计): 220 × 140 mm
const TBillLayoutSpec& InRetailPriceLayout();    // 样式六(零售价): A4 landscape
const TBillLayoutSpec& InPrePriceLayout();       // 样式七(预定售价): A4 landscape
const TBillLayoutSpec& InSupplierSaleLayout();   // 供应商销售单: 219.87 × 106.1 mm

// Lists with the total after the last line (样式一, 样式二) and the list with both parties' bank
// particulars and the total on every page (样式四).
const TBillLayoutSpec& InListLayout();
const TBillLayoutSpec& InOriginBillLayout();
const TBillLayoutSpec& InBankListLayout();

// Cells the stock-in layouts share.
namespace InCells {
QString GoodsCode(TBillLayout& l);     // the self-defined number where the parameter asks for it
QString WholePacks(TBillLayout& l);    // whole packages of |In_Num|; empty without a package size
QString LooseUnits(TBillLayout& l);    // what is left over the whole packages
QString Conclusion(TBillLayout& l);    // "合格" unless the dialog leaves the conclusion empty
QString RowNumber(TBillLayout& l);
QString Blank(TBillLayout& l);         // a column for handwriting
}  // namespace InCells
