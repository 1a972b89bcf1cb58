// 进货明细查询 (and its kinds) over the stock-in rows.
#include "purchase/auditor_query.h"

#include "common/line_invoices.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "purchase/in_queries.h"
#include "purchase/paper_query.h"
#include "purchase/stock_in_deletes.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace {
using K = QueryFieldKind;

// The fields in the order 我想查询 offers them; a field the settings hide is not offered.
QList<QueryField> rowFields(bool returns) {
    // An unset goods title falls back to 商品. The title is a prefix of two headings, so a title of
    // 药品 gives 药品号 and 药品名称.
    const QString g = SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
    // True when the series number begins with 1, 3 or 5: "305" yields '3' and passes, "201" yields
    // '2' and fails. The isEmpty() test has to come first, because at(0) is not valid on an empty
    // string.
    const bool s135 = !SysPara.SeriesNo.isEmpty() && QStringLiteral("135").contains(SysPara.SeriesNo.at(0));
    // HideInTax is a hiding switch and is therefore negated, while the audit switch is taken as it
    // stands.
    const bool inTax = !SysPara.HideInTax.on(), audit = SysPara.Need_InAudit.on(), p1 = CurOperator.P1;
    // The fourth value of an entry says whether the field is offered. The switches are read while
    // the list is built, so a setting changed later does not alter a list already handed to a
    // window. The returns flag changes two captions and no field name.
    return {{"Audit_State", "审核状态", K::Code, audit},
            {"iBillType_Name", "单据种类", K::Code},
            {"In_Date", returns ? "退货日期" : "入库日期", K::Date},
            {"StorePos_Name", "仓库", K::Code},
            {"Material_ID", g + "号"},
            {"Material_Name", g + "名称", K::Code},
            {"Material_Pattern", "规格型号"},
            {"InWare_No", returns ? "退货单号" : "入库单号"},
            {"Invoice_No", "票据号"},
            {"SupplierCom_Name", "供应商", K::Code},
            {"Unit_Price", "单价", K::Number},
            {"Tax_Rate", "税率", K::Number, inTax},
            {"UnitPrice_Tax", "含税单价", K::Number, inTax},
            {"sPay_EndDays", "付款期限(天)", K::Number},
            {"ShouldPay_Date", "应付款日期", K::Date},
            {"MaterialBigType_Name", "大类", K::Code},
            {"MidType_Name", "中类", K::Code, SysPara.FourDir.on()},
            {"MaterialTinyType_Name", "小类", K::Code},
            {"MaterialUnit_Name", "计量单位", K::Code},
            {"Create_Addr", OriginWord()},
            {"IsAgentSale", "是否代销", K::Text, SysPara.AgentSale.on()},
            {"In_Num", "入库数量", K::Number},
            {"Remain_Num", "库存数量", K::Number},
            {"Remain_Amt", "库存金额", K::Number, p1},
            {"In_Amt", "入库金额", K::Number, p1},
            {"List_No", "序号", K::Number},
            {"aOrder_ID", "行号", K::Number},
            {"InTax_Amt", "含税入库金额", K::Number, inTax},
            {"Batch_No", "批号", K::Text, SysPara.ViewBatch_No.on()},
            {"Create_Date", "生产日期", K::Date, SysPara.ViewCreate_Date.on()},
            {"Valid_Date", "有效期至", K::Text, SysPara.ViewValid_Date.on()},
            {"Row_Remark", "备注", K::Text, SysPara.ViewRow_Remark.on()},
            {"AmtMode_Name", "付款方式", K::Code, !SysPara.HideAmtMode.on()},
            {"Supplier_Com", "供应商编号", K::Text, false},
            {"Audit_Date", "审核日期", K::Date, audit},
            {"Audit_Man", "审核人", K::Text, audit},
            {"Out_Date", "最新出库日期", K::Date, false},
            {"Out_Num", "累计出库数量", K::Number},
            {"In_Name", "经手人"},
            {"Buy_Man", "采购员", K::Text, SysPara.ViewBuyMan.on()},
            {"Chk_Man", "质检员", K::Text, SysPara.ViewChkMan.on()},
            {"Keep_Man", "保管员", K::Text, SysPara.ViewKeepMan.on()},
            {"Acc_Man", "会计", K::Text, SysPara.ViewAccMan.on()},
            {"Color_Name", "颜色", K::Code, !SysPara.IsHideColor.on()},
            {"Retail_Price", "零售价", K::Number},
            {"Bar_No", "条码号", K::Text, SysPara.ScanBar.on()},
            {"Face_Quali", "外观质量", K::Text, SysPara.ViewFace_Quali.on()},
            {"Chk_Conclu", "验收结论", K::Text, SysPara.ViewChk_Conclu.on()},
            {"ReagentType_Name", "剂型", K::Code, s135},
            {"Authorize_No", "批准文号", K::Text, s135 || SysPara.ViewAuthorNo.on()},
            {"Reg_Mark", "注册商标"},
            {"Gen_Name", SysPara.SeriesNo.startsWith('5') ? QStringLiteral("商品名") : QStringLiteral("通用名称"), K::Text, s135},
            {"Pre_RetailPrice", "预定零售价", K::Number, SysPara.ViewPreRetailPrice.on() && CurOperator.P2},
            {"Pre_JobPrice", "预定批发价", K::Number, SysPara.ViewPreJobPrice.on() && CurOperator.P3},
            {"Input_Man", "录入人"},
            {"Input_Date", "录入日期", K::Date},
            {"Input_Time", "时间"},
            {"InDent_No", "采购订单号"},
            {"Receipt_No", "采购回执单号", K::Text, SysPara.ViewReceipt.on()},
            {"InRemark", "说明"},
            {"HeadOutBase_No", "供应商出库单号"},
            {"Head_No", "来源单号"},
            {"StorePos_ID", "仓库编号", K::Number, false}};
}

// Passing false suits both kinds, since the flag touches captions alone and the select needs the
// field names. The closing "where 1=1" lets further conditions be appended with a leading " and ",
// as the service filter in FormConditions() is.
QString rowSql() {
    return ListedFieldsSql(rowFields(false), QStringLiteral(" from V_aAuditor where 1=1 "));
}

// Shared by the 隐含价格 handler and ApplyColumnOptions(), so that both work on the same columns.
const QStringList kPrices{"Unit_Price", "InTax_Amt", "Remain_Amt", "UnitPrice_Tax", "Retail_Price"};
}  // namespace

// Kind 'Y' switches the date and number captions to those of returns; the row filter for the kind
// comes later from FormConditions(). Rows of one document share their InWare_No, so paging names
// aOrder_ID as well to tell them apart.
TQryAuditor_F::TQryAuditor_F(char kind, QWidget* parent)
    : TQueryWindow(QueryWindowSpec{.designSql = rowSql(),
                                   .fields = rowFields(kind == 'Y'),
                                   .keyField = QStringLiteral("InWare_No"),
                                   .countField = QStringLiteral("InWare_No"),
                                   .dateField = QStringLiteral("In_Date"),
                                   .dateCaption = kind == 'Y' ? QStringLiteral("退货日期 从") : QStringLiteral("入库日期 从"),
                                   .endDayWhole = false,
                                   .unitCondition = true,
                                   .ownEntriesField = QStringLiteral("Input_Man"),
                                   .pageRows = 500,
                                   .pageTieField = QStringLiteral("aOrder_ID")},
                   parent),
      kind_(kind) {
    setObjectName(QStringLiteral("QryAuditor_F"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    dxDBGrid1->SetSumColumns({"In_Num", "Remain_Num", "Remain_Amt", "In_Amt", "Out_Num", "InTax_Amt"});
    // The button is a child of pButtons in any case, but it gets a place in the row just when that
    // panel has a box layout. Buttons therefore stand in the order in which they are made below.
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, pButtons);
        b->setObjectName(QLatin1String(name));
        if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(b);
        return b;
    };
    btnLinkOut = button(QStringLiteral("关联出库信息&H"), "btnLinkOut");
    BtnInmemo = button(QStringLiteral("修改&E"), "BtnInmemo");
    btnRemainNum = button(QStringLiteral("库存数量表&L"), "btnRemainNum");
    btnPrintIn = button(QStringLiteral("打印入库单&P"), "btnPrintIn");
    btnAudit = button(QStringLiteral("审核&U"), "btnAudit");
    btnAudit->setVisible(SysPara.Need_InAudit.on());
    // Starts disabled; UpdateActions() enables it at the first sight of a row and does not disable
    // it again. That is why its click handler tests the record count itself.
    btnPrintIn->setEnabled(false);
    // The menu has to exist before the connections below, which use NLinkOut as a receiver, and
    // before UpdateActions(), which sets the state of most of its entries.
    buildMenu();
    connect(BtnInmemo, &QPushButton::clicked, this, [this] { Reopen('E'); });
    connect(btnAudit, &QPushButton::clicked, this, [this] { Reopen('V'); });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Reopen('E'); });
    // The button fires the menu action instead of having a handler of its own, so both take one
    // path, and a disabled NLinkOut ignores the button too.
    connect(btnLinkOut, &QPushButton::clicked, NLinkOut, &QAction::trigger);
    connect(btnPrintIn, &QPushButton::clicked, this, [this] {
        if (dxDBGrid1->RecordCount() > 0) PrintInBillOfQuery(dxDBGrid1, focused("InWare_No"));
    });
    // The table covers the whole current unit and does not depend on the focused row. The having
    // clause keeps groups whose stock is not zero: 10 in and 10 out gives 0 and drops out, 10 in
    // and 7 out gives 3 and stays.
    connect(btnRemainNum, &QPushButton::clicked, this, [] {
        RunCommand<void(const QString&, const QString&, const QString&, const QString&, const QString&, char, bool)>(
            QStringLiteral("PrintStockNumTable"), QString(), QString(), MVars->LogDateText,
            QStringLiteral(" and a.ComUnit_ID = ") + QuotedStr(DBVarObj->CurComUnitID) + ' ',
            QStringLiteral(" having sum(a.In_Num-a.Out_Num)<>0 "), 'Y', false);
    });
    // What may be done depends on the focused row's audit state and document kind, so the actions
    // are worked out again on each row change. The connection belongs to the present selection
    // model; setting another model on the grid would mean connecting again.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

// New entries go in front of whatever the grid's own menu holds, using its first action as the
// anchor. With an empty menu value(0) is null, and Qt then appends the submenu and separator
// instead of inserting them.
void TQryAuditor_F::buildMenu() {
    QMenu* menu = dxDBGrid1->Menu();
    QAction* first = menu->actions().value(0);
    const auto add = [&](const QString& caption, const QKeySequence& key = {}) { return TQueryWindow::AddKeyedMenuItem(this, menu, first, caption, key); };
    NInvoiceNum = add(QStringLiteral("采购开票"), QKeySequence(Qt::CTRL | Qt::Key_F12));
    NInvoiceNum->setVisible(SysPara.SaleInvoiceNum.on());
    NAudit = add(QStringLiteral("审核"), Qt::Key_F10);
    NAudit->setVisible(SysPara.Need_InAudit.on());
    NinView = add(QStringLiteral("浏览进货数据"), Qt::Key_F5);
    NInModify = add(QStringLiteral("修改进货数据"), Qt::Key_F2);
    NInModify->setObjectName(QStringLiteral("NInModify"));   // a read-only linked view goes without it
    NModiAmtMode = add(QStringLiteral("修改特殊项"));
    NAllPaper = add(QStringLiteral("显示所有单据"));
    NAllPaper->setCheckable(true);
    NIsPrice = add(QStringLiteral("隐含价格"), QKeySequence(Qt::CTRL | Qt::Key_D));
    NIsPrice->setCheckable(true);
    NFW = add(QStringLiteral("显示服务项目"));
    NFW->setCheckable(true);
    // Ticked from the start, so FormConditions() adds no service filter until the user unticks it.
    // When the settings hide the entry it stays ticked, and service items stay in the list.
    NFW->setChecked(true);
    NFW->setVisible(!SysPara.HideFWItem.on());
    auto* link = new QMenu(QStringLiteral("关联"), menu);
    menu->insertMenu(first, link);
    NLinkOut = link->addAction(QStringLiteral("出库信息"));
    NLinkOut->setObjectName(QStringLiteral("NLinkOut"));
    NLinkOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    // The histories of the row's own warehouse.
    const GoodsRowMenu goods = AddGoodsRowMenu(
        this, menu, first, [this](const QString& f) { return dxDBGrid1->RecordCount() ? dxDBGrid1->FocusedText(f) : QString(); }, true);
    // AddGoodsRowMenu() returns the actions it made, which lets this window hide one of them
    // without the shared builder knowing about it.
    goods.NInDentHis->setVisible(false);
    NPrnPriceLabels = add(QStringLiteral("打印单个价签"));
    menu->insertSeparator(first);
    // Appended rather than inserted before the anchor, so deletion stands at the very end, away
    // from the entries for viewing and changing.
    NDelRow = new QAction(QStringLiteral("删除当前行"), this);
    menu->addAction(NDelRow);

    // Each action is paired with the mode letter handed to Reopen(). The lambda copies the letter
    // through "m = mode", because a structured binding cannot be captured by plain name before
    // C++20 and the loop variable is gone when the action fires.
    const std::pair<QAction*, char> modes[] = {{NAudit, 'V'}, {NinView, '0'}, {NInModify, 'E'}, {NModiAmtMode, 'F'}};
    for (auto [action, mode] : modes) connect(action, &QAction::triggered, this, [this, m = mode] { Reopen(m); });
    connect(NInvoiceNum, &QAction::triggered, this, [this] {
        InvoiceFocusedLine(dxDBGrid1, false, QStringLiteral("采购开票"));
    });
    // FormConditions() reads this tick, so the conditions are gathered again before the query
    // runs. The captions change first, since leaving the returns filter also means leaving the
    // returns wording.
    connect(NAllPaper, &QAction::triggered, this, [this] {
        showKindCaptions();
        AddCondition();
        RunQuery();
    });
    connect(NFW, &QAction::triggered, this, [this] {
        AddCondition();
        RunQuery();
    });
    // The argument is the new tick state: ticking passes true, which sets the price columns'
    // visibility to false.
    connect(NIsPrice, &QAction::triggered, this, [this](bool hide) {
        for (const QString& c : kPrices) dxDBGrid1->SetColVisible(c, !hide);
        ApplyColumnOptions();   // what the rights and settings hide stays hidden
    });
    connect(NLinkOut, &QAction::triggered, this, [this] {
        if (dxDBGrid1->RecordCount() == 0) return;
        // The batch is named by its goods, its List_No and its document number together, all read
        // from the focused row.
        OpenLinkedQryOutMemo(focused("Material_Name"), focused("List_No"), focused("InWare_No"));
        SetFunctionCaption(windowTitle());
    });
    connect(NPrnPriceLabels, &QAction::triggered, this, [this] {
        if (dxDBGrid1->RecordCount() > 0)
            PrintInBill(QStringLiteral("价签"),
                        QStringLiteral("select * from V_aMaterial where Material_ID=") + QuotedStr(focused("Material_ID")) + ' ', QString());
    });
    connect(NDelRow, &QAction::triggered, this, &TQryAuditor_F::DeleteRow);
}

// The returns wording applies while the window is of kind 'Y' and still filtered. Once 显示所有单据 is
// ticked the list mixes kinds, and the general captions come back.
void TQryAuditor_F::showKindCaptions() { ShowInKindCaptions(cbDate, dxDBGrid1, kind_ == 'Y' && !NAllPaper->isChecked()); }

// The two filters are independent and simply joined. In a window titled with 关联 and with 显示服务项目
// unticked, the kind filter is skipped and the result is just the FW exclusion. The conditions are
// plain text, so the second part stays empty.
SqlPart TQryAuditor_F::FormConditions() const {
    QString sql;
    // A window linked to one out row lists that batch whatever the kind.
    if (!NAllPaper->isChecked() && !windowTitle().contains(QStringLiteral("关联"))) sql = InKindFilter(kind_, QStringLiteral("InWare_No"));
    if (!NFW->isChecked()) sql += QStringLiteral(" and Material_ID not like 'FW%' ");
    return {sql, {}};
}

QString TQryAuditor_F::focused(const char* field) const { return dxDBGrid1->FocusedText(QLatin1String(field)); }
// Upper-casing first makes "fw01" count as a service item just like "FW01".
bool TQryAuditor_F::serviceItem() const { return focused("Material_ID").toUpper().startsWith(QLatin1String("FW")); }

// The order of the steps matters. The audit button and NAudit copy the state of BtnInmemo before
// the document kind is looked at, and NInModify copies it afterwards. An unpassed 调拨入库单 under
// audit can thus be audited here, while both ways of modifying it are off.
void TQryAuditor_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    if (rows) btnPrintIn->setEnabled(true);   // once there was something to print it stays offered
    btnLinkOut->setEnabled(rows);
    BtnInmemo->setEnabled(rows);
    for (QAction* a : {NLinkOut, NinView, NModiAmtMode, NPrnPriceLabels, NInvoiceNum}) a->setEnabled(rows);
    // Where auditing is in use, a row already marked 通过 can be neither modified nor audited again.
    if (btnAudit->isVisible()) BtnInmemo->setEnabled(rows && focused("Audit_State") != QStringLiteral("通过"));
    btnAudit->setEnabled(BtnInmemo->isEnabled());
    NAudit->setEnabled(BtnInmemo->isEnabled());
    const QString kind = rows ? focused("iBillType_Name") : QString();
    if (kind == QStringLiteral("调拨入库单") || kind == QStringLiteral("配货入库单")) BtnInmemo->setEnabled(false);
    NInModify->setEnabled(BtnInmemo->isEnabled());
    NDelRow->setEnabled(rows);
}

// Handing over kPrices while 隐含价格 is ticked keeps those columns hidden whenever the options are
// applied afresh; otherwise the list is empty and the rights and settings decide alone.
void TQryAuditor_F::ApplyColumnOptions() {
    ApplyInHeadOptions(dxDBGrid1);
    ApplyInRowOptions(dxDBGrid1, NIsPrice && NIsPrice->isChecked() ? kPrices : QStringList());
}

// Double-clicking reaches this method whatever the state of the buttons, so the enabled states are
// tested again here. Service items are refused for 'E' and 'V', while mode '0' needs no more than
// a row.
void TQryAuditor_F::Reopen(char mode) {
    if (dxDBGrid1->RecordCount() == 0) return;
    // The hub's guards; the reopener checks the right and the document's own refusals.
    if ((mode == 'E' && (!NInModify->isVisible() || !NInModify->isEnabled() || serviceItem())) ||
        (mode == 'V' && (!btnAudit->isVisible() || !btnAudit->isEnabled() || serviceItem())) ||
        (mode == 'F' && !NModiAmtMode->isEnabled()))
        return;
    if (ReopenFocusedIn(this, dxDBGrid1, mode, QStringLiteral("List_No"))) UpdateActions();
}

// A refused or failed deletion returns false and leaves the grid untouched. After a successful one
// the same statement runs again with the same values, so the user's conditions are kept, and the
// actions are then fitted to the new focused row.
void TQryAuditor_F::DeleteRow() {
    if (dxDBGrid1->RecordCount() == 0 || !DeleteStockInRow(focused("InWare_No"), focused("List_No"))) return;
    StepProgress(20);
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
    HideProgress();
}

namespace {
// Initialising this constant runs the lambda, which registers the window under its class name at
// program start. Nothing else needs to refer to the constant.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryAuditor_F"), [](const WindowRole& role) -> QWidget* {
        // A role without a kind carries 0 and opens as 'A'.
        auto* w = new TQryAuditor_F(role.kind ? role.kind : 'A');
        // The title arrives after construction, and FormConditions() therefore looks at
        // windowTitle() each time it is called instead of keeping an earlier answer.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
