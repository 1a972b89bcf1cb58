// The vehicle order query: the condition-builder window over V_bCarPre of the current unit.
#include "repair/vehicle_order_query.h"

#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/command_registry.h"

#include <QPushButton>

namespace {
using K = QueryFieldKind;

// Describes and runs the search window for vehicle orders. The specification gives the base query
// window its select, searchable fields, key and date range, while the window class adds a print
// button, column totals and group summaries. Printing passes the focused order's number to a
// command looked up by name, so this code needs no header of the print layout. The window itself
// is registered under its class name for opening.
QueryWindowSpec carPreSpec() {
    return QueryWindowSpec{
        .designSql = QStringLiteral(" select * from V_bCarPre where 1=1 "),
        .fields = {{"CarPre_No", "订购单号"},       {"CarPre_Date", "订购日期", K::Date}, {"Buy_Name", "购车人"},
                   {"PrePay_Amt", "订金", K::Number}, {"Pre_Num", "数量", K::Number},      {"UnitPrice", "单价", K::Number},
                   {"Car_Type", "车型"},            {"Car_Status", "颜色"},               {"Plate_Name", "牌照名称"},
                   {"Plate_Fee", "办理牌照费", K::Number}, {"All_Amt", "总价", K::Number}, {"Tel", "车主电话"},
                   {"IDNo", "身份证号"},            {"Pick_Date", "提货日期", K::Date},    {"Addr", "现住址"},
                   {"BuySign_Name", "购车人签字"},   {"BuySign_Date", "购车人签字日期", K::Date}, {"Com_Name", "本单位名称"},
                   {"ComSign_Date", "本单位签字日期", K::Date}, {"Input_Man", "录入人"}, {"Input_Date", "录入日期", K::Date},
                   {"Content", "补充内容"},         {"Statement", "声明"},               {"ComUnit_ID", "单位编号", K::Text, false}},
        .keyField = QStringLiteral("CarPre_No"),
        .countField = QStringLiteral("CarPre_No"),
        .dateField = QStringLiteral("CarPre_Date"),
        .dateCaption = QStringLiteral("订购日期 从"),
        .endDayWhole = false,
        .unitCondition = true,
    };
}
}  // namespace

TCarPreQry_F::TCarPreQry_F(QWidget* parent) : TQueryWindow(carPreSpec(), parent) {
    setObjectName(QStringLiteral("CarPreQry_F"));
    setWindowTitle(QStringLiteral("车辆订购查询"));
    btnPrint = AddActionButton("btnPrint", QStringLiteral("打印订购单&P"));
    // Unit price is left out of the totals, since adding prices of different orders gives no
    // useful figure.
    dxDBGrid1->SetSumColumns({QStringLiteral("PrePay_Amt"), QStringLiteral("Pre_Num"), QStringLiteral("Plate_Fee"), QStringLiteral("All_Amt")});
    dxDBGrid1->SetGroupSummary(QStringLiteral("CarPre_Date"), QStringLiteral("记录数 0"),
                               {QStringLiteral("PrePay_Amt"), QStringLiteral("Pre_Num"), QStringLiteral("Plate_Fee"), QStringLiteral("All_Amt")});
    connect(btnPrint, &QPushButton::clicked, this, &TCarPreQry_F::btnPrintClick);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TCarPreQry_F::btnPrintClick);
    // Has to come after the button is created, because it dereferences btnPrint; it sets the first
    // enabled state while the grid is newly built.
    UpdateActions();
}

void TCarPreQry_F::UpdateActions() { btnPrint->setEnabled(dxDBGrid1->RecordCount() > 0); }

void TCarPreQry_F::btnPrintClick() {
    // A double-click on the grid arrives here as well and does not pass through the button, so its
    // disabled state alone would not cover an empty result.
    if (dxDBGrid1->RecordCount() == 0) return;
    // The plain select is passed, not the user's search conditions: the print finds the order
    // again by number and unit, and needs the closing "where 1=1" to append them.
    RunCommand<void(const QString&, const QString&)>(QStringLiteral("PrintCarPre"), QStringLiteral(" select * from V_bCarPre where 1=1 "),
                                                     FocusedText(QStringLiteral("CarPre_No")));
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TCarPreQry_F"), [](const WindowRole&) -> QWidget* { return new TCarPreQry_F; });
    return true;
}();
}  // namespace
