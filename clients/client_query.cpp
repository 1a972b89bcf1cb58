// The client query and its reminders: the condition-builder window over the unit's clients,
// with modify, audit, delete, the in-use status, the abbreviations and the SMS workbook.
#include "clients/client_query.h"

#include "clients/client_services.h"
#include "common/excel_export.h"
#include "common/lunar_calendar.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlQuery>

namespace {
// The reminders; "BirthDay" is the birthday in the chosen calendar.
const PartnerWarnMode kWarnModes[] = {
    {"QryClientBirth_F", "客户生日提醒", "BirthDay", &TSysPara::ClientBirthDays, "ClientBirthDays"},
    {"QryClientEnd_F", "会员到期提醒", "EnrollmentEnd_Date", &TSysPara::ClientEndDays, "ClientEndDays"},
    {"QryClientCertWarn_F", "客户营业执照到期预警", "LicenseEnd_Date", &TSysPara::ClientCertEndDays, "ClientCertEndDays"},
    {"QryClientPermitWarn_F", "客户经营许可证到期预警", "PermitEnd_Date", &TSysPara::ClientPermitEndDays, "ClientPermitEndDays"},
    {"QryClientGSPWarn_F", "客户GSP/GMP证到期预警", "GSPEnd_Date", &TSysPara::ClientGSPEndDays, "ClientGSPEndDays"},
};
// Compares the column text with qstrcmp, because two equal literals need not share one address. A
// null mode, the plain query, gives false, so the callers can ask without testing mode_ first.
bool isBirthday(const PartnerWarnMode* m) { return m && qstrcmp(m->column, "BirthDay") == 0; }

// The settings are read again at every call, and the constructor calls this twice, for the SQL and
// for the field list, so the two agree only while the settings stay the same in between. Fields
// with a false flag still belong here: Cn_Birth is one, and RefreshLunarBirthdays selects it from
// the list's SQL while btnOKClick shows or hides its column.
QList<QueryField> clientFields() {
    const bool audited = SysPara.ClientMustAudit.on();
    const bool gsp = QStringList{"1", "3", "5"}.contains(SysPara.SeriesNo);
    const bool card = !SysPara.HideScore.on();
    const bool traffic = SysPara.ViewTraffic.on();
    using K = QueryFieldKind;
    return {{"Code_Status", "使用状态"},
            {"Audit_CState", "审核状态", K::Text, audited},
            {"Client_ID", "客户编号"},
            {"Client_Name", "客户"},
            {"C_Abbr", "客户简码"},
            {"GSPEnd_Date", "GSP/GMP有效期至", K::Date, gsp},
            {"PermitEnd_Date", "许可证有效期至", K::Date},
            {"ClientType_Name", "客户类别", K::Code},
            {"Client_Property", "客户属性"},
            {"CardAdd_Amt", "充值总额", K::Number},
            {"CardRemain_Amt", "卡内余额", K::Number},
            {"Un_Invoice", "禁止开发票", K::Text, SysPara.SaleInvoiceNum.on()},
            {"Client_Kind", "客户种类"},
            {"BirthDay", "生日", K::Date},
            {"Birth_Cal", "生日历法"},
            {"Leaguer_Card", "会员卡号", K::Text, card},
            {"CardType_Name", "卡别", K::Code, card},
            {"EnrollmentBeg_Date", "入/续会起始日期", K::Date, card},
            {"EnrollmentEnd_Date", "入/续会终止日期", K::Date, card},
            {"Sex", "性别"},
            {"CertifiType_Name", "证件类型", K::Code},
            {"IDcard", "证件号码"},
            {"Tel", "联系电话"},
            {"Mobile", "手机"},
            {"Post_Addr", "通讯地址"},
            {"Web_Addr", "网址"},
            {"E_Mail", "E_Mail"},
            {"Fax", "传真"},
            {"PostNo", "邮编"},
            {"Client_Com", "所在单位"},
            {"Client_Duty", "职位"},
            {"Enrollment_Name", "入会情况", K::Code, card},
            {"EduDegree_Name", "教育程度", K::Code},
            {"Metier_Name", "职业", K::Code},
            {"FamilyStructrue_Name", "家庭结构", K::Code},
            {"FamilyMInclude_Name", "家庭月收入", K::Code},
            {"Province_Name", "省份", K::Code},
            {"City_Name", "城市", K::Code},
            {"BalanceMode_Name", "结算方式", K::Code},
            {"Input_Man1", "录入人"},
            {"Input_Date", "录入日期", K::Date},
            {"Remark", "备注"},
            {"Law_Man", "法人代表"},
            {"Biz_Range", "经营范围"},
            {"Client_Bank", "开户行"},
            {"Bank_AccNo", "银行帐号"},
            {"Tick_Level", "信用等级"},
            {"License_No", "营业执照号"},
            {"Permit_No", "许可证号"},
            {"GSP_No", "GSP/GMP证号", K::Text, gsp},
            {"LicenseEnd_Date", "营业执照有效期至", K::Date},
            {"StartCo_Date", "开始合作日期", K::Date},
            {"linkMan_Name", "负责人"},
            {"Agio_Rate", "默认折扣率", K::Number},
            {"C_Seller", "默认业务员"},
            {"Aim_Addr", "收货目的地", K::Text, traffic},
            {"Receive_Man", "收货人", K::Text, traffic},
            {"Car_Type", "车型", K::Text, SysPara.SeriesNo == QLatin1String("4")},
            {"Car_No", "车牌号"},
            {"Cn_Birth", "对应阳历", K::Date, false},
            {"ClientType_ID", "客户类别编号", K::Text, false},
            {"ComUnit_ID", "单位编号", K::Text, false},
            {"ComUnit_Name", "单位名称", K::Text, false}};
}
// Columns the birthday reminder does not show.
const char* const kBirthdayHidden[] = {"Agio_Rate", "LicenseEnd_Date", "PermitEnd_Date", "GSPEnd_Date", "License_No",
                                       "Permit_No",  "GSP_No",          "Bank_AccNo",     "Client_Bank", "Tick_Level"};
}  // namespace

// One description of the client shared by the window, DeleteFocusedClient and ModifyFocusedClient,
// so a changed column or right reaches all three. mustAudit and the day counts in kWarnModes are
// pointers to members of TSysPara, not values, so building these constants at start-up reads no
// setting.
const PartnerQuerySpec kClientPartner{
    .objectName = "QryClientQry_F",
    .caption = "客户查询",
    .word = "客户",
    .table = "aClient",
    .keyColumn = "Client_ID",
    .abbrColumn = "C_Abbr",
    .abbrItem = "NUpdateAbbr",
    .auditColumn = "Audit_CState",
    .mustAudit = &TSysPara::ClientMustAudit,
    .editRight = "BA",
    .auditRight = "XL",
    .certAuditKind = 2,
    .warnModes = kWarnModes,
    .mayEdit = CanEditClient,
    .openCard = EditClient,
};

// Holding one of these rights narrows the list instead of widening it: XC leaves the clients the
// operator entered, XE those he sells to. With both, the conditions are joined by "and", so a
// client must meet the two at once, and the operator's name is bound twice. With neither, the part
// is empty and nothing is restricted.
SqlPart ClientRestrictions() {
    SqlPart out;
    for (const auto& [right, column] : {std::pair{"XC", " and Input_Man1=? "}, std::pair{"XE", " and C_Seller=? "}})
        if (DBVarObj->CheckPower(QLatin1String(right))) {
            // Text and value are added in the same step, so the n-th question mark keeps the n-th
            // value.
            out.sql += QLatin1String(column);
            out.values << CurOperator.OperatorName;
        }
    return out;
}

// The types are fixed text, so there is nothing to bind. A client whose ClientType_ID is NULL
// drops out as well, since "<>" against NULL is not true in SQL.
SqlPart ExceptCompanyUnitClients() {
    return {QStringLiteral(" and ClientType_ID<>'00' and ClientType_ID<>'02' and ClientType_ID<>'04' "), {}};
}

// The callback answers whether the client must be kept: true stops the deletion. The tests run in
// order and the first that applies decides, so the user sees one warning at most from here.
void DeleteFocusedClient(TQueryWindow* list) {
    DeleteFocusedPartner(list, kClientPartner, [list](const QString& id) {
        // The card as it stands now: the list may have been read before a top-up.
        if (SqlValue(QStringLiteral("select count(*) from aClient where Client_ID=? and ComUnit_ID=? and CardAdd_Amt>0 "
                                    "and CardRemain_Amt>0"),
                     {id, DBVarObj->CurComUnitID})
                .toInt() > 0) {
            ShowWarning(QStringLiteral("此卡已充值，且卡內余额不为0，不能删除！"));
            return true;
        }
        // This test reads the focused row of the list, not the table, so Input_Man1 must stay
        // among the fields of clientFields.
        if (list->FocusedText(QStringLiteral("Input_Man1")) == QStringLiteral("借出款项")) {
            ShowWarning(QStringLiteral("此客户由支出为借出款项时自动生成，不能删除！"));
            return true;
        }
        // These last two refusals show no message of their own here. CanEditClient is asked only
        // when the client is not in use.
        return ClientInUse(id, DBVarObj->CurComUnitID) || !CanEditClient(id);
    });
}

void ModifyFocusedClient(TQueryWindow* list, char mode) { ModifyFocusedPartner(list, mode, kClientPartner); }

// Finds the fields by their displayed caption, so a caption changed in clientFields must be
// changed here too, or the field silently loses its mark. A caption that is not in the combo box
// is simply never met.
void MarkNamePickedFields(QComboBox* fieldList) {
    static const QStringList kNamePicked{QStringLiteral("入会情况"), QStringLiteral("教育程度"), QStringLiteral("职业"),
                                         QStringLiteral("家庭结构"), QStringLiteral("家庭月收入"), QStringLiteral("城市"),
                                         QStringLiteral("省份")};
    QFont bold = fieldList->font();
    bold.setBold(true);
    for (int i = 0; i < fieldList->count(); ++i) {
        if (!kNamePicked.contains(fieldList->itemText(i))) continue;
        fieldList->setItemData(i, QColor(Qt::red), Qt::ForegroundRole);
        fieldList->setItemData(i, bold, Qt::FontRole);
    }
}

// The buttons and menu items are made first because UpdateActions uses their pointers without
// testing them. The warning role is opened before ApplyColumnOptions, which reads mode_ and, for
// birthdays, the calendar box. The base class receives the SQL without the operator's
// restrictions; these are added in the body.
TQryClient_F::TQryClient_F(const WindowRole& role, QWidget* parent)
    : TPartnerQuery(
          QueryWindowSpec{
              .designSql = ListedFieldsSql(clientFields(), QStringLiteral(" from V_aClient where 1=1 ")),
              .fields = clientFields(),
              .keyField = QStringLiteral("Client_ID"),
              .countField = QStringLiteral("Client_Name"),
              .unitCondition = true,
              .pageRows = 500,
          },
          kClientPartner, parent) {
    MarkNamePickedFields(eField);
    // These two lines belong together: designSql ends with the question marks of
    // ClientRestrictions, and DesignValues holds their values. Setting one without the other would
    // leave placeholders and values unequal in number.
    DesignSql = designSql();
    DesignValues = ClientRestrictions().values;

    btnScore = AddActionButton("btnScore", QStringLiteral("积分查询&S"));
    btnHistory = AddActionButton("btnHistory", QStringLiteral("客户历史&H"));
    AddPartnerButtons();
    btnScore->setVisible(!SysPara.HideScore.on());
    connect(btnScore, &QPushButton::clicked, this, &TQryClient_F::btnScoreClick);
    connect(btnHistory, &QPushButton::clicked, this, &TQryClient_F::btnHistoryClick);

    NScore = AddMenuItem("NScore", QStringLiteral("会员积分查询"));
    NScore->setVisible(!SysPara.HideScore.on());
    NHistory = AddMenuItem("NHistory", QStringLiteral("客户历史"));
    NUpdateAbbr = AddPartnerItems();
    NSendMsgAll = AddMenuItem("NSendMsgAll", QStringLiteral("短信群发"));
    NSendMsgAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    AddMenuSeparator();
    connect(NScore, &QAction::triggered, this, &TQryClient_F::btnScoreClick);
    connect(NHistory, &QAction::triggered, this, &TQryClient_F::btnHistoryClick);
    connect(NSendMsgAll, &QAction::triggered, this, &TQryClient_F::NSendMsgAllClick);
    // A double click reaches btnScoreClick even when the score button and menu item are hidden,
    // which is why that method checks for it.
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TQryClient_F::btnScoreClick);
    UpdateActions();

    OpenWarnRole(role);
    ApplyColumnOptions();
}

// Built afresh from the specification at each call. btnOKClick starts from it, so pressing the
// button again replaces the last reminder's filter instead of adding a second one.
QString TQryClient_F::designSql() const { return Spec().designSql + ClientRestrictions().sql; }

// The birthday's calendar beside the day count, and 存成EXCEL after 查询.
void TQryClient_F::AddWarnWidgets(QHBoxLayout* row) {
    // The index always points at btnOK: each insertion in front of it moves it on by one. If btnOK
    // is at 3, the label takes 3, the box 4 and btnOK moves to 5, so at + 1 puts the Excel button
    // at 6, right behind it. Without the birthday widgets the Excel button lands at 4.
    int at = row->indexOf(btnOK);
    // The calendar box exists only for the birthday reminder, so any use of eBirth_Cal must first
    // ask isBirthday. Its first entry, 阳历, is the one selected at the start.
    if (isBirthday(mode_)) {
        eBirth_Cal = new QComboBox(pWarn);
        eBirth_Cal->setObjectName(QStringLiteral("eBirth_Cal"));
        eBirth_Cal->addItems({QStringLiteral("阳历"), QStringLiteral("阴历")});
        row->insertWidget(at++, new QLabel(QStringLiteral("生日历法"), pWarn));
        row->insertWidget(at++, eBirth_Cal);
    }
    btnToExcel = new QPushButton(QStringLiteral("存成EXCEL &A"), pWarn);
    btnToExcel->setObjectName(QStringLiteral("btnToExcel"));
    row->insertWidget(at + 1, btnToExcel);
    connect(btnToExcel, &QPushButton::clicked, this, [this] { SaveGridAsExcel(dxDBGrid1, QStringLiteral("    表格结束")); });
}

void TQryClient_F::btnOKClick() {
    if (!mode_) return;
    const bool birthday = isBirthday(mode_);
    // The order of the test matters: eBirth_Cal may be touched only when birthday is true. As
    // lunar implies birthday, the later steps can test lunar alone.
    const bool lunar = birthday && eBirth_Cal->currentText() == QStringLiteral("阴历");
    const QString field = !birthday ? QString::fromLatin1(mode_->column) : lunar ? QStringLiteral("BirthDay2") : QStringLiteral("BirthDay1");
    const int days = KeepWarnDays();
    // A NULL calendar would equal neither 阳历 nor 阴历 in an SQL comparison, so it is settled as 阳历
    // before the list is read.
    if (birthday) ExecBound(QStringLiteral("update aClient set Birth_Cal='阳历' where Birth_Cal is NULL"));
    QString filter;
    DueDateFilter(field, days, filter);
    // A date never given is stored as 1900-01-01 and is never due, nor a birthday on New Year's Day.
    filter += QStringLiteral(" and ") + (birthday ? QStringLiteral("BirthDay") : field) + QStringLiteral(">'1900-01-01' ");
    // The reminder's filter stays when all records are shown again.
    DesignSql = designSql() + filter;
    if (birthday) dxDBGrid1->SetColVisible(QStringLiteral("Cn_Birth"), lunar);
    // This year's solar dates are written before the list is read, so it is read once.
    if (lunar) RefreshLunarBirthdays();
    RunQuery();
}

// Returns how many clients got a new Cn_Birth, or 0 when saving failed and the error was shown.
// Reading and writing share one transaction. Example: a birthday of 1980-08-15 with a working date
// in 2024 is taken as the 15th of the 8th lunar month of 2024, and Cn_Birth becomes 2024-09-17.
// The year of birth plays no part.
int TQryClient_F::RefreshLunarBirthdays() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int changed = 0;
    try {
        RunSave([&](SqlTransaction& tx) {
            // Reset inside the body, so that a body run again would not start from an old count.
            changed = 0;
            // Every client the list shows, also those it reads only when scrolled to.
            SqlPart listed = BaseQuery();
            // The values are appended in the same order as the SQL text, which keeps each one with
            // its own question mark.
            for (const SqlPart& p : SqlParts + QList<SqlPart>{FormConditions()}) {
                listed.sql += p.sql;
                listed.values += p.values;
            }
            // The list's SQL becomes a derived table, so it must deliver Client_ID, BirthDay and
            // Cn_Birth under these names.
            QSqlQuery q = tx.Exec(QStringLiteral("select Client_ID,BirthDay,Cn_Birth from (") + listed.sql + QStringLiteral(") q"),
                                  listed.values);
            // Changes are gathered first and written after the last row is read, so no update runs
            // in the middle of reading the result.
            QList<std::pair<QString, QDate>> renewed;
            while (q.next()) {
                // The lunar month and day of the birthday, in this year.
                const QDate born = q.value(1).toDate();
                // The working date supplies the year, not the computer's clock. A client without a
                // birthday yields an invalid date, which passes through the next two lines and
                // ends as NULL in Cn_Birth.
                const QDate thisYear = born.isValid() ? QDate(MVars->LogDate.year(), born.month(), born.day()) : QDate();
                const QString solar = thisYear.isValid() ? LunarToSolarText(thisYear) : QString();
                const QDate date = QDate::fromString(solar, Qt::ISODate);
                // Only clients whose stored date differs are written, so a second run in the same
                // year normally finds nothing to do. The second test covers a stored value that is
                // not NULL yet reads as no date: both dates are then invalid and equal, but the
                // column must still become NULL.
                if (q.value(2).toDate() != date || q.value(2).isNull() != !date.isValid())
                    renewed.append({q.value(0).toString().trimmed(), date});
            }
            // When there is no solar date, a null of type QDate is bound, so the parameter keeps
            // its date type. The unit is part of the condition along with the client's number.
            for (const auto& [id, date] : renewed)
                tx.Exec(QStringLiteral("update aClient set Cn_Birth=? where Client_ID=? and ComUnit_ID=?"),
                        {date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)), id, DBVarObj->CurComUnitID});
            changed = int(renewed.size());
        });
    } catch (const SqlError& e) {
        // The wait cursor goes before the error is reported, so the message appears with the
        // normal cursor. Override cursors stack in Qt, so the one set above must be taken off once
        // on either way out.
        QApplication::restoreOverrideCursor();
        ReportSaveError(e);
        return 0;
    }
    QApplication::restoreOverrideCursor();
    return changed;
}

SqlPart TQryClient_F::FormConditions() const { return ExceptCompanyUnitClients(); }

// Expects the buttons and menu items to exist. Only btnToExcel may be missing, as AddWarnWidgets
// alone creates it, and the constructor calls this before the warning role is opened.
void TQryClient_F::UpdateActions() {
    const bool rows = dxDBGrid1->RecordCount() > 0;
    for (QPushButton* b : {btnScore, btnHistory, btnDel, btnAudit, btnEdit}) b->setEnabled(rows);
    for (QAction* a : {NScore, NHistory, NSendMsgAll}) a->setEnabled(rows);
    if (btnToExcel) btnToExcel->setEnabled(rows);
}

// The base class goes first, so that the birthday settings below have the last word on these
// columns.
void TQryClient_F::ApplyColumnOptions() {
    TPartnerQuery::ApplyColumnOptions();
    if (isBirthday(mode_)) {
        for (const char* c : kBirthdayHidden) dxDBGrid1->SetColVisible(QLatin1String(c), false);
        dxDBGrid1->SetColVisible(QStringLiteral("Cn_Birth"), eBirth_Cal->currentText() == QStringLiteral("阴历"));
    }
}

void TQryClient_F::btnDelClick() { DeleteFocusedClient(this); }

void TQryClient_F::btnScoreClick() {
    // isVisible on an action is its own setting, not whether the menu is open, so this one test
    // stops every route here, the double click included, when scores are hidden.
    if (dxDBGrid1->RecordCount() == 0 || !NScore->isVisible()) return;
    ShowQryScore(FocusedText(QStringLiteral("Client_ID")));
}

void TQryClient_F::btnHistoryClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    ShowClientBuyHistory(FocusedText(QStringLiteral("Client_ID")), FocusedText(QStringLiteral("Client_Name")));
}

// Each forbidden character or control character becomes one dash: "2024/05/01" gives
// "短信群发信息2024-05-01", while a date already written with dashes stays as it is.
QString TQryClient_F::SmsFileName(const QString& dateText) {
    QString name = QStringLiteral("短信群发信息") + dateText;
    // A business date shown with slashes or any other text must not name a folder.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
    return name;
}

bool TQryClient_F::WriteSmsWorkbook(const QString& fileName, QString* error) const {
    TResultModel* m = dxDBGrid1->Model();
    m->FetchAll();   // every listed client, also those not scrolled to
    const int name = m->FieldIndex(QStringLiteral("Client_Name")), type = m->FieldIndex(QStringLiteral("ClientType_Name")),
              mobile = m->FieldIndex(QStringLiteral("Mobile"));
    TSheetReport sheet;
    sheet.tableRow = 1;
    sheet.captions = {QStringLiteral("英文称谓"), QStringLiteral("姓"), QStringLiteral("名"), QStringLiteral("中文称谓"),
                      QStringLiteral("类别"), QStringLiteral("移动电话")};
    // Must follow FetchAll: before it, the model counts only the rows read so far, and the
    // remaining clients would be missing from the workbook.
    sheet.rows = m->rowCount();
    // Every cell is text, as the messaging tool reads it: a mobile number keeps its leading zero.
    sheet.cell = [=](int r, int c) -> QVariant {
        // The case numbers are positions in sheet.captions, counted from 0, so the two must be
        // changed together. Columns 0 and 3, the forms of address, fall to the default and stay
        // empty.
        switch (c) {
        case 1:
        case 2: return m->Text(r, name).trimmed();
        case 4: return m->Text(r, type).trimmed();
        case 5: return m->Text(r, mobile).trimmed();
        default: return QString();
        }
    };
    return WriteSheetXlsx(sheet, fileName, error);
}

// Nothing is written until the user has confirmed and chosen a file; an empty path ends the action
// quietly. The error text is shown only when writing reports failure.
void TQryClient_F::NSendMsgAllClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    if (AskYesNo(QStringLiteral("确实要生成短信群发的Excel文件吗？")) != IDYES) return;
    const QString file = AskExportFile(this, SmsFileName(MVars->LogDateText), true);
    if (file.isEmpty()) return;
    QString error;
    if (!WriteSmsWorkbook(file, &error)) ShowError(error);
}

namespace {
// The constant exists so that its initializer runs when the program starts, before any code asks
// for the window by name. Only the factory is stored then; a window, and with it the settings and
// rights read in its constructor, comes when the factory is called with a role.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryClient_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQryClient_F(role);
        // An empty title leaves the one the constructor gave the window.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
