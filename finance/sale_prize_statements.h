#pragma once
#include "finance/sale_prize_rules.h"

#include <QString>
#include <QVariantList>

// The statements of the salesperson commission ledger.

// The lines of a salesperson whose documents' money last came back in a period, in the order of
// that last payback (lines paid back at the same moment follow in sale day, document and
// position order: the caller sorts each such group).  Values unit, period start, period end,
// salesperson.  Columns: sale day, payback, client, client name, goods, goods name, unit,
// pattern, quantity, price, cost price, fixed commission, floor price, rate, document, position.
QString SalePrizeSalesSql();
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
// One row: the number of lines the run lists and the sums of their figures (quantity, sales,
// tax, floor, commission, award, forfeit, due, back, paid out, deposit), each line reckoned and
// rounded as the ledger's cells show it, for a period with no stored rows (no line has one yet).
// Values those of the lines.  Firebird only.
QString SalePrizeTotalsSql(const PrizeRun& run);
PrizeFigures PrizeTotalsOf(const QVariantList& row);
