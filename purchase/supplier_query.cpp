// The supplier query: the condition-builder window over the unit's suppliers, with delete and
// the in-use status.
#include "purchase/supplier_query.h"

#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"

#include <QAction>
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
    QString TSysPara::*days;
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
    const bool typed = SysPara.UseSupplyType == QLatin1String("Y");
    const bool audited = SysPara.SupplierMustAudit == QLatin1String("Y");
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
    MVars->ExecBound(QStringLiteral("update cSupplierCom set Code_Status='使用' where Code_Status is NULL"));
    btnDel = new QPushButton(QStringLiteral("删除&D"), pButtons);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->setEnabled(false);
    if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(btnDel);
    connect(btnDel, &QPushButton::clicked, this, &TQrycSupplierCom_F::btnDelClick);
    NSetCodeStatus = new QAction(QStringLiteral("设置使用状态"), this);
    NSetCodeStatus->setObjectName(QStringLiteral("NSetCodeStatus"));
    QMenu* menu = dxDBGrid1->Menu();
    QAction* first = menu->actions().value(0);
    menu->insertAction(first, NSetCodeStatus);
    menu->insertSeparator(first);
    connect(NSetCodeStatus, &QAction::triggered, this, &TQrycSupplierCom_F::NSetCodeStatusClick);
    mode_ = warnMode(role.regName);
    if (mode_) {
        setObjectName(QString::fromLatin1(mode_->regName));
        setWindowTitle(QString::fromUtf8(mode_->caption));
        buildWarnPanel(role.warnDays >= 0 ? role.warnDays : MVars->StrToIntSafe(SysPara.*mode_->days));
        btnOKClick();
    }
}

void TQrycSupplierCom_F::buildWarnPanel(int days) {
    // The warning replaces the condition panel: only the day count is asked for.
    bAppend->parentWidget()->hide();
    pWarn = new QWidget(this);
    pWarn->setObjectName(QStringLiteral("pWarn"));
    auto* row = new QHBoxLayout(pWarn);
    eMaxDays = new QSpinBox(pWarn);
    eMaxDays->setObjectName(QStringLiteral("eMaxDays"));
    eMaxDays->setRange(0, 10000);
    eMaxDays->setValue(days);
    btnOK = new QPushButton(QStringLiteral("查询&Q"), pWarn);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(true);
    auto* back = new QPushButton(QStringLiteral("返回&X"), pWarn);
    row->addWidget(new QLabel(QStringLiteral("提前"), pWarn));
    row->addWidget(eMaxDays);
    row->addWidget(new QLabel(QStringLiteral("天提醒"), pWarn));
    row->addWidget(btnOK);
    row->addWidget(back);
    row->addStretch();
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) column->insertWidget(0, pWarn);
    connect(btnOK, &QPushButton::clicked, this, &TQrycSupplierCom_F::btnOKClick);
    connect(back, &QPushButton::clicked, this, &TQueryWindow::CloseWindow);
}

void TQrycSupplierCom_F::btnOKClick() {
    if (!mode_) return;
    const QString days = QString::number(eMaxDays->value());
    SysPara.*mode_->days = days;
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QString::fromLatin1(mode_->daysKey), days);
    const QString column = QString::fromLatin1(mode_->column);
    DBVarObj->DueDateFilter(column, eMaxDays->value(), warnCondition_);
    // A certificate without a date is stored as 1900-01-01 and is never due.
    warnCondition_ += QStringLiteral(" and ") + column + QStringLiteral(">'1900-01-01' ");
    RunQuery();
}

SqlPart TQrycSupplierCom_F::FormConditions() const { return {warnCondition_, {}}; }

void TQrycSupplierCom_F::UpdateActions() { btnDel->setEnabled(dxDBGrid1->RecordCount() > 0); }

void TQrycSupplierCom_F::ApplyColumnOptions() {
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
}

QString TQrycSupplierCom_F::focused(const QString& field) const {
    const TResultModel* m = dxDBGrid1->Model();
    const int row = dxDBGrid1->currentIndex().isValid() ? dxDBGrid1->currentIndex().row() : 0;
    return m->Text(row, m->FieldIndex(field)).trimmed();
}

void TQrycSupplierCom_F::reopenAt(const QString& code) {
    RunQuery();
    const TResultModel* m = dxDBGrid1->Model();
    const int col = m->FieldIndex(QStringLiteral("SupplierCom_ID"));
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->Text(r, col).trimmed() == code) {
            dxDBGrid1->setCurrentIndex(m->index(r, dxDBGrid1->VisibleColumnsInOrder().value(0, col)));
            return;
        }
}

void TQrycSupplierCom_F::btnDelClick() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("BB"))) return;
    const QString unit = DBVarObj->CurComUnitID, code = focused(QStringLiteral("SupplierCom_ID"));
    if (DBVarObj->SupplierInUse(code, unit)) return;
    if (focused(QStringLiteral("Input_Man")) == QStringLiteral("借入款项")) {
        MVars->ShowWarning(QStringLiteral("此供应商由收入为借入款项时自动生成，不能删除！"));
        return;
    }
    if (MVars->AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return;
    const int row = dxDBGrid1->currentIndex().row();
    const TResultModel* m = dxDBGrid1->Model();
    const QString next = row + 1 < m->rowCount() ? m->Text(row + 1, m->FieldIndex(QStringLiteral("SupplierCom_ID"))).trimmed() : code;
    try {
        RunSave([&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("delete from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"), {code, unit});
        });
    } catch (const SqlError& e) {
        MVars->ReportSaveError(e);
        return;
    }
    reopenAt(next);
}

void TQrycSupplierCom_F::NSetCodeStatusClick() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QStringLiteral("BB"))) return;
    const QString unit = DBVarObj->CurComUnitID, code = focused(QStringLiteral("SupplierCom_ID"));
    const QString status = focused(QStringLiteral("Code_Status")) == QStringLiteral("使用") ? QStringLiteral("暂停") : QStringLiteral("使用");
    if (MVars->AskYesNo(QStringLiteral("确实要将") + code + QStringLiteral("( ") + focused(QStringLiteral("SupplierCom_Name")) +
                        QStringLiteral(" )设置为") + status + QStringLiteral("状态吗？")) != IDYES)
        return;
    try {
        // The same code in another unit is another supplier and keeps its status.
        RunSave([&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("update cSupplierCom set Code_Status=? where SupplierCom_ID=? and ComUnit_ID=?"), {status, code, unit});
        });
    } catch (const SqlError& e) {
        MVars->ReportSaveError(e);
        return;
    }
    reopenAt(code);
    DBVarObj->DataChanged = true;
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
