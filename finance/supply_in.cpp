// The customer receipt entry: the money window on the receivables side, with the client's
// picker, the sales documents' salespeople and invoices, and the list's sales-out commands.
#include "finance/supply_in.h"

#include "common/document_reopeners.h"
#include "common/picker_services.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/user_prompts.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Turns the shared allotment window into the receivables entry. The constant spec hands the base
// its captions, edit names and field limits; the constructor then adds the query buttons and a
// context menu on the document list. The menu handlers ask for the focused document number and do
// nothing without one. At static initialisation two entry points are registered, one that starts a
// new entry and one that reopens a stored receipt.
const AllotWindowSpec kReceipt{
    .side = &kReceiptSide,
    .objectName = "SupplyIn_F",
    .addWord = "收款",
    .moneyCaption = "来款金额",
    .partyWord = "客户",
    .partyEdit = "eClient_ID2",
    .nameEdit = "eClient_Name",
    .dateEdit = "eCome_Date",
    .dateWord = "来款日期",
    .remainderWord = "预收款项",
    .dateRestriction = "",
    .sellers = true,
    .fields = {.fields = {{"eClient_ID2", "客户编号", 12, RecordField::Picker},
                          {"eClient_Name", "客户", 0, RecordField::ReadOnly, false, 2},
                          {"eCheQue_No", "支票号", 15},
                          {"eInvoice_No", "发票号", 15},
                          {"eCome_Date", "来款日期", 10},
                          {"eRemark", "备注", 200, RecordField::Text, true, 3}},
               .columns = 3,
               .keyField = "eClient_Name",
               .table = "aComeAmt",
               .gbkLimits = true},
};
}  // namespace

TSupplyIn_F::TSupplyIn_F(QWidget* parent) : TAllotWindow(kReceipt, parent) {
    btnGetQry = AddBarButton(QStringLiteral("实收查询&R"), "btnGetQry");
    btnBill = AddBarButton(QStringLiteral("应收查询&Q"), "btnBill");
    btnOther = AddBarButton(QStringLiteral("其它款项查询&T"), "btnOther");
    btnCacu = AddBarButton(QStringLiteral("计算器&V"), "btnCacu");
    btnCacu->setProperty("keptOnModify", true);
    connect(btnGetQry, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierGetMemo"), QString(), this); });
    connect(btnOther, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierGetOther"), QString(), this); });
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenQryShouldGet"), this); });
    // The lambda needs nothing from this window: the calculator is given no parent here and the
    // widget pointer the command returns is dropped.
    connect(btnCacu, &QPushButton::clicked, this, [] { RunCommand<QWidget*()>(QStringLiteral("OpenCaculator")); });
    // A second name for the inherited history button, not a new one, so the object name and
    // caption set next replace the base's.
    btnBuyHis = btnHistory;
    btnBuyHis->setObjectName(QStringLiteral("btnBuyHis"));
    btnBuyHis->setText(QStringLiteral("客户历史"));
    connect(btnBuyHis, &QPushButton::clicked, this, [this] { ShowClientBuyHistory(PartyCode(), PartyName()); });

    // With this policy Qt builds the right-click menu from the list's own actions, in the order
    // they are added.
    dxTreeList1->setContextMenuPolicy(Qt::ActionsContextMenu);
    NViewOut = new QAction(QStringLiteral("浏览出库单"), dxTreeList1);
    N2 = new QAction(QStringLiteral("开票信息"), dxTreeList1);
    dxTreeList1->addActions({NViewOut, N2});
    connect(NViewOut, &QAction::triggered, this, &TSupplyIn_F::NViewOutClick);
    connect(N2, &QAction::triggered, this, &TSupplyIn_F::N2Click);
}

// The single arg() fills both %1 marks: for unit 01 the picker lists that unit's clients except
// the client coded 01. The choice comes back through the shared CodeResult, and an empty code
// there means nobody was picked.
bool TSupplyIn_F::PickParty() {
    PickClient(PartyName(), QStringLiteral("  and ComUnit_ID=%1 and Client_ID<>%1 ").arg(QuotedStr(DBVarObj->CurComUnitID)));
    return !CodeResult.Code().isEmpty();
}

void TSupplyIn_F::btnQryClick() { OpenFunctionWindow(QStringLiteral("OpenQryCome"), this); }

void TSupplyIn_F::NViewOutClick() {
    if (!DBVarObj->CheckPower(QStringLiteral("CJ"))) return;
    const QString no = FocusedDocument();
    if (eThisSum->text().trimmed().isEmpty() || no.isEmpty()) return;
    ReopenDocument(QStringLiteral("ReopenOutMemo"), '0', no, QStringLiteral("浏览出库单"));
    // Set after the document has been opened, so the prompts carry this window's title again
    // whatever that call left there.
    UserPrompts().SetFunctionCaption(windowTitle());
}

void TSupplyIn_F::N2Click() {
    const QString no = FocusedDocument();
    if (eThisSum->text().trimmed().isEmpty() || no.isEmpty()) return;
    OpenLinkedSaleInvoices(no);
    UserPrompts().SetFunctionCaption(windowTitle());
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSupplyIn_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSupplyIn_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        // A window from the registry starts in a new entry, while the reopener below gets the bare
        // window without this call.
        w->btnAddClick();
        return w;
    });
    RegisterAllotmentReopener(QStringLiteral("ReopenSupplyIn"), kReceiptSide, [] { return new TSupplyIn_F; });
    return true;
}();
}  // namespace
