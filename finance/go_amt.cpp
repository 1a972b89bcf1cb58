// The supplier payment entry: the money window on the payables side, with the supplier's
// picker and his supply history.
#include "finance/go_amt.h"

#include "common/picker_services.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "shell/shell_services.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
// The opening-stock supplier is no one to pay.
const QString kOpeningSupplier = QStringLiteral("qch001");

const AllotWindowSpec kPayment{
    .side = &kPaymentSide,
    .objectName = "GoAmt_F",
    .addWord = "付款",
    .moneyCaption = "付款金额",
    .partyWord = "供应商",
    .partyEdit = "eSupplierCom_ID",
    .nameEdit = "eSupplierCom_Name",
    .dateEdit = "eGo_Date",
    .dateWord = "付款日期",
    .remainderWord = "预付款",
    .dateRestriction = "W9",
    .sellers = false,
    .fields = {.fields = {{"eSupplierCom_ID", "供应商编号", 12, RecordField::Picker},
                          {"eSupplierCom_Name", "供应商", 0, RecordField::ReadOnly, false, 2},
                          {"eCheQue_No", "支票号", 15},
                          {"eInvoice_No", "发票号", 15},
                          {"eGo_Date", "付款日期", 10},
                          {"eRemark", "备注", 200, RecordField::Text, true, 3}},
               .columns = 3,
               .keyField = "eSupplierCom_Name",
               .table = "aGoAmt",
               .gbkLimits = true},
};
}  // namespace

// Most of the window comes from the base class, driven by kPayment; only the supplier side's extra
// buttons are added here, each opening its window through a command name.
TGoAmt_F::TGoAmt_F(QWidget* parent) : TAllotWindow(kPayment, parent) {
    btnPayQry = AddBarButton(QStringLiteral("实付查询&R"), "btnPayQry");
    btnOther = AddBarButton(QStringLiteral("其它款项查询&T"), "btnOther");
    btnBill = AddBarButton(QStringLiteral("应付查询&Q"), "btnBill");
    btnCacu = AddBarButton(QStringLiteral("计算器&V"), "btnCacu");
    btnCacu->setProperty("keptOnModify", true);
    connect(btnPayQry, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierPayMemo"), QString(), this); });
    connect(btnOther, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierPayOther"), QString(), this); });
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenQryNeedPay"), this); });
    connect(btnCacu, &QPushButton::clicked, this, [] { RunCommand<QWidget*()>(QStringLiteral("OpenCaculator")); });
    // This is the base window's history button under a second name, not a new one, so the caption
    // and object name set here change that button itself.
    btnSupHis = btnHistory;
    btnSupHis->setObjectName(QStringLiteral("btnSupHis"));
    btnSupHis->setText(QStringLiteral("供货历史"));
    connect(btnSupHis, &QPushButton::clicked, this, [this] { ShowSupplierHistory(PartyCode(), PartyName()); });
}

// The picker leaves its choice in the shared CodeResult, and an empty code there means nothing was
// picked. The filter starts with "and" because it extends an existing condition; %1 fills both the
// unit test and the first exclusion, which drops the supplier whose code equals the unit's own.
bool TGoAmt_F::PickParty() {
    const QString unit = QuotedStr(DBVarObj->CurComUnitID);
    PickSupplier(PartyName(), QStringLiteral(" and ComUnit_ID=%1 and SupplierCom_ID<>%1 and SupplierCom_ID<>%2 ").arg(unit, QuotedStr(kOpeningSupplier)));
    return !CodeResult.Code().isEmpty();
}

// The opening-stock supplier is ruled out here as well as in the picker's filter, so its code
// brings up no history however it got into the field.
bool TGoAmt_F::HistoryShownFor(const QString& code) const { return !code.isEmpty() && code != kOpeningSupplier; }

void TGoAmt_F::btnQryClick() { OpenFunctionWindow(QStringLiteral("OpenQryGoAmt"), this); }

namespace {
// Runs during static initialisation, so the window can be opened by name without other code naming
// the class.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TGoAmt_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TGoAmt_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        w->btnAddClick();
        return w;
    });
    // Unlike the factory above, this one does not call btnAddClick, because the window is made to
    // modify a saved payment and not to start a new one.
    RegisterAllotmentReopener(QStringLiteral("ReopenGoAmt"), kPaymentSide, [] { return new TGoAmt_F; });
    return true;
}();
}  // namespace
