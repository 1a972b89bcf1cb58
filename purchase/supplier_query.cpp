// The supplier query: the condition-builder window over the unit's suppliers, with delete and
// the in-use status.
#include "purchase/supplier_query.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QAction>
#include <QApplication>
#include <QSqlQuery>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace {
// The certificate warnings.
const PartnerWarnMode kWarnModes[] = {
    {"QrySupplyCertWarn_F", "供应商营业执照到期预警", "LicenseEnd_Date", &TSysPara::SupplyCertEndDays, "SupplyCertEndDays"},
    {"QrySupplyPermitWarn_F", "供应商经营许可证到期预警", "PermitEnd_Date", &TSysPara::SupplyPermitEndDays,
     "SupplyPermitEndDays"},
    {"QrySupplyImpowerWarn_F", "供应商授权委托书到期预警", "ImPower_Date", &TSysPara::SupplyImpowerEndDays,
     "SupplyImpowerEndDays"},
    {"QrySupplyGSPWarn_F", "供应商GSP/GMP证到期预警", "GSPEnd_Date", &TSysPara::SupplyGSPEndDays, "SupplyGSPEndDays"},
};

// Supplies both the select text and the field list of the window, so a field added or moved here
// changes the grid as well as the conditions. The settings are read on each call; the constructor
// calls it twice in a row, and both results must agree.
QList<QueryField> supplierFields() {
    const bool typed = SysPara.UseSupplyType.on();
    const bool audited = SysPara.SupplierMustAudit.on();
    // The GSP fields take part only when SeriesNo is exactly 1, 3 or 5; other values switch off
    // both the expiry date and the certificate number.
    const bool gsp = QStringList{"1", "3", "5"}.contains(SysPara.SeriesNo);
    using K = QueryFieldKind;
    // The fourth value switches a field on or off by setting. SupplySelf_ID and SupplierCom_ID
    // share one caption and have opposite flags, so exactly one of them stands as 供应商编号: the self
    // number with supplier types in use, the key without them. Keep the flags opposed when
    // editing.
    return {{"Code_Status", "使用状态"},
            {"Audit_SState", "审核状态", K::Text, audited},
            {"SupplyType_Name", "供应商类别", K::Code, typed},
            {"Province_Name", "省份", K::Code, typed},
            {"SupplySelf_ID", "供应商编号", K::Text, typed},
            {"ClientType_Name", "供应商级别", K::Code, !typed},
            {"SupplierCom_ID", "供应商编号", K::Text, !typed},
            {"SupplierCom_Name", "供应商名称"},
            {"GSPEnd_Date", "GSP/GMP有效期至", K::Date, gsp},
            {"PermitEnd_Date", "许可证有效期至", K::Date},
            {"LicenseEnd_Date", "营业执照有效期至"},
            {"ImPower_Man", "授权委托书人"},
            {"ImPower_Date", "授权书有效期至", K::Date},
            {"S_Abbr", "供应商简码"},
            {"csPay_EndDays", "付款期限", K::Number},
            {"linkMan_Name", "负责人"},
            {"Tel", "联系电话"},
            {"Mobile", "手机"},
            {"Post_Addr", "通讯地址"},
            {"PostNo", "邮编"},
            {"E_Mail", "电子邮箱"},
            {"Fax", "传真"},
            {"Chair_Man", "法人代表"},
            {"Provider_Bank", "开户行"},
            {"Bank_AccNo", "银行帐号"},
            {"Fax_No", "税号"},
            {"WebAddr", "网址"},
            {"Reg_Amt", "注册资金(万元)", K::Number},
            {"License_No", "营执照号"},
            {"Deal_Item", "经营品种"},
            {"StartCo_Date", "开始合作日期", K::Date},
            {"S_Seller", "采购员"},
            {"Permit_No", "许可证号"},
            {"GSP_No", "GSP/GMP证号", K::Text, gsp},
            {"Remark", "备注"},
            {"Input_Man", "录入人"},
            {"Input_Date", "录入日期", K::Date},
            {"ComUnit_Name", "单位名称", K::Text, false},
            {"ComUnit_ID", "单位编号", K::Text, false},
            {"SupplyType_ID", "供应商类别编号", K::Text, false},
            {"Province_ID", "省份编号", K::Text, false}};
}

// Shared by the constructor and btnDelClick, so the window and its delete work on the same table
// and key. The designated initialisers have to stay in the order in which PartnerQuerySpec
// declares its members, or the code does not compile.
const PartnerQuerySpec kSupplierPartner{
    .objectName = "QrycSupplierCom_F",
    .caption = "供应商查询",
    .word = "供应商",
    .table = "cSupplierCom",
    .keyColumn = "SupplierCom_ID",
    .abbrColumn = "S_Abbr",
    .abbrItem = "N5",
    .auditColumn = "Audit_SState",
    .mustAudit = &TSysPara::SupplierMustAudit,
    .editRight = "BB",
    .auditRight = "XK",
    .certAuditKind = 1,
    .warnModes = kWarnModes,
    .mayEdit = nullptr,
    .openCard = EditSupplier,
};
}  // namespace

TQrycSupplierCom_F::TQrycSupplierCom_F(QWidget* parent) : TQrycSupplierCom_F(WindowRole{}, parent) {}

// The base class receives the complete query description before any button exists. The body then
// adds the supplier's own actions around the shared partner ones, and the order of the Add calls
// is the order in which they are added to the window.
TQrycSupplierCom_F::TQrycSupplierCom_F(const WindowRole& role, QWidget* parent)
    : TPartnerQuery(
          QueryWindowSpec{
              // The grid shows the fields in their order.  The opening-stock supplier and the
              // company units standing as suppliers are never listed, also after 显示所有记录,
              // which goes back to this text.
              .designSql = ListedFieldsSql(supplierFields(), QStringLiteral(" from V_cSupplierCom where 1=1 and Supplier_Level<>'00' "
                                                                            "and Supplier_Level<>'02' and Supplier_Level<>'04' ")),
              .fields = supplierFields(),
              .keyField = QStringLiteral("SupplierCom_ID"),
              .countField = QStringLiteral("SupplierCom_Name"),
              .unitCondition = true,
          },
          kSupplierPartner, parent) {
    btnSupHis = AddActionButton("btnSupHis", QStringLiteral("供货历史&H"));
    AddPartnerButtons();
    connect(btnSupHis, &QPushButton::clicked, this, &TQrycSupplierCom_F::btnSupHisClick);
    NSupHis = AddMenuItem("NSupHis", QStringLiteral("供货历史"));
    // Stays disabled until UpdateActions finds rows in the grid.
    NSupHis->setEnabled(false);
    N5 = AddPartnerItems();
    AddMenuSeparator();
    connect(NSupHis, &QAction::triggered, this, &TQrycSupplierCom_F::btnSupHisClick);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TQrycSupplierCom_F::btnSupHisClick);
    // Has to come last: a warning role fills the list at once, and UpdateActions uses btnSupHis
    // and NSupHis, which are set only above. Called from this body, virtual calls already reach
    // the overrides of this class, which they would not do from the base constructor.
    OpenWarnRole(role);
}

// Does nothing in a window opened as the ordinary query, where mode_ is null. Otherwise it builds
// the due-date condition for the column of the warning mode and runs the query. warnCondition_ is
// read only by FormConditions, so it must be complete before RunQuery.
void TQrycSupplierCom_F::btnOKClick() {
    if (!mode_) return;
    const int days = KeepWarnDays();
    const QString column = QString::fromLatin1(mode_->column);
    // The command hands the condition back through its last argument, a reference to
    // warnCondition_; the lower date limit is then appended to that text.
    RunCommand<void(const QString&, int, QString&)>(QStringLiteral("DueDateFilter"), column, days, warnCondition_);
    // A certificate without a date is stored as 1900-01-01 and is never due.
    warnCondition_ += QStringLiteral(" and ") + column + QStringLiteral(">'1900-01-01' ");
    RunQuery();
}

// Empty until btnOKClick has run, so an ordinary query gets no extra condition from here. The
// second part stays empty because the condition is kept as finished text.
SqlPart TQrycSupplierCom_F::FormConditions() const { return {warnCondition_, {}}; }

// Each of these actions works on the focused supplier, so they follow the row count alone. N5 is
// left out because it works on every supplier of the unit, not on a row.
void TQrycSupplierCom_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnSupHis, btnDel, btnAudit, btnEdit}) b->setEnabled(rows);
    NSupHis->setEnabled(rows);
}

void TQrycSupplierCom_F::btnDelClick() {
    // The callback answers whether the deletion must be refused: true stops it, false lets it go
    // on.
    DeleteFocusedPartner(this, kSupplierPartner, [this](const QString& code) {
        if (SupplierInUse(code, DBVarObj->CurComUnitID)) return true;
        // Suppliers generated from borrowed-money income are recognised only by this text in
        // Input_Man, so it must match the stored value exactly. It is read from the focused row,
        // not looked up by the code passed in.
        if (FocusedText(QStringLiteral("Input_Man")) == QStringLiteral("借入款项")) {
            ShowWarning(QStringLiteral("此供应商由收入为借入款项时自动生成，不能删除！"));
            return true;
        }
        return false;
    });
}

void TQrycSupplierCom_F::btnSupHisClick() {
    // The button and the menu item are disabled on an empty grid, but a double click also leads
    // here, so the row count is checked again.
    if (dxDBGrid1->RecordCount() == 0) return;
    ShowSupplierHistory(FocusedText(QStringLiteral("SupplierCom_ID")), FocusedText(QStringLiteral("SupplierCom_Name")));
}

namespace {
// The constant exists only for its initialiser, which registers the window during static
// initialisation, before anyone asks for it by name.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQrycSupplierCom_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQrycSupplierCom_F(role);
        // Set after construction, so a title given by the role replaces the caption the
        // constructor has set.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
