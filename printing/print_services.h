#pragma once
#include <QString>
#include <QVariantList>

class TReport;

// Print dispatch: the print entry of every document kind (printing/print_entry.cpp), and the
// services that the bill print routines share (printing/bill_frame.cpp).
// `sql` is the caller's select narrowed by the style to the number and the unit; `values` are
// the values bound in it.
void PrintBill(const QString& kind, const QString& sql, const QString& billNo, const QString& clientTypeName, char mode,
               const QVariantList& values = {});
void PrintItemFilter(QString& clause);
void ApplyPageMargins(TReport& report);

// The documents printed straight from their windows, always previewed: each checks its right,
// then prints the document `number` over the caller's select (" select * from V_… where 1=1 ").
void PrintPriceList(const QString& sql, const QString& number);   // a quotation as a price list ("BV")
void PrintInDent(const QString& sql, const QString& number, const QVariantList& values = {});   // a purchase order ("BS")
void PrintContract(const QString& sql, const QString& number);    // a sales contract ("VH")
