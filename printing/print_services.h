#pragma once
#include <QString>

class TReport;

// Print dispatch: the print entry of every document kind (printing/print_entry.cpp), and the
// services that the bill print routines share (printing/bill_frame.cpp).
void PrintBill(const QString& kind, const QString& sql, const QString& billNo, const QString& clientTypeName, char mode);
void PrintItemFilter(QString& clause);
void ApplyPageMargins(TReport& report);
