/*
 * Lists receipt lines from V_aReceipt in a query window and leads from a line to its receipt, its
 * goods or their history. The spec built from the system settings fixes the columns, and the
 * constructor adds a button and menu entries to what the base window made. Their handlers test
 * hasRows first and then read the line through focused, which relies on that test. Modifying and
 * browsing both end in reopenReceipt, which runs the query again after a successful reopening.
 * UpdateActions sets the button before CheckRowState copies its state to the menu entry.
 */
#include "reports/receipt_details.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

// Built anew for each window, so captions and visible columns follow the settings at the moment of
// opening. A column switched off is hidden but still selected: with HideInTax on, Tax_Rate is
// fetched and not shown. The field names have to match the select list, as the grid calls further
// down look columns up by the same names.
QueryWindowSpec receiptSpec() {
    using K = QueryFieldKind;
    const QString word = SysPara.GoodsTitle;
    const bool inTax = !SysPara.HideInTax.on();
    const auto f = [](const char* field, const QString& label, K kind, bool visible = true) {
        return QueryField{QString::fromLatin1(field), label, kind, visible};
    };
    // The captions hold Chinese text and need UTF-8 decoding; the field names passed to f are
    // plain ASCII, for which Latin-1 is enough.
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    return QueryWindowSpec{
        .designSql = QStringLiteral(
            " select Receipt_State,List_No,RowNo,Receipt_No,Self_No,Receipt_Date,InDent_No,Material_ID,Material_Name,"
            "SupplierCom_Name,StorePos_Name,In_Num,InI_Num,Odd_Num,Unit_Price,In_Amt,Tax_Rate,UnitPrice_Tax,InTax_Amt,"
            "Row_Remark,Deliver_Addr,Deliver_Date,MaterialBigType_Name,MidType_Name,MaterialTinyType_Name,"
            "MaterialUnit_Name,Material_Pattern,Create_Addr,IsAgentSale,Color_Name,Lowest_Num,Bar_No,Handle_Man,"
            "Input_Man,Input_Date,Remark,SupplierCom_ID,ComUnit_ID,StorePos_ID from V_aReceipt where 1=1 "),
        .fields = {f("Receipt_State", t("回执单状态"), K::Text), f("List_No", t("序号"), K::Number),
                   f("RowNo", t("行号"), K::Number), f("Receipt_No", t("回执单号"), K::Text),
                   f("Self_No", t("自设单号"), K::Text), f("Receipt_Date", t("开单日期"), K::Date),
                   f("InDent_No", t("采购订单号"), K::Text), f("Material_ID", word + t("号"), K::Text),
                   f("Material_Name", word + t("名称"), K::Code), f("SupplierCom_Name", t("供应商"), K::Code),
                   f("StorePos_Name", t("仓库"), K::Code), f("In_Num", t("供货数量"), K::Number),
                   f("InI_Num", t("已入库数量"), K::Number), f("Odd_Num", t("剩余数量"), K::Number),
                   f("Unit_Price", t("单价"), K::Number), f("In_Amt", t("采购金额"), K::Number),
                   f("Tax_Rate", t("税率"), K::Number, inTax), f("UnitPrice_Tax", t("含税单价"), K::Number, inTax),
                   f("InTax_Amt", t("含税采购金额"), K::Number, inTax),
                   f("Row_Remark", t("备注"), K::Text, SysPara.ViewRow_Remark.on()),
                   f("Deliver_Addr", t("交货地点"), K::Text), f("Deliver_Date", t("交货日期"), K::Date),
                   f("MaterialBigType_Name", t("大类"), K::Code), f("MidType_Name", t("中类"), K::Code, SysPara.FourDir.on()),
                   f("MaterialTinyType_Name", t("小类"), K::Code), f("MaterialUnit_Name", t("单位"), K::Code),
                   f("Material_Pattern", t("规格型号"), K::Text), f("Create_Addr", SysPara.CreateAddrTitle, K::Text),
                   f("IsAgentSale", t("是否代销"), K::Text, SysPara.AgentSale.on()),
                   f("Color_Name", t("颜色"), K::Code, !SysPara.IsHideColor.on()),
                   f("Lowest_Num", t("最低库存"), K::Number), f("Bar_No", t("条码号"), K::Text),
                   f("Handle_Man", t("经手人"), K::Text), f("Input_Man", t("录入人"), K::Text),
                   f("Input_Date", t("录入日期"), K::Date), f("Remark", t("说明"), K::Text),
                   f("SupplierCom_ID", t("供应商编号"), K::Text, false), f("ComUnit_ID", t("单位编号"), K::Text, false),
                   f("StorePos_ID", t("仓库编号"), K::Number, false)},
        .keyField = QStringLiteral("Receipt_No"),
        .countField = QStringLiteral("Receipt_No"),
        .dateField = QStringLiteral("Receipt_Date"),
        .dateCaption = QStringLiteral("开单日期 从"),
        .unitCondition = true,
        .ownEntriesField = QStringLiteral("Input_Man"),
    };
}
}  // namespace

TReceiptMemoQry_F::TReceiptMemoQry_F(QWidget* parent) : TQueryWindow(receiptSpec(), parent) {
    setObjectName(QStringLiteral("ReceiptMemoQry_F"));
    BtnInmemo = new QPushButton(QStringLiteral("修改回执单(&E)"), pButtons);
    BtnInmemo->setObjectName(QStringLiteral("BtnInmemo"));
    // The button is already a child of pButtons; this gives it a place in the row, which works
    // only if the base window laid the panel out with a box layout.
    if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(BtnInmemo);
    connect(BtnInmemo, &QPushButton::clicked, this, &TReceiptMemoQry_F::ModifyReceipt);
    // A double click takes the same path as the button and the menu entry, so the tests in
    // ModifyReceipt cover all three.
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TReceiptMemoQry_F::ModifyReceipt);
    connect(dxDBGrid1, &QAbstractItemView::clicked, this, &TReceiptMemoQry_F::CheckRowState);

    const auto item = [this](const QString& caption, const char* name) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    NBrowse = item(QStringLiteral("浏览回执单"), "NBrowse");
    NModify = item(QStringLiteral("修改回执单"), "NModify");
    NRemainNum = item(QStringLiteral("库存数量"), "NRemainNum");
    NMaterial = item(SysPara.GoodsTitle + QStringLiteral("字典"), "NMaterial");
    NHistory = new QMenu(QStringLiteral("历史"), this);
    NInDentHis = NHistory->addAction(QStringLiteral("采购历史"));
    NInOutHis = NHistory->addAction(QStringLiteral("出/入库历史"));
    NInHis = NHistory->addAction(QStringLiteral("入库历史"));
    NOutHis = NHistory->addAction(QStringLiteral("出库历史"));
    QMenu* menu = dxDBGrid1->Menu();
    // Everything is inserted before the old first entry, which gives the order browse, modify,
    // stock, goods, history, separator, then the entries of the base window.
    QAction* first = menu->actions().value(0);
    menu->insertActions(first, {NBrowse, NModify, NRemainNum, NMaterial});
    menu->insertMenu(first, NHistory);
    menu->insertSeparator(first);

    connect(NBrowse, &QAction::triggered, this, &TReceiptMemoQry_F::BrowseReceipt);
    connect(NModify, &QAction::triggered, this, &TReceiptMemoQry_F::ModifyReceipt);
    connect(NRemainNum, &QAction::triggered, this, [this] {
        // Name and pattern are joined without a space: "Bolt" and "M8" arrive as "BoltM8".
        if (hasRows()) ShowRemainNum(focused("Material_ID"), focused("Material_Name") + focused("Material_Pattern"));
    });
    connect(NMaterial, &QAction::triggered, this, [this] {
        if (!hasRows()) return;
        const QString code = focused("Material_ID");
        // The condition starts with " and" because it is a piece to be appended to a where clause.
        // The last argument follows the code's prefix: FW01 gives 'F', A100 gives 'M'.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ',
                               code.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
    connect(NInDentHis, &QAction::triggered, this, [this] {
        if (hasRows()) ShowInDentHistory(focused("Material_ID"), focused("Material_Name"));
    });
    connect(NInHis, &QAction::triggered, this, [this] {
        // StorePos_ID is a hidden column of the query; it is selected so that the stock histories
        // can be asked for the line's own warehouse. The purchase history above takes no
        // warehouse.
        if (hasRows()) ShowInHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    connect(NOutHis, &QAction::triggered, this, [this] {
        if (hasRows()) ShowOutHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    connect(NInOutHis, &QAction::triggered, this, [this] {
        if (hasRows()) ShowInOutHistory(focused("Material_ID"), focused("Material_Name"), focused("StorePos_ID"));
    });
    // Has to come last, since it touches the button and the actions created above. Called from a
    // constructor, it runs this class's version even if a subclass overrides it.
    UpdateActions();
}

// The open test comes first, so the record count is asked only of an open grid.
bool TReceiptMemoQry_F::hasRows() const { return dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0; }

// Reads a field of the current line, or of the first line when no cell is current. Callers must
// have checked hasRows, because an empty grid has no row 0 to fall back on. The text is trimmed,
// so padding from the database does not get into conditions or comparisons.
QString TReceiptMemoQry_F::focused(const QString& field) const {
    const QModelIndex at = dxDBGrid1->currentIndex();
    const TResultModel* m = dxDBGrid1->Model();
    return m->RawText(at.isValid() ? at.row() : 0, m->FieldIndex(field)).trimmed();
}

// Leaves out lines whose goods code begins with FW. SqlSubstrArgs writes the argument list for
// column, start 1 and length 2 into substr, which is then set between the brackets.
SqlPart TReceiptMemoQry_F::FormConditions() const {
    QString substr;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    return {QStringLiteral(" and substring(") + substr + QStringLiteral(")<>'FW' "), {}};
}

// The history entries are switched one by one; the submenu that holds them stays enabled and can
// still be opened over an empty grid.
void TReceiptMemoQry_F::UpdateActions() {
    const bool rows = hasRows();
    for (QAction* a : {NModify, NBrowse, NInDentHis, NInHis, NRemainNum, NOutHis, NInOutHis, NMaterial}) a->setEnabled(rows);
    BtnInmemo->setEnabled(rows);
    CheckRowState();
}

// The menu entry copies the button's state, so the button must be set beforehand. It runs after
// each click in the grid as well as from UpdateActions.
void TReceiptMemoQry_F::CheckRowState() { NModify->setEnabled(BtnInmemo->isEnabled()); }

void TReceiptMemoQry_F::ApplyColumnOptions() {
    const bool inTax = !SysPara.HideInTax.on();
    const bool prices = CurOperator.P1;
    dxDBGrid1->SetColVisible(QStringLiteral("Bar_No"), SysPara.ScanBar.on());
    dxDBGrid1->SetColVisible(QStringLiteral("IsAgentSale"), SysPara.AgentSale.on());
    dxDBGrid1->SetColVisible(QStringLiteral("MidType_Name"), SysPara.FourDir.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Tax_Rate"), inTax);
    dxDBGrid1->SetColVisible(QStringLiteral("Color_Name"), !SysPara.IsHideColor.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Row_Remark"), SysPara.ViewRow_Remark.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Unit_Price"), prices);
    dxDBGrid1->SetColVisible(QStringLiteral("In_Amt"), prices);
    // Both conditions must hold. With inTax true and prices false, Tax_Rate is shown while these
    // two columns stay hidden together with Unit_Price and In_Amt.
    dxDBGrid1->SetColVisible(QStringLiteral("UnitPrice_Tax"), inTax && prices);
    dxDBGrid1->SetColVisible(QStringLiteral("InTax_Amt"), inTax && prices);
    dxDBGrid1->SetColVisible(QStringLiteral("SupplierCom_ID"), false);
    dxDBGrid1->SetColVisible(QStringLiteral("ComUnit_ID"), false);
}

void TReceiptMemoQry_F::ModifyReceipt() {
    // The double click arrives here whatever the state of the button, so that state is tested
    // again.
    if (!hasRows() || !BtnInmemo->isEnabled()) return;
    if (!DBVarObj->CheckPower(QStringLiteral("BR"))) return;
    // Compared in upper case, so fw01 is turned away like FW01. The filter of FormConditions is
    // applied by the database, whose own comparison may treat case differently.
    if (focused("Material_ID").toUpper().startsWith(QLatin1String("FW"))) return;
    reopenReceipt('E');
}

// Asks for no right here, unlike ModifyReceipt; '0' is the mode passed for reading, 'E' the one
// for editing.
void TReceiptMemoQry_F::BrowseReceipt() {
    if (hasRows()) reopenReceipt('0');
}

void TReceiptMemoQry_F::reopenReceipt(char mode) {
    // Kept before the form opens, because RunQuery reloads the rows and the current line can no
    // longer be relied on to find the receipt.
    const QString no = focused("Receipt_No");
    // A saved receipt is read again, the cursor back on it.
    if (ReopenDocument(QStringLiteral("ReopenReceipt"), mode, no, mode == 'E' ? QStringLiteral("修改回执单") : QStringLiteral("浏览回执单")) &&
        RunQuery())
        dxDBGrid1->LocateRow(QStringLiteral("Receipt_No"), no);
    // Runs on every path, also when nothing was reopened or the query failed, so the caption names
    // this window again.
    SetFunctionCaption(windowTitle());
}

namespace {
// Initialising this constant registers the window, so no other code has to call for it. A role
// without a title leaves the window's own title alone.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TReceiptMemoQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TReceiptMemoQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
