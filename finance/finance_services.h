#pragma once
#include <QDate>
#include <QString>

class SqlTransaction;

// The services of finance.
// The payment state of a document (finance/amount_modes.cpp).
void OutAmtModeSql(const QString& outBaseNo, const QString& due, const QString& paid, QString& sql);
void InAmtModeSql(const QString& inWareNo, const QString& due, const QString& paid, QString& sql);
// Takes the invoice-list print number to print with and stores the next one, in one locked
// transaction; false after a reported failure (finance/invoice_print_no.cpp).
bool TakeInvoiceListPrintNo(QString& number);
// Refills this workstation's daily money rows for a unit and a period: a row per day on which
// money came in (receivable rows not set against a prepayment) or went out (payables rows),
// with the day's two totals and the count of its rows that moved money; 现金收支日报 then shows
// them (finance/daily_money.cpp).
void RefillDailyMoney(SqlTransaction& tx, const QString& unit, const QDate& from, const QDate& to);
