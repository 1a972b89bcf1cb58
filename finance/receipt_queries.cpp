// The customer receipt query and the receivables query: condition-builder windows over the
// receipts and over the sales-out documents with their receivable rows.
#include "finance/receipt_queries.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "shell/shell_services.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {
QPushButton* addButton(QWidget* panel, const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(QLatin1String(name));
    if (auto* box = qobject_cast<QBoxLayout*>(panel->layout())) box->addWidget(b);
    return b;
}

QAction* addFirst(QMenu* menu, QObject* owner, const QString& caption) {
    auto* a = new QAction(caption, owner);
    menu->insertAction(menu->actions().value(0), a);
    return a;
}

// The two statements both queries offer.
void addStatementButtons(TQueryWindow* w, QPushButton*& supplyStat, QPushButton*& comeSum) {
    supplyStat = addButton(w->pButtons, QStringLiteral("客户欠款表&P"), "btnSupplyStat");
    comeSum = addButton(w->pButtons, QStringLiteral("客户收款汇总表&P"), "btnComSun");
    QObject::connect(supplyStat, &QPushButton::clicked, w, [w] { OpenFunctionWindow(QStringLiteral("OpenSupplyStat"), w); });
    QObject::connect(comeSum, &QPushButton::clicked, w, [w] { OpenFunctionWindow(QStringLiteral("OpenQryComeSum"), w); });
}

QueryWindowSpec comeSpec() {
    const bool seller = SysPara.ViewSeller.on();
    return {.designSql = QStringLiteral(" select * from V_aComeAmt where 1=1 "),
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

QueryWindowSpec shouldGetSpec() {
    return {.designSql = QStringLiteral(" select distinct ClientType_Name,Client_Property,Client_ID2,Client_Name,Co_Seller,OutBase_No,\n"
                                        "OShould_Amt,OReal_Amt,Owe_Amt,PerOut_Date\n"
                                        " from V_aOutMemo where RowNo=1 and Client_Name<>''"),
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
            .detailGrid = true};
}
}  // namespace

// --- 来款录入查询

TQryCome_F::TQryCome_F(QWidget* parent) : TQueryWindow(comeSpec(), parent) {
    setObjectName(QStringLiteral("QryCome_F"));
    btnBizMemo = addButton(pButtons, QStringLiteral("关联业务明细&P"), "btnBizMemo");
    btnEdit = addButton(pButtons, QStringLiteral("修改&E"), "btnEdit");
    addStatementButtons(this, btnSupplyStat, btnComSun);
    QMenu* menu = dxDBGrid1->Menu();
    N5 = addFirst(menu, this, QStringLiteral("仅显示预收款抵消业务明细"));
    NBizMemo = addFirst(menu, this, QStringLiteral("关联业务明细"));
    NBizMemo->setShortcut(Qt::Key_F2);
    addAction(NBizMemo);
    disconnect(bAppend, &QPushButton::clicked, this, nullptr);
    connect(bAppend, &QPushButton::clicked, this, [this] {
        AddCondition();
        OpenQuery(QStringLiteral("经营收入"));
        btnEdit->setEnabled(NBizMemo->isEnabled());
    });
    connect(N5, &QAction::triggered, this, [this] { OpenQuery(QStringLiteral("预收款")); });
    connect(NBizMemo, &QAction::triggered, this, &TQryCome_F::NBizMemoClick);
    connect(btnBizMemo, &QPushButton::clicked, this, &TQryCome_F::NBizMemoClick);
    connect(btnEdit, &QPushButton::clicked, this, &TQryCome_F::btnEditClick);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TQryCome_F::btnEditClick);
    btnEdit->setEnabled(false);
    UpdateActions();
}

SqlPart TQryCome_F::FormConditions() const { return {QStringLiteral(" and Come_Type=? "), {typeName_}}; }

bool TQryCome_F::OpenQuery(const QString& typeName) {
    typeName_ = typeName;
    return RunQuery();
}

void TQryCome_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    NBizMemo->setEnabled(rows);
    btnBizMemo->setEnabled(rows);
}

void TQryCome_F::NBizMemoClick() {
    if (!NBizMemo->isEnabled() || dxDBGrid1->RecordCount() == 0) return;
    const int comeNo = dxDBGrid1->FocusedText(QStringLiteral("ComeNo")).toInt();
    OpenRoleQuery(QStringLiteral("OpenQrySupplierGetLink"), QStringLiteral(" and ComeNo='%1'").arg(comeNo), this);
}

void TQryCome_F::btnEditClick() {
    if (!btnEdit->isVisible() || !btnEdit->isEnabled() || dxDBGrid1->RecordCount() == 0) return;
    if (!DBVarObj->CheckPower(QStringLiteral("VR"))) return;
    const QString comeNo = dxDBGrid1->FocusedText(QStringLiteral("ComeNo"));
    DBVarObj->DataChanged = false;
    ReopenDocument(QStringLiteral("ReopenSupplyIn"), 'E', comeNo, QStringLiteral("修改来款录入明细"));
    SetFunctionCaption(windowTitle());
    if (!DBVarObj->DataChanged) return;
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
    dxDBGrid1->LocateRow(QStringLiteral("ComeNo"), comeNo);
}

void TQryCome_F::ApplyColumnOptions() {
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
}

// --- 应收款查询

TQryShouldGet_F::TQryShouldGet_F(QWidget* parent) : TQueryWindow(shouldGetSpec(), parent) {
    setObjectName(QStringLiteral("QryShouldGet_F"));
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单 双击可修改选中的记录"));
    dxDBGrid2->SetCaptions({"GetOrder_ID", "GetCheQue_No", "sGet_Date", "sReal_Amt", "RidMark", "HandleMan", "Input_Man",
                            "Input_Date", "GetRemark"},
                           {"序号", "发票号", "收款日期", "实收金额", "是否抵消预收", "经手人", "录入人", "录入日期", "备注"});
    dxDBGrid2->SetCountColumn(QStringLiteral("GetCheQue_No"));
    addStatementButtons(this, btnSupplyStat, btnComSun);
    QMenu* menu = dxDBGrid1->Menu();
    NOutModify = addFirst(menu, this, QStringLiteral("修改出库单"));
    NViewOut = addFirst(menu, this, QStringLiteral("浏览出库单"));
    connect(NViewOut, &QAction::triggered, this, [this] { ReopenOut('0'); });
    connect(NOutModify, &QAction::triggered, this, [this] { ReopenOut('E'); });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ReopenOut('E'); });
    connect(dxDBGrid1, &QAbstractItemView::clicked, this, [this] { LoadDetail(); });
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadDetail(); });
    UpdateActions();
}

void TQryShouldGet_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    NViewOut->setEnabled(rows);
    NOutModify->setEnabled(rows);
}

void TQryShouldGet_F::LoadDetail() {
    if (!dxDBGrid2) return;
    const QString no = dxDBGrid1->FocusedText(QStringLiteral("OutBase_No"));
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0 || no.isEmpty()) {
        dxDBGrid2->Model()->Clear();
        return;
    }
    dxDBGrid2->Open(QStringLiteral("select GetOrder_ID,GetCheQue_No,sGet_Date,GetRemark,sReal_Amt,\nHandleMan,Input_Man,Input_Date,RidMark\n"
                                   " from aShouldGet where 1=1  and OutListNo=? and ComUnit_ID = ? and EarnType_ID=1 "
                                   "order by GetOrder_ID"),
                    {no, DBVarObj->CurComUnitID});
    UserPrompts().HideProgress();
}

void TQryShouldGet_F::ReopenOut(char mode) {
    const QString no = dxDBGrid1->FocusedText(QStringLiteral("OutBase_No"));
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0 || no.isEmpty()) return;
    if (!DBVarObj->CheckPower(mode == 'E' ? QStringLiteral("BY") : QStringLiteral("CJ"))) return;
    DBVarObj->DataChanged = false;
    ReopenDocument(QStringLiteral("ReopenOutMemo"), mode, no, mode == 'E' ? QStringLiteral("修改出库单") : QStringLiteral("浏览出库单"));
    SetFunctionCaption(windowTitle());
    if (mode != 'E' || !DBVarObj->DataChanged) return;
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    dxDBGrid1->LocateRow(QStringLiteral("OutBase_No"), no);
    LoadDetail();
}

void TQryShouldGet_F::ApplyColumnOptions() { dxDBGrid1->SetColVisible(QStringLiteral("Co_Seller"), SysPara.ViewSeller.on()); }

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryCome_F"), [](const WindowRole&) -> QWidget* { return new TQryCome_F; });
    RegisterWindow(QStringLiteral("TQryShouldGet_F"), [](const WindowRole&) -> QWidget* { return new TQryShouldGet_F; });
    return true;
}();
}  // namespace
