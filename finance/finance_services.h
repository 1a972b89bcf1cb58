#pragma once
#include <QString>

// The services of finance.
// The payment state of a document (finance/amount_modes.cpp).
void OutAmtModeSql(const QString& outBaseNo, const QString& due, const QString& paid, QString& sql);
void InAmtModeSql(const QString& inWareNo, const QString& due, const QString& paid, QString& sql);
// Takes the invoice-list print number to print with and stores the next one, in one locked
// transaction; false after a reported failure (finance/invoice_print_no.cpp).
bool TakeInvoiceListPrintNo(QString& number);
