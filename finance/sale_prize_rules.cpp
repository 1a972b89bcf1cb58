// The reckoning of a commission row, apart from the window that shows it.
#include "finance/sale_prize_rules.h"

#include "common/value_format.h"

#include <functional>

// Reckons the money of one ledger line and adds or subtracts whole sets of figures for totals.
// ReckonLine expects sales, cost, rates, award and forfeit to be filled in already, then derives
// tax, commission, amount due and payout in that order. Nothing here keeps state, so results
// depend only on the arguments.
const char* const kPrizeSheetStyles[3] = {"样式一", "样式二(百分比)", "样式三(固定提成)"};

PrizeSheetStyle PrizeSheetStyleOf(const QString& text) {
    if (text == QString::fromUtf8(kPrizeSheetStyles[1])) return PrizeSheetStyle::Percent;
    if (text == QString::fromUtf8(kPrizeSheetStyles[2])) return PrizeSheetStyle::Fixed;
    return PrizeSheetStyle::Plain;
}

AwardForfeitAmounts AwardForfeitOf(RewardMode mode, const QDate& saleDate, const QDate& paybackDate, double floorAmount,
                                   double salesAmount, double percentAward) {
    if (mode == RewardMode::BySales) return {salesAmount * percentAward / 100, std::nullopt};
    // Without both dates the two amounts stay absent, which CalcAwardForfeit turns into empty
    // texts, not zeros.
    if (!saleDate.isValid() || !paybackDate.isValid()) return {};
    if (paybackDate <= saleDate) return {floorAmount * kEarlyAward, std::nullopt};
    double award = kEarlyAward, forfeit = 0;
    // Bands run from the latest to the earliest, so the first hit must end the loop. Sold 10
    // January, paid 20 March: the three-month band starts 17 April, the two-month one 17 March, so
    // both rates are 0.
    for (const PrizeBand& b : kPrizeBands)
        if (paybackDate >= saleDate.addDays(b.daysAfter).addMonths(b.months)) {
            award = b.award;
            forfeit = b.forfeit;
            break;
        }
    return {floorAmount * award, floorAmount * forfeit};
}

AwardForfeit CalcAwardForfeit(RewardMode mode, const QDate& saleDate, const QDate& paybackDate, double floorAmount, double salesAmount,
                              double percentAward) {
    const AwardForfeitAmounts a = AwardForfeitOf(mode, saleDate, paybackDate, floorAmount, salesAmount, percentAward);
    const auto text = [](const std::optional<double>& v) { return v ? FormatAmt(*v) : QString(); };
    return {text(a.award), text(a.forfeit)};
}

double Commission(PrizeSheetStyle style, RewardMode mode, double quantity, double sales, double tax, double floorAmount, double ratePercent,
                  double fixedPerUnit) {
    const double rate = ratePercent / 100;
    switch (style) {
    case PrizeSheetStyle::Fixed: return quantity * fixedPerUnit;
    case PrizeSheetStyle::Percent: return sales * rate;
    case PrizeSheetStyle::Plain: break;
    }
    // By payback, sales 1000, tax 30, floor 800 and rate 10 give 170 * 0.1 = 17; sales below tax
    // plus floor give a negative commission.
    return mode == RewardMode::BySales ? sales * rate : (sales - tax - floorAmount) * rate;
}

namespace {
template <typename Op>
void eachFigure(PrizeFigures& a, const PrizeFigures& b, Op op) {
    // The list copies b's values before the first write, so a and b may be one object. A field
    // missing here would drop out of the sums.
    for (auto [x, y] : {std::pair{&a.qty, b.qty}, {&a.sales, b.sales}, {&a.tax, b.tax}, {&a.cost, b.cost}, {&a.per, b.per}, {&a.fix, b.fix},
                        {&a.deduct, b.deduct}, {&a.award, b.award}, {&a.forfeit, b.forfeit}, {&a.real, b.real}, {&a.back, b.back},
                        {&a.pay, b.pay}, {&a.deposit, b.deposit}})
        *x = op(*x, y);
}
}  // namespace

PrizeFigures& PrizeFigures::operator+=(const PrizeFigures& o) {
    eachFigure(*this, o, std::plus<double>());
    return *this;
}

PrizeFigures& PrizeFigures::operator-=(const PrizeFigures& o) {
    eachFigure(*this, o, std::minus<double>());
    return *this;
}

void ReckonLine(const PrizeSheet& sheet, bool typedCommission, PrizeFigures& f) {
    f.tax = RoundAmount(f.sales * sheet.taxRate);
    const bool typed = typedCommission && sheet.style == PrizeSheetStyle::Plain && sheet.mode == RewardMode::ByPayback;
    // Needs the rounded tax from above, so the commission agrees with the tax cell shown.
    if (!typed) f.deduct = RoundAmount(Commission(sheet.style, sheet.mode, f.qty, f.sales, f.tax, f.cost, f.per, f.fix));
    f.real = RoundAmount(f.deduct + f.award - f.forfeit);
    f.pay = RoundAmount(f.real + f.back);
}
