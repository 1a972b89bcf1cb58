// 销货明细查询 (and its kinds) over the outgoing rows.
#include "sales/out_memo_query.h"

#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_query_design.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QLayout>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace {
using K = QueryFieldKind;

// Lists the fields by database name, caption and kind. The list serves twice: rowSpec offers these
// fields for conditions, and ApplyColumnOptions hides grid columns whose names are not in it. A
// new view column therefore stays hidden until it is added here. The returns flag changes captions
// only, not names.
QList<QueryField> rowFields(bool returns) {
    // The configured word for goods is put in front of the captions, so 商品 yields 商品号 and 商品名称.
    const QString goods = SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
    // Uses the configured title when there is one. The fallback is a plain char literal with
    // Chinese text, so it has to be decoded as UTF-8.
    const auto title = [](const QString& t, const char* fallback) { return t.isEmpty() ? QString::fromUtf8(fallback) : t; };
    return {{"CurState", "当前状态"},
            {"InvoiceState", "开票状态"},
            {"Audit_State", "审核状态", K::Code},
            {"oBillType_Name", "单据种类", K::Code},
            {"StorePos_Name", "仓库", K::Code},
            {"OutBase_No", returns ? "退货单号" : "出库单号"},
            {"Order_ID", "序号", K::Number},
            {"Material_ID", goods + "号"},
            {"Material_Name", goods + "名称", K::Code},
            {"Material_Pattern", "规格型号"},
            {"MaterialUnit_Name", "单位", K::Code},
            {"Batch_No", "批号"},
            {"Create_Date", "生产日期", K::Date},
            {"Valid_Date", "有效期至"},
            {"PerOut_Date", returns ? "退货日期" : "出库日期", K::Date},
            {"PerOut_Num", "出库数量", K::Number},
            {"Retail_Price", SysPara.JobPriceSale.on() ? "批发价" : "零售单价", K::Number},
            {"Sell_Amt", "零售金额", K::Number},
            {"Out_UnitPrice", "出库单价", K::Number},
            {"Out_Agio", title(SysPara.AgioTitle, "折扣"), K::Number},
            {"FitPrice", "优惠额", K::Number},
            {"In_Amt", "成本额", K::Number},
            {"CurOut_Amt", "销售金额", K::Number},
            {"Score_Amt", "会员积分", K::Number},
            {"CardFee", "刷卡扣费", K::Number},
            {"InvoiceFee", "开发票税", K::Number},
            {"Profit_Amt", "利润额", K::Number},
            {"Out_Tax", "税率%", K::Number},
            {"Invoice_No", "票据号"},
            {"ClientType_Name", "客户类别", K::Code},
            {"Client_Property", "客户属性"},
            {"Client_ID2", "客户编号"},
            {"Client_Name", "客户", K::Code},
            {"SupplierCom_Name", "供应商", K::Code},
            {"Co_Seller", title(SysPara.SellerTitle, "业务员")},
            {"AmtMode_Name", "付款方式", K::Code},
            {"oBizType_Name", "业务类型", K::Code},
            {"Audit_Date", "审核日期", K::Date},
            {"Audit_Man", "审核人"},
            {"Out_Name", "经手人"},
            {"Check_Man", "复核员"},
            {"Chk_Man", "质检员"},
            {"Keep_Man", "保管员"},
            {"Acc_Man", "会计"},
            {"MaterialBigType_Name", "大类", K::Code},
            {"MidType_Name", "中类", K::Code},
            {"MaterialTinyType_Name", "小类", K::Code},
            {"In_Date", "入库日期", K::Date},
            {"Unit_Price", "入库单价", K::Number},
            {"Color_Name", "颜色", K::Code},
            {"ReagentType_Name", "剂型"},
            {"Create_Addr", OriginWord()},
            {"Fix_No", "报修单号"},
            {"IsAgentSale", "是否代销"},
            {"OBat_No", "出库批号"},
            {"Row_Remark", "备注"},
            {"Protect_Month", "保质期(月)", K::Number},
            {"Bar_No", "条码号"},
            {"TrafficMode_Name", "运输方式", K::Code},
            {"Traffic_ToAmt", "运费算应收"},
            {"City_Name", "城市", K::Code},
            {"Receive_Man", "收货人"},
            {"MediFlow_Code", "药品流通监管码"},
            {"Price_No", "报价单号"},
            {"Pact_No", "合同编号"},
            {"Hold_No", "预留单号"},
            {"OutRemark", "说明"},
            {"Tel", "电话"},
            {"Sex", "性别"},
            {"IDcard", "身份证号"},
            {"Post_Addr", "通讯地址"},
            {"Leaguer_Card", "会员卡号"},
            {"RowNo", "行号", K::Number},
            {"Input_Man", "录入人"},
            {"Input_Date", "录入日期", K::Date},
            {"Input_Time", "时间"},
            {"Input_DateTime", "录入时间"},
            {"outList_No", "入库序号", K::Number},
            {"OutInWare_No", "入库单号"},
            {"Car_No", "车牌号"},
            {"Car_Type", "车型"},
            {"Car_KM", "行驶里程", K::Number},
            {"Work_Man", "主修工"},
            {"Settle_Date", "结算日期", K::Date},
            {"DrawMate_Man", "领料人"},
            {"OStorePos_ID", "仓库编号", K::Text, false}};
}

// The field and column options: each shown only when its setting or right says so.
QList<OutColumnOption> columnOptions() {
    // P2 governs the sale prices and amounts; P1 governs cost, P5 the discount and P6 the profit.
    const bool p2 = CurOperator.P2;
    // Each name is paired with whether it may be shown, and must be spelled as in rowFields. The
    // same list limits both the condition fields and the grid columns, so a user without P1 is
    // neither offered the cost as a condition nor shown it in the grid. Some entries need two
    // things at once, such as CardFee, which takes its setting and P2. OStorePos_ID is switched
    // off for everybody.
    return {{"Score_Amt", !SysPara.HideScore.on()},         {"Leaguer_Card", !SysPara.HideScore.on()},
            {"InvoiceState", SysPara.SaleInvoiceNum.on()},   {"Protect_Month", SysPara.OutProtectMonth.on()},
            {"Pact_No", SysPara.ViewPact.on()},              {"Hold_No", SysPara.ViewHold.on()},
            {"Bar_No", SysPara.ScanBar.on()},                {"OBat_No", SysPara.OBatchNo.on()},
            {"AmtMode_Name", !SysPara.HideAmtMode.on()},     {"Color_Name", !SysPara.IsHideColor.on()},
            {"Out_Name", !SysPara.HideHandleMan.on()},       {"Audit_State", SysPara.NeedAudit.on()},
            {"Audit_Man", SysPara.NeedAudit.on()},           {"Audit_Date", SysPara.NeedAudit.on()},
            {"Co_Seller", SysPara.ViewSeller.on()},          {"IsAgentSale", SysPara.AgentSale.on()},
            {"Chk_Man", SysPara.ViewChkMan.on()},            {"Keep_Man", SysPara.ViewKeepMan.on()},
            {"Acc_Man", SysPara.ViewAccMan.on()},            {"Check_Man", SysPara.OutReCheckMan.on()},
            {"TrafficMode_Name", SysPara.ViewTraffic.on()},  {"Traffic_ToAmt", SysPara.ViewTraffic.on()},
            {"Receive_Man", SysPara.ViewReceiveMan.on()},    {"MidType_Name", SysPara.FourDir.on()},
            {"Batch_No", SysPara.ViewBatch_No.on()},         {"Valid_Date", SysPara.ViewValid_Date.on()},
            {"Create_Date", SysPara.ViewCreate_Date.on()},   {"oBizType_Name", SysPara.ViewBizType.on()},
            {"Row_Remark", SysPara.ViewRow_Remark.on()},     {"FitPrice", SysPara.CacuFitPrice.on()},
            {"Out_Tax", SysPara.ViewOutTax.on() || SysPara.OutMemoTax.on()},
            {"ReagentType_Name", InOutSeries("135")},        {"MediFlow_Code", InOutSeries("135")},
            {"CurState", InOutSeries("4")},                  {"Car_Type", InOutSeries("4")},
            {"Car_No", InOutSeries("4")},                    {"Car_KM", InOutSeries("4")},
            {"Fix_No", InOutSeries("4")},                    {"DrawMate_Man", InOutSeries("4")},
            {"Work_Man", InOutSeries("4") && SysPara.Store_Fix.on()}, {"Settle_Date", InOutSeries("4") && SysPara.Store_Fix.on()},
            {"In_Amt", CurOperator.P1},                      {"Unit_Price", CurOperator.P1},
            {"Retail_Price", p2},                            {"Sell_Amt", p2},
            {"Out_UnitPrice", p2},                           {"CurOut_Amt", p2},
            {"Out_Agio", CurOperator.P5},                    {"Profit_Amt", CurOperator.P6},
            {"CardFee", SysPara.ProfitRidCard.on() && p2},   {"InvoiceFee", SysPara.ProfitRidInvoice.on() && p2},
            {"OStorePos_ID", false}};
}

// The columns the out rows give as V_aOutMemo shows them, and the sums it reckons with the
// goods' cost: the whole list's totals read these without the view's thirteen name look-ups.
const char* const kPlainOutColumns[] = {
    "In_Date",     "Client_Property", "Invoice_No",   "Order_ID",     "OutBase_No",  "RowNo",         "Batch_No",    "Row_Remark",
    "OBat_No",     "Input_Date",      "Input_Time",   "Protect_Month", "Score_Amt",  "Material_ID",   "outList_No",  "OutInWare_No",
    "PerOut_Num",  "Price_No",        "Pact_No",      "Hold_No",      "Head_No",     "Out_UnitPrice", "Unit_Price",  "Out_Tax",
    "PerOut_Date", "Audit_Man",       "ComUnit_ID",   "OutRemark",    "ClientType_ID", "Chk_Man",     "Keep_Man",    "Acc_Man",
    "Check_Man",   "Client_ID2",      "Retail_Price", "Out_Agio",     "Input_Man",   "Out_Name",      "TrafficMode_ID", "Traffic_Fee",
    "oBillType_ID", "iBillType_ID",   "oBizType_ID",  "Mobile",       "linkMan_Name", "Client_Name",  "Tel",         "Sex",
    "Leaguer_Card", "IDcard",         "Post_Addr",    "OStorePos_ID", "Co_Seller",   "OShould_Amt",   "OReal_Amt",   "Face_Quali",
    "AmtMode_ID",  "Car_Type",        "Car_No",       "Car_KM",       "Input_DateTime", "Fix_No",     "Work_Man",    "TrafficFee",
    "CardFee",     "InvoiceFee",      "DrawMate_Man", "MediFlow_Code", "Receive_Man", "Get_Days",     "City_Name",   "RecMedi_No"};

// Names the columns that outTotalsSource delivers. The plain ones come from the same array in both
// functions; the five reckoned ones are written out in each, so a change to an alias there must be
// repeated here.
QStringList outTotalsColumns() {
    QStringList columns;
    for (const char* c : kPlainOutColumns) columns << QLatin1String(c);
    return columns << QStringLiteral("Sell_Amt") << QStringLiteral("FitPrice") << QStringLiteral("In_Amt") << QStringLiteral("CurOut_Amt")
                   << QStringLiteral("Profit_Amt");
}

// Builds a derived table that stands in for V_aOutMemo when totals are summed. Its column names
// have to match the view's, since conditions written for the view are meant to work on it too.
QString outTotalsSource() {
    QStringList columns;
    // The prefix is needed because the joined goods table has columns of the same name, such as
    // Material_ID and Retail_Price, which would be ambiguous.
    for (const char* c : kPlainOutColumns) columns << QStringLiteral("a.") + QLatin1String(c);
    // A row without its own purchase price, null or zero, is costed at the goods' Cost_Price: with
    // Unit_Price 0 and Cost_Price 6, ten pieces cost 60.
    const QString cost = QStringLiteral("case when coalesce(a.Unit_Price, 0) = 0 then m.Cost_Price else a.Unit_Price end");
    // Traced for 10 pieces with retail price 12, out price 10 and cost 6: Sell_Amt is 120,
    // FitPrice 20, In_Amt 60 and CurOut_Amt 100. Profit_Amt is 10 * (10 - 6) = 40 less the two
    // fees, so a card fee of 1 leaves 39. The fees are coalesced because a null in the subtraction
    // would make the whole profit null.
    columns << QStringLiteral("a.PerOut_Num * a.Retail_Price as Sell_Amt")
            << QStringLiteral("(a.Retail_Price - a.Out_UnitPrice) * a.PerOut_Num as FitPrice")
            << cost + QStringLiteral(" * a.PerOut_Num as In_Amt") << QStringLiteral("a.PerOut_Num * a.Out_UnitPrice as CurOut_Amt")
            << QStringLiteral("a.PerOut_Num * (a.Out_UnitPrice - ") + cost +
                   QStringLiteral(") - coalesce(a.CardFee, 0) - coalesce(a.InvoiceFee, 0) as Profit_Amt");
    // The left join keeps rows whose goods are no longer in aMaterial, so their quantities and
    // amounts still count.
    return QStringLiteral("(select ") + columns.join(',') +
           QStringLiteral(" from aOutMemo a left join aMaterial m on a.Material_ID = m.Material_ID) v");
}

// The row list over the outgoing spec, read a page at a time; the condition line offers the
// fields the options leave.
QueryWindowSpec rowSpec(char kind) {
    // Starts from the spec for this kind of outgoing document and replaces what differs for single
    // rows.
    QueryWindowSpec spec = OutQuerySpec(kind);
    // The where 1=1 lets further conditions be appended as " and ..." text, which is the form
    // FormConditions returns.
    spec.designSql = QStringLiteral(" select * from V_aOutMemo where 1=1 ");
    // Only kind 'Y' gets the return captions. The column options are applied here as well, so a
    // hidden column is not offered as a condition.
    spec.fields = OfferedOutFields(rowFields(kind == 'Y'), columnOptions());
    spec.keyField = QStringLiteral("Order_ID");
    spec.countField = QStringLiteral("Material_ID");
    spec.pageRows = 500;
    return spec;
}
}  // namespace

// The base class builds the window from rowSpec; the body then adds sums, buttons and menu. The
// order counts: the menu actions have to exist before they are connected, before setDateCaptions
// reads NAllPaper and before UpdateActions enables them.
TQryOutMemo_F::TQryOutMemo_F(char kind, QWidget* parent)
    : TQueryWindow(rowSpec(kind), parent),
      kind_(kind) {
    setObjectName(QStringLiteral("QryOutMemo_F"));
    // Each column summed here must also be delivered by outTotalsColumns, because the totals are
    // read from that source and not from the view.
    dxDBGrid1->SetSumColumns({QStringLiteral("PerOut_Num"), QStringLiteral("Sell_Amt"), QStringLiteral("FitPrice"), QStringLiteral("In_Amt"),
                              QStringLiteral("CurOut_Amt"), QStringLiteral("Score_Amt"), QStringLiteral("CardFee"),
                              QStringLiteral("InvoiceFee"), QStringLiteral("Profit_Amt")});
    dxDBGrid1->SetTotalsSource(QStringLiteral("V_aOutMemo"), outTotalsSource(), outTotalsColumns());
    const OutDocumentButtons document = AddOutDocumentButtons(this, [this](char mode) { Reopen(mode); });
    BtnOutmemo = document.modify;
    btnAudit = document.audit;
    btnPrintOut = document.print;
    btnLinkIn = AddActionButton("btnLinkIn", QStringLiteral("关联入库信息&H"), true);
    // Fills Goods, Repair and Reopening, which the lines below use.
    buildMenu();
    // The settlement button may be absent, and is then not placed in the button row.
    if (Repair.printSettle) pButtons->layout()->addWidget(Repair.printSettle);
    // The button triggers the menu action, so both run the same code.
    connect(btnLinkIn, &QPushButton::clicked, Goods.linkIn, &QAction::trigger);
    // Moving to another row renews the buttons, as the audit state differs from row to row.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateActions(); });
    setDateCaptions();
    btnPrintOut->setEnabled(false);   // until a query lists a row
    // Must follow the line above: UpdateActions switches printing on but not off, and the link
    // button copies its state.
    UpdateActions();
}

// Puts this window's entries above those the grid's menu already has. Each is inserted before the
// same first action, so they appear in the order they are added here.
void TQryOutMemo_F::buildMenu() {
    QMenu* menu = dxDBGrid1->Menu();
    // value(0) gives null on an empty menu, and inserting before null appends.
    QAction* first = menu->actions().value(0);
    const auto add = [&](const QString& caption, const QKeySequence& key = {}) { return TQueryWindow::AddKeyedMenuItem(this, menu, first, caption, key); };
    Reopening = AddOutReopenActions(this, menu, first, [this](char mode) { Reopen(mode); });
    menu->insertSeparator(first);
    Goods = AddOutGoodsActions(this, dxDBGrid1, menu, first);
    // Takes Goods.link, so the goods actions have to be added first.
    Repair = AddOutRepairActions(this, dxDBGrid1, menu, Goods.link, first, false);
    NSamePattern = add(QStringLiteral("同型号有库存的..."));
    NAllPaper = add(QStringLiteral("显示所有单据"));
    NAllPaper->setCheckable(true);
    NIsPrice = add(QStringLiteral("隐含价格"), QKeySequence(Qt::CTRL | Qt::Key_D));
    NIsPrice->setCheckable(true);
    NShowFW = add(QStringLiteral("显示服务项目"));
    NShowFW->setCheckable(true);
    // Service items are shown by default. The handler below listens to triggered, which setChecked
    // does not emit, so no query runs while the menu is being built.
    NShowFW->setChecked(true);
    NShowFW->setVisible(!SysPara.HideFWItem.on());
    NDelRow = add(QStringLiteral("删除当前行"));
    NConvert = add(QStringLiteral("从子表转换数据"));
    menu->insertSeparator(first);
    connect(NSamePattern, &QAction::triggered, this, [this] {
        if (dxDBGrid1->RecordCount() == 0) return;
        // Looks for other goods with the focused row's pattern, leaving out the focused goods. The
        // values are quoted because they go into the condition as text.
        PickMaterial(QString(),
                     QStringLiteral(" and Material_Pattern = ") + QuotedStr(focused("Material_Pattern")) +
                         QStringLiteral(" and Material_ID<>") + QuotedStr(focused("Material_ID")) + ' ',
                     'K');
        SetFunctionCaption(windowTitle());
    });
    connect(NAllPaper, &QAction::triggered, this, [this] {
        // The captions change before the query runs, so the rows arrive under headings that fit
        // them.
        setDateCaptions();
        RunQuery();
    });
    // The action is checkable, so the argument is its new state: checked means hide the prices.
    connect(NIsPrice, &QAction::triggered, this, [this](bool hide) {
        ShowOutPrices(dxDBGrid1, kOutPriceColumns, !hide);
        if (!hide) ApplyColumnOptions();   // what the rights and settings hide stays hidden
    });
    // The query runs again because the tick takes effect in FormConditions, not on rows already
    // listed.
    connect(NShowFW, &QAction::triggered, this, [this] { RunQuery(); });
    connect(NDelRow, &QAction::triggered, this, &TQryOutMemo_F::DeleteRow);
    connect(NConvert, &QAction::triggered, this, &TQryOutMemo_F::ConvertFromHeaders);
}

// A return's window names its dates and numbers as returns, until every kind is shown.
void TQryOutMemo_F::setDateCaptions() {
    // Reads NAllPaper, so it can only be called once buildMenu has run.
    const bool returns = kind_ == 'Y' && !NAllPaper->isChecked();
    cbDate->setText(returns ? QStringLiteral("退货日期 从") : QStringLiteral("出库日期 从"));
    dxDBGrid1->Model()->SetCaption(QStringLiteral("PerOut_Date"), returns ? QStringLiteral("退货日期") : QStringLiteral("出库日期"));
    dxDBGrid1->Model()->SetCaption(QStringLiteral("OutBase_No"), returns ? QStringLiteral("退货单号") : QStringLiteral("出库单号"));
}

// Returns the window's own conditions as " and ..." pieces, or nothing when no limit applies. Kind
// 'A' stands for all kinds and gets no filter.
SqlPart TQryOutMemo_F::FormConditions() const {
    SqlPart q;
    // A linked view lists the rows of its link, of whatever kind.
    if (kind_ != 'A' && !NAllPaper->isChecked() && !windowTitle().contains(QStringLiteral("关联"))) q.sql += OutKindFilter(kind_);
    // Service items are recognised by a number that starts with FW, so FW01 is left out once the
    // entry is unticked. When a setting hides the entry, the condition is not applied.
    if (!NShowFW->isChecked() && NShowFW->isVisible()) q.sql += QStringLiteral(" and Material_ID not like 'FW%' ");
    return q;
}

QString TQryOutMemo_F::focused(const char* field) const { return dxDBGrid1->FocusedText(QLatin1String(field)); }

// Brings columns, buttons and menu entries into line with the list and the focused row. Steps run
// from general to particular: first whether there are rows at all, then the audit state, which can
// narrow the choice again.
void TQryOutMemo_F::UpdateActions() {
    ApplyColumnOptions();
    const bool rows = dxDBGrid1->RecordCount() > 0;
    BtnOutmemo->setEnabled(rows);
    // Only switched on here, so once a row has been listed, printing and the entries that copy its
    // state stay available even if a later query finds nothing.
    if (rows) btnPrintOut->setEnabled(true);
    btnLinkIn->setEnabled(btnPrintOut->isEnabled());
    // Depends on rows alone; modify and audit are set again below, where the audit state counts
    // too.
    for (QAction* a : {Reopening.modify, Reopening.view, Reopening.special, Reopening.audit, NDelRow}) a->setEnabled(rows);
    for (QAction* a : {Goods.remain, Goods.hold, Goods.material, Goods.linkIn, Goods.invoice, Goods.outHis, Goods.inHis, Goods.inOutHis,
                       NSamePattern})
        a->setEnabled(btnPrintOut->isEnabled());
    // An audited row, or one that needs no audit, is changed no more.
    if (btnAudit->isVisible() && rows) {
        // Asked only where auditing is in use, which the visible audit button shows. Without it,
        // having a row is enough to allow changes.
        BtnOutmemo->setEnabled(OutAuditOpen(focused("Audit_State")));
    }
    // Button and menu entries copy BtnOutmemo, so they must come after the audit check has had its
    // say. A row closed to changes is then closed by every one of these ways.
    btnAudit->setEnabled(BtnOutmemo->isEnabled());
    Reopening.modify->setEnabled(BtnOutmemo->isEnabled());
    Reopening.audit->setEnabled(BtnOutmemo->isEnabled());
    UpdateOutRepairActions(Repair, dxDBGrid1);
}

void TQryOutMemo_F::ApplyColumnOptions() {
    // The view's other columns (codes, abbreviations, flags) are not the query's fields.
    QStringList listed;
    // Only the names are taken, and they are the same for returns and sales, so false serves for
    // both kinds.
    for (const ::QueryField& f : rowFields(false)) listed << f.field;
    const TResultModel* m = dxDBGrid1->Model();
    // Hides what is not listed and leaves listed columns as they are. Letter case is ignored
    // because some databases, Firebird among them, return unquoted column names in capitals.
    for (int c = 0; c < m->columnCount(); ++c)
        if (!listed.contains(m->FieldName(c), Qt::CaseInsensitive)) dxDBGrid1->SetColVisible(m->FieldName(c), false);
    // Follows the loop so that listed columns are hidden too when a right or setting forbids them.
    HideOptionColumns(dxDBGrid1, columnOptions());
}

// Opens the focused row's document in the given mode, with Order_ID naming the row. The buttons
// are renewed only when the helper reports success, since the row's audit state may have changed
// by then.
void TQryOutMemo_F::Reopen(char mode) {
    if (ReopenFocusedOut(this, dxDBGrid1, mode, "Order_ID")) UpdateActions();
}

// A row is identified by its document number together with its Order_ID. The list is read again
// only after DeleteOutRow reports success; an empty list ends before any field is read.
void TQryOutMemo_F::DeleteRow() {
    if (dxDBGrid1->RecordCount() == 0 || !DeleteOutRow(focused("OutBase_No"), focused("Order_ID"))) return;
    RequeryOutList(this);
}

// Copies header values from aIntegral into outgoing rows that lack them. Only null columns are
// filled, so existing values are kept and running it again touches just the rows that are still
// null.
void TQryOutMemo_F::ConvertFromHeaders() {
    if (AskWarning(QStringLiteral("确实要从出库子表转换数据吗？估计需要较长时间")) != IDYES) return;
    // Seller and transport are copied only where their settings are on, and Fix_No only in series
    // 4; the other three are copied in any case.
    QStringList columns;
    if (SysPara.ViewSeller.on()) columns << QStringLiteral("Co_Seller");
    if (SysPara.ViewTraffic.on()) columns << QStringLiteral("TrafficMode_ID");
    columns << QStringLiteral("AmtMode_ID") << QStringLiteral("oBillType_ID") << QStringLiteral("oBizType_ID");
    if (SysPara.SeriesNo == QLatin1String("4")) columns << QStringLiteral("Fix_No");
    // Limits the subquery to one header, because a subquery used as a value may return only one
    // row. Firebird writes this as first 1, the other databases as top 1.
    const QString first = AppSetup.IsFirebird() ? QStringLiteral("first 1 ") : QStringLiteral("top 1 ");
    try {
        // All of it or nothing: a failing step leaves the rows as they were.
        RunSave([&](SqlTransaction& tx) {
            // One update per column, each with its own null test, so a row lacking only its
            // payment mode gets that and nothing else. For AmtMode_ID the statement sets it from
            // h.AmtMode_ID of the header with the same document number and ComUnit_ID, where
            // AmtMode_ID is null. A row without such a header stays null. The column names come
            // from the fixed list above, not from input.
            for (const QString& c : columns) {
                StepProgress(5);
                // Headers with a blank seller are passed over, so a null is not replaced by an
                // empty text that a later run would no longer fill.
                const QString seller = c == QLatin1String("Co_Seller") ? QStringLiteral(" and h.Co_Seller<>'' ") : QString();
                tx.Exec(QStringLiteral("update aOutMemo set ") + c + QStringLiteral("=(select ") + first + QStringLiteral("h.") + c +
                        QStringLiteral(" from aIntegral h where h.ScoreOutBase_No=aOutMemo.OutBase_No and h.ComUnit_ID=aOutMemo.ComUnit_ID") +
                        seller + QStringLiteral(") where ") + c + QStringLiteral(" is null"));
            }
        });
    } catch (const SqlError& e) {
        // Taken down before the message, so the progress display does not stay up behind it.
        HideProgress();
        ReportSaveError(e, QStringLiteral("转换失败："));
        return;
    }
    HideProgress();
    ShowInfo(QStringLiteral("转换完毕！"));
}

namespace {
// The initialiser runs once at program start and makes the window known by name; the variable
// exists only to trigger that.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryOutMemo_F"), [](const WindowRole& role) -> QWidget* {
        // A role without a kind opens the list for all kinds. The window is created without a
        // parent and handed to the caller.
        auto* w = new TQryOutMemo_F(role.kind ? role.kind : 'A');
        // The title does more than label the window: if it contains 关联, FormConditions drops the
        // kind filter.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
