// The receipt and payment queries and the receivables and payables queries: condition-builder
// windows over the receipts or payments, and over the documents with their money rows.
#include "finance/receipt_queries.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/money_row_queries.h"
#include "shell/shell_services.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {
// Supplies four query windows: receipts and payments, which share TAllotQry, and receivables and
// payables by document, which share TDocDebtQry. Each pair differs only in a spec function, giving
// the statement and its columns, and a side constant, giving field names, openers and texts. A
// TAllotQry window filters its rows by the money category in typeName_ and opens linked details or
// the entry itself for the focused row. A TDocDebtQry window fills a second grid with the money
// rows of the focused document. The specs are built per window, so they read the system options at
// that moment; the side constants hold fixed data.
QPushButton* addButton(QWidget* panel, const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(QLatin1String(name));
    if (auto* box = qobject_cast<QBoxLayout*>(panel->layout())) box->addWidget(b);
    return b;
}

// Each call puts its action above the earlier ones, so callers add in reverse of the order shown.
// On an empty menu value(0) is null, and insertAction then appends.
QAction* addFirst(QMenu* menu, QObject* owner, const QString& caption) {
    auto* a = new QAction(caption, owner);
    menu->insertAction(menu->actions().value(0), a);
    return a;
}

// The two statements both receivables queries offer.
void addStatementButtons(TQueryWindow* w, QPushButton*& supplyStat, QPushButton*& comeSum) {
    // The pointers are references to the caller's members and are filled here. `w` is the context
    // of both connections, so they end with the window.
    supplyStat = addButton(w->pButtons, QStringLiteral("客户欠款表&P"), "btnSupplyStat");
    comeSum = addButton(w->pButtons, QStringLiteral("客户收款汇总表&P"), "btnComSun");
    QObject::connect(supplyStat, &QPushButton::clicked, w, [w] { OpenFunctionWindow(QStringLiteral("OpenSupplyStat"), w); });
    QObject::connect(comeSum, &QPushButton::clicked, w, [w] { OpenFunctionWindow(QStringLiteral("OpenQryComeSum"), w); });
}

// The entries of `fields` follow the order of the select list. Hidden columns such as Client_ID
// and ComUnit_ID are still selected, so their values are present in the rows. The salesman column
// is visible only if the option is on when the window is built.
QueryWindowSpec comeSpec() {
    const bool seller = SysPara.ViewSeller.on();
    // The columns in the order of the list below (the view keeps the type last); a receipt's
    // days are days, whatever moment the row holds.
    return {.designSql = QStringLiteral(" select ComeNo,Come_Type,cast(Come_Date as date) as Come_Date,ClientType_Name,Client_Property,Client_ID,"
                                        "Client_Name,C_Seller,Come_Amt,CheQue_No,Invoice_No,Input_Man,cast(Input_Date as date) as Input_Date,"
                                        "Remark,ComUnit_ID from V_aComeAmt where 1=1 "),
            .fields = {{"ComeNo", "序号", QueryFieldKind::Number},
                       {"Come_Type", "类别"},
                       {"Come_Date", "来款日期", QueryFieldKind::Date},
                       {"ClientType_Name", "客户类别", QueryFieldKind::Code},
                       {"Client_Property", "客户属性"},
                       {"Client_ID", "客户编号", QueryFieldKind::Text, false},
                       {"Client_Name", "客户", QueryFieldKind::Code},
                       {"C_Seller", "默认业务员", QueryFieldKind::Text, seller},
                       {"Come_Amt", "来款金额", QueryFieldKind::Real},
                       {"CheQue_No", "支票号"},
                       {"Invoice_No", "发票号"},
                       {"Input_Man", "录入人"},
                       {"Input_Date", "录入日期", QueryFieldKind::Date},
                       {"Remark", "备注"},
                       {"ComUnit_ID", "单位编号", QueryFieldKind::Text, false}},
            .keyField = QStringLiteral("ComeNo"),
            .countField = QStringLiteral("Come_Date"),
            .dateField = QStringLiteral("Come_Date"),
            .dateCaption = QStringLiteral("来款日期 从"),
            .unitCondition = true,
            .ownEntriesField = QStringLiteral("Input_Man"),
            .ownSalesField = QStringLiteral("C_Seller")};
}

// GoNo serves as key and as count column, and TAllotQry reads it back from the focused row to open
// details or the entry. It therefore has to stay in the select list, as do ComUnit_ID and
// Modify_Date, which the window's constructor hides.
QueryWindowSpec goAmtSpec() {
    // The columns in the order of the list below (the view keeps the type last); a payment's
    // days are days, whatever moment the row holds.
    return {.designSql = QStringLiteral(" select GoNo,Go_Type,cast(Go_Date as date) as Go_Date,Go_Amt,SupplierCom_ID,SupplierCom_Name,"
                                        "CheQue_No,Invoice_No,S_Seller,SupplyType_Name,Input_Man,cast(Input_Date as date) as Input_Date,Remark,"
                                        "ComUnit_ID,Modify_Date "
                                        "from V_aGoAmt where 1=1 "),
            .fields = {{"GoNo", "付款编号", QueryFieldKind::Number},
                       {"Go_Type", "类别"},
                       {"Go_Date", "付款日期", QueryFieldKind::Date},
                       {"Go_Amt", "付款金额", QueryFieldKind::Real},
                       {"SupplierCom_ID", "供应商编号"},
                       {"SupplierCom_Name", "供应商", QueryFieldKind::Code},
                       {"CheQue_No", "支票号"},
                       {"Invoice_No", "发票号"},
                       {"S_Seller", "采购员"},
                       {"SupplyType_Name", "供应商类别", QueryFieldKind::Code},
                       {"Input_Man", "录入人"},
                       {"Input_Date", "录入日期", QueryFieldKind::Date},
                       {"Remark", "备注"},
                       {"ComUnit_ID", "单位编号", QueryFieldKind::Text, false},
                       {"Modify_Date", "修改日期", QueryFieldKind::Date, false}},
            .keyField = QStringLiteral("GoNo"),
            .countField = QStringLiteral("GoNo"),
            .dateField = QStringLiteral("Go_Date"),
            .dateCaption = QStringLiteral("付款日期 从"),
            .endDayWhole = false,
            .unitCondition = true,
            .ownEntriesField = QStringLiteral("Input_Man")};
}

// The statement ends inside its where clause, so further conditions can be appended with a leading
// "and". RowNo=1 keeps one row for a document with several, and the comparison with '' drops rows
// whose client name is empty or null. The key is the client, so several documents can share it;
// the money rows are found through OutBase_No instead.
QueryWindowSpec shouldGetSpec() {
    // A document's first row is one row (unique per unit, number and position): no distinct.
    return {.designSql = QStringLiteral(" select ClientType_Name,Client_Property,Client_ID2,Client_Name,Co_Seller,OutBase_No,\n"
                                        "OShould_Amt,OReal_Amt,Owe_Amt,PerOut_Date\n"
                                        " from V_aOutDebt where RowNo=1 and Client_Name<>''"),
            .fields = {{"ClientType_Name", "客户类别", QueryFieldKind::Code},
                       {"Client_Property", "客户属性"},
                       {"Client_ID2", "客户编号"},
                       {"Client_Name", "客户", QueryFieldKind::Code},
                       {"Co_Seller", SysPara.SellerTitle, QueryFieldKind::Text, SysPara.ViewSeller.on()},
                       {"PerOut_Date", "出库日期", QueryFieldKind::Date},
                       {"OutBase_No", "出库单号"},
                       {"OShould_Amt", "应收金额", QueryFieldKind::Real},
                       {"OReal_Amt", "实收金额", QueryFieldKind::Real},
                       {"Owe_Amt", "欠款", QueryFieldKind::Real}},
            .keyField = QStringLiteral("Client_ID2"),
            .countField = QStringLiteral("Client_Name"),
            .dateField = QStringLiteral("PerOut_Date"),
            .dateCaption = QStringLiteral("出库日期 从"),
            .unitCondition = true,
            .ownEntriesField = QStringLiteral("Input_Man"),
            .ownSalesField = QStringLiteral("Co_Seller"),
            .detailGrid = true,
            // A year's documents: the first page shows at once, the footer sums them all.  In the
            // order of the clients' index alone, without a tie: the rows come off that index
            // (checked against the first rows' dates) with no sort of the whole year first.
            .pageRows = 500};
}

// Distinct folds rows that agree in all eight selected columns. If the view gives a document three
// times with 900 due, 400 paid and 500 owing, it appears once and adds 900 to a sum, not 2700.
// Adding a column that differs between those rows would bring the repeats back.
QueryWindowSpec needPaySpec() {
    return {.designSql = QStringLiteral(" select distinct InWare_No,In_Date,S_Seller,Supplier_Com,SupplierCom_Name,\n"
                                        " Should_Amt,Real_Amt,Owe_Amt\n"
                                        " from V_aAuditor where aOrder_ID=1 and Supplier_Com<>''"),
            .fields = {{"Supplier_Com", "供应商编号"},
                       {"SupplierCom_Name", "供应商", QueryFieldKind::Code},
                       {"S_Seller", "采购员"},
                       {"InWare_No", "业务单号"},
                       {"In_Date", "业务日期", QueryFieldKind::Date},
                       {"Should_Amt", "应付金额", QueryFieldKind::Real},
                       {"Real_Amt", "实付金额", QueryFieldKind::Real},
                       {"Owe_Amt", "欠款", QueryFieldKind::Real}},
            .keyField = QStringLiteral("Supplier_Com"),
            .countField = QStringLiteral("SupplierCom_Name"),
            .dateField = QStringLiteral("In_Date"),
            .dateCaption = QStringLiteral("入库日期 从"),
            .endDayWhole = false,
            .unitCondition = true,
            .ownEntriesField = QStringLiteral("Input_Man"),
            .detailGrid = true};
}

// The first text is both a database column and the grid column the number is read from.
// FormConditions also compares it with "ComeNo" to choose the type column, so renaming it affects
// the filter too. The two category texts are compared with stored values and must match them
// exactly. The Chinese texts are read as UTF-8, the identifiers as Latin-1.
const AllotQuerySide kComeSide{"ComeNo", "经营收入", "预收款", "OpenQrySupplierGetLink", "ReopenSupplyIn", "修改来款录入明细"};
const AllotQuerySide kGoSide{"GoNo", "经营支出", "预付款", "OpenQrySupplierPayLink", "ReopenGoAmt", "修改付款录入明细"};

// The first question mark is the document number and the second the unit, the order in which
// LoadDetail binds them. The nine fields and nine captions pair by position; their order is not
// that of the select, so a new column needs an entry in both lists. Only the address of
// kOutDocument is taken here, so it need not be initialised yet.
const DocDebtSide kShouldGetSide{
    "OutBase_No",
    "select GetOrder_ID,GetCheQue_No,sGet_Date,GetRemark,sReal_Amt,\nHandleMan,Input_Man,Input_Date,RidMark\n"
    " from aShouldGet where 1=1  and OutListNo=? and ComUnit_ID = ? and EarnType_ID=1 order by GetOrder_ID",
    {"GetOrder_ID", "GetCheQue_No", "sGet_Date", "sReal_Amt", "RidMark", "HandleMan", "Input_Man", "Input_Date", "GetRemark"},
    {"序号", "发票号", "收款日期", "实收金额", "是否抵消预收", "经手人", "录入人", "录入日期", "备注"},
    "GetCheQue_No",
    &kOutDocument};
// The payments counterpart has the same shape: document number first, unit second, nine fields
// against nine captions. PayType_ID=1 restricts the rows to one payment type, and ordering by
// ListNo fixes their sequence.
const DocDebtSide kNeedPaySide{
    "InWare_No",
    "select ListNo,CheQue_No,sPay_Date,SupRemark,pReal_Amt,\nHandleMan,Input_Man,Input_Date,RidMark2\n"
    " from aSupplierPay where 1=1  and InListNo=? and ComUnit_ID = ? and PayType_ID=1 order by ListNo",
    {"ListNo", "CheQue_No", "sPay_Date", "pReal_Amt", "RidMark2", "HandleMan", "Input_Man", "Input_Date", "SupRemark"},
    {"序号", "支票号", "付款日期", "实付金额", "是否抵消预付", "经手人", "录入人", "录入日期", "备注"},
    "CheQue_No",
    &kInDocument};
}  // namespace

// --- 来款录入查询, 付款录入查询

TAllotQry::TAllotQry(const QueryWindowSpec& spec, const AllotQuerySide& side, QWidget* parent)
    : TQueryWindow(spec, parent), side_(side), typeName_(QString::fromUtf8(side.moneyKind)) {
    // The category is already set in the initialiser list, so FormConditions has a value to return
    // before the first query. Everything UpdateActions touches has to exist before the call at the
    // end of this constructor.
    btnBizMemo = addButton(pButtons, QStringLiteral("关联业务明细&P"), "btnBizMemo");
    btnEdit = addButton(pButtons, QStringLiteral("修改&E"), "btnEdit");
    QMenu* menu = dxDBGrid1->Menu();
    // Created before NBizMemo, which therefore ends up above it at the top of the menu.
    N5 = addFirst(menu, this, QStringLiteral("仅显示%1抵消业务明细").arg(QString::fromUtf8(side.offsetKind)));
    NBizMemo = addFirst(menu, this, QStringLiteral("关联业务明细"));
    NBizMemo->setShortcut(Qt::Key_F2);
    // Adding the action to the window itself lets F2 work without the context menu being open.
    addAction(NBizMemo);
    // Runs the query with the offset category in place of the usual one; the next RunGatheredQuery
    // switches back.
    connect(N5, &QAction::triggered, this, [this] { OpenQuery(QString::fromUtf8(side_.offsetKind)); });
    connect(NBizMemo, &QAction::triggered, this, &TAllotQry::NBizMemoClick);
    connect(btnBizMemo, &QPushButton::clicked, this, &TAllotQry::NBizMemoClick);
    connect(btnEdit, &QPushButton::clicked, this, &TAllotQry::btnEditClick);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TAllotQry::btnEditClick);
    // Editing stays off until RunGatheredQuery has found rows.
    btnEdit->setEnabled(false);
    UpdateActions();
}

// The category travels as a bound value; only the column name, chosen from two fixed texts, is put
// into the SQL.
SqlPart TAllotQry::FormConditions() const {
    return {QStringLiteral(" and %1=? ").arg(QLatin1String(side_.number) == QLatin1String("ComeNo") ? QStringLiteral("Come_Type") : QStringLiteral("Go_Type")),
            {typeName_}};
}

// Sets the category back to the side's money kind, so a preceding offset view does not carry over
// into an ordinary query.
bool TAllotQry::RunGatheredQuery() {
    const bool ok = OpenQuery(QString::fromUtf8(side_.moneyKind));
    // The edit button takes over the state of the details action, which UpdateActions bases on the
    // row count. It is set after the query, when that count is the new one.
    btnEdit->setEnabled(NBizMemo->isEnabled());
    return ok;
}

// The category is stored before the run because FormConditions reads it from the member; the other
// way round the rows would be those of the previous category.
bool TAllotQry::OpenQuery(const QString& typeName) {
    typeName_ = typeName;
    return RunQuery();
}

// Depends only on the row count, so it has to run again after the grid is reopened. The edit
// button is left out here and follows in RunGatheredQuery.
void TAllotQry::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    NBizMemo->setEnabled(rows);
    btnBizMemo->setEnabled(rows);
}

// Menu, shortcut and button all arrive here, so the state is tested once for the three of them.
void TAllotQry::NBizMemoClick() {
    if (!NBizMemo->isEnabled() || dxDBGrid1->RecordCount() == 0) return;
    // Going through int means the quoted literal holds digits, perhaps with a minus sign: row 12
    // of the receipts gives " and ComeNo='12'". Text that is no number becomes 0.
    const int no = dxDBGrid1->FocusedText(QLatin1String(side_.number)).toInt();
    OpenRoleQuery(QLatin1String(side_.linkOpener), QStringLiteral(" and %1='%2'").arg(QLatin1String(side_.number)).arg(no), this);
}

// A double click on the grid also leads here and knows nothing of the button, so a hidden or
// disabled button has to be checked explicitly.
void TAllotQry::btnEditClick() {
    // The reopening protocol checks the modify right and the own data.
    if (!btnEdit->isVisible() || !btnEdit->isEnabled() || dxDBGrid1->RecordCount() == 0) return;
    // Taken before the document opens, because reopening the grid below replaces the rows and the
    // number is needed to find the place again.
    const QString no = dxDBGrid1->FocusedText(QLatin1String(side_.number));
    // Cleared first, so that a true value afterwards can only have been set since this line and
    // not by an earlier edit.
    DBVarObj->DataChanged = false;
    ReopenDocument(QLatin1String(side_.reopener), 'E', no, QString::fromUtf8(side_.modifyCaption));
    SetFunctionCaption(windowTitle());
    // Without a change the grid stays as it is, with its rows and position.
    if (!DBVarObj->DataChanged) return;
    // Repeats the last statement with its own values, so the same conditions apply even if the
    // inputs have been altered meanwhile. The row count may differ now, hence UpdateActions, and
    // the edited row is focused last.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
    dxDBGrid1->LocateRow(QLatin1String(side_.number), no);
}

TQryCome_F::TQryCome_F(QWidget* parent) : TAllotQry(comeSpec(), kComeSide, parent) {
    setObjectName(QStringLiteral("QryCome_F"));
    ShowGroups(*dxDBGrid1, "Client_Name", "记录数0", {"Come_Amt"});
    addStatementButtons(this, btnSupplyStat, btnComSun);
}

// Applies the visibility given in the spec to each column, including the salesman column, whose
// flag was settled when the window was built.
void TQryCome_F::ApplyColumnOptions() {
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
}

TQryGoAmt_F::TQryGoAmt_F(QWidget* parent) : TAllotQry(goAmtSpec(), kGoSide, parent) {
    setObjectName(QStringLiteral("QryGoAmt_F"));
    dxDBGrid1->SetCountColumn(QStringLiteral("GoNo"));
    ShowGroups(*dxDBGrid1, "Go_Date", "记录数 0", {"Go_Amt"});
    // Both columns are already marked invisible in the spec; this call applies the same to the
    // grid.
    for (const char* f : {"ComUnit_ID", "Modify_Date"}) dxDBGrid1->SetColVisible(QLatin1String(f), false);
}

// --- 应收款查询, 应付款查询

TDocDebtQry::TDocDebtQry(const QueryWindowSpec& spec, const DocDebtSide& side, QWidget* parent) : TQueryWindow(spec, parent), side_(side) {
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    // The detail grid exists because both specs of this class ask for one with detailGrid; a spec
    // without it must not be passed here.
    dxDBGrid2->SetCaptions(side.detailFields, side.detailCaptions);
    dxDBGrid2->SetCountColumn(QLatin1String(side.countField));
    QMenu* menu = dxDBGrid1->Menu();
    // The modify entry is added first, so the view entry lands above it. The characters 'E' and
    // '0' select the caption here and the mode in the handlers below, and must agree.
    NModifyDoc = addFirst(menu, this, DocumentKindText(*side.kind, 'E'));
    NViewDoc = addFirst(menu, this, DocumentKindText(*side.kind, '0'));
    // The handlers run long after the constructor and so use the member side_, not the parameter.
    // The money rows are reloaded afterwards, since the document may have changed them.
    connect(NViewDoc, &QAction::triggered, this, [this] { ReopenFocusedDocument(*this, QLatin1String(side_.docNo), *side_.kind, '0'); LoadDetail(); });
    connect(NModifyDoc, &QAction::triggered, this, [this] { ReopenFocusedDocument(*this, QLatin1String(side_.docNo), *side_.kind, 'E'); LoadDetail(); });
    // Covers a click on the row that is already current, which raises no row change.
    connect(dxDBGrid1, &QAbstractItemView::clicked, this, [this] { LoadDetail(); });
    // Covers moves by keyboard or code. The connection belongs to the present selection model;
    // giving the view another model would replace that and leave the detail grid behind.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    UpdateActions();
}

void TDocDebtQry::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    NViewDoc->setEnabled(rows);
    NModifyDoc->setEnabled(rows);
}

// Shows the money rows of the focused document and can be called at any time, also with no query
// open or no row focused.
void TDocDebtQry::LoadDetail() {
    if (!dxDBGrid2) return;
    const QString no = dxDBGrid1->FocusedText(QLatin1String(side_.docNo));
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0 || no.isEmpty()) {
        // The old detail rows are removed, otherwise they would seem to belong to a document that
        // is no longer focused.
        dxDBGrid2->Model()->Clear();
        return;
    }
    // The number comes from the focused row and the unit from the current session, since the same
    // document number may occur in several units.
    dxDBGrid2->Open(QLatin1String(side_.detailSql), {no, DBVarObj->CurComUnitID});
    UserPrompts().HideProgress();
}

TQryShouldGet_F::TQryShouldGet_F(QWidget* parent) : TDocDebtQry(shouldGetSpec(), kShouldGetSide, parent) {
    setObjectName(QStringLiteral("QryShouldGet_F"));
    ShowGroups(*dxDBGrid1, "Client_Name", "记录数 0", {"OShould_Amt", "OReal_Amt", "Owe_Amt"});
    // The same two statements as in the receipts window, stored in this window's own pointers.
    addStatementButtons(this, btnSupplyStat, btnComSun);
    // A double click modifies the document.
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { NModifyDoc->trigger(); });
}

// Reads the option afresh at each call, while the flag in the spec dates from construction.
void TQryShouldGet_F::ApplyColumnOptions() { dxDBGrid1->SetColVisible(QStringLiteral("Co_Seller"), SysPara.ViewSeller.on()); }

TQryNeedPay_F::TQryNeedPay_F(QWidget* parent) : TDocDebtQry(needPaySpec(), kNeedPaySide, parent) {
    setObjectName(QStringLiteral("QryNeedPay_F"));
    ShowGroups(*dxDBGrid1, "S_Seller", "记录数 0", {"Should_Amt", "Real_Amt", "Owe_Amt"});
}

namespace {
// Each entry stores a factory, so a window and its spec are built only when the name is requested.
// The names are the keys for opening them and have to match the callers' text.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryCome_F"), [](const WindowRole&) -> QWidget* { return new TQryCome_F; });
    RegisterWindow(QStringLiteral("TQryGoAmt_F"), [](const WindowRole&) -> QWidget* { return new TQryGoAmt_F; });
    RegisterWindow(QStringLiteral("TQryShouldGet_F"), [](const WindowRole&) -> QWidget* { return new TQryShouldGet_F; });
    RegisterWindow(QStringLiteral("TQryNeedPay_F"), [](const WindowRole&) -> QWidget* { return new TQryNeedPay_F; });
    return true;
}();
}  // namespace
