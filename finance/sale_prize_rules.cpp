// The reckoning of a commission row, apart from the window that shows it.
#include "finance/sale_prize_rules.h"

#include "common/value_format.h"
#include "core/mvars.h"

const char* const kPrizeSheetStyles[3] = {"样式一", "样式二(百分比)", "样式三(固定提成)"};

PrizeSheetStyle PrizeSheetStyleOf(const QString& text) {
    if (text == QString::fromUtf8(kPrizeSheetStyles[1])) return PrizeSheetStyle::Percent;
    if (text == QString::fromUtf8(kPrizeSheetStyles[2])) return PrizeSheetStyle::Fixed;
    return PrizeSheetStyle::Plain;
}

namespace {
// The rates by the payback date P of a sale of day S: the first band P reaches, from the latest.
struct Band {
    int daysAfter;   // the band starts so many days after the sale …
    int months;      // … and so many calendar months later (clipped to the month's last day)
    double award, forfeit;
};
constexpr Band kBands[] = {
    {7, 5, 0, 0.04}, {7, 4, 0, 0.03}, {7, 3, 0, 0.02}, {7, 2, 0, 0}, {0, 1, 0.01, 0},
};
constexpr double kEarlyAward = 0.02;   // before a month has passed, and on the day of the sale
}  // namespace

AwardForfeitAmounts AwardForfeitOf(RewardMode mode, const QDate& saleDate, const QDate& paybackDate, double floorAmount,
                                   double salesAmount, double percentAward) {
    if (mode == RewardMode::BySales) return {salesAmount * percentAward / 100, std::nullopt};
    if (!saleDate.isValid() || !paybackDate.isValid()) return {};
    if (paybackDate <= saleDate) return {floorAmount * kEarlyAward, std::nullopt};
    double award = kEarlyAward, forfeit = 0;
    for (const Band& b : kBands)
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
    const auto text = [](const std::optional<double>& v) { return v ? MVars->FormatAmt(*v) : QString(); };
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
    return mode == RewardMode::BySales ? sales * rate : (sales - tax - floorAmount) * rate;
}

PrizeFigures& PrizeFigures::operator+=(const PrizeFigures& o) {
    for (auto [a, b] : {std::pair{&qty, o.qty}, {&sales, o.sales}, {&tax, o.tax}, {&cost, o.cost}, {&per, o.per}, {&fix, o.fix},
                        {&deduct, o.deduct}, {&award, o.award}, {&forfeit, o.forfeit}, {&real, o.real}, {&back, o.back},
                        {&pay, o.pay}, {&deposit, o.deposit}})
        *a += b;
    return *this;
}

void ReckonLine(const PrizeSheet& sheet, bool typedCommission, PrizeFigures& f) {
    f.tax = RoundAmount(f.sales * sheet.taxRate);
    const bool typed = typedCommission && sheet.style == PrizeSheetStyle::Plain && sheet.mode == RewardMode::ByPayback;
    if (!typed) f.deduct = RoundAmount(Commission(sheet.style, sheet.mode, f.qty, f.sales, f.tax, f.cost, f.per, f.fix));
    f.real = RoundAmount(f.deduct + f.award - f.forfeit);
    f.pay = RoundAmount(f.real + f.back);
}
