#pragma once
#include <QDate>
#include <QString>

// How the salesperson commission ledger reckons a row.

// The sheet's style (APara.ini PrizeSheetStyle): any text but the two named ones is the first.
enum class PrizeSheetStyle { Plain = 1, Percent = 2, Fixed = 3 };
PrizeSheetStyle PrizeSheetStyleOf(const QString& text);
extern const char* const kPrizeSheetStyles[3];   // 样式一, 样式二(百分比), 样式三(固定提成)

// How award and forfeit are reckoned (WardSellerMode.emd).
enum class RewardMode { ByPayback = 0, BySales = 1 };

// The award and forfeit cells of a row, as texts: by the payback, a share of the floor amount
// by how long the money took to come back after the sale; by the sales, the award percentage
// of the sales amount and no forfeit.  An empty text leaves the cell empty.
struct AwardForfeit {
    QString award;
    QString forfeit;
};
AwardForfeit CalcAwardForfeit(RewardMode mode, const QDate& saleDate, const QDate& paybackDate, double floorAmount, double salesAmount,
                              double percentAward);

// The commission of a row: by the fixed commission a unit, by the rate of the sales amount, or
// by the rate of what is left of it after the tax and the floor amount.
double Commission(PrizeSheetStyle style, RewardMode mode, double quantity, double sales, double tax, double floorAmount, double ratePercent,
                  double fixedPerUnit);
