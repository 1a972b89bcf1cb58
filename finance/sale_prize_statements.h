#pragma once
#include "finance/sale_prize_rules.h"

#include <QString>
#include <QVariantList>

// The statements of the salesperson commission ledger.

// The lines of a salesperson whose documents' money last came back in a period, in the order of
// that last payback (lines paid back at the same moment follow in sale day, document and
// position order: the caller sorts each such group).  Values unit, period start, period end,
// salesperson.  Columns: sale day, payback, client, client name, goods, goods name, unit,
// pattern, quantity, price, cost price, fixed commission, floor price, rate, document, position,
// row key.
QString SalePrizeSalesSql();
// The lines of the same period and salesperson (the same columns, in no order) whose goods,
// client, sale day and payback day are those of a stored row of the period: every line a stored
// row can stand for.  Values from SalePrizeStoredLinesValues(the lines' values).  Not `named`:
// the client, goods, unit and pattern names are null (lines only reckoned, not shown).
QString SalePrizeStoredLinesSql(bool named = true);
QVariantList SalePrizeStoredLinesValues(const QVariantList& period);
// The stored commission rows of the same period: values unit, salesperson, start, end.
QString SalePrizeStoredSql();

// How a ledger run reckons its lines and which of them it lists.
struct PrizeRun {
    PrizeSheet sheet;
    bool lowPrice = false;        // the floor is the goods' lowest selling price, not its cost
    bool fromDic = false;         // the rate comes from the goods, not from percentPrize
    double percentPrize = 0;
    double percentAward = 0;
    enum class Shown { All, NotPaid, Paid } shown = Shown::All;
};
// A run on the sheet and set of lines given, by the parameters as they stand.
PrizeRun PrizeRunOf(const PrizeSheet& sheet, PrizeRun::Shown shown);
// One row: the number of lines of the period and the sums of their figures (quantity, sales,
// tax, floor, commission, award, forfeit, due), each line reckoned and rounded as the ledger's
// cells show a line with no stored row.  Values those of the lines.  Firebird only.
QString SalePrizeTotalsSql(const PrizeRun& run);
// The lines' values cut into `parts` periods of whole days (the last may be shorter) that
// together hold the period: the totals of each are read side by side and added up.
QList<QVariantList> SalePrizePeriodParts(const QVariantList& period, int parts);
PrizeFigures PrizeTotalsOf(const QVariantList& row);
