#pragma once
#include <QDate>
#include <QString>

#include <optional>

// How the salesperson commission ledger reckons a row.

// The sheet's style (APara.ini PrizeSheetStyle): any text but the two named ones is the first.
enum class PrizeSheetStyle { Plain = 1, Percent = 2, Fixed = 3 };
PrizeSheetStyle PrizeSheetStyleOf(const QString& text);
extern const char* const kPrizeSheetStyles[3];   // 样式一, 样式二(百分比), 样式三(固定提成)

// How award and forfeit are reckoned (WardSellerMode.emd).
enum class RewardMode { ByPayback = 0, BySales = 1 };

// The rates by the payback date P of a sale of day S: the first band P reaches, from the latest;
// before any band (and on the day of the sale) the early award.
struct PrizeBand {
    int daysAfter;   // the band starts so many days after the sale …
    int months;      // … and so many calendar months later (clipped to the month's last day)
    double award, forfeit;
};
constexpr PrizeBand kPrizeBands[] = {
    {7, 5, 0, 0.04}, {7, 4, 0, 0.03}, {7, 3, 0, 0.02}, {7, 2, 0, 0}, {0, 1, 0.01, 0},
};
constexpr double kEarlyAward = 0.02;

// The award and forfeit cells of a row, as texts: by the payback, a share of the floor amount
// by how long the money took to come back after the sale; by the sales, the award percentage
// of the sales amount and no forfeit.  An empty text leaves the cell empty.
struct AwardForfeit {
    QString award;
    QString forfeit;
};
AwardForfeit CalcAwardForfeit(RewardMode mode, const QDate& saleDate, const QDate& paybackDate, double floorAmount, double salesAmount,
                              double percentAward);
// The same as amounts, unrounded; an absent one is an empty cell.
struct AwardForfeitAmounts {
    std::optional<double> award;
    std::optional<double> forfeit;
};
AwardForfeitAmounts AwardForfeitOf(RewardMode mode, const QDate& saleDate, const QDate& paybackDate, double floorAmount,
                                   double salesAmount, double percentAward);

// The commission of a row: by the fixed commission a unit, by the rate of the sales amount, or
// by the rate of what is left of it after the tax and the floor amount.
double Commission(PrizeSheetStyle style, RewardMode mode, double quantity, double sales, double tax, double floorAmount, double ratePercent,
                  double fixedPerUnit);

// The figures of a ledger line as its cells show them, each rounded as its cell shows it.
struct PrizeFigures {
    double qty = 0, sales = 0, tax = 0, cost = 0, per = 0, fix = 0, deduct = 0, award = 0, forfeit = 0, real = 0, back = 0, pay = 0,
           deposit = 0;
    PrizeFigures& operator+=(const PrizeFigures& o);
    PrizeFigures& operator-=(const PrizeFigures& o);
};
// The sheet a line is reckoned on.
struct PrizeSheet {
    PrizeSheetStyle style = PrizeSheetStyle::Plain;
    RewardMode mode = RewardMode::ByPayback;
    double taxRate = 0;   // PercentTax / 100
};
// The tax, the commission (kept when typed by hand, which only the first style's payback mode
// allows), what is due and what is paid out of a line that has its payback date.
void ReckonLine(const PrizeSheet& sheet, bool typedCommission, PrizeFigures& f);
