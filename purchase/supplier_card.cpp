// The supplier card and its registration for the menu and the supplier editors.
#include "purchase/supplier_card.h"

#include "core/sql_exec.h"
#include "purchase/new_supplier.h"
#include "purchase/supplier_batch.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/product_series.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Describes the supplier card as data and adds the supplier's own behaviour to the shared partner
// card. The constructor shows or hides fields by the settings and connects the pickers. A new
// record starts in btnAddClick, which fills defaults and provisional numbers, and is inserted by
// SaveRecord; LoadForModify fills the card from V_cSupplierCom, and SaveRecord later updates that
// row. Validate answers true to stop a save. keepSelfNo_ decides whether a change of type or
// province fetches a new self number.
const PartnerCardSpec kSupplierSpec{
    .record = {.fields = {{"eSupplyType_ID", "供应商类别", 2, RecordField::Picker, false, 1, "cSupplyType"},
               {"eProvince_ID", "省份", 5, RecordField::Picker, false, 1, "cProvince"},
               {"eSupplierCom_ID", "供应商编号", 12, RecordField::ReadOnly},
               {"eSupplySelf_ID", "供应商编号", 12, RecordField::ReadOnly},
               {"eSupplierCom_Name", "供应商名称", 60, RecordField::Text, true, 2},
               {"eS_Abbr", "简码", 10},
               {"ecsPay_EndDays", "付款期限(天数)", 10},
               {"elinkMan_Name", "负责人", 30, RecordField::Text, true},
               {"eTel", "联系电话", 40},
               {"eMobile", "手机号", 40},
               {"ePostNo", "邮编", 6},
               {"eFax", "传真", 20},
               {"eE_Mail", "电子邮箱", 60},
               {"eChair_Man", "法人代表", 10, RecordField::Text, true},
               {"eProvider_Bank", "开户行", 40, RecordField::Text, true},
               {"eBank_AccNo", "银行帐号", 40},
               {"eFax_No", "税号", 30},
               {"eWebAddr", "网址", 30},
               {"eReg_Amt", "注册资金（万元）", 0},
               {"ePost_Addr", "通讯地址", 100, RecordField::Text, true, 2},
               {"eLicense_No", "营业执照号", 30},
               {"eStartCo_Date", "开始合作日期", 10},
               {"eDeal_Item", "经营品种", 200, RecordField::Text, true, 2},
               {"eS_Seller", "采购员", 10, RecordField::Text, true},
               {"ePermit_No", "许可证号", 30},
               {"eGSP_No", "GSP/GMP证号", 20},
               {"eGSPEnd_Date", "GSP/GMP有效期至", 10},
               {"ePermitEnd_Date", "许可证有效期至", 10},
               {"eLicenseEnd_Date", "营业执照有效期至", 10},
               {"eImPower_Man", "授权委托书人", 60, RecordField::Text, true},
               {"eImPower_Date", "授权书有效期至", 10},
               {"eRemark", "备注", 100, RecordField::Text, true, 3}},
               .columns = 3,
               .keyField = "eSupplierCom_Name",
               .table = "cSupplierCom",
               .gbkLimits = true},
    .objectName = "SupplierComIn_F",
    .caption = "",
    .word = "供应商",
    .idColumn = "SupplierCom_ID",
    .nameColumn = "SupplierCom_Name",
    .abbrColumn = "S_Abbr",
    .batchBeforeAdd = true,
    .endDates = {{"eGSPEnd_Date", 365}, {"ePermitEnd_Date", 365}, {"eLicenseEnd_Date", 730}, {"eImPower_Date", 365}},
    .shownDates = {"GSPEnd_Date", "PermitEnd_Date", "LicenseEnd_Date", "ImPower_Date", "StartCo_Date"},
    .mustAudit = &TSysPara::SupplierMustAudit,
    // Only a supplier whose stock-in amounts add up to exactly nothing may be renamed.
    .bookedSql = "select sum(Real_Amt) from aAuditor where Supplier_Com=? and ComUnit_ID=?",
    .nameKeptWithoutBooks = true,
};
// Each column listed here needs an edit named "e" plus the column name, because the update in
// SaveRecord reads the texts that way.
const auto& kTyped = kSupplierTexts;
QDate storedDay(const QString& text) { return StoredSupplierDay(text); }
}  // namespace

TSupplierComIn_F::TSupplierComIn_F(QWidget* parent) : TPartnerCard(kSupplierSpec, parent) {
    connect(btnBatAdd, &QPushButton::clicked, this, [this] {
        TSupplierBat_F batch(this);
        // There may be no primary screen; the assumed 1024 by 768 then gives a window of 1023 by
        // 678.
        const QScreen* s = QGuiApplication::primaryScreen();
        const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
        batch.resize(screen.width() - 1, screen.width() < 1024 ? 538 : 678);
        batch.exec();
    });
    // Read once before anything is added, so both choices land side by side in the row below the
    // existing fields.
    const int row = pBackGrid->rowCount();
    eCode_Status = AddChoice(pBackGrid, row, 0, "eCode_Status", "使用状态", {QStringLiteral("使用"), QStringLiteral("暂停")});
    eAudit_SState = AddChoice(pBackGrid, row, 1, "eAudit_SState", "审核状态",
                              {QStringLiteral("通过"), QStringLiteral("不通过"), QStringLiteral("未审核")});
    SetAuditChoice(eAudit_SState);
    // Hidden, yet still in use: an update in SaveRecord writes its current text.
    ShowField("eAudit_SState", false);

    const bool gsp = CurrentSeries().drugs;
    for (const char* n : {"eGSP_No", "eGSPEnd_Date"}) ShowField(n, gsp);
    // One of the two supplier numbers is shown: the self number when types are in use, otherwise
    // SupplierCom_ID.
    const bool types = useType();
    for (const char* n : {"eSupplyType_ID", "eProvince_ID", "eSupplySelf_ID"}) ShowField(n, types);
    ShowField("eSupplierCom_ID", !types);
    // Read-only stops typing but not setText, so the picker and btnAddClick can still fill in the
    // code.
    Edit(QStringLiteral("eSupplyType_ID"))->setReadOnly(true);

    QLineEdit* name = Edit(QStringLiteral("eSupplierCom_Name"));
    // Typing the name gives the abbreviation; a stored one stays as it was typed.
    connect(name, &QLineEdit::textEdited, this,
            [this](const QString& text) { Edit(QStringLiteral("eS_Abbr"))->setText(GetAbbr(text)); });
    // textChanged fires for setText too, so a picked or preset code refreshes the self number.
    // LoadForModify sets keepSelfNo_ beforehand to prevent that while loading.
    for (const char* n : {"eSupplyType_ID", "eProvince_ID"})
        connect(Edit(QLatin1String(n)), &QLineEdit::textChanged, this, [this] { RefreshSelfNo(); });
    // The cast is unchecked and holds as long as this field, marked Picker in kSupplierSpec, is
    // built as a TComboSMEdit.
    auto* type = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eSupplyType_ID")));
    connect(type, &TComboSMEdit::ButtonClick, this,
            [type] { PickCodeInto(type, "SupplyType_ID", [](const QString& t) { PickSupplyType(t, QString()); }); });
    auto* province = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eProvince_ID")));
    connect(province, &TComboSMEdit::ButtonClick, this,
            [province] { PickCodeInto(province, "Province_ID", [](const QString& t) { PickByTable(t, QStringLiteral("cProvince")); }); });
    resize(860, 460);
    PrepareForm(this);
}

bool TSupplierComIn_F::useType() const { return SysPara.UseSupplyType.on(); }

void TSupplierComIn_F::RefreshSelfNo() {
    if (!useType() || keepSelfNo_) return;
    const QString type = Text(QStringLiteral("eSupplyType_ID")).trimmed(), province = Text(QStringLiteral("eProvince_ID")).trimmed();
    // Both codes are needed to form the number; with one of them empty, the number shown stays as
    // it is.
    if (type.isEmpty() || province.isEmpty()) return;
    QString no;
    GetSqlValue(DBVarObj->NewSupplySelfIDSql(type, province, true), no);
    Edit(QStringLiteral("eSupplySelf_ID"))->setText(no);
}

void TSupplierComIn_F::btnAddClick() {
    // The base call goes first, so the defaults below are put on the card it has prepared.
    TRecordWindow::btnAddClick();
    // Must precede the preset type and province below: filling them triggers RefreshSelfNo, which
    // a flag left over from a loaded record would suppress.
    keepSelfNo_ = false;
    Edit(QStringLiteral("eStartCo_Date"))->setText(MVars->LogDateText);
    Edit(QStringLiteral("ecsPay_EndDays"))->setText(QStringLiteral("15"));
    QString no;
    GetSqlValue(DBVarObj->NewSupplierIDSql(true), no);   // only shown: the save takes its own
    Edit(QStringLiteral("eSupplierCom_ID"))->setText(no);
    eCode_Status->setCurrentIndex(0);
    eCode_Status->setEnabled(true);
    if (useType()) {
        // These are the codes of the last supplier inserted by SaveRecord, offered again for the
        // next one.
        Edit(QStringLiteral("eSupplyType_ID"))->setText(LastSupplyTypeID);
        Edit(QStringLiteral("eProvince_ID"))->setText(LastProvinceID);
        Edit(QStringLiteral("eSupplyType_ID"))->setFocus();
    } else {
        Edit(QStringLiteral("eSupplierCom_Name"))->setFocus();
    }
}

void TSupplierComIn_F::btnQryClick() { OpenQrycSupplierCom(this); }

void TSupplierComIn_F::LoadRecord(const QSqlRecord& row) {
    TPartnerCard::LoadRecord(row);
    // Replaces the text the base call put there with the formatted amount.
    Edit(QStringLiteral("eReg_Amt"))->setText(FormatAmt(row.value(QStringLiteral("Reg_Amt"))));
    // Set after the base call has filled the fields, so loading runs under the value LoadForModify
    // gave. From here on, records with this Input_Man keep their self number, while others get a
    // new one when type or province changes.
    keepSelfNo_ = row.value(QStringLiteral("Input_Man")).toString().trimmed() == QStringLiteral("借入款项");
    if (keepSelfNo_) Edit(QStringLiteral("eSupplySelf_ID"))->setReadOnly(true);
}

// filter is appended to the where clause as SQL, so a non-empty one must bring its own "and". A
// failed query and an empty result both return false, before the card has been touched.
bool TSupplierComIn_F::LoadForModify(char mode, const QString& filter) {
    QSqlQuery q(MainDatabase());
    if (!q.exec(QStringLiteral(" select * from V_cSupplierCom where ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ' + filter) ||
        !q.next())
        return false;
    EnterModify(mode);
    keepSelfNo_ = true;   // loading is not a change of type or province
    LoadRecord(q.record());
    // Mode V offers the audit choice. The other modes open the card for editing, with the supplier
    // number locked and the name subject to the audit and booking rules.
    if (mode == 'V') {
        OfferAuditState();
    } else {
        EnableByTag(pBack, false, 0);
        eCode_Status->setEnabled(true);
        Edit(QStringLiteral("eSupplierCom_ID"))->setEnabled(false);
        KeepAuditedName();
        KeepBookedName();
    }
    SetEditState(false);
    // Comes after SetEditState, so the button ends up enabled whatever that call did to it.
    btnOK->setEnabled(true);
    return true;
}

bool TSupplierComIn_F::Validate() {
    // Puts the cursor in the offending field, shows the message and returns true, the answer that
    // stops the save.
    const auto refuse = [](QLineEdit* e, const QString& msg, bool error = false) {
        e->setFocus();
        if (error) ShowError(msg);
        else ShowInfo(msg);
        return true;
    };
    QLineEdit* code = Edit(useType() ? QStringLiteral("eSupplySelf_ID") : QStringLiteral("eSupplierCom_ID"));
    // The number is demanded just for a new supplier without types.
    if (ActionCode == 'A' && !useType() && code->text().trimmed().isEmpty())
        return refuse(code, QStringLiteral("供应商编号不能为空！"));
    QLineEdit* name = Edit(QStringLiteral("eSupplierCom_Name"));
    if (name->text().trimmed().isEmpty()) return refuse(name, QStringLiteral("供应商名称不能为空！"));
    QLineEdit* post = Edit(QStringLiteral("ePostNo"));
    // The postal code may be left empty; otherwise it must be exactly six characters long after
    // trimming.
    if (!post->text().trimmed().isEmpty() && post->text().trimmed().size() != 6)
        return refuse(post, QStringLiteral("邮编长度为6位！"));
    // With types in use, both codes must be filled in and exist in their own tables. The loop
    // takes type before province, so a missing type is reported first.
    if (useType()) {
        for (auto [field, table, column, caption] :
             {std::tuple{"eSupplyType_ID", "cSupplyType", "SupplyType_ID", "供应商类别"}, {"eProvince_ID", "cProvince", "Province_ID", "省份"}}) {
            QLineEdit* e = Edit(QLatin1String(field));
            if (e->text().trimmed().isEmpty()) return refuse(e, QString::fromUtf8(caption) + QStringLiteral("不能为空！"));
            QVariant n;
            // When the count cannot be read, the save stops here without a message of its own, as
            // ReadValueReported has dealt with the failure.
            if (!ReadValueReported(QStringLiteral("select count(*) from ") + QLatin1String(table) + QStringLiteral(" where ") +
                                       QLatin1String(column) + QStringLiteral("=?"),
                                   {e->text().trimmed()}, n))
                return true;
            if (n.toInt() == 0) return refuse(e, QString::fromUtf8(caption) + QStringLiteral("输入错误！"), true);
        }
    }
    QLineEdit* start = Edit(QStringLiteral("eStartCo_Date"));
    if (!start->text().trimmed().isEmpty() && !CheckDateEdit(start)) {
        start->selectAll();
        return refuse(start, MVars->DateErrorMsg, true);
    }
    // Reached once the checks have passed; the two boxes are rewritten because SaveRecord converts
    // their text to numbers.
    for (const char* n : {"ecsPay_EndDays", "eReg_Amt"}) {
        QLineEdit* e = Edit(QLatin1String(n));
        e->setText(CheckNumText(e->text()));
    }
    return false;
}

bool TSupplierComIn_F::SaveRecord(SqlTransaction& tx, char action) {
    // Finds an edit by its column: text("Tel") reads the box named eTel.
    const auto text = [this](const char* column) { return Text(QLatin1Char('e') + QLatin1String(column)); };
    QString type = text("SupplyType_ID").trimmed(), province = text("Province_ID").trimmed();
    // An empty code or 0 becomes 01 for the insert. The update further down does not use these two
    // variables; it writes the codes as they stand in the boxes.
    if (type.isEmpty() || type == QLatin1String("0")) type = QStringLiteral("01");
    if (province.isEmpty() || province == QLatin1String("0")) province = QStringLiteral("01");
    const QString unit = DBVarObj->CurComUnitID;
    if (action == 'A') {
        if (NameTaken(tx, QString())) return false;
        InsertNewSupplier(
            tx,
            [&](const char* column) {
                const QString t = text(column);
                // The abbreviation is trimmed and upper-cased on insert; other columns go in as
                // typed.
                return qstrcmp(column, "S_Abbr") == 0 ? t.trimmed().toUpper() : t;
            },
            type, province);
        // Kept with the fallback applied, so a supplier saved without a type makes btnAddClick
        // offer 01 next time.
        LastSupplyTypeID = type;
        LastProvinceID = province;
        return true;
    }
    if (action != 'E') return false;
    // A locked name cannot have been edited, so the check for a taken name is skipped.
    // CurPartnerID tells it which record is being changed.
    if (Edit(QStringLiteral("eSupplierCom_Name"))->isEnabled() && NameTaken(tx, CurPartnerID)) return false;
    // The placeholders are bound by position, so sets and values must grow in the same order: name
    // and abbreviation, the kTyped columns, then the fixed list.
    QStringList sets{QStringLiteral("SupplierCom_Name=?"), QStringLiteral("S_Abbr=?")};
    QVariantList values{text("SupplierCom_Name").trimmed(), text("S_Abbr").trimmed()};
    for (const char* c : kTyped) {
        sets << QLatin1String(c) + QStringLiteral("=?");
        values << text(c);
    }
    sets << QStringLiteral("csPay_EndDays=?,Reg_Amt=?,License_No=?,Deal_Item=?,Permit_No=?,GSP_No=?,StartCo_Date=?,Remark=?,"
                           "S_Seller=?,Audit_SState=?,GSPEnd_Date=?,PermitEnd_Date=?,LicenseEnd_Date=?,SupplyType_ID=?,"
                           "Province_ID=?,SupplySelf_ID=?,ImPower_Man=?,ImPower_Date=?,Code_Status=?");
    // The last two values belong to the where clause. A column added to the list above needs its
    // value in the matching place, before CurPartnerID.
    values << StrToIntSafe(text("csPay_EndDays")) << StrToFloatSafe(text("Reg_Amt")) << text("License_No")
           << text("Deal_Item") << text("Permit_No") << text("GSP_No") << storedDay(text("StartCo_Date")) << text("Remark")
           << text("S_Seller") << eAudit_SState->currentText() << storedDay(text("GSPEnd_Date"))
           << storedDay(text("PermitEnd_Date")) << storedDay(text("LicenseEnd_Date")) << text("SupplyType_ID").trimmed()
           << text("Province_ID").trimmed() << text("SupplySelf_ID").trimmed() << text("ImPower_Man")
           << storedDay(text("ImPower_Date")) << eCode_Status->currentText() << CurPartnerID << unit;
    tx.Exec(QStringLiteral("update cSupplierCom set ") + sets.join(',') + QStringLiteral(" where SupplierCom_ID=? and ComUnit_ID=?"),
            values);
    return true;
}

namespace {
// The constant exists for its initialiser, which registers the window while static objects are
// being set up. Each opening then creates a new card and passes it to OpenPartnerCard with the
// role.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSupplierComIn_F"), [](const WindowRole& role) { return OpenPartnerCard(new TSupplierComIn_F, role); });
    return true;
}();
}  // namespace
