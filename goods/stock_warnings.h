#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

// The goods whose stock is below their lower limit (one row per goods, or per warehouse and
// goods when a warehouse is named), with the shortage in Owe_Num; only the first when
// firstOnly.  The condition is over alias a (aAuditor) and begins with " and ".  Throws SqlError.
QList<QSqlRecord> StockShortageRows(QSqlDatabase db, const QString& storeName, const QString& condition,
                                   bool firstOnly = false);

// Fills rPeriodWarn (this connection's own rows) with the batches whose validity date is on
// or before the limit (YYYYMMDD) and that still hold stock, the quantity still in stock in
// Owe_Num, and gives the rows of the report (only the first when firstOnly).  Stock counts
// the unit's rows, of the warehouse when one is named.  Throws SqlError.
QList<QSqlRecord> PeriodWarnRows(QSqlDatabase db, const QString& unit, const QString& storePosID,
                                 const QString& condition, const QString& limitText, bool firstOnly = false);
