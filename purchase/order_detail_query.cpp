// The purchase order detail query: the order rows of the unit, each reopening its order.
#include "purchase/order_detail_query.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "purchase/purchase_orders.h"
#include "core/dbvar.h"
#include "purchase/in_queries.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

namespace {
// Describes the query to TQueryWindow: the select, the caption and kind of each column, and the
// fields used for dates, counting and own entries. Fields stand in the order of the select list.
// Settings such as HideInTax are read when the window is built, and ApplyColumnOptions later
// starts from the visibility stored here.
QueryWindowSpec detailSpec() {
    using K = QueryFieldKind;
    const QString g = SysPara.GoodsTitle;
    const bool inTax = !SysPara.HideInTax.on();
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    // A field marked invisible is still selected, so code can read it from the row: the stock
    // history takes the hidden StorePos_ID.
    const auto f = [](const char* field, const QString& label, K kind, bool visible = true) {
        return QueryField{QString::fromLatin1(field), label, kind, visible};
    };
    // The select ends in "where 1=1" so that conditions beginning with " and ", such as those of
    // FormConditions, can be appended directly.
    return QueryWindowSpec{
        .designSql = QStringLiteral(
            " select Indent_State,List_No,RowNo,InDent_No,Self_No,InDent_Date,Material_ID,Material_Name,SupplierCom_Name,"
            "StorePos_Name,In_Num,InI_Num,Odd_Num,Unit_Price,In_Amt,Tax_Rate,UnitPrice_Tax,InTax_Amt,MaterialBigType_Name,"
            "Deliver_Date,Deliver_Addr,MidType_Name,MaterialTinyType_Name,MaterialUnit_Name,Material_Pattern,Create_Addr,"
            "IsAgentSale,Row_Remark,Color_Name,Lowest_Num,Bar_No,Handle_Man,Input_Man,Input_Date,ComUnit_ID,Remark,"
            "SupplierCom_ID,StorePos_ID from V_aIndent where 1=1 "),
        .fields = {f("Indent_State", t("订单状态"), K::Text), f("List_No", t("序号"), K::Number),
                   f("RowNo", t("行号"), K::Number), f("InDent_No", t("订单号"), K::Text),
                   f("Self_No", t("自设单号"), K::Text), f("InDent_Date", t("开单日期"), K::Date),
                   f("Material_ID", g + t("号"), K::Text), f("Material_Name", g + t("名称"), K::Code),
                   f("SupplierCom_Name", t("供应商"), K::Code), f("StorePos_Name", t("仓库"), K::Code),
                   f("In_Num", t("采购数量"), K::Number), f("InI_Num", t("已入库数量"), K::Number),
                   f("Odd_Num", t("剩余数量"), K::Number), f("Unit_Price", t("单价"), K::Number),
                   f("In_Amt", t("采购金额"), K::Number), f("Tax_Rate", t("税率"), K::Number, inTax),
                   f("UnitPrice_Tax", t("含税单价"), K::Number, inTax), f("InTax_Amt", t("含税采购金额"), K::Number, inTax),
                   f("MaterialBigType_Name", t("大类"), K::Code), f("Deliver_Date", t("交货日期"), K::Date),
                   f("Deliver_Addr", t("交货地点"), K::Text),
                   f("MidType_Name", t("中类"), K::Code, SysPara.FourDir.on()),
                   f("MaterialTinyType_Name", t("小类"), K::Code), f("MaterialUnit_Name", t("单位"), K::Code),
                   f("Material_Pattern", t("规格型号"), K::Text), f("Create_Addr", OriginWord(), K::Text),
                   f("IsAgentSale", t("是否代销"), K::Text, SysPara.AgentSale.on()),
                   f("Row_Remark", t("备注"), K::Text, SysPara.ViewRow_Remark.on()),
                   f("Color_Name", t("颜色"), K::Code, !SysPara.IsHideColor.on()),
                   f("Lowest_Num", t("最低库存"), K::Number), f("Bar_No", t("条码号"), K::Text),
                   f("Handle_Man", t("经手人"), K::Text), f("Input_Man", t("录入人"), K::Text),
                   f("Input_Date", t("录入日期"), K::Date), f("ComUnit_ID", t("单位编号"), K::Text, false),
                   f("Remark", t("说明"), K::Text), f("SupplierCom_ID", t("供应商编号"), K::Text, false),
                   f("StorePos_ID", t("仓库编号"), K::Number, false)},
        .keyField = QStringLiteral("Indent_State"),
        .countField = QStringLiteral("InDent_No"),
        .dateField = QStringLiteral("InDent_Date"),
        .dateCaption = QStringLiteral("开单日期 从"),
        .endDayWhole = false,
        .unitCondition = true,
        .ownEntriesField = QStringLiteral("Input_Man"),
    };
}
}  // namespace

// Buttons, row menu and goods menu must all exist before the closing UpdateActions, which sets the
// state of every one of them.
TInDentMemoQry_F::TInDentMemoQry_F(QWidget* parent) : TQueryWindow(detailSpec(), parent) {
    setObjectName(QStringLiteral("InDentMemoQry_F"));
    eCondition->setFixedWidth(81);
    BtnInmemo = new QPushButton(QStringLiteral("修改订单&E"), pButtons);
    BtnInmemo->setObjectName(QStringLiteral("BtnInmemo"));
    btnPrintIn = new QPushButton(QStringLiteral("打印订单&P"), pButtons);
    btnPrintIn->setObjectName(QStringLiteral("btnPrintIn"));
    for (QPushButton* b : {BtnInmemo, btnPrintIn}) {
        pButtons->layout()->addWidget(b);
        b->setEnabled(false);
    }
    dxDBGrid1->SetSumColumns({"In_Num", "InI_Num", "Odd_Num", "In_Amt", "InTax_Amt"});
    // Double click, F2 and F5 on the grid arrive at Reopen as well as the menu items, so the
    // checks have to be made there and not in the button's handler.
    const PaperRowMenu rowMenu = AddPaperRowMenu(this, dxDBGrid1, [this](char mode) { Reopen(mode); });
    NinView = rowMenu.NinView;
    NInModify = rowMenu.NInModify;
    QMenu* menu = dxDBGrid1->Menu();
    // When the grid's menu had no entries of its own this is null, and Qt then appends the goods
    // items at the end.
    QAction* first = menu->actions().value(3);   // after the two items and their separator
    // The field reader answers with an empty text when there are no rows, which makes the goods
    // actions do nothing. The final true limits the stock histories to the row's own store.
    Goods = AddGoodsRowMenu(this, menu, first, [this](const QString& f) { return hasRows() ? focused(f) : QString(); }, true);
    menu->insertSeparator(first);

    connect(BtnInmemo, &QPushButton::clicked, this, [this] { Reopen('E'); });
    connect(btnPrintIn, &QPushButton::clicked, this, [this] {
        // The order over the query's own rows: its conditions kept, the print's columns and order.
        if (hasRows()) PrintOrder(EveryColumnOf(dxDBGrid1->CurrentSql()), focused(QStringLiteral("InDent_No")), dxDBGrid1->CurrentValues());
    });
    // Two rows can belong to orders in different states, so the modify button is judged again
    // whenever the focus moves.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CheckRowState(); });
    UpdateActions();
}

bool TInDentMemoQry_F::hasRows() const { return dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0; }

// Without a current row it reads the first one. It does not test for an empty grid itself, so
// callers ask hasRows() first.
QString TInDentMemoQry_F::focused(const QString& field) const {
    const QModelIndex at = dxDBGrid1->currentIndex();
    const TResultModel* m = dxDBGrid1->Model();
    return m->RawText(at.isValid() ? at.row() : 0, m->FieldIndex(field)).trimmed();
}

// Leaves out goods whose code starts with FW: 'FW001' goes, 'AF001' stays. SqlSubstrArgs writes
// the arguments because Firebird and SQL Server spell substring differently. Nothing is bound,
// hence the empty value list.
SqlPart TInDentMemoQry_F::FormConditions() const {
    QString substr;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    return {QStringLiteral(" and substring(") + substr + QStringLiteral(")<>'FW' "), {}};
}

void TInDentMemoQry_F::UpdateActions() {
    const bool rows = hasRows();
    // Printing is switched on here but not off again; the click handler tests hasRows() itself, so
    // a press on an emptied list prints nothing.
    if (rows) btnPrintIn->setEnabled(true);
    NInModify->setEnabled(rows);
    for (QAction* a : Goods.All()) a->setEnabled(rows);
    NinView->setEnabled(rows);
    // Must come last: it narrows the modify item, enabled above for any rows, to what the focused
    // order's state allows.
    CheckRowState();
}

void TInDentMemoQry_F::CheckRowState() {
    // The row test stands first so that focused() is not called on an empty grid.
    BtnInmemo->setEnabled(hasRows() && focused(QStringLiteral("Indent_State")) != QStringLiteral("已回执"));
    // Reopen('E') asks this menu item and not the button, so the two have to stay equal.
    NInModify->setEnabled(BtnInmemo->isEnabled());
}

// First puts every column back to the visibility in the spec, then lets the operator's price right
// and the bar code setting override it. With tax shown and P1 off, Tax_Rate remains while
// Unit_Price, In_Amt and both tax amounts disappear.
void TInDentMemoQry_F::ApplyColumnOptions() {
    const bool inTax = !SysPara.HideInTax.on(), prices = CurOperator.P1;
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
    dxDBGrid1->SetColVisible(QStringLiteral("Unit_Price"), prices);
    dxDBGrid1->SetColVisible(QStringLiteral("In_Amt"), prices);
    dxDBGrid1->SetColVisible(QStringLiteral("UnitPrice_Tax"), inTax && prices);
    dxDBGrid1->SetColVisible(QStringLiteral("InTax_Amt"), inTax && prices);
    dxDBGrid1->SetColVisible(QStringLiteral("Bar_No"), SysPara.ScanBar.on());
}

// Browsing needs nothing but a row. Editing also needs a modifiable state and the BR right, and
// any refusal before the reopener leaves the window as it was.
void TInDentMemoQry_F::Reopen(char mode) {
    if (!hasRows()) return;
    if (mode == 'E') {
        if (!NInModify->isEnabled() || !DBVarObj->CheckPower(QStringLiteral("BR"))) return;
        // Repeats the FW exclusion in code without regard to letter case, so a row coded "fw01"
        // cannot be edited from here either.
        if (focused(QStringLiteral("Material_ID")).toUpper().startsWith(QLatin1String("FW"))) return;
    }
    ReopenDocument(QStringLiteral("ReopenInDent"), mode, focused(QStringLiteral("InDent_No")),
                   mode == 'E' ? QStringLiteral("修改订单") : QStringLiteral("浏览订单"));
    // Puts this window's title back in the function panel once the order window returns.
    SetFunctionCaption(windowTitle());
}

namespace {
// The initializer runs when the program starts and enters the window under its class name, so it
// can be opened by that text without any code naming the class. An empty role title leaves the
// window's own title alone.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TInDentMemoQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TInDentMemoQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
