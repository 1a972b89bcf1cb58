/*
 * Shows a query window over V_aRemainNum, described by a spec and run by the base query window.
 * The spec gives the select, captions and column kinds, and FormConditions adds a fixed filter as
 * text that begins with " and". UpdateActions keeps the goods entry of the grid's menu enabled
 * only while rows are there, and a click on it hands the row's goods code to EditMaterial. A
 * static initialiser registers the window under its class name.
 */
#include "reports/other_units_stock.h"

#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "config/config_services.h"

#include <QAction>
#include <QMenu>

namespace {
QueryWindowSpec remainSpec() {
    using K = QueryFieldKind;
    const QString word = SysPara.GoodsTitle;
    return QueryWindowSpec{
        .designSql = QStringLiteral(" select * from V_aRemainNum where 1=1 "),
        .fields = {{QStringLiteral("ComUnit_ID"), QStringLiteral("单位编号"), K::Text},
                   {QStringLiteral("ComUnit_Name"), QStringLiteral("单位名称"), K::Code},
                   {QStringLiteral("End_Date"), QStringLiteral("截止日期"), K::Date},
                   {QStringLiteral("Material_ID"), word + QStringLiteral("号"), K::Text},
                   {QStringLiteral("Material_Name"), word + QStringLiteral("名称"), K::Code},
                   {QStringLiteral("Remain_Num"), QStringLiteral("库存数量"), K::Number},
                   {QStringLiteral("Create_Man"), QStringLiteral("经手人"), K::Text}},
        .keyField = QStringLiteral("ComUnit_ID"),
        .countField = QStringLiteral("ComUnit_ID"),
        .unitCondition = true,
    };
}
}  // namespace

TQryRemainNum_F::TQryRemainNum_F(QWidget* parent) : TQueryWindow(remainSpec(), parent) {
    setObjectName(QStringLiteral("QryRemainNum_F"));
    NMaterial = new QAction(SysPara.GoodsTitle + QStringLiteral("字典"), this);
    NMaterial->setObjectName(QStringLiteral("NMaterial"));
    NMaterial->setEnabled(false);
    QMenu* menu = dxDBGrid1->Menu();
    // value(0) gives null for an empty menu instead of failing, and inserting before null appends.
    QAction* first = menu->actions().value(0);
    menu->insertAction(first, NMaterial);
    menu->insertSeparator(first);
    connect(NMaterial, &QAction::triggered, this, &TQryRemainNum_F::NMaterialClick);
}

SqlPart TQryRemainNum_F::FormConditions() const {
    QString substr;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    // Both tests are fixed text, so the value list stays empty. A row with code FW0012 drops out
    // even with stock, and so does a row of any other goods with Remain_Num 0.
    return {QStringLiteral(" and Remain_Num<>0 and substring(") + substr + QStringLiteral(")<>'FW' "), {}};
}

void TQryRemainNum_F::UpdateActions() { NMaterial->setEnabled(dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0); }

void TQryRemainNum_F::NMaterialClick() {
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return;
    const QModelIndex at = dxDBGrid1->currentIndex();
    // Without a current cell the first row is used; the check above guarantees that it exists.
    const int row = at.isValid() ? at.row() : 0;
    TResultModel* m = dxDBGrid1->Model();
    const QString code = m->RawText(row, m->FieldIndex(QStringLiteral("Material_ID"))).trimmed();
    EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ',
                           code.startsWith(QLatin1String("FW")) ? 'F' : 'M');
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryRemainNum_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQryRemainNum_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    // The value is unused: initialising the constant is what runs the registration.
    return true;
}();
}  // namespace
