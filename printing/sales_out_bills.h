#pragma once
#include <QString>

// 样式六(销售出库单) with kind 'X', 样式十六(财务) with 'C': the sales-out notice on the bill paper, or
// on 279 mm paper where the print dialog asks for it.
void PrintOutNotice(const QString& billNo, char kind);
// 样式八(含批号) and 样式九(含有效期): the bill with each line's batch, and its validity date.
void PrintOutBatchNo(const QString& billNo);
void PrintOutValidDate(const QString& billNo);
// 样式十(含批号、零售价): the A4 bill with batches and retail prices, 210 mm wide where asked for.
void PrintOutRetailA4(const QString& billNo);
// 样式十一(OTC): the bill of the OTC goods.
void PrintOutOTC(const QString& billNo);
// 发票清单: the invoice list of the documents of a list, numbered from the stored print number.
void PrintInvoiceList(const QString& billNo);
// 样式十八(同二): the sales-out bill with page subtotals on 220 × 140 mm paper, the dialog's lines a
// page, all lines on one page in the paper-saving mode, or one long page of continuous paper.
void PrintOutRuledPaged(const QString& billNo);
// 样式二(含空白线): the same bill with its total once after the last line; the last page keeps a
// line's room for it.
void PrintOutRuledLines(const QString& billNo);
// 样式十九(件数): the sales bill with page subtotals and whole packages a line, on 297 × 92 mm.
void PrintOutPackCount(const QString& billNo);
// 销售汇总单: the document's client, date, quantity and amount on a small sheet.
void PrintSaleSummary(const QString& billNo);
// 样式十七(消费单): service items, then the goods under "药物费用", the total, `paidText` paid and
// the change.
void PrintConsumeBill(const QString& paidText, const QString& billNo);
