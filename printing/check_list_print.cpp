// 打印清单 / 打印盘点单: the stock-check list of one check, always previewed.
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "layouts/check_list_layout.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Columns are hidden through the layout's constructor, so the list is complete before the layout
// is built. A failed query or a check without rows ends the routine with no preview.
void PrintChkList(const QString& chkNo) {
    QStringList hidden;
    if (!SysPara.ListByBatNo.on()) hidden << QStringLiteral("lBatch_No");
    if (!SysPara.ChkValidDate.on()) hidden << QStringLiteral("lValid_Date");
    TBillLayout layout(TQROut_F::QuickRepCheck(), SysPara.GoodsTitle, hidden);
    // The statement is put together from pieces, so each piece carries its own spaces. The two
    // placeholders are bound in this order, number then unit, and the optional condition adds no
    // value to bind.
    QString sql = QStringLiteral("select * from V_aCheck where Chk_No=? and ComUnit_ID=? ");
    if (SysPara.ChkListHideCN0.on()) sql += QStringLiteral(" and Chk_Num<>0 ");
    if (!OpenBillRows(layout, {sql + QStringLiteral(" order by Row_No"), {chkNo, DBVarObj->CurComUnitID}})) return;
    const int n = layout.rows.count();
    if (n == 0) return;
    if (SysPara.ChkRetailPrice.on()) layout.options << QString::fromLatin1(TQROut_F::RetailPrice);
    if (SysPara.ChkCostPrice.on()) layout.options << QString::fromLatin1(TQROut_F::CostPrice);
    // The rights are marked apart from the two settings above, so a layout can carry a price
    // option together with the mark that the operator lacks the right to it.
    if (!CurOperator.P2) layout.options << QString::fromLatin1(TQROut_F::NoRetailRight);
    if (!CurOperator.P1) layout.options << QString::fromLatin1(TQROut_F::NoCostRight);
    // Reads row 0 without a test of its own; it relies on the return for an empty check above.
    const auto first = [&](const char* f) { return layout.rows.text(0, QString::fromLatin1(f)); };
    layout.setText(QStringLiteral("lStorePos_Name"), u("仓库：") + first("StorePos_Name"));
    layout.setText(QStringLiteral("lChk_Date"), u("盘点日期：") + first("Chk_Date"));
    layout.setText(QStringLiteral("lChk_No"), u("盘点单号：") + first("Chk_No"));
    const int perPage = TQROut_F::CheckRowsPerPage;
    layout.RowsPerPage = perPage;
    // Rounds up to whole pages. If a page held 20 lines, 45 rows would make 3 pages with 15 blank
    // lines, and 40 rows 2 pages with none.
    layout.PageCount = std::max(1, (n + perPage - 1) / perPage);
    layout.FillRows = n % perPage == 0 ? 0 : perPage - n % perPage;
    layout.report.rowsPerPage = perPage;
    TQROut_F::PrepareCheckList(layout, first("Chk_Man"), first("Remark"));
    layout.report.title = u("盘点清单");
    PreviewBill(layout.report, QStringLiteral("A4"));
}

// The initialiser runs with the program's other statics, which makes the routine reachable by name
// although it has no declaration in a header.
const bool registered = [] {
    RegisterCommand<void(const QString&)>(QStringLiteral("PrintChkList"), PrintChkList);
    return true;
}();
}  // namespace
