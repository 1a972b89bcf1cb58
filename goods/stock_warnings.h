#pragma once
#include "layouts/engine/report.h"

#include <QSqlDatabase>
#include <QString>

// The goods whose stock is below their lower limit (one row per goods, or per warehouse and
// goods when a warehouse is named), with the shortage in Owe_Num and the totals Sum_Remain and
// Sum_Owe on every row.  The condition is over alias a (aAuditor) and begins with " and ".
// The rows are read as they are asked for.  Throws SqlError.
TRowSet StockShortageRows(QSqlDatabase db, const QString& storeName, const QString& condition);

// Fills rPeriodWarn (this connection's own rows) with the batches whose validity date is on
// or before the limit (YYYYMMDD) and that still hold stock, the quantity still in stock in
// Owe_Num, and gives the rows of the report (the total Sum_Owe on every row), read as they are
// asked for.  Stock counts the unit's rows, of the warehouse when one is named.  Throws SqlError.
TRowSet PeriodWarnRows(QSqlDatabase db, const QString& unit, const QString& storePosID,
                                 const QString& condition, const QString& limitText);

// The shortage and validity warnings previewed on their reports, made by `maker` on `date`, for
// operators with the right.  Mode 'N' (the login's) runs only where the parameters ask for the
// warning; 'Y' (on request) says so when there is nothing to show.  The condition is over alias
// a and begins with " and "; the limit is "yyyy-MM-dd" or eight digits.
void StockWarning(const QString& storeName, const QString& maker, const QString& date, const QString& condition, char mode);
void ValidDateWarning(const QString& storePosID, const QString& storeName, const QString& maker, const QString& date,
                      const QString& condition, const QString& limitDate, char mode);
// Both warnings as the login runs them (mode 'N'), the validity rows made beside the shortage.
void LoginWarnings(const QString& maker, const QString& date, const QString& condition, const QString& limitDate);
