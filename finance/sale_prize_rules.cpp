// The reckoning of a commission row, apart from the window that shows it.
#include "finance/sale_prize_rules.h"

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

AwardForfeit CalcAwardForfeit(RewardMode mode, const QDate& saleDate, const QDate& paybackDate, double floorAmount, double salesAmount,
                              double percentAward) {
    if (mode == RewardMode::BySales) return {MVars->FormatAmt(salesAmount * percentAward / 100), QString()};
    if (!saleDate.isValid() || !paybackDate.isValid()) return {};
    if (paybackDate <= saleDate) return {MVars->FormatAmt(floorAmount * kEarlyAward), QString()};
    double award = kEarlyAward, forfeit = 0;
    for (const Band& b : kBands)
        if (paybackDate >= saleDate.addDays(b.daysAfter).addMonths(b.months)) {
            award = b.award;
            forfeit = b.forfeit;
            break;
        }
    return {MVars->FormatAmt(floorAmount * award), MVars->FormatAmt(floorAmount * forfeit)};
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
