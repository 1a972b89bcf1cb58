#pragma once
#include "repair/repair_prints.h"

// The printed settlement in the four styles of the print dialog's kind 结算单: 样式一 the
// settlement list on A4, 样式二 the short list on 220 × 140 mm, 样式(社会/大车) and 样式(政府) the
// long lists on 220 × 280 mm. The three short and long lists are fed row by row: work items,
// their subtotal, the parts block, the settlement line, the amounts and the remark.

enum class TSettleStyle { List = 0, Detail = 1, Public = 2, Gov = 3 };

// What the print dialog says for a settlement print.
struct TSettlePrintOptions {
    QString title;             // the dialog's settlement title text
    QString tail;              // its tail text
    bool noRebate = false;     // 不打印客户返利
    bool noClientTel = false;  // 不打印客户电话
    bool continuous = false;   // 用连续纸打印
};
TSettlePrintOptions SettlePrintOptionsFromDialog();

// The filled layout of settlement `settleNo` of the current unit, or nullptr after the right
// "B5" was refused or a statement failed (said).
std::unique_ptr<TRepairPrint> BuildSettlementPrint(TSettleStyle style, const QString& settleNo, const TSettlePrintOptions& options);
