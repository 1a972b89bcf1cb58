#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqlTransaction;

// The month sums that the triggers keep of the batches (aInMonthSum) and of the sales rows
// (aOutMonthSum, their profit aProfitMonthSum): a monthly analysis of a unit's year reads a few dozen of their rows instead of
// a year of the rows they sum.  A trigger adds a row of differences for each change; the rows of
// one key are merged into one when an analysis is about to read them.

// Merges each key's rows into one: the rows this transaction sees (a snapshot on Firebird; a
// table lock on SQL Server), so rows other stations add meanwhile stay for the next merge.
void MergeMonthSums(SqlTransaction& tx, const QString& table);

// What a monthly analysis sums: an empty unit or a year of 0 takes in every unit or year.
struct TMonthSumScope {
    QString unit;
    int year = 0;
    bool auditedOnly = false;   // only the audited rows
    bool goodsOnly = false;     // leaves out the service items (codes beginning FW)
};

// "select month, sums from ... group by month" over the kept sums: rows of (month 1..12, the
// sums), each sum null where none of its rows had a value, as the sum over the rows would be.
QString MonthSumsSelect(const QString& table, const QStringList& columns, const TMonthSumScope& scope, QVariantList& values);
// The same rows of the sales view's profit: the rows with a stock-in price as kept, those
// without costed at their goods' purchase price as it stands.
QString MonthProfitSelect(const TMonthSumScope& scope, QVariantList& values);
