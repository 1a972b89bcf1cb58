// The supplier query: the condition-builder window over the unit's suppliers, with delete and
// the in-use status.
#include "purchase/supplier_query.h"

#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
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

// A certificate warning: the role's name and caption, the end date it tests, and the day count
// kept in APara.ini [LocalPara].
struct SupplierWarnMode {
    const char* regName;
    const char* caption;
    const char* column;
    TNumberSetting TSysPara::*days;
    const char* daysKey;
};

namespace {
const SupplierWarnMode kWarnModes[] = {
    {"QrySupplyCertWarn_F", "供应商营业执照到期预警", "LicenseEnd_Date", &TSysPara::SupplyCertEndDays, "SupplyCertEndDays"},
    {"QrySupplyPermitWarn_F", "供应商经营许可证到期预警", "PermitEnd_Date", &TSysPara::SupplyPermitEndDays,
     "SupplyPermitEndDays"},
    {"QrySupplyImpowerWarn_F", "供应商授权委托书到期预警", "ImPower_Date", &TSysPara::SupplyImpowerEndDays,
     "SupplyImpowerEndDays"},
    {"QrySupplyGSPWarn_F", "供应商GSP/GMP证到期预警", "GSPEnd_Date", &TSysPara::SupplyGSPEndDays, "SupplyGSPEndDays"},
};

const SupplierWarnMode* warnMode(const QString& regName) {
    for (const SupplierWarnMode& m : kWarnModes)
        if (regName == QLatin1String(m.regName)) return &m;
    return nullptr;
}

QList<QueryField> supplierFields() {
    const bool typed = SysPara.UseSupplyType.on();
    const bool audited = SysPara.SupplierMustAudit.on();
    const bool gsp = QStringList{"1", "3", "5"}.contains(SysPara.SeriesNo);
    using K = QueryFieldKind;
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
// The grid shows the fields in the order above.
QString supplierColumns() {
    QStringList names;
    for (const ::QueryField& f : supplierFields()) names << f.field;
    return names.join(',');
}
}  // namespace

TQrycSupplierCom_F::TQrycSupplierCom_F(QWidget* parent) : TQrycSupplierCom_F(WindowRole{}, parent) {}

TQrycSupplierCom_F::TQrycSupplierCom_F(const WindowRole& role, QWidget* parent)
    : TQueryWindow(
          QueryWindowSpec{
              // The opening-stock supplier and the company units standing as suppliers are never
              // listed, also after 显示所有记录, which goes back to this text.
              .designSql = QStringLiteral(" select ") + supplierColumns() +
                           QStringLiteral(" from V_cSupplierCom where 1=1 and Supplier_Level<>'00' "
                                          "and Supplier_Level<>'02' and Supplier_Level<>'04' "),
              .fields = supplierFields(),
              .keyField = QStringLiteral("SupplierCom_ID"),
              .countField = QStringLiteral("SupplierCom_Name"),
              .unitCondition = true,
          },
          parent) {
    setObjectName(QStringLiteral("QrycSupplierCom_F"));
    setWindowTitle(QStringLiteral("供应商查询"));
    // Rows written before the states existed get them: every unit's.
    if (SysPara.SupplierMustAudit.on())
        MVars->ExecBound(QStringLiteral("update cSupplierCom set Audit_SState='未审核' where Audit_SState is NULL"));
    MVars->ExecBound(QStringLiteral("update cSupplierCom set Code_Status='使用' where Code_Status is NULL"));
    btnSupHis = AddActionButton("btnSupHis", QStringLiteral("供货历史&H"));
    btnEdit = AddActionButton("btnEdit", QStringLiteral("修改&E"));
    btnDel = AddActionButton("btnDel", QStringLiteral("删除&D"));
    btnAudit = AddActionButton("btnAudit", QStringLiteral("审核&U"));
    btnSetAuditState = AddActionButton("btnSetAuditState", QStringLiteral("刷新审核状态"));
    btnSetAuditState->setEnabled(true);
    const bool audited = SysPara.SupplierMustAudit.on();
    btnAudit->setVisible(audited);
    btnSetAuditState->setVisible(audited);
    connect(btnSupHis, &QPushButton::clicked, this, &TQrycSupplierCom_F::btnSupHisClick);
    connect(btnEdit, &QPushButton::clicked, this, [this] { EditFocused('E'); });
    connect(btnDel, &QPushButton::clicked, this, &TQrycSupplierCom_F::btnDelClick);
    connect(btnAudit, &QPushButton::clicked, this, [this] { EditFocused('V'); });
    connect(btnSetAuditState, &QPushButton::clicked, this, &TQrycSupplierCom_F::btnSetAuditStateClick);
    NSupHis = AddMenuItem("NSupHis", QStringLiteral("供货历史"));
    NSupHis->setEnabled(false);
    NSetCodeStatus = AddMenuItem("NSetCodeStatus", QStringLiteral("设置使用状态"));
    N5 = AddMenuItem("N5", QStringLiteral("更新简码"));
    AddMenuSeparator();
    connect(NSupHis, &QAction::triggered, this, &TQrycSupplierCom_F::btnSupHisClick);
    connect(NSetCodeStatus, &QAction::triggered, this, &TQrycSupplierCom_F::NSetCodeStatusClick);
    connect(N5, &QAction::triggered, this, &TQrycSupplierCom_F::N5Click);
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TQrycSupplierCom_F::btnSupHisClick);
    mode_ = warnMode(role.regName);
    if (mode_) {
        setObjectName(QString::fromLatin1(mode_->regName));
        setWindowTitle(QString::fromUtf8(mode_->caption));
        buildWarnPanel(role.warnDays >= 0 ? role.warnDays : (SysPara.*mode_->days).toInt());
        btnOKClick();
    }
}

void TQrycSupplierCom_F::buildWarnPanel(int days) {
    // The warning replaces the condition panel: only the day count is asked for.
    BuildWarnPanel(days);
    btnOK = btnWarnOK;
    connect(btnOK, &QPushButton::clicked, this, &TQrycSupplierCom_F::btnOKClick);
}

void TQrycSupplierCom_F::btnOKClick() {
    if (!mode_) return;
    const QString days = QString::number(eMaxDays->value());
    (SysPara.*mode_->days).text = days;
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QString::fromLatin1(mode_->daysKey), days);
    const QString column = QString::fromLatin1(mode_->column);
    RunCommand<void(const QString&, int, QString&)>(QStringLiteral("DueDateFilter"), column, eMaxDays->value(), warnCondition_);
    // A certificate without a date is stored as 1900-01-01 and is never due.
    warnCondition_ += QStringLiteral(" and ") + column + QStringLiteral(">'1900-01-01' ");
    RunQuery();
}

SqlPart TQrycSupplierCom_F::FormConditions() const { return {warnCondition_, {}}; }

void TQrycSupplierCom_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnSupHis, btnDel, btnAudit, btnEdit}) b->setEnabled(rows);
    NSupHis->setEnabled(rows);
}

void TQrycSupplierCom_F::ApplyColumnOptions() {
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
}

void TQrycSupplierCom_F::btnDelClick() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("BB"))) return;
    const QString unit = DBVarObj->CurComUnitID, code = FocusedText(QStringLiteral("SupplierCom_ID"));
    if (SupplierInUse(code, unit)) return;
    if (FocusedText(QStringLiteral("Input_Man")) == QStringLiteral("借入款项")) {
        MVars->ShowWarning(QStringLiteral("此供应商由收入为借入款项时自动生成，不能删除！"));
        return;
    }
    if (MVars->AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return;
    const QString next = NextKey();
    try {
        RunSave([&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("delete from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"), {code, unit});
        });
    } catch (const SqlError& e) {
        MVars->ReportSaveError(e);
        return;
    }
    ReopenAt(next);
}

void TQrycSupplierCom_F::EditFocused(char mode) {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(mode == 'V' ? QStringLiteral("XK") : QStringLiteral("BB"))) return;
    const QString code = FocusedText(QStringLiteral("SupplierCom_ID"));
    DBVarObj->DataChanged = false;
    EditSupplier(mode, QStringLiteral(" and SupplierCom_ID=") + QuotedStr(code) + QStringLiteral(" and ComUnit_ID=") +
                                     QuotedStr(DBVarObj->CurComUnitID) + ' ',
                           QStringLiteral("03"));
    if (DBVarObj->DataChanged) ReopenAt(code);
    SetFunctionCaption(windowTitle());
}

void TQrycSupplierCom_F::btnSupHisClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    ShowSupplierHistory(FocusedText(QStringLiteral("SupplierCom_ID")), FocusedText(QStringLiteral("SupplierCom_Name")));
}

void TQrycSupplierCom_F::N5Click() {
    UpdateAbbreviations(QStringLiteral("确实要更新供应商简码吗？"), QStringLiteral("cSupplierCom"), QStringLiteral("SupplierCom_ID"),
                        QStringLiteral("SupplierCom_Name"), QStringLiteral("S_Abbr"));
}

void TQrycSupplierCom_F::btnSetAuditStateClick() {
    if (MVars->AskYesNo(QStringLiteral("证照过期的自动刷新为未审核，继续吗？")) != IDYES) return;
    RunCommand<void(int)>(QStringLiteral("RefreshCertAudit"), 1);
    SetFunctionCaption(windowTitle());
}

void TQrycSupplierCom_F::NSetCodeStatusClick() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("BB"))) return;
    ToggleCodeStatus(QStringLiteral("cSupplierCom"));
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQrycSupplierCom_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQrycSupplierCom_F(role);
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
