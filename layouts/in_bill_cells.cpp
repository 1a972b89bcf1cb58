// Cells that several stock-in layouts print.
#include "layouts/in_bill_layouts.h"

#include "common/value_format.h"
#include "core/sys_para.h"

#include <cmath>

namespace InCells {
// The parameter is read for each cell as it prints, not once when the static layout is built.
QString GoodsCode(TBillLayout& l) {
    return l.rows.text(SysPara.PrnSelfDefNo.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Material_ID"));
}

QString WholePacks(TBillLayout& l) {
    const double pack = l.rows.number(QStringLiteral("Pack_Num"));
    // A zero or negative package size leaves here, ahead of the division.
    if (pack <= 0) return QString();
    return FormatQty(std::floor(std::fabs(l.rows.number(QStringLiteral("In_Num"))) / pack));
}

QString LooseUnits(TBillLayout& l) {
    const double pack = l.rows.number(QStringLiteral("Pack_Num"));
    if (pack <= 0) return QString();
    const double qty = std::fabs(l.rows.number(QStringLiteral("In_Num")));
    // With In_Num -25 and Pack_Num 10 this gives 25 - 2 * 10 = 5, beside the 2 from WholePacks.
    return FormatQty(qty - std::floor(qty / pack) * pack);
}

QString Conclusion(TBillLayout& l) { return l.option("cbConcludeNull") ? QString() : QStringLiteral("合格"); }
// position() counts from 0, so the first row prints 1.
QString RowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }
QString Blank(TBillLayout&) { return QString(); }
}  // namespace InCells
