#pragma once
#include <QString>
#include <QStringList>

class TReport;
class TSMDataSet;

// Lays out a first report from chosen columns: mode 'R' a list with ruled columns under a page
// header, 'D' a card of captions over values (price labels). The report is filled, never made.
// A chosen name the rows do not have throws.
void BuildListReport(TReport& report, const TSMDataSet& data, const QStringList& fields, char mode, const QString& title);
