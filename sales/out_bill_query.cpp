// 销货单据查询 (and its kinds) and the collection warning 收款预警 over the outgoing documents.
#include "sales/out_bill_query.h"

#include "common/document_reopeners.h"
#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "common/picker_services.h"
#include "config/config_services.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_queries.h"
#include "sales/out_query_design.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace {
using K = QueryFieldKind;

// The document columns the settings and rights show; most take their field out of 我想查询
// with them, the handler and the amounts only leave the grid.
QList<OutColumnOption> documentOptions() {
    // The settings are read at each call, so the fields offered by billSpec and the columns hidden
    // by ApplyColumnOptions follow the same rules. A false third value marks the entries that only
    // leave the grid: Out_Name and the three amounts.
    const bool p2 = CurOperator.P2, fix = InOutSeries("4") && SysPara.Store_Fix.on();
    return {{"Get_Days", SysPara.ViewGetDays.on()},       {"DuePay_Date", SysPara.ViewGetDays.on()},
            {"Out_Name", !SysPara.HideHandleMan.on(), false}, {"AmtMode_Name", !SysPara.HideAmtMode.on()},
            {"Leaguer_Card", !SysPara.HideScore.on()},    {"Pact_No", SysPara.ViewPact.on()},
            {"Hold_No", SysPara.ViewHold.on()},           {"Audit_State", SysPara.NeedAudit.on()},
            {"Audit_Man", SysPara.NeedAudit.on()},        {"Audit_Date", SysPara.NeedAudit.on()},
            {"Co_Seller", SysPara.ViewSeller.on()},       {"Chk_Man", SysPara.ViewChkMan.on()},
            {"Keep_Man", SysPara.ViewKeepMan.on()},       {"Acc_Man", SysPara.ViewAccMan.on()},
            {"Check_Man", SysPara.OutReCheckMan.on()},    {"TrafficMode_Name", SysPara.ViewTraffic.on()},
            {"Traffic_Fee", SysPara.ViewTraffic.on()},    {"Traffic_ToAmt", SysPara.ViewTraffic.on()},
            {"Receive_Man", SysPara.ViewReceiveMan.on()}, {"IS_Invoice", SysPara.ProfitRidInvoice.on()},
            {"oBizType_Name", SysPara.ViewBizType.on()},  {"MediFlow_Code", InOutSeries("135")},
            {"RecMedi_No", InOutSeries("1")},             {"Car_Type", InOutSeries("4")},
            {"Car_No", InOutSeries("4")},                 {"Car_KM", InOutSeries("4")},
            {"Fix_No", InOutSeries("4")},                 {"DrawMate_Man", InOutSeries("4")},
            {"CurState", fix},                            {"Work_Man", fix},
            {"Settle_Date", fix},                         {"OShould_Amt", p2, false},
            {"OReal_Amt", p2, false},                     {"Owe_Amt", p2, false}};
}

// The document list's fields in the order 我想查询 offers them.
QList<QueryField> allBillFields(bool returns) {
    // For returns only the captions of the number and the date change; the fields stay the same.
    // Each field here also stands in kBillColumns, so a new one belongs in both places.
    return {{"CurState", "当前状态"},
            {"Audit_State", "审核状态", K::Code},
            {"IS_Invoice", "是否开票"},
            {"oBillType_Name", "单据种类", K::Code},
            {"OutBase_No", returns ? "退货单号" : "出库单号"},
            {"PerOut_Date", returns ? "退货日期" : "出库日期", K::Date},
            {"StorePos_Name", "仓库", K::Code},
            {"Invoice_No", "票据号"},
            {"ClientType_Name", "客户类别", K::Code},
            {"Client_Property", "客户属性"},
            {"Get_Days", "收款天数", K::Number},
            {"DuePay_Date", "收款截至日期"},
            {"Client_ID2", "客户编号"},
            {"Client_Name", "客户", K::Code},
            {"OShould_Amt", "应收金额", K::Number},
            {"OReal_Amt", "实收金额", K::Number},
            {"Owe_Amt", "未收款", K::Number},
            {"Co_Seller", SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle},
            {"Audit_Date", "审核日期", K::Date},
            {"Audit_Man", "审核人"},
            {"AmtMode_Name", "付款方式", K::Code},
            {"oBizType_Name", "业务类型", K::Code},
            {"TrafficMode_Name", "运输方式", K::Code},
            {"Traffic_Fee", "运费", K::Number},
            {"Traffic_ToAmt", "运费算应收"},
            {"City_Name", "城市", K::Code},
            {"Receive_Man", "收货人"},
            {"Fix_No", "报修单号"},
            {"Car_No", "车牌号"},
            {"Car_Type", "车型"},
            {"Car_KM", "行驶里程", K::Number},
            {"Work_Man", "主修工"},
            {"Settle_Date", "结算日期", K::Date},
            {"Out_Name", "经手人"},
            {"Check_Man", "复核员"},
            {"Chk_Man", "质检员"},
            {"Keep_Man", "保管员"},
            {"Acc_Man", "会计"},
            {"Input_Man", "录入人"},
            {"Input_Date", "录入日期", K::Date},
            {"Input_Time", "时间"},
            {"Input_DateTime", "录入时间"},
            {"Price_No", "报价单号"},
            {"Pact_No", "合同编号"},
            {"Hold_No", "预留单号"},
            {"Head_No", "来源单号"},
            {"RecMedi_No", "病历号"},
            {"Leaguer_Card", "会员卡号"},
            {"OutRemark", "说明"},
            {"DrawMate_Man", "领料人"},
            {"MediFlow_Code", "药品流通监管码"}};
}

// The document grid's columns, in the order it shows them (not that of 我想查询: the invoice
// number follows the amounts, the requisitioner the car number).
const char* const kBillColumns =
    "CurState,Audit_State,IS_Invoice,oBillType_Name,OutBase_No,PerOut_Date,StorePos_Name,ClientType_Name,Client_Property,"
    "Get_Days,DuePay_Date,Client_ID2,Client_Name,OShould_Amt,OReal_Amt,Owe_Amt,Invoice_No,Co_Seller,Audit_Man,Audit_Date,"
    "AmtMode_Name,oBizType_Name,TrafficMode_Name,Traffic_Fee,Traffic_ToAmt,City_Name,Receive_Man,Fix_No,Car_No,DrawMate_Man,"
    "Car_Type,Car_KM,Work_Man,Settle_Date,Out_Name,Check_Man,Chk_Man,Keep_Man,Acc_Man,Input_Man,Input_Date,Input_Time,"
    "Input_DateTime,Price_No,Pact_No,Hold_No,Head_No,RecMedi_No,Leaguer_Card,OutRemark,MediFlow_Code";

// V_aOutMemo has a row for each goods row, and RowNo=1 keeps one per document. The text ends
// inside its where clause with a space, so further conditions can follow.
QString billSql() { return QStringLiteral("select ") + QLatin1String(kBillColumns) + QStringLiteral(" from V_aOutMemo where RowNo=1 "); }

// The rows of the focused document, their captions from the parameters.
struct RowColumn {
    // Points at string literals, so nothing has to be freed. The caption is a QString because some
    // are put together from the settings.
    const char* field;
    QString caption;
};
// The one list behind the lower grid: the constructor takes its captions from it and LoadDetail
// its select, so a column added here appears in both, in this order.
QList<RowColumn> rowColumns() {
    const QString goods = SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
    // With JobPriceSale on, the fields Retail_Price and Sell_Amt stay the same and are only
    // captioned as wholesale price and amount.
    const bool job = SysPara.JobPriceSale.on();
    return {{"RowNo", "行号"},
            {"InvoiceState", "开票状态"},
            {"StorePos_Name", "仓库"},
            {"Material_ID", goods + "编号"},
            {"Material_Name", goods + "名称"},
            {"In_Date", "入库日期"},
            {"Material_Pattern", "规格型号"},
            {"MaterialUnit_Name", "单位"},
            {"Batch_No", "批号"},
            {"Create_Date", "生产日期"},
            {"Valid_Date", "有效期至"},
            {"PerOut_Num", "出库数量"},
            {"Retail_Price", job ? "批发价" : "零售单价"},
            {"Sell_Amt", job ? "批发金额" : "零售金额"},
            {"Out_UnitPrice", "出库单价"},
            {"Out_Agio", SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle},
            {"FitPrice", "优惠额"},
            {"In_Amt", "成本额"},
            {"CurOut_Amt", "销售金额"},
            {"Score_Amt", "会员积分"},
            {"CardFee", "刷卡扣费"},
            {"InvoiceFee", "开发票税"},
            {"Profit_Amt", "利润额"},
            {"Out_Tax", "税率%"},
            {"Create_Addr", OriginWord()},
            {"IsAgentSale", "是否代销"},
            {"OBat_No", "出库批号"},
            {"Row_Remark", "备注"},
            {"Protect_Month", "保质期(月)"},
            {"MaterialBigType_Name", "大类"},
            {"MidType_Name", "中类"},
            {"MaterialTinyType_Name", "小类"},
            {"ReagentType_Name", "剂型"},
            {"Color_Name", "颜色"},
            {"Bar_No", "条码号"},
            {"outList_No", "入库序号"},
            {"OutInWare_No", "入库单号"},
            {"Order_ID", "序号"},
            {"OStorePos_ID", "仓库编号"}};
}

// The bill list over the outgoing spec: one line per document, the newest focused, its rows below.
QueryWindowSpec billSpec(char kind) {
    // Starts from the spec shared by the outgoing queries and sets what this window needs on top.
    // Kind 'Y' gets the captions for returns.
    QueryWindowSpec spec = OutQuerySpec(kind);
    spec.designSql = billSql();
    spec.fields = OfferedOutFields(allBillFields(kind == 'Y'), documentOptions());
    // Split from the same text as the select, so the grid's columns and the query cannot drift
    // apart.
    spec.columns = QString::fromLatin1(kBillColumns).split(',');
    spec.keyField = QStringLiteral("OutBase_No");
    spec.countField = QStringLiteral("Invoice_No");
    spec.detailGrid = true;
    spec.lastFocused = true;
    return spec;
}

}  // namespace

// The base class builds the window from the spec. A warnDays of 0 or more turns the same window
// into the collection warning, under an object name of its own; a negative one gives the ordinary
// query.
TQryBillOut_F::TQryBillOut_F(char kind, int warnDays, QWidget* parent)
    : TQueryWindow(billSpec(kind), parent),
      kind_(kind) {
    setObjectName(warnDays >= 0 ? QStringLiteral("QryBillOutWarn_F") : QStringLiteral("QryBillOut_F"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    dxDBGrid1->SetSumColumns({QStringLiteral("OShould_Amt"), QStringLiteral("OReal_Amt"), QStringLiteral("Owe_Amt"),
                              QStringLiteral("Traffic_Fee")});
    // The captions are matched to the rows by field name, so both lists are filled in step.
    QStringList fields, captions;
    for (const RowColumn& c : rowColumns()) {
        fields << QLatin1String(c.field);
        captions << c.caption;
    }
    dxDBGrid2->SetCaptions(fields, captions);

    // The three shared buttons all come back to Reopen with a mode letter. Their pointers are kept
    // because UpdateActions and LoadDetail enable them by the state of the list.
    const OutDocumentButtons document = AddOutDocumentButtons(this, [this](char mode) { Reopen(mode); });
    BtnOutmemo = document.modify;
    btnAudit = document.audit;
    btnPrintOut = document.print;
    btnPopMenu = AddActionButton("btnPopMenu", QStringLiteral(" 功能&L →"), true);
    PopupMenu_Act = new QMenu(this);
    NMutiInvoiceList = PopupMenu_Act->addAction(QStringLiteral("发票清单(多单)"), this, &TQryBillOut_F::PrintInvoiceList);
    connect(btnPopMenu, &QPushButton::clicked, this,
            [this] { PopupMenu_Act->popup(btnPopMenu->mapToGlobal(QPoint(0, btnPopMenu->height()))); });
    buildDocumentMenu();
    buildRowMenu();
    // buildDocumentMenu has filled Repair just before, so this must come after it. The button is
    // moved to the row of the others only where there is one.
    if (Repair.printSettle) pButtons->layout()->addWidget(Repair.printSettle);
    btnGetCarInfor = AddActionButton("btnGetCarInfor", QStringLiteral("带回报修信息&G"), true);
    // Stays hidden unless UseForRepairBringBack is called; enableBringBack takes the hidden button
    // as the sign that this window is not in that role.
    btnGetCarInfor->hide();
    connect(btnGetCarInfor, &QPushButton::clicked, this, &TQryBillOut_F::btnGetCarInforClick);
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    // A new result also has to refresh the rows below, for example to clear them when it is empty
    // and no row becomes current.
    connect(dxDBGrid1, &TResultGrid::Reopened, this, [this] { LoadDetail(); });
    // Comes after the menus and connections: buildWarning hides actions made above and runs its
    // query at once.
    if (warnDays >= 0) buildWarning(warnDays);
    UpdateActions();
}

// Puts this window's entries above those the grid's menu already has. The menus must be complete
// before UpdateActions, which uses their actions without checking for null.
void TQryBillOut_F::buildDocumentMenu() {
    QMenu* menu = dxDBGrid1->Menu();
    // Every entry is inserted before this action, so they appear in the order of the code. On an
    // empty menu value(0) is null, and Qt then appends instead.
    QAction* first = menu->actions().value(0);
    const auto add = [&](const QString& caption, const QKeySequence& key = {}) { return TQueryWindow::AddKeyedMenuItem(this, menu, first, caption, key); };
    Reopening = AddOutReopenActions(this, menu, first, [this](char mode) { Reopen(mode); });
    auto* link = new QMenu(QStringLiteral("关联"), menu);
    NLink = menu->insertMenu(first, link);
    // F3 is the document's client here and the row's stock in the rows below: each grid keeps its own.
    NClientInfo = TQueryWindow::AddKeyedMenuItem(dxDBGrid1, link, nullptr, QStringLiteral("客户详情..."), Qt::Key_F3);
    NHead_No = link->addAction(QStringLiteral("来源单"));
    for (QAction* a : {NLink, NHead_No}) a->setEnabled(false);   // until a document is listed
    Repair = AddOutRepairActions(this, dxDBGrid1, menu, link, first, true);
    NDel = add(QStringLiteral("删除当前单据"));
    NAllPaper = add(QStringLiteral("显示所有单据"));
    NAllPaper->setCheckable(true);
    // Kind 'A' already lists documents of every kind, so there is nothing to switch.
    NAllPaper->setVisible(kind_ != 'A');
    NIsPrice = add(QStringLiteral("隐含价格"), QKeySequence(Qt::CTRL | Qt::Key_D));
    NIsPrice->setCheckable(true);
    menu->insertSeparator(first);
    connect(NClientInfo, &QAction::triggered, this, [this] {
        // Needs a listed document and the right BA, and then CanEditClient must allow this very
        // client before the editor opens.
        if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("BA"))) return;
        const QString client = focused("Client_ID2");
        if (!CanEditClient(client)) return;
        // The editor gets the client as a condition beginning with "and". The client is matched
        // within the current unit.
        EditClient('E', QStringLiteral(" and Client_ID=") + QuotedStr(client) + QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ',
                   QStringLiteral("03"));
    });
    connect(NHead_No, &QAction::triggered, this, &TQryBillOut_F::OpenSourceDocument);
    connect(NDel, &QAction::triggered, this, &TQryBillOut_F::DeleteDocument);
    // Ticking only starts the query again; FormConditions reads the tick and leaves the kind
    // filter out.
    connect(NAllPaper, &QAction::triggered, this, [this] { RunQuery(); });
    // The tick arrives as `hide`. The amounts of the document list and the price columns of the
    // rows below are switched together.
    connect(NIsPrice, &QAction::triggered, this, [this](bool hide) {
        const QStringList amounts{QStringLiteral("OShould_Amt"), QStringLiteral("OReal_Amt"), QStringLiteral("Owe_Amt")};
        ShowOutPrices(dxDBGrid1, amounts, !hide);
        ShowOutPrices(dxDBGrid2, kOutPriceColumns, !hide);
        if (!hide) ApplyColumnOptions();   // what the rights and settings hide stays hidden
    });
}

// Works like buildDocumentMenu, for the grid of rows: the shared goods actions first, then the
// delete entry and a separator, all above the grid's own entries.
void TQryBillOut_F::buildRowMenu() {
    QMenu* menu = dxDBGrid2->Menu();
    QAction* first = menu->actions().value(0);
    const OutGoodsActions goods = AddOutGoodsActions(dxDBGrid2, dxDBGrid2, menu, first);
    NRemainNum = goods.remain;
    NHoldNum = goods.hold;
    NMaterial = goods.material;
    NLinkIn = goods.linkIn;
    NInvoiceNum = goods.invoice;
    NOutHis = goods.outHis;
    NInHis = goods.inHis;
    NInOutHis = goods.inOutHis;
    NDelRow = new QAction(QStringLiteral("删除当前行"), this);
    menu->insertAction(first, NDelRow);
    menu->insertSeparator(first);
    connect(NDelRow, &QAction::triggered, this, &TQryBillOut_F::DeleteRow);
    // A double click runs the menu action itself, so it does nothing while UpdateActions has that
    // action disabled.
    connect(dxDBGrid2, &QAbstractItemView::doubleClicked, NInvoiceNum, &QAction::trigger);
}

// BuildWarnPanel comes first, as the button and panel used below are its work. What changes
// documents, the button row and the rows below are then hidden, and the first warning is run
// without waiting for a click.
void TQryBillOut_F::buildWarning(int days) {
    QHBoxLayout* row = BuildWarnPanel(days);
    btnWarnOK->setAutoDefault(false);   // Enter on 查询 does not run the warning here
    btnWarnExcel = new QPushButton(QStringLiteral("存成EXCEL &A"), pWarn);
    // Placed right after the run button whatever else stands in the row; setTabOrder then makes
    // the Tab key follow the same order.
    row->insertWidget(row->indexOf(btnWarnOK) + 1, btnWarnExcel);
    setTabOrder(btnWarnOK, btnWarnExcel);
    pButtons->hide();
    for (QAction* a : {NIsPrice, Reopening.modify, Reopening.special, NDel, NAllPaper}) a->setVisible(false);
    // LoadDetail leaves at once for a hidden grid, so the warning never reads the rows of a
    // document.
    dxDBGrid2->hide();
    connect(btnWarnOK, &QPushButton::clicked, this, &TQryBillOut_F::RunWarning);
    connect(btnWarnExcel, &QPushButton::clicked, this, [this] { SaveGridAsExcel(dxDBGrid1, QString()); });
    RunWarning();
}

// The number of days chosen becomes the setting OutGetDays, in memory and in LocalPara, and then
// the condition for the query is built from it.
void TQryBillOut_F::RunWarning() {
    SysPara.OutGetDays = QString::number(eMaxDays->value());
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("OutGetDays"), SysPara.OutGetDays.text);
    QString due;
    // The command fills `due` with the condition on Get_Days for the chosen number of days; it
    // comes back through the last argument.
    RunCommand<void(const QString&, int, QString&)>(QStringLiteral("DueDateFilter"), QStringLiteral("Get_Days"), eMaxDays->value(), due);
    // Keeps only what is still to be collected: 100 due with 60 received is listed, 100 with 100
    // is not. It must be set before RunQuery, as FormConditions hands it to the query.
    collection_ = due + QStringLiteral(" and OShould_Amt>OReal_Amt ");
    RunQuery();
}

SqlPart TQryBillOut_F::FormConditions() const {
    // The collection warning's documents are every kind's; the operator's own-data
    // restrictions hold for it as for every list.
    if (IsWarning()) return {collection_, {}};
    // An empty part means no limit by kind: for kind 'A', when all documents are asked for, or
    // when the switch for that is not shown.
    if (kind_ == 'A' || NAllPaper->isChecked() || !NAllPaper->isVisible()) return {};
    return {OutKindFilter(kind_), {}};
}

QString TQryBillOut_F::focused(const char* field) const { return dxDBGrid1->FocusedText(QLatin1String(field)); }
QString TQryBillOut_F::focusedRow(const char* field) const { return dxDBGrid2->FocusedText(QLatin1String(field)); }

// Sets the actions by whether the list has rows at all. LoadDetail then narrows some of them by
// the state of the focused document, so it has the last word after a row change.
void TQryBillOut_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    BtnOutmemo->setEnabled(rows);
    for (QAction* a : {NMutiInvoiceList, Reopening.modify, Reopening.view, Reopening.special, Reopening.audit}) a->setEnabled(rows);
    btnPrintOut->setEnabled(rows);
    NLink->setEnabled(rows);   // 关联 follows 打印出库单
    btnAudit->setEnabled(rows);
    enableBringBack();
    for (QAction* a : {NClientInfo, NRemainNum, NMaterial, NHoldNum, NInHis, NOutHis, NInOutHis, NLinkIn, NInvoiceNum}) a->setEnabled(rows);
}

// Reads the goods rows of the focused document and fits the actions to it. It runs at each change
// of the current row, after each new result and after a change to the document.
void TQryBillOut_F::LoadDetail() {
    // isHidden is true after an explicit hide(), as in the collection warning, where the rows are
    // not shown and need no query.
    if (!dxDBGrid2 || dxDBGrid2->isHidden()) return;
    // With no document to read, the rows of the last one must not stay on display.
    if (dxDBGrid1->RecordCount() == 0) {
        dxDBGrid2->Model()->Clear();
        NHead_No->setEnabled(false);
        return;
    }
    QStringList columns;
    for (const RowColumn& c : rowColumns()) columns << QLatin1String(c.field);
    // The document number is matched within the current unit, and both are bound as values. The
    // rows come in the order of their row number.
    dxDBGrid2->Open(QStringLiteral("select ") + columns.join(',') +
                        QStringLiteral(" from V_aOutMemo where 1=1 and OutBase_No=? and ComUnit_ID=? order by RowNo"),
                    {focused("OutBase_No"), DBVarObj->CurComUnitID});
    // Opening gives the grid a new result, so the columns that settings and rights hide are hidden
    // again.
    ApplyColumnOptions();
    // An audited document, or one that needs none, is changed no more.
    if (btnAudit->isVisible()) {
        // Set in both directions: leaving an audited document for an open one enables these again.
        const bool open = OutAuditOpen(focused("Audit_State"));
        for (QWidget* w : {static_cast<QWidget*>(BtnOutmemo), static_cast<QWidget*>(btnAudit)}) w->setEnabled(open);
        Reopening.modify->setEnabled(open);
        Reopening.audit->setEnabled(open);
    }
    // Only a document that names its source can open it.
    NHead_No->setEnabled(!focused("Head_No").isEmpty());
    UpdateOutRepairActions(Repair, dxDBGrid1);
    enableBringBack();
    NDelRow->setEnabled(dxDBGrid2->RecordCount() > 0);
}

// Each entry pairs a column with whether it may be shown. Cost needs P1, prices and sales amounts
// P2, profit P6, and the discount both P2 and P5. The last three are never shown but stay in the
// select, as DeleteRow reads Order_ID from the focused row. Both this window and its openers call
// it, after anything that could bring columns back.
void TQryBillOut_F::ApplyColumnOptions() {
    HideOptionColumns(dxDBGrid1, documentOptions());
    if (!dxDBGrid2) return;
    const bool p2 = CurOperator.P2;
    HideOptionColumns(dxDBGrid2, {{"InvoiceState", SysPara.SaleInvoiceNum.on()}, {"OBat_No", SysPara.OBatchNo.on()},
                {"Protect_Month", SysPara.OutProtectMonth.on()}, {"IsAgentSale", SysPara.AgentSale.on()},
                {"MidType_Name", SysPara.FourDir.on()},          {"Batch_No", SysPara.ViewBatch_No.on()},
                {"Valid_Date", SysPara.ViewValid_Date.on()},     {"Create_Date", SysPara.ViewCreate_Date.on()},
                {"ReagentType_Name", InOutSeries("135")},        {"Color_Name", !SysPara.IsHideColor.on()},
                {"Row_Remark", SysPara.ViewRow_Remark.on()},     {"StorePos_Name", SysPara.MutiStoreOut.on()},
                {"FitPrice", SysPara.CacuFitPrice.on()},         {"In_Amt", CurOperator.P1},
                {"Retail_Price", p2},                            {"Sell_Amt", p2},
                {"Out_UnitPrice", p2},                           {"CurOut_Amt", p2},
                {"Out_Agio", p2 && CurOperator.P5},              {"Out_Tax", SysPara.ViewOutTax.on() || SysPara.OutMemoTax.on()},
                {"Profit_Amt", CurOperator.P6},                  {"CardFee", SysPara.ProfitRidCard.on() && p2},
                {"InvoiceFee", SysPara.ProfitRidInvoice.on() && p2}, {"Bar_No", SysPara.ScanBar.on()},
                {"outList_No", false},                           {"Order_ID", false},
                {"OStorePos_ID", false}});
}

// Every way to reopen a document ends here: the buttons and the menu entries differ only in the
// mode. The rows are read again only when something was changed.
void TQryBillOut_F::Reopen(char mode) {
    const bool changed = ReopenFocusedOut(this, dxDBGrid1, mode, "OutBase_No");
    if (changed) LoadDetail();
}

// The action is off without a source number, and the check here holds for a call by any other way.
// The result is not used, since the document opened is not the one in focus.
void TQryBillOut_F::OpenSourceDocument() {
    const QString head = focused("Head_No");
    if (dxDBGrid1->RecordCount() == 0 || head.isEmpty()) return;
    ReopenDocument(QStringLiteral("ReopenOutMemo"), '0', head, QStringLiteral("来源单"));
    // Set again after the other document has returned, so that the caption names this window.
    SetFunctionCaption(windowTitle());
}

// False from DeleteOutDocument leaves the list as it is; only a deletion that was done runs the
// query again.
void TQryBillOut_F::DeleteDocument() {
    if (dxDBGrid1->RecordCount() == 0 || !DeleteOutDocument(focused("OutBase_No"))) return;
    RequeryOutList(this);
}

void TQryBillOut_F::DeleteRow() {
    if (dxDBGrid1->RecordCount() == 0 || dxDBGrid2->RecordCount() == 0) return;
    // The number is read before the deletion, while the document is surely still in focus.
    const QString no = focused("OutBase_No");
    // The row is named by its hidden Order_ID and not by the row number on display.
    if (!DeleteOutRow(no, focusedRow("Order_ID"))) return;
    LoadDetail();
    // LoadDetail has just read the rows anew, so the count tells what is left. With rows left the
    // list above stays, and so does its focus.
    if (dxDBGrid2->RecordCount() > 0) return;
    // The document's last row went: the document went with it.
    RequeryOutList(this);
}

// Called after construction by the repair settlement's command. show() must come before
// enableBringBack, which does nothing while the button is hidden. The entries for settling are
// taken away here, and either may be null.
void TQryBillOut_F::UseForRepairBringBack() {
    btnGetCarInfor->show();
    if (Repair.settle) Repair.settle->setVisible(false);
    if (Repair.printSettle) Repair.printSettle->hide();
    enableBringBack();
}

// A requisition brings its repair order back while the order is not settled and names its car.
void TQryBillOut_F::enableBringBack() {
    if (btnGetCarInfor->isHidden()) return;
    btnGetCarInfor->setEnabled(dxDBGrid1->RecordCount() > 0 && focused("CurState") != QStringLiteral("已结算") &&
                               !focused("Fix_No").isEmpty() && !focused("Car_No").isEmpty());
}

// Hands the repair order number to the caller through CodeResult. The state is checked again here,
// so a settled order is refused with a message even if the button could be pressed.
void TQryBillOut_F::btnGetCarInforClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    if (focused("CurState") == QStringLiteral("已结算")) {
        ShowWarning(QStringLiteral("此出库单已结算，不能回带！"));
        return;
    }
    if (AskWarning(QStringLiteral("确实要将 ") + focused("Car_No") + QStringLiteral(" 的信息带回结算界面吗？")) != IDYES) return;
    // Set before close(): the command that opened the window reads the row as soon as
    // ShowModalWindow returns. A refusal above leaves the row empty and the window open.
    CodeResult.SetRow({QStringLiteral("Fix_No")}, {focused("Fix_No")});
    close();
}

// Prints the invoice list for all the documents listed, not just the focused one.
void TQryBillOut_F::PrintInvoiceList() {
    if (dxDBGrid1->RecordCount() == 0) return;
    TResultModel* m = dxDBGrid1->Model();
    // The loop below runs over the model's rows, so those not fetched yet must be brought in
    // first.
    m->FetchAll();
    const int col = m->FieldIndex(QStringLiteral("OutBase_No"));
    QString numbers;
    // Numbers A1 and A2 give 'A1','A2', with the last comma left on; PrintOutBill receives the
    // text in that form.
    for (int r = 0; r < m->rowCount(); ++r) numbers += '\'' + m->RawText(r, col).trimmed() + QStringLiteral("',");
    PrintOutBill(numbers);
}

// Opens the same window for the kind of document now set in OutBillKind, under its own title.
// Without the right CJ nothing opens.
void OpenPosBillQry() {
    if (!DBVarObj->CheckPower(QStringLiteral("CJ"))) return;
    auto* q = new TQryBillOut_F(DBVarObj->OutBillKind);
    q->setWindowTitle(QStringLiteral("Pos销售单据查询"));
    // The stored layouts are loaded first and the options applied after them, so a layout cannot
    // bring back a column that rights or settings hide.
    for (TResultGrid* g : q->findChildren<TResultGrid*>()) g->LoadGridLayout();
    q->ApplyColumnOptions();
    ShowModalWindow(q);
}

namespace {
// The initializer runs when the program starts, so the window and the command are known by name
// before anyone asks for them. The bool exists only to have the lambda run.
const bool registered = [] {
    // A role without a kind, that is 0, opens the list of every kind. warnDays decides between the
    // query and the collection warning.
    RegisterWindow(QStringLiteral("TQryBillOut_F"),
                   [](const WindowRole& role) -> QWidget* { return new TQryBillOut_F(role.kind ? role.kind : 'A', role.warnDays); });
    // The repair settlement's 出库单查询: the repair order of the requisition brought back, or
    // nothing.
    RegisterCommand<QString()>(QStringLiteral("BringBackRepairOrder"), []() -> QString {
        if (!DBVarObj->CheckPower(QStringLiteral("CJ"))) return QString();
        // Cleared first, so that closing the window without a choice returns an empty number and
        // not one left from an earlier pick.
        CodeResult.ClearRow();
        auto* q = new TQryBillOut_F('N');
        q->setWindowTitle(QStringLiteral("出库单据查询"));
        q->UseForRepairBringBack();
        // Applied after the window has its role and before it is shown, so the hidden columns
        // never appear.
        q->ApplyColumnOptions();
        ShowModalWindow(q);
        // Read after the modal window has closed; btnGetCarInforClick is what puts the number
        // there.
        return CodeResult.Field(QStringLiteral("Fix_No"));
    });
    return true;
}();
}  // namespace
