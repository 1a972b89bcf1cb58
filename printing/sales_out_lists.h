#pragma once
#include <QString>

// The sales-out bills whose lines flow with the total after the last one, and the sales lists.

// 样式一: the delivery list at retail prices, or at the discounted ones when the dialog asks.
void PrintOutDeliveryList(const QString& billNo);
// 样式二(含产地): the bill with the place of origin, the price named by the business type and, in
// the repair series, the vehicle.
void PrintOutWithOrigin(const QString& billNo);
// 样式三(含大类): the goods categories under the fax head, then freight, discount and total with
// the total in capitals, the bank account and the signatures (printing/letterhead_prints.cpp).
void PrintOutSupplySheet(const QString& subTitle, const QString& billNo, const QString& bankText);
// 样式四(出库小票): the narrow ticket with the business date and the time.
void PrintOutTicket(const QString& billNo);
// 样式五(含欠款): the bill with the receivable, received and owed amounts of the document.
void PrintOutWithDebt(const QString& billNo);
// 样式十四(价目表): the sale as a price list under the fax head (printing/letterhead_prints.cpp).
void PrintOutPriceList(const QString& billNo);
// 样式十二(页小计): the bill with the client's address, telephone and contact person and page
// subtotals; ten lines a page to save paper.
void PrintOutPageSum(const QString& billNo);
// 样式十五(销售单) and 样式二十(有效期): page subtotals in the head, the total at the foot, and a tax
// line on an entered actual sales amount (cancelled: nothing prints).
void PrintOutSaleList(const QString& billNo);
void PrintOutValidDateList(const QString& billNo);
