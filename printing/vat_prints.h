#pragma once
#include "printing/print_styles.h"

#include <QString>

class TPageStore;

// The pre-printed sales-out forms, always previewed; right "B2".
// 增值税发票清单(套打): the document's goods lines (no service items) at their prices without VAT,
// 15 lines a page, the total without VAT over the footer's digit boxes.
void PrintVatInvoiceList(const QString& number);
// 门诊收费专用收据(套打): the document's amounts summed into the fee categories, the items two a
// line, the receipt number of the print dialog and its paper position.
void PrintClinicFeeReceipt(const QString& number);
// The routine of one of the two styles; nullptr for any other.
TStyleRoutine FindPrePrintedStyle(const QString& style);

// The fee receipt's number is taken only when its pages print: the number after the one typed
// (or after the last one any station took, when that is later), inside one locked transaction,
// and stamped on the pages. A number that is not a number prints as typed and does not advance.
// False when it could not be taken.
bool StampFeeReceiptNo(TPageStore& pages);
// The fee category of a row's three class names: the first word of the form's list that one of
// them contains; -1 for none.
int FeeCategory(const QString& big, const QString& mid, const QString& tiny);
