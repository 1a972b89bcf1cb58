// The client card and its registration for the menu and the client editor.
#include "clients/client_card.h"

#include "clients/client_saving.h"
#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/pinyin.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/product_series.h"
#include "core/record_builder.h"
#include "core/schema_series.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace {
using F = RecordField;
// Field names here are more than labels. Stripping the leading "e" gives the column name that
// savedValues writes, so "eC_Abbr" feeds C_Abbr. Renaming an edit therefore means changing kTexts
// or shownDates and the Edit() and Text() lookups below as well. A last number of 1 or 2 puts a
// field on the personal or the company page; without one it stays on the main panel.
const PartnerCardSpec kClientSpec{
    .record = {.fields = {{"eClientType_ID", "客户类别", 2, F::Picker, false, 1, "cClientType"},
               {"eClient_ID", "客户编号", 12, F::ReadOnly},
               {"eC_Abbr", "简码", 10},
               {"eClient_Name", "客户名称", 80, F::Text, true, 2},
               {"eCardType_ID", "卡别", 5, F::Picker, false, 1, "cCardType"},
               {"eLeaguerCard_Pre", "会员卡号", 9, F::ReadOnly},
               {"eLeaguer_Card", "", 6},
               {"ePostNo", "邮编", 6},
               {"ePost_Addr", "地址", 100, F::Text, true, 2},
               {"eE_Mail", "电子邮箱", 60},
               {"eProvince_ID", "省份", 5, F::Picker, false, 1, "cProvince"},
               {"eCity_ID", "城市", 5, F::Picker, false, 1, "cCity"},
               {"eFax", "传真", 20},
               {"eTel", "联系电话", 60},
               {"eMobile", "手机", 20},
               {"eWeb_Addr", "网址", 40},
               {"eC_Seller", "默认业务员", 10, F::Picker, true},
               {"eBalanceMode_ID", "结算方式", 2, F::Picker, false, 1, "cBalanceMode"},
               {"ePact_Prefix", "合同前缀", 5},
               {"eAim_Addr", "收货目的地", 80, F::Text, true},
               {"eReceive_Man", "收货人", 20, F::Text, true},
               {"eClient_Kind", "客户种类", 20, F::Picker, true},
               {"eClient_Property", "客户属性", 100, F::Picker, true, 3},
               {"eRemark", "备注", 100, F::Text, true, 3},
               // 个人信息
               {"eCertifiType_ID", "证件类型", 5, F::Picker, false, 1, "cCertifiType", 1},
               {"eIDcard", "证件号码", 18, F::Text, false, 1, nullptr, 1},
               {"eBirthDay", "生日", 10, F::Picker, false, 1, nullptr, 1},
               {"eEnrollment_ID", "入会情况", 5, F::Picker, false, 1, "cEnrollment", 1},
               {"eEnrollmentBeg_Date", "入/续会起始日期", 10, F::Picker, false, 1, nullptr, 1},
               {"eEnrollmentEnd_Date", "入/续会终止日期", 10, F::Picker, false, 1, nullptr, 1},
               {"eEduDegree_ID", "教育程度", 5, F::Picker, false, 1, "cEduDegree", 1},
               {"eMetier_ID", "职业", 5, F::Picker, false, 1, "cMetier", 1},
               {"eFamilyStructrue_ID", "家庭结构", 5, F::Picker, false, 1, "cFamilyStructrue", 1},
               {"eFamilyMInclude_ID", "家庭月收入", 5, F::Picker, false, 1, "cFamilyMInclude", 1},
               {"eClient_Com", "所在单位", 100, F::Text, true, 1, nullptr, 1},
               {"eClient_Duty", "职位", 40, F::Text, true, 1, nullptr, 1},
               {"eCar_No", "车牌号", 15, F::Text, false, 1, nullptr, 1},
               {"eCar_Type", "车型", 20, F::Picker, true, 1, nullptr, 1},
               {"eIll_His", "病史资料", 500, F::Text, true, 3, nullptr, 1},
               // 企业信息
               {"eClient_Bank", "开户行", 40, F::Text, true, 1, nullptr, 2},
               {"eBank_AccNo", "银行帐号", 40, F::Text, false, 1, nullptr, 2},
               {"eLicense_No", "营业执照号", 30, F::Text, false, 1, nullptr, 2},
               {"elinkMan_Name", "负责人", 30, F::Text, true, 1, nullptr, 2},
               {"eStartCo_Date", "开始合作日期", 10, F::Picker, false, 1, nullptr, 2},
               {"eGSP_No", "GSP/GMP证号", 20, F::Text, false, 1, nullptr, 2},
               {"eGSPEnd_Date", "GSP/GMP有效期至", 10, F::Picker, false, 1, nullptr, 2},
               {"ePermit_No", "许可证号", 30, F::Text, false, 1, nullptr, 2},
               {"ePermitEnd_Date", "许可证有效期至", 10, F::Picker, false, 1, nullptr, 2},
               {"eLicenseEnd_Date", "营业执照有效期至", 10, F::Picker, false, 1, nullptr, 2},
               {"eLaw_Man", "法人代表", 80, F::Text, true, 1, nullptr, 2},
               {"eBiz_Range", "经营范围", 500, F::Text, true, 3, nullptr, 2}},
               .columns = 3,
               .keyField = "eClient_Name",
               .table = "aClient",
               .gbkLimits = true,
               .pages = {" 个人信息 ", " 企业信息 "}},
    .objectName = "ClientIn_F",
    .caption = "客户档案",
    .word = "客户",
    .idColumn = "Client_ID",
    .nameColumn = "Client_Name",
    .abbrColumn = "C_Abbr",
    .batchBeforeAdd = false,
    .endDates = {{"eGSPEnd_Date", 365}, {"ePermitEnd_Date", 365}, {"eLicenseEnd_Date", 730}},
    // The date edits, each with the date popup on its button; the first four are typed and checked.
    .shownDates = {"BirthDay", "EnrollmentBeg_Date", "EnrollmentEnd_Date", "StartCo_Date", "GSPEnd_Date", "PermitEnd_Date",
                   "LicenseEnd_Date"},
    .mustAudit = &TSysPara::ClientMustAudit,
    .bookedSql = "select sum(OReal_Amt) from aOutMemo where Client_ID2=? and ComUnit_ID=?",
    .nameKeptWithoutBooks = false,
};
// Refers to the spec's own list, so the date buttons and the saved date columns cannot drift
// apart. The names carry no "e", which each user of the list puts in front.
const std::vector<const char*>& kDates = kClientSpec.shownDates;
// The plain texts saved as typed, by column.
const char* const kTexts[] = {"Client_Name", "C_Abbr", "Tel", "linkMan_Name", "Post_Addr", "E_Mail", "Fax", "PostNo",
                              "Remark", "IDcard", "Enrollment_ID", "EduDegree_ID", "Metier_ID", "FamilyStructrue_ID",
                              "FamilyMInclude_ID", "Province_ID", "City_ID", "C_Seller", "Client_Bank", "Bank_AccNo",
                              "License_No", "Permit_No", "Web_Addr", "Car_Type", "Car_No", "Mobile", "BalanceMode_ID",
                              "Receive_Man", "Aim_Addr", "Pact_Prefix", "Client_Property", "CertifiType_ID", "GSP_No",
                              "Client_Kind", "Client_Com", "Client_Duty", "Ill_His", "Law_Man", "Biz_Range",
                              "CardType_ID"};
// SQL text handed to the type picker as an extra condition, hence the leading "and". It limits
// only what the picker offers: a type given through StartWithType does not pass through it, which
// is one reason Validate tests the code again.
const QString kExceptCompanyTypes = QStringLiteral(" and ClientType_ID<>'00' and ClientType_ID<>'02' and ClientType_ID<>'04' ");

QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// True when the running product's series number equals one of those given, compared as whole text,
// so "1" does not match "13".
bool isSeries(std::initializer_list<const char*> numbers) {
    for (const char* n : numbers)
        if (SysPara.SeriesNo == QLatin1String(n)) return true;
    return false;
}
}  // namespace

// The base constructor must come first, because it builds the edits from kClientSpec and
// everything below finds them by name. The choice lists, visibility and pickers are then added to
// those edits, and PrepareForm runs once the form is complete.
TClientIn_F::TClientIn_F(QWidget* parent) : TPartnerCard(kClientSpec, parent) {
    connect(btnBatAdd, &QPushButton::clicked, this, &TClientIn_F::btnBatAddClick);

    // The lists beside the edits, in the record panel and on the personal page.
    int row = pBackGrid->rowCount();
    eTick_Level = AddChoice(pBackGrid, row, 0, "eTick_Level", "信用等级", {"好", "良好", "一般", "差"});
    eAgio_Rate = AddChoice(pBackGrid, row, 1, "eAgio_Rate", "默认折扣率", {"0.6", "0.7", "0.8", "0.9", "1.0"});
    // Editable so that rates between the listed ones can be typed, such as 0.85. The validator
    // allows 0 to 100 with at most four decimals.
    eAgio_Rate->setEditable(true);
    eAgio_Rate->setValidator(new QDoubleValidator(0, 100, 4, eAgio_Rate));
    // The rate's hint stands beside it: the rate is what is paid, not what is taken off.
    auto* agioHint = new QLabel(QStringLiteral("0.8是打八折"), pBack);
    agioHint->setObjectName(QStringLiteral("lAgioHint"));
    SetTag(agioHint, -1);
    PlaceBeside(eAgio_Rate, agioHint);
    eCode_Status = AddChoice(pBackGrid, row, 2, "eCode_Status", "使用状态", {"使用", "暂停"});
    ++row;
    eAudit_CState = AddChoice(pBackGrid, row, 0, "eAudit_CState", "审核状态", {"通过", "不通过", "未审核"});
    SetAuditChoice(eAudit_CState);
    cbUn_Invoice = new QCheckBox(QStringLiteral("禁止开发票"), pBack);
    cbUn_Invoice->setObjectName(QStringLiteral("cbUn_Invoice"));
    SetTag(cbUn_Invoice, 0);
    pBackGrid->addWidget(cbUn_Invoice, row, 3);
    auto* personal = qobject_cast<QGridLayout*>(pPages->widget(0)->layout());
    const int prow = personal->rowCount();
    // Stretch is taken from the rows already on the page and given to the empty row under the new
    // lists. Otherwise spare height could open a gap between the old fields and the sex and
    // calendar lists.
    for (int r = 0; r < prow; ++r) personal->setRowStretch(r, 0);
    eSex = AddChoice(personal, prow, 0, "eSex", "性别", {"男", "女"});
    eBirth_Cal = AddChoice(personal, prow, 1, "eBirth_Cal", "生日历法", {"阳历", "阴历"});
    personal->setRowStretch(prow + 1, 1);
    // A combo box selects its first item when it is filled; -1 shows that nothing has been chosen
    // until btnAddClick or LoadRecord sets a value.
    for (QComboBox* c : {eTick_Level, eCode_Status, eSex, eBirth_Cal, eAudit_CState}) c->setCurrentIndex(-1);
    ShowField("eAudit_CState", false);

    // Visibility by the settings and the product series.
    const bool card = !SysPara.HideScore.on();
    // Hiding eLeaguer_Card does more than tidy the form. CardShown reads that state, so with the
    // card hidden the number is saved empty and the card checks in Validate and refusedValues are
    // skipped.
    for (const char* n : {"eLeaguerCard_Pre", "eLeaguer_Card", "eCardType_ID", "eEnrollment_ID", "eEnrollmentBeg_Date",
                          "eEnrollmentEnd_Date"})
        ShowField(n, card);
    ShowField("ePact_Prefix", SysPara.ViewPact.on() && SysPara.PactFmtClient.on());
    cbUn_Invoice->setVisible(SysPara.SaleInvoiceNum.on());
    ShowField("eAim_Addr", SysPara.ViewTraffic.on());
    ShowField("eReceive_Man", SysPara.ViewReceiveMan.on() || SysPara.ViewTraffic.on());
    ShowField("eCar_Type", isSeries({"4"}));
    ShowField("eCar_No", isSeries({"4"}));   // shown where it is loaded, so a modify never blanks it
    ShowField("eGSPEnd_Date", isSeries({"1", "3", "5"}));
    ShowField("eGSP_No", isSeries({"1", "3", "5"}));
    ShowField("eIll_His", isSeries({"1", "3"}));
    // These three codes are chosen by button and cannot be typed. The button handler below names
    // them as exceptions, because it otherwise ignores a read-only edit.
    Edit(QStringLiteral("eClientType_ID"))->setReadOnly(true);
    Edit(QStringLiteral("eCardType_ID"))->setReadOnly(true);
    Edit(QStringLiteral("eBalanceMode_ID"))->setReadOnly(true);
    // Digits only, for the six-character part of the number. freeCardEdit removes this validator
    // again where whole card numbers are typed.
    Edit(QStringLiteral("eLeaguer_Card"))->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    pPages->setCurrentIndex(0);

    // Pickers: codes by their tables, dates by the popup, free texts by their input history.
    const auto onButton = [this](const char* name, auto pick) {
        // The cast is unchecked, so a name passed to onButton must belong to a field declared
        // F::Picker in kClientSpec.
        auto* e = static_cast<TComboSMEdit*>(Edit(QLatin1String(name)));
        connect(e, &TComboSMEdit::ButtonClick, this, [e, pick] {
            // Read-only normally means the value may not be changed, so the button does nothing.
            // The three edits named here are read-only just to prevent typing and must still open
            // their pickers; a fixed client type is stopped separately by typeLocked_.
            if (e->isReadOnly() && e->objectName() != QLatin1String("eClientType_ID") && e->objectName() != QLatin1String("eCardType_ID") &&
                e->objectName() != QLatin1String("eBalanceMode_ID"))
                return;
            pick(e);
        });
    };
    // Ties a result column to the picker that fills it and returns a handler in the form onButton
    // expects. PickCodeInto gets the edit, the column name and the picker to run.
    const auto byLookup = [](const char* field, std::function<void(const QString&)> run) {
        return [field, run](QLineEdit* e) { PickCodeInto(e, field, run); };
    };
    onButton("eClientType_ID", [this](QLineEdit* e) {
        if (typeLocked_) return;
        PickCodeInto(e, "ClientType_ID", [](const QString& t) { PickClientType(t, kExceptCompanyTypes); });
    });
    onButton("eCardType_ID", byLookup("CardType_ID", [](const QString& t) { PickCardType(t, QString()); }));
    onButton("eBalanceMode_ID", byLookup("BalanceMode_ID", [](const QString& t) { PickBalanceMode(t, QString()); }));
    onButton("eProvince_ID", byLookup("Province_ID", [](const QString& t) { PickByTable(t, QStringLiteral("cProvince")); }));
    // The province is read when the button is pressed, not when it is connected, so the city
    // picker receives the province shown at that moment.
    onButton("eCity_ID", byLookup("City_ID", [this](const QString& t) { PickCity(Text(QStringLiteral("eProvince_ID")).trimmed(), t); }));
    onButton("eCertifiType_ID", byLookup("CertifiType_ID", [](const QString& t) { PickByTable(t, QStringLiteral("cCertifiType")); }));
    for (auto [edit, field, table] : {std::tuple{"eEnrollment_ID", "Enrollment_ID", "cEnrollment"},
                                      {"eEduDegree_ID", "EduDegree_ID", "cEduDegree"},
                                      {"eMetier_ID", "Metier_ID", "cMetier"},
                                      {"eFamilyStructrue_ID", "FamilyStructrue_ID", "cFamilyStructrue"},
                                      {"eFamilyMInclude_ID", "FamilyMInclude_ID", "cFamilyMInclude"}}) {
        // Held as a QString so the handler can capture its own copy; it runs long after this loop
        // has ended.
        const QString t = QLatin1String(table);
        onButton(edit, byLookup(field, [t](const QString& text) { PickByTable(text, t); }));
    }
    // "BirthDay" becomes "eBirthDay" here. The temporary byte array lives until onButton returns,
    // and onButton uses the name only while connecting, so the pointer is not kept beyond its
    // life.
    for (const char* d : kDates)
        onButton(QByteArray("e").append(d).constData(), [](QLineEdit* e) {
            QString picked;
            PickDate(e->text(), picked);
            // An empty result leaves the date already in the edit as it was.
            if (!picked.isEmpty()) e->setText(picked);
        });
    for (const char* h : {"eC_Seller", "eCar_Type", "eClient_Kind", "eClient_Property"})
        onButton(h, [](QLineEdit* e) { PickInputHistory(e); });

    addPropertyPicker();
    // Typing the name gives the abbreviation; a stored one stays as it was typed.
    connect(Edit(QStringLiteral("eClient_Name")), &QLineEdit::textEdited, this, [this](const QString& name) {
        // textEdited fires for typing but not for setText, so loading a stored client does not
        // recompute its abbreviation. The limit of 10 matches the width of eC_Abbr in the spec.
        const QString abbr = GetAbbrLen(name, 10);
        Edit(QStringLiteral("eC_Abbr"))->setText(abbr);
        // The contract prefix follows the name only for a new client and only where the field is
        // in use. It takes the first five characters, the field's width: "ABCDEFG" gives "ABCDE".
        if (ActionCode == 'A' && Edit(QStringLiteral("ePact_Prefix"))->isVisibleTo(this))
            Edit(QStringLiteral("ePact_Prefix"))->setText(abbr.left(5));
    });
    // textChanged is needed here because the type is also set by code, as btnAddClick does, and
    // number, card and kind must follow in that case too.
    connect(Edit(QStringLiteral("eClientType_ID")), &QLineEdit::textChanged, this, [this] { typeChanged(); });
    connect(Edit(QStringLiteral("eCardType_ID")), &QLineEdit::textChanged, this, [this] { FillCardNo(); });
    // Typing another province drops the city that belonged to the old one. textEdited is not
    // emitted by setText, so btnAddClick can set province and city one after the other.
    connect(Edit(QStringLiteral("eProvince_ID")), &QLineEdit::textEdited, this, [this] { Edit(QStringLiteral("eCity_ID"))->clear(); });
    for (const char* upper : {"eC_Abbr", "ePact_Prefix", "eCar_No"})
        connect(Edit(QLatin1String(upper)), &QLineEdit::textEdited, this, [e = Edit(QLatin1String(upper))](const QString& t) {
            // setText moves the cursor to the end, so text that is already upper case is left
            // alone. The call does not emit textEdited, so the handler does not trigger itself.
            if (t != t.toUpper()) e->setText(t.toUpper());
        });
    resize(900, 600);
    PrepareForm(this);
}

// "√" beside 客户属性: a property the unit's clients already have.
void TClientIn_F::addPropertyPicker() {
    QLineEdit* property = Edit(QStringLiteral("eClient_Property"));
    int row = 0, col = 0, rows = 0, cols = 0;
    // The position must be read while the edit is still in the grid. The new cell, holding the
    // edit and its button, then takes exactly the same place and span.
    pBackGrid->getItemPosition(pBackGrid->indexOf(property), &row, &col, &rows, &cols);
    pBackGrid->removeWidget(property);
    auto* cell = new QWidget(pBack);
    auto* pair = new QHBoxLayout(cell);
    pair->setContentsMargins(0, 0, 0, 0);
    auto* pick = new QToolButton(cell);
    pick->setObjectName(QStringLiteral("btnClientProperty"));
    pick->setText(QStringLiteral("√"));
    pick->setToolTip(QStringLiteral("从客户表回带信息"));
    pick->setEnabled(false);
    SetTag(pick, 0);   // offered while a client is entered
    pair->addWidget(property, 1);
    pair->addWidget(pick);
    pBackGrid->addWidget(cell, row, col, rows, cols);
    connect(pick, &QToolButton::clicked, this, [property] {
        // The unit condition is put together at each click, so it follows the current unit instead
        // of the one in force when the card was built.
        PickCodeInto(property, "Client_Property", [](const QString& t) {
            PickClientProperty(t, QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
        });
    });
}

// One card edit for the whole number in the prefix's place, as where card numbers are typed.
void TClientIn_F::freeCardEdit(int length) {
    QLineEdit* card = Edit(QStringLiteral("eLeaguer_Card"));
    if (!CardShown()) return;
    // Hiding the prefix is what switches the card to free numbers for the other methods:
    // CardNumber then leaves the prefix out, and Validate drops the rule of six characters.
    Edit(QStringLiteral("eLeaguerCard_Pre"))->hide();
    Label(QStringLiteral("eLeaguerCard_Pre"))->hide();
    Label(QStringLiteral("eLeaguer_Card"))->setText(QStringLiteral("会员卡号"));
    card->setMaxLength(length);
    // Without the digits-only validator, letters and other characters can be typed as part of the
    // whole number.
    card->setValidator(nullptr);
}

// Asks isHidden rather than isVisible, because a widget in a window not yet shown is not visible
// even though it belongs to the form. LoadRecord and btnAddClick can thus rely on the answer
// before the card is on screen.
bool TClientIn_F::CardShown() const { return !Edit(QStringLiteral("eLeaguer_Card"))->isHidden(); }

// Joins the two edits into the stored number: prefix "AB12" and "000345" give "AB12000345". A
// hidden prefix adds nothing, whatever text it still holds, and a hidden card gives an empty
// number.
QString TClientIn_F::CardNumber() const {
    if (!CardShown()) return QString();
    QLineEdit* pre = Edit(QStringLiteral("eLeaguerCard_Pre"));
    return (pre->isHidden() ? QString() : pre->text().trimmed()) + Text(QStringLiteral("eLeaguer_Card")).trimmed();
}

QString TClientIn_F::TextColumn(const QString& edit) const {
    // The card's two parts are measured together when the card is checked.
    if (edit == QLatin1String("eLeaguerCard_Pre") || edit == QLatin1String("eLeaguer_Card")) return QString();
    return TRecordWindow::TextColumn(edit);
}

// Works only while a client is being added; loading a stored client also changes the type edit,
// and its number must not be replaced. An empty type clears the number without asking the
// database, which btnAddClick uses to force a fresh start.
void TClientIn_F::typeChanged() {
    if (ActionCode != 'A') return;
    const QString type = Text(QStringLiteral("eClientType_ID")).trimmed();
    QString no;
    if (!type.isEmpty()) GetSqlValue(DBVarObj->NewClientIDSql(type, true), no);   // only shown: the save takes its own
    Edit(QStringLiteral("eClient_ID"))->setText(no);
    // With CardTypePre on, a change of client type leaves the card number alone. A change of
    // eCardType_ID refills it under either setting.
    if (!SysPara.CardTypePre.on()) FillCardNo();
    ApplyClientKind();
}

// Proposes a card number for a new client from the card type and client type now in the edits, so
// both should be set before the last call. The proposal is also remembered, which lets the save
// tell it from a number the user typed.
void TClientIn_F::FillCardNo() {
    if (ActionCode != 'A' || !CardShown()) return;
    QLineEdit* pre = Edit(QStringLiteral("eLeaguerCard_Pre"));
    QLineEdit* card = Edit(QStringLiteral("eLeaguer_Card"));
    if (SysPara.CardTypePre.text == QLatin1String("I")) {
        // Card numbers are typed freely.
        freeCardEdit(15);
        // With no proposal remembered, a typed number is checked for duplicates and SaveRecord
        // does not set takeCard.
        previewCard_.clear();
        return;
    }
    QString no;
    GetSqlValue(DBVarObj->NewCardNoSql(Text(QStringLiteral("eCardType_ID")).trimmed(),
                                              Text(QStringLiteral("eClientType_ID")).trimmed()),
                       no);
    no = no.trimmed();
    // refusedValues and SaveRecord compare the card with this text. Changing one character makes
    // it the user's own number.
    previewCard_ = no;
    // The last six characters go to the card edit and the rest to the prefix: "AB12000345" splits
    // into "AB12" and "000345". A number shorter than six gives an empty prefix; without the lower
    // bound of 0, left() would get a negative count and return the whole text.
    pre->setText(no.left(std::max<qsizetype>(0, no.size() - 6)));
    card->setText(no.right(6));
}

void TClientIn_F::ApplyClientKind() {
    // The kind is judged by the type's displayed name, not its code: "个人" must match exactly,
    // while "单位" or "公司" may stand anywhere in the name. Other names change neither page nor
    // fields. Defaults are filled only while adding, so a stored client's values are not
    // overwritten.
    const QString name = NamePanel(QStringLiteral("eClientType_ID"))->text().trimmed();
    const bool fresh = ActionCode == 'A';
    const QDate today = MVars->LogDate;
    if (name == QStringLiteral("个人")) {
        pPages->setCurrentIndex(0);
        if (!fresh) return;
        eSex->setCurrentText(QStringLiteral("女"));
        Edit(QStringLiteral("eEnrollmentBeg_Date"))->setText(ymd(today));
        // A term of 365 days, not a calendar year: a start of 2023-03-01 ends on 2024-02-29.
        Edit(QStringLiteral("eEnrollmentEnd_Date"))->setText(ymd(today.addDays(365)));
        for (auto [edit, code] : {std::pair{"eFamilyStructrue_ID", "03"}, {"eFamilyMInclude_ID", "03"}, {"eEnrollment_ID", "01"},
                                  {"eEduDegree_ID", "03"}, {"eMetier_ID", "01"}})
            Edit(QLatin1String(edit))->setText(QLatin1String(code));
    } else if (name.contains(QStringLiteral("单位")) || name.contains(QStringLiteral("公司"))) {
        pPages->setCurrentIndex(1);
        if (fresh) Edit(QStringLiteral("eStartCo_Date"))->setText(ymd(today));
    }
}

void TClientIn_F::btnAddClick() {
    TRecordWindow::btnAddClick();
    CurPartnerID.clear();
    // The type comes from the first source that has one: the fixed type of a locked card, else the
    // type last saved, else a default of 03 or 01 depending on JobPriceSale. For a locked card the
    // text must survive the base call above, which is why KeptForNext lists that edit.
    QString type = typeLocked_ ? Text(QStringLiteral("eClientType_ID")).trimmed() : LastClientTypeID;
    if (type.isEmpty()) type = SysPara.JobPriceSale.on() ? QStringLiteral("03") : QStringLiteral("01");
    // Set before the client type, because the type's change may ask for a card number and
    // FillCardNo reads the card type from this edit.
    Edit(QStringLiteral("eCardType_ID"))->setText(LastCardTypeID.isEmpty() ? QStringLiteral("1") : LastCardTypeID);
    Edit(QStringLiteral("eProvince_ID"))->setText(QStringLiteral("01"));
    Edit(QStringLiteral("eCity_ID"))->setText(QStringLiteral("01001"));
    eTick_Level->setCurrentText(QStringLiteral("好"));
    eAgio_Rate->setCurrentText(QStringLiteral("1.0"));
    eCode_Status->setCurrentText(QStringLiteral("使用"));
    eBirth_Cal->setCurrentText(QStringLiteral("阳历"));
    // Brings back the remembered salesperson and car type from C_Seller.emd and Car_Type.emd.
    // AppPath is joined without a separator and so has to end with one.
    for (const char* h : {"C_Seller", "Car_Type"})
        Edit(QLatin1Char('e') + QLatin1String(h))->setText(ReadLineFile(AppSetup.AppPath + QLatin1String(h) + QStringLiteral(".emd")));
    // Clearing first guarantees a change. If the edit already held "01", setting "01" again would
    // emit no textChanged, and number and card would not be refreshed.
    Edit(QStringLiteral("eClientType_ID"))->setText(QString());   // the type's change fills number, card and kind
    Edit(QStringLiteral("eClientType_ID"))->setText(type);
    Edit(QStringLiteral("eLeaguerCard_Pre"))->setReadOnly(true);
    (typeLocked_ ? Edit(QStringLiteral("eClient_Name")) : Edit(QStringLiteral("eClientType_ID")))->setFocus();
}

void TClientIn_F::StartWithType(const QString& clientTypeID) {
    // The lock must be set before btnAddClick, which otherwise takes the last saved type instead
    // of the one just put in the edit. The edit is disabled last, after entry has started, in the
    // same order as StartNext.
    typeLocked_ = true;
    Edit(QStringLiteral("eClientType_ID"))->setText(clientTypeID);
    btnAddClick();
    Edit(QStringLiteral("eClientType_ID"))->setEnabled(false);
}

void TClientIn_F::btnQryClick() { OpenQryClient(this); }

void TClientIn_F::btnBatAddClick() {
    QString type;
    // A disabled type edit with a name beside it means the type is already settled, by
    // StartWithType or by a loaded client, so the batch uses it without asking.
    if (!Edit(QStringLiteral("eClientType_ID"))->isEnabled() && !NamePanel(QStringLiteral("eClientType_ID"))->text().isEmpty()) {
        type = Text(QStringLiteral("eClientType_ID")).trimmed();
    } else {
        // Emptied first so that a result left by an earlier picker cannot be taken for a choice;
        // an empty type ends the method.
        CodeResult.Clear();
        PickClientType(QString(), kExceptCompanyTypes);
        type = CodeResult.Field(QStringLiteral("ClientType_ID"));
        if (type.isEmpty()) return;
    }
    if (!HasWindow(QStringLiteral("TClientBat_F"))) return ShowNotProvided(QStringLiteral("成批新建客户"));
    WindowRole role;
    role.title = QStringLiteral("成批新建客户");
    // The client type travels to the batch window in the role's condition. exec() blocks until the
    // dialog closes, after which the unique_ptr deletes it.
    role.condition = type;
    std::unique_ptr<QWidget> batch(MakeWindow(QStringLiteral("TClientBat_F"), role));
    if (auto* dialog = qobject_cast<QDialog*>(batch.get())) dialog->exec();
}

void TClientIn_F::LoadRecord(const QSqlRecord& row) {
    TPartnerCard::LoadRecord(row);
    // Trimmed text of a column. A column absent from the record yields an invalid QVariant and so
    // an empty text.
    const auto value = [&row](const char* c) { return row.value(QLatin1String(c)).toString().trimmed(); };
    QLineEdit* pre = Edit(QStringLiteral("eLeaguerCard_Pre"));
    QLineEdit* card = Edit(QStringLiteral("eLeaguer_Card"));
    const QString number = value("Leaguer_Card");
    // The number stays whole in one edit in three cases: a record marked "借出款项" in Input_Man1,
    // freely typed numbers, or a hidden card, for which freeCardEdit returns at once. The limit is
    // 20 here, not the 15 of a new card, because setText would cut a longer stored number.
    if (value("Input_Man1") == QStringLiteral("借出款项") || SysPara.CardTypePre.text == QLatin1String("I") || !CardShown()) {
        freeCardEdit(20);
        card->setReadOnly(value("Input_Man1") == QStringLiteral("借出款项"));
        card->setText(number);
    } else {
        // The same split as in FillCardNo, so CardNumber joins the parts back to the stored number
        // when nothing is edited.
        pre->setText(number.left(std::max<qsizetype>(0, number.size() - 6)));
        card->setText(number.right(6));
    }
    pre->setReadOnly(ActionCode != 'E');
    const QString agio = value("Agio_Rate");
    // A stored rate of 0 is shown as blank. The list is editable, so a rate outside the five
    // offered, such as 0.85, is shown as stored.
    eAgio_Rate->setCurrentText(agio == QLatin1String("0") ? QString() : agio);
    cbUn_Invoice->setChecked(value("Un_Invoice") == QLatin1String("Y"));
    eTick_Level->setCurrentText(value("Tick_Level"));
    // findText returns -1 for a text not in the list, so an empty or unlisted sex shows as no
    // choice.
    eSex->setCurrentIndex(eSex->findText(value("Sex")));
    eBirth_Cal->setCurrentText(value("Birth_Cal") == QStringLiteral("阴历") ? QStringLiteral("阴历") : QStringLiteral("阳历"));
    // These codes are kept as numbers, 0 where none was chosen; a save keeps 0 for nothing shown.
    for (const char* code : {"eBalanceMode_ID", "eCertifiType_ID"})
        if (Text(QLatin1String(code)).trimmed() == QLatin1String("0")) Edit(QLatin1String(code))->clear();
}

bool TClientIn_F::LoadForModify(char mode, const QString& filter) {
    QSqlQuery q(MainDatabase());
    // The filter is appended to a complete condition, so it must be empty or begin with "and".
    // Only the first row found is loaded. A failed query or no match returns false before the form
    // has been touched.
    if (!q.exec(QStringLiteral(" select * from V_aClient where 1=1 ") + filter) || !q.next()) return false;
    // The mode must be entered before LoadRecord, which reads ActionCode to decide whether the
    // card prefix can be edited.
    EnterModify(mode);
    EnableByTag(pBack, false, 0);
    LoadRecord(q.record());
    Edit(QStringLiteral("eClientType_ID"))->setEnabled(false);
    Edit(QStringLiteral("eClient_ID"))->setEnabled(false);
    if (mode == 'V') {
        OfferAuditState();
    } else {
        KeepAuditedName();
        KeepBookedName();
    }
    SetEditState(false);
    // Comes after SetEditState(false), so that OK ends up enabled for the loaded client whatever
    // that call does to the buttons.
    btnOK->setEnabled(true);
    return true;
}

// Returns true to stop the save. Checks run in a fixed order and end at the first failure. They
// look only at the form; whether card, prefix or name is already in use is tested later by
// SaveRecord, inside its transaction.
bool TClientIn_F::Validate() {
    const auto refuse = [](QLineEdit* e, const QString& msg, bool error = false) {
        if (error) ShowError(msg);
        else ShowInfo(msg);
        e->setFocus();
        return true;
    };
    if (RequireFields({"eClient_ID", "eClientType_ID"})) return true;
    if (SysPara.CardTypePre.on() && CardShown() && RequireFields({"eCardType_ID"})) return true;
    QLineEdit* type = Edit(QStringLiteral("eClientType_ID"));
    const QString typeID = type->text().trimmed();
    // Types 02 and 04 are refused only for a new client, so existing ones can still be modified.
    // An empty name panel means the code was not resolved to a type and is refused in either case.
    if ((ActionCode == 'A' && (typeID == QLatin1String("02") || typeID == QLatin1String("04"))) ||
        NamePanel(QStringLiteral("eClientType_ID"))->text().trimmed().isEmpty())
        return refuse(type, QStringLiteral("客户类别输入错误！"), true);
    if (RequireFields({"eClient_Name"})) return true;
    if (Edit(QStringLiteral("ePact_Prefix"))->isVisibleTo(this) && RequireFields({"ePact_Prefix"})) return true;
    QLineEdit* card = Edit(QStringLiteral("eLeaguer_Card"));
    if (CardShown() && !Edit(QStringLiteral("eLeaguerCard_Pre"))->isHidden()) {
        // A longer number keeps its last six characters, "1234567" becoming "234567"; a shorter
        // one is refused, not padded. With the prefix hidden, the number is typed whole and
        // neither step applies.
        if (card->text().size() > 6) card->setText(card->text().right(6));
        if (card->text().size() != 6) {
            card->selectAll();
            return refuse(card, QStringLiteral("会员卡后缀必须为6位！"));
        }
    }
    QLineEdit* id = Edit(QStringLiteral("eIDcard"));
    const int idLength = int(id->text().trimmed().size());
    // The length matters only for certificate type "3", and an empty number passes. Only the count
    // of characters is tested, not the digits themselves.
    if (Text(QStringLiteral("eCertifiType_ID")).trimmed() == QLatin1String("3") && idLength > 0 && idLength != 15 && idLength != 18)
        return refuse(id, QStringLiteral("身份证号只能15位或18位！"));
    QLineEdit* post = Edit(QStringLiteral("ePostNo"));
    if (!post->text().trimmed().isEmpty() && post->text().trimmed().size() != 6) return refuse(post, QStringLiteral("邮编长度为6位！"));
    for (const char* d : {"eBirthDay", "eEnrollmentBeg_Date", "eEnrollmentEnd_Date", "eStartCo_Date"}) {
        QLineEdit* e = Edit(QLatin1String(d));
        // Blank dates pass; a date that is filled in has to satisfy CheckDateEdit.
        if (!e->text().trimmed().isEmpty() && !CheckDateEdit(e)) {
            e->selectAll();
            return refuse(e, MVars->DateErrorMsg, true);
        }
    }
    return false;
}

QVariantMap TClientIn_F::savedValues() const {
    QVariantMap v;
    // Raw texts go in first, because later lines replace some of them under the same key: name and
    // abbreviation are trimmed and BalanceMode_ID goes through CheckNumText. Moving this loop down
    // would undo that. Each entry of kTexts needs an edit of the same name with "e" in front.
    for (const char* c : kTexts) v.insert(QLatin1String(c), Text(QLatin1Char('e') + QLatin1String(c)));
    v[QStringLiteral("Client_Name")] = Text(QStringLiteral("eClient_Name")).trimmed();
    v[QStringLiteral("C_Abbr")] = Text(QStringLiteral("eC_Abbr")).trimmed().toUpper();
    for (const char* d : kDates) v.insert(QLatin1String(d), Text(QLatin1Char('e') + QLatin1String(d)).trimmed());
    v.insert(QStringLiteral("Leaguer_Card"), CardNumber());
    v.insert(QStringLiteral("Sex"), eSex->currentText());
    v.insert(QStringLiteral("Birth_Cal"), eBirth_Cal->currentText());
    v.insert(QStringLiteral("Tick_Level"), eTick_Level->currentText());
    v.insert(QStringLiteral("Agio_Rate"), eAgio_Rate->currentText().trimmed());
    v.insert(QStringLiteral("BalanceMode_ID"), CheckNumText(Text(QStringLiteral("eBalanceMode_ID"))));
    v.insert(QStringLiteral("Un_Invoice"), cbUn_Invoice->isChecked() ? QStringLiteral("Y") : QString());
    v.insert(QStringLiteral("Input_Date"), EntryDateText());
    v.insert(QStringLiteral("Input_Man1"), CurOperatorName());
    return v;
}

// Tests the values that must be unique, using the save's own transaction. exceptID is empty for a
// new client and the client's own number on a modify, so that its own row is not reported as a
// duplicate.
bool TClientIn_F::refusedValues(SqlTransaction& tx, const QString& exceptID) {
    const QString card = CardNumber();
    // An untouched proposal is not tested, because SaveRecord sets takeCard for it under the same
    // comparison. Another entry may have used the number since it was shown, and that should not
    // stop this save.
    const bool counted = ActionCode == 'A' && !previewCard_.isEmpty() && card == previewCard_;
    if (CardShown() && !counted && ClientValueTaken(tx, "Leaguer_Card", card, exceptID)) {
        ShowWarning(QStringLiteral("此会员卡号已存在，请输入其它卡号！"));
        Edit(QStringLiteral("eLeaguer_Card"))->setFocus();
        return true;
    }
    QLineEdit* pact = Edit(QStringLiteral("ePact_Prefix"));
    // An unused prefix field is hidden and not tested, so a value the user cannot see does not
    // block the save.
    if (pact->isVisibleTo(this) && ClientValueTaken(tx, "Pact_Prefix", pact->text().trimmed(), exceptID)) {
        ShowWarning(QStringLiteral("此合同前缀已被使用，请输入其它前缀！"));
        pact->setFocus();
        return true;
    }
    return false;
}

// The sales documents (and repair settlements) keep their own copy of the client's data.
void TClientIn_F::rewriteCopies(SqlTransaction& tx) {
    const QString unit = DBVarObj->CurComUnitID, card = CardNumber(), name = Text(QStringLiteral("eClient_Name")).trimmed();
    // The values must stand in the order of the question marks, ending with client and unit.
    // City_Name takes the name beside the city code, not the code. Running in the save's
    // transaction keeps these copies in step with the client row.
    tx.Exec(QStringLiteral("update aOutMemo set Client_Name=?,Leaguer_Card=?,Client_Property=?,Post_Addr=?,IDcard=?,Sex=?,Tel=?,"
                           "Mobile=?,linkMan_Name=?,City_Name=? where Client_ID2=? and ComUnit_ID=?"),
            {name, card, Text(QStringLiteral("eClient_Property")), Text(QStringLiteral("ePost_Addr")), Text(QStringLiteral("eIDcard")),
             eSex->currentText(), Text(QStringLiteral("eTel")), Text(QStringLiteral("eMobile")), Text(QStringLiteral("elinkMan_Name")),
             NamePanel(QStringLiteral("eCity_ID"))->text(), CurPartnerID, unit});
    if (IsRepairSeries(AppSetup.ExeName))
        tx.Exec(QStringLiteral("update bSettle set Client_Name=?,Leaguer_Card=?,ClientType_Name=? where Client_ID=? and ComUnit_ID=?"),
                {name, card, NamePanel(QStringLiteral("eClientType_ID"))->text(), CurPartnerID, unit});
}

// Returns false when a value is refused or the action is neither 'A' nor 'E'. The duplicate checks
// come before the first write, so a refusal leaves nothing half written.
bool TClientIn_F::SaveRecord(SqlTransaction& tx, char action) {
    const QString type = Text(QStringLiteral("eClientType_ID")).trimmed();
    if (action == 'A') {
        if (refusedValues(tx, QString()) || NameTaken(tx, QString())) return false;
        ClientSave save{.action = 'A', .type = type, .values = savedValues()};
        // Set only while the card still holds the number FillCardNo proposed; a number typed by
        // the user is saved as it stands.
        save.takeCard = !previewCard_.isEmpty() && CardNumber() == previewCard_;
        save.cardType = Text(QStringLiteral("eCardType_ID")).trimmed();
        // The number returned by the save counts from here on, because the one shown during entry
        // was only a preview.
        CurPartnerID = SaveClient(tx, save);
        // Remembered so that the next btnAddClick starts with the same client type and card type.
        LastClientTypeID = type;
        LastCardTypeID = save.cardType;
        return true;
    }
    if (action != 'E') return false;
    if (refusedValues(tx, CurPartnerID)) return false;
    // A disabled name edit cannot have been changed, so its name is not tested again.
    if (Edit(QStringLiteral("eClient_Name"))->isEnabled() && NameTaken(tx, CurPartnerID)) return false;
    SaveClient(tx, ClientSave{.action = 'E', .type = type, .id = CurPartnerID, .values = savedValues()});
    // The procedure leaves the states alone: the card sets them.
    tx.Exec(QStringLiteral("update aClient set Audit_CState=?,Code_Status=? where Client_ID=? and ComUnit_ID=?"),
            {eAudit_CState->currentText(), eCode_Status->currentText(), CurPartnerID, DBVarObj->CurComUnitID});
    rewriteCopies(tx);
    return true;
}

void TClientIn_F::AfterSave(char action) {
    // The histories are stored before the base finishes the save, while the edits still hold what
    // was saved.
    for (const char* h : {"eC_Seller", "eCar_Type", "eClient_Property", "eClient_Kind"}) SaveInputHistory(Edit(QLatin1String(h)));
    TPartnerCard::AfterSave(action);
}

void TClientIn_F::ToIdle() {
    // A proposal from an abandoned entry must not make a later card number look like an untouched
    // one.
    previewCard_.clear();
    // Salesperson and car type are the two values btnAddClick fills in again, so they are stored
    // when the card goes idle even without a save. A restart skips this.
    if (!Restarting())
        for (const char* h : {"eC_Seller", "eCar_Type"}) SaveInputHistory(Edit(QLatin1String(h)));
    TPartnerCard::ToIdle();
}

// The type of a locked card stays.
QStringList TClientIn_F::KeptForNext() const {
    QStringList kept = TPartnerCard::KeptForNext();
    if (typeLocked_) kept << QStringLiteral("eClientType_ID");
    return kept;
}

void TClientIn_F::StartNext() {
    // btnAddClick resets the card for the next client, so a locked type edit is disabled again
    // afterwards.
    btnAddClick();
    if (typeLocked_) Edit(QStringLiteral("eClientType_ID"))->setEnabled(false);
}

namespace {
// The constant exists for its initialiser, which runs during program start and enters the card
// under its class name, so other windows can open it through the registry without including this
// class.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TClientIn_F"), [](const WindowRole& role) { return OpenPartnerCard(new TClientIn_F, role); });
    return true;
}();
}  // namespace
