// The company-unit form: units with their number formats, and the client and supplier rows
// that mirror each unit in the current unit, written in the unit's own transaction.
#include "config/company_units.h"

#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "core/product_series.h"
#include "core/code_result.h"
#include "common/form_preparation.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace {
// Field names are "e" plus a column of cComUnit. SaveRecord rebuilds these names from kTyped, so a
// field that is to be stored needs an entry in both tables under the same spelling. The unit
// number is not in kTyped because SaveRecord handles it by itself.
const RecordWindowSpec kUnitSpec{
    .fields = {{"eComUnit_ID", "单位编号", 5},
               {"eComUnit_Name", "单位名称", 60, RecordField::Text, true},
               {"eCom_Short", "单位简称", 20, RecordField::Text, true},
               {"eCom_Abbr", "简码", 10, RecordField::ReadOnly},
               {"elinkMan_Name", "负责人", 30, RecordField::Text, true},
               {"eTel", "联系电话", 60},
               {"eMobile", "手机", 40},
               {"eFax", "传真", 20},
               {"ePost_Addr", "通讯地址", 100, RecordField::Text, true, 2},
               {"ePostNo", "邮编", 6},
               {"eE_Mail", "E-Mail", 60},
               {"eWeb_Addr", "网址", 40},
               {"eLeaguerCard_Pre", "会员卡号前缀", 9},
               {"eClient_Bank", "开户行", 40, RecordField::Text, true},
               {"eBank_AccNo", "银行帐号", 40},
               {"eOther_AccNo", "其他帐号", 800, RecordField::Text, true, 2},
               {"eRemark", "备注", 100, RecordField::Text, true, 2},
               {"eLicense_No", "营业执照号", 30, RecordField::Text, false, 2}},
    .columns = 2,
    .keyField = "eComUnit_Name",
    .table = "cComUnit",
};

// One row of the number-format group. The column name serves twice: as the database column and as
// the base of the object names by which the two input widgets are found again.
struct FormatKind {
    // Must end in four characters that can be dropped, as "_Fmt" is, because prefixName cuts them
    // off.
    const char* column;
    const char* caption;
    // Offered for a new unit and for a stored value that is empty. It has to be one of
    // kFormatItems, since the list is not editable and takes no other text.
    const char* defaultFormat;
};
// SaveRecord walks this table once for the values and once for the column names, so the order may
// change but both loops must keep using the same table.
const FormatKind kFormats[] = {
    {"InWare_Fmt", "入库单", "YYMMDD001"}, {"OutBase_Fmt", "出库单", "YYMM00001"},
    {"InDent_Fmt", "采购订单", "YYMMDD001"}, {"Price_Fmt", "报价单", "YYMM00001"},
    {"Hold_Fmt", "预留单", "YYMM00001"},   {"Pact_Fmt", "合同", "YYMM00001"},
    {"Chk_Fmt", "盘点单", "YYMMDD001"},    {"Fix_Fmt", "报修单", "YYMMDD001"},
};
// The formats an operator can choose. LoadRecord looks a stored format up here by exact text, so
// the hyphenated and plain forms count as different entries.
const QStringList kFormatItems = {"YYMMDD001", "YYMMDD-001", "YYMM00001", "YYMM-00001"};

// The typed columns of cComUnit that the form writes, in the order of the update.
const char* const kTyped[] = {"ComUnit_Name", "LeaguerCard_Pre", "linkMan_Name", "Tel", "Mobile", "Post_Addr",
                              "PostNo", "E_Mail", "Fax", "Remark", "Other_AccNo", "Web_Addr", "Com_Short",
                              "Com_Abbr", "Client_Bank", "Bank_AccNo", "License_No"};

// Swaps the ending of the column name: "InWare_Fmt" loses its last four characters and becomes
// "eInWare_Pre".
QString prefixName(const char* column) {
    return QStringLiteral("e") + QString::fromLatin1(column).chopped(4) + QStringLiteral("_Pre");
}
// Keeps the whole column name, so "InWare_Fmt" gives "cbInWare_Fmt" and cannot collide with the
// name of the prefix edit.
QString listName(const char* column) { return QStringLiteral("cb") + QLatin1String(column); }

// The working date is kept as text. Text that is empty or not in the form yyyy-MM-dd gives an
// invalid date, and today's date is used in its place.
QVariant inputDate() {
    const QDate d = QDate::fromString(MVars->InputDateText, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : QDate::currentDate();
}
}  // namespace

// buildFormats has to come before anything that leads to SetEditState or applyPactRule: the group
// boxes and radio buttons have no value until it creates them.
TcComUnitIn_F::TcComUnitIn_F(QWidget* parent) : TRecordWindow(kUnitSpec, parent) {
    setObjectName(QStringLiteral("cComUnitIn_F"));
    setWindowTitle(MVars->FuncCaption.isEmpty() ? QStringLiteral("单位信息") : MVars->FuncCaption);
    buildFormats();
    QLineEdit* name = Edit(QStringLiteral("eComUnit_Name"));
    // textChanged also fires when code sets the text, so the abbreviation is derived again on
    // loading a unit and not only while typing.
    connect(name, &QLineEdit::textChanged, this,
            [this](const QString& t) { Edit(QStringLiteral("eCom_Abbr"))->setText(GetAbbr(t)); });
    resize(760, 560);
    PrepareForm(this);
}

// Builds a row for each entry of kFormats, including those that stay hidden. SaveRecord writes all
// the format columns and reads each from its widgets, so a row may be hidden but not left out.
void TcComUnitIn_F::buildFormats() {
    auto* formats = new QGroupBox(QStringLiteral("单据编号格式（前缀;格式）"), pBack);
    SetTag(formats, -1);
    auto* grid = new QGridLayout(formats);
    int row = 0;
    for (const FormatKind& k : kFormats) {
        auto* label = new QLabel(QString::fromUtf8(k.caption), formats);
        SetTag(label, -1);
        auto* prefix = new QLineEdit(formats);
        prefix->setObjectName(prefixName(k.column));
        prefix->setMaxLength(4);
        prefix->setFixedWidth(80);
        prefix->setEnabled(false);
        auto* list = new QComboBox(formats);
        list->setObjectName(listName(k.column));
        list->addItems(kFormatItems);
        list->setEnabled(false);
        grid->addWidget(label, row, 0);
        grid->addWidget(prefix, row, 1);
        grid->addWidget(list, row, 2);
        grid->setColumnStretch(3, 1);
        // The repair, reservation and contract rows depend on the product series or a system
        // parameter; the other rows are shown in every setup.
        const bool shown = QLatin1String(k.column) == QLatin1String("Fix_Fmt")    ? CurrentSeries().repair
                           : QLatin1String(k.column) == QLatin1String("Hold_Fmt") ? SysPara.ViewHold.on()
                           : QLatin1String(k.column) == QLatin1String("Pact_Fmt") ? SysPara.ViewPact.on()
                                                                                 : true;
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(prefix), static_cast<QWidget*>(list)})
            w->setVisible(shown);
        // Only the prefix goes; the format list of the repair row remains available.
        if (QLatin1String(k.column) == QLatin1String("Fix_Fmt") && SysPara.ClientFixNo.on())
            prefix->setVisible(false);
        ++row;
    }

    gbPact = new QGroupBox(QStringLiteral("合同编号"), pBack);
    SetTag(gbPact, -1);
    auto* pact = new QHBoxLayout(gbPact);
    rbPactClient = new QRadioButton(QStringLiteral("合同前缀+YY0001"), gbPact);
    rbPactUnit = new QRadioButton(QStringLiteral("单位前缀+格式"), gbPact);
    pact->addWidget(rbPactClient);
    pact->addWidget(rbPactUnit);
    gbPact->setVisible(SysPara.ViewPact.on());
    rbPactClient->setVisible(SysPara.SysModel == 0);
    // Listening to one button is enough for a switch between the two, because they exclude each
    // other inside the group box and checking one unchecks the other. The first choice, made from
    // none checked, is covered by SetEditState calling the rule itself.
    connect(rbPactClient, &QRadioButton::toggled, this, [this] { applyPactRule(); });

    gbCard = new QGroupBox(QStringLiteral("会员卡号"), pBack);
    SetTag(gbCard, -1);
    auto* card = new QHBoxLayout(gbCard);
    rbCardType = new QRadioButton(QStringLiteral("卡别为前缀"), gbCard);
    rbClientType = new QRadioButton(QStringLiteral("客户类别为前缀"), gbCard);
    rbCardInput = new QRadioButton(QStringLiteral("直接输入"), gbCard);
    rbCardFixed = new QRadioButton(QStringLiteral("固定值为前缀"), gbCard);
    for (QRadioButton* b : {rbCardType, rbClientType, rbCardInput, rbCardFixed}) card->addWidget(b);
    gbCard->setVisible(!SysPara.HideScore.on());
    for (QRadioButton* b : {rbPactClient, rbPactUnit, rbCardType, rbClientType, rbCardInput, rbCardFixed}) {
        SetTag(b, -1);
        b->setEnabled(false);
    }

    // Takes the stretch away from the rows built by the base window so that spare height gathers
    // at the bottom. With 9 rows present, the three groups go into rows 9, 10 and 11, and row 12
    // takes the stretch.
    for (int r = 0; r < pBackGrid->rowCount(); ++r) pBackGrid->setRowStretch(r, 0);
    const int next = pBackGrid->rowCount();
    pBackGrid->addWidget(formats, next, 0, 1, 4);
    pBackGrid->addWidget(gbPact, next + 1, 0, 1, 4);
    pBackGrid->addWidget(gbCard, next + 2, 0, 1, 4);
    pBackGrid->setRowStretch(next + 3, 1);
}

// Finds the edit by its object name, with no pointer kept. A column that is not in kFormats gives
// null, and the callers here use the result without a test, so pass only names from that table.
QLineEdit* TcComUnitIn_F::FormatPrefix(const QString& column) const {
    return pBack->findChild<QLineEdit*>(prefixName(column.toLatin1().constData()));
}
QComboBox* TcComUnitIn_F::FormatList(const QString& column) const {
    return pBack->findChild<QComboBox*>(listName(column.toLatin1().constData()));
}

// When contract numbers are built on the contract prefix plus year, the unit's own contract prefix
// and format play no part and are closed to input. Otherwise they open, but only while adding or
// editing.
void TcComUnitIn_F::applyPactRule() {
    const bool own = rbPactClient->isVisible() && rbPactClient->isChecked();
    const bool editing = ActionCode == 'A' || ActionCode == 'E';
    FormatPrefix(QStringLiteral("Pact_Fmt"))->setEnabled(editing && !own);
    FormatList(QStringLiteral("Pact_Fmt"))->setEnabled(editing && !own);
}

// Reads ActionCode, so callers must set the new action before calling. The base class goes first,
// and the contract rule comes last because it narrows what has been enabled before.
void TcComUnitIn_F::SetEditState(bool idle) {
    TRecordWindow::SetEditState(idle);
    for (QRadioButton* b : {rbPactClient, rbPactUnit, rbCardType, rbClientType, rbCardInput, rbCardFixed})
        b->setEnabled(!idle && ActionCode != 'D');
    // These choices are system parameters, not columns of the unit. They are therefore taken from
    // SysPara each time an action starts, whichever unit is loaded.
    if (!idle) {
        (SysPara.PactFmtClient.on() && rbPactClient->isVisible() ? rbPactClient : rbPactUnit)
            ->setChecked(true);
        const QString c = SysPara.CardTypePre.text;
        (c == QLatin1String("Y")   ? rbCardType
         : c == QLatin1String("C") ? rbClientType
         : c == QLatin1String("I") ? rbCardInput
                                   : rbCardFixed)
            ->setChecked(true);
    }
    // Called outright because toggled fires only when the check state changes, while the action
    // may have changed without it. It also closes the contract row on the way to idle.
    applyPactRule();
}

// Proposes the highest number plus one: 7 gives "8", and an empty table gives null and so "1". The
// cast makes the comparison numeric, as in text "9" would rank above "10". Nothing is reserved, so
// two stations can receive the same proposal; SaveRecord checks again before inserting.
QString TcComUnitIn_F::NextComUnitID() {
    try {
        SqlTransaction tx;
        const QVariant v = tx.Value(QStringLiteral("select max(cast(ComUnit_ID as int))+1 from cComUnit"));
        return v.isNull() ? QStringLiteral("1") : v.toString();
    } catch (const SqlError&) {
        return QStringLiteral("1");   // a unit number that is not a number
    }
}

// The defaults and the proposed number are filled in after the base class has started the new
// record. The form's Level must be set before this call.
void TcComUnitIn_F::btnAddClick() {
    DisableByTag(pBack, true, 0);   // the unit last saved may still be on show
    TRecordWindow::btnAddClick();
    for (const FormatKind& k : kFormats) FormatList(QLatin1String(k.column))->setCurrentText(QLatin1String(k.defaultFormat));
    // Remembered so that SaveRecord can tell an untouched proposal, which it may replace, from a
    // number the operator typed.
    proposedID_ = NextComUnitID();
    Edit(QStringLiteral("eComUnit_ID"))->setText(proposedID_);
    // The card prefix starts out equal to the unit number and can then be overwritten.
    Edit(QStringLiteral("eLeaguerCard_Pre"))->setText(proposedID_);
    // Replaces the level of a unit loaded earlier, which would otherwise be used for the mirror
    // rows of the new one.
    rowLevel_ = Level;
    // Also before the form is shown: it opens with the keyboard in the name.
    Edit(QStringLiteral("eComUnit_Name"))->setFocus();
}

// Fills the form from the first row of the query. Both no row and an SQL error give false, but
// only the error is reported, so a caller cannot tell them apart and should simply stop.
bool TcComUnitIn_F::loadUnit(const QString& sql, const QVariantList& values) {
    try {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec(sql, values);
        if (!q.next()) return false;
        LoadRecord(q.record());
        // The level comes from the row itself because LoadForModify may load a unit whose level
        // differs from that of the form. The mirror rows are keyed by it.
        rowLevel_ = q.record().value(QStringLiteral("ComUnit_Level")).toString().trimmed();
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

// The picker hands its choice over through the shared CodeResult. It is cleared first so that a
// cancelled pick reads as empty instead of returning the previous choice. Only units of the form's
// own level are offered.
bool TcComUnitIn_F::ChooseRecord() {
    CodeResult.Clear();
    PickComUnit(QString(), QStringLiteral(" and ComUnit_Level=") + QuotedStr(Level) + ' ');
    const QString unit = CodeResult.Field(QStringLiteral("ComUnit_ID"));
    if (unit.isEmpty()) return false;
    return loadUnit(QStringLiteral("select * from cComUnit where ComUnit_ID = ?"), {unit});
}

// The own unit is loaded directly from the current unit number, while other levels let the
// operator choose. If nothing is loaded, the method returns before the action changes.
void TcComUnitIn_F::btnModifyClick() {
    if (Level == QLatin1String("00")) {
        if (!loadUnit(QStringLiteral("select * from cComUnit where ComUnit_ID = ?"), {DBVarObj->CurComUnitID})) return;
    } else if (!ChooseRecord()) {
        return;
    }
    // Has to precede SetEditState, which decides by the action what to enable.
    ActionCode = 'E';
    SetOprHint(Level == QLatin1String("00") ? QStringLiteral("编辑") : QStringLiteral("修改"));
    EnableByTag(pBack, false, 0);
    // Follows EnableByTag, which could open the field again. The number stays fixed because the
    // update finds its row by it, and the mirror rows carry the same number.
    Edit(QStringLiteral("eComUnit_ID"))->setEnabled(false);
    SetEditState(false);
    btnOK->setEnabled(true);
    Edit(QStringLiteral("eComUnit_Name"))->setFocus();
}

// The filter is appended to the statement as it stands, so it must begin with "and" and have its
// values already quoted. If several units match, the first row is taken; if none does, the form
// keeps its content and action.
void TcComUnitIn_F::LoadForModify(const QString& filter) {
    // The filter is the opener's condition on cComUnit (" and ComUnit_ID='…' ").
    if (!loadUnit(QStringLiteral(" select * from cComUnit where 1=1 ") + filter, {})) return;
    ActionCode = 'E';
    SetOprHint(QStringLiteral("修改"));
    EnableByTag(pBack, false, 0);
    Edit(QStringLiteral("eComUnit_ID"))->setEnabled(false);
    SetEditState(false);
    btnOK->setEnabled(true);
}

// Splits each stored format at its first semicolon: "AB;YYMM00001" gives prefix "AB" and format
// "YYMM00001". A value without a semicolon is all format, and an empty one takes the default of
// its kind with no prefix.
void TcComUnitIn_F::LoadRecord(const QSqlRecord& row) {
    TRecordWindow::LoadRecord(row);
    for (const FormatKind& k : kFormats) {
        const QString value = row.value(QLatin1String(k.column)).toString().trimmed();
        QString prefix, format = value;
        if (value.isEmpty()) {
            format = QLatin1String(k.defaultFormat);
        } else if (const qsizetype semi = value.indexOf(';'); semi >= 0) {
            prefix = value.left(semi);
            format = value.mid(semi + 1);
        }
        FormatPrefix(QLatin1String(k.column))->setText(prefix);
        // A format that is not in the list gives index -1, which leaves the list without a
        // selection.
        FormatList(QLatin1String(k.column))->setCurrentIndex(kFormatItems.indexOf(format));
    }
}

// The counterpart of the split in LoadRecord. The semicolon is written even without a prefix, so
// ";YYMMDD001" reads back as an empty prefix and the same format.
QString TcComUnitIn_F::formatValue(const QString& column) const {
    return FormatPrefix(column)->text() + ';' + FormatList(column)->currentText();
}

bool TcComUnitIn_F::Validate() {
    return RequireFields({"eComUnit_Name", "eComUnit_ID"});
}

// Kind 1 writes the rows of a new unit, 2 renames them and 3 deletes them. Kinds 2 and 3 do not
// filter on ComUnit_ID, so they reach the mirror rows held under every unit; kind 1 writes only
// those of the current unit.
void TcComUnitIn_F::mirrorUnitRows(SqlTransaction& tx, int kind, const QString& id, const QString& name,
                                   const QString& abbr) {
    // The level of the loaded row wins, and the form's level stands in when the row had none.
    const QString level = rowLevel_.isEmpty() ? Level : rowLevel_;
    if (kind == 2) {
        tx.Exec(QStringLiteral("update aClient set Client_Name=?, C_Abbr=? where Client_ID=? and ClientType_ID=?"),
                {name, abbr, id, level});
        // The supplier name is cut to 60 characters here and in WriteUnitMirrorRows; the client
        // name is passed whole in both.
        tx.Exec(QStringLiteral("update cSupplierCom set SupplierCom_Name=?, S_Abbr=? where SupplierCom_ID=? and "
                               "Supplier_Level=?"),
                {name.left(60), abbr, id, level});
        return;
    }
    if (kind == 3) {
        tx.Exec(QStringLiteral("delete from aClient where Client_ID=? and ClientType_ID=?"), {id, level});
        tx.Exec(QStringLiteral("delete from cSupplierCom where SupplierCom_ID=? and Supplier_Level=?"), {id, level});
        return;
    }
    // While no current unit exists, as with the very first one, the new unit is mirrored under its
    // own number.
    WriteUnitMirrorRows(tx, DBVarObj->CurComUnitID.isEmpty() ? id : DBVarObj->CurComUnitID, id, level, name, abbr);
}

// Deletes before inserting, so a repeated call replaces the pair of rows instead of doubling it.
// The caller owns the transaction; nothing is committed here, and both rows stand or fall with the
// caller's other changes.
void WriteUnitMirrorRows(SqlTransaction& tx, const QString& unit, const QString& id, const QString& level,
                         const QString& name, const QString& abbr) {
    tx.Exec(QStringLiteral("delete from aClient where Client_ID=? and ComUnit_ID=? and ClientType_ID=?"), {id, unit, level});
    tx.Exec(QStringLiteral("delete from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=? and Supplier_Level=?"),
            {id, unit, level});
    // The row is entered as already approved and in use, so the unit does not wait for a separate
    // approval step. The supplier row below is written the same way.
    tx.Exec(QStringLiteral("insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name, C_Abbr, Input_Date, "
                           "Input_Man1, Audit_CState, Code_Status) values (?,?,?,?,?,?,?,?,?)"),
            {unit, id, level, name, abbr, inputDate(), CurOperator.OperatorName, QStringLiteral("通过"),
             QStringLiteral("使用")});
    tx.Exec(QStringLiteral("insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, Supplier_Level, SupplierCom_Name, "
                           "S_Abbr, Input_Man, Input_Date, SupplySelf_ID, Audit_SState, Code_Status) "
                           "values (?,?,?,?,?,?,?,?,?,?)"),
            {unit, id, level, name.left(60), abbr, CurOperator.OperatorName, inputDate(), QStringLiteral("0101001"),
             QStringLiteral("通过"), QStringLiteral("使用")});
}

// A group that is not on show leaves its parameter alone. Without that test, saving a unit would
// overwrite a setting the operator could not see.
void TcComUnitIn_F::saveUnitOptions(SqlTransaction& tx) {
    if (gbPact->isVisible()) {
        SysPara.PactFmtClient = rbPactClient->isVisible() && rbPactClient->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        ParaSave(tx, QStringLiteral("PactFmtClient"), SysPara.PactFmtClient.text);
    }
    if (gbCard->isVisible()) {
        // The letters must match those that SetEditState reads back, with N standing for the fixed
        // prefix.
        SysPara.CardTypePre = rbCardType->isChecked()     ? QStringLiteral("Y")
                              : rbClientType->isChecked() ? QStringLiteral("C")
                              : rbCardInput->isChecked()  ? QStringLiteral("I")
                                                          : QStringLiteral("N");
        ParaSave(tx, QStringLiteral("CardTypePre"), SysPara.CardTypePre.text);
    }
}

// Writes the unit, its mirror rows, the options and the number formats through one transaction. It
// returns false only for a number already taken, after telling the operator; SQL errors leave as
// exceptions.
bool TcComUnitIn_F::SaveRecord(SqlTransaction& tx, char action) {
    QLineEdit* idEdit = Edit(QStringLiteral("eComUnit_ID"));
    QString id = idEdit->text().trimmed();
    const QString name = Text(QStringLiteral("eComUnit_Name")).trimmed();
    const QString abbr = Text(QStringLiteral("eCom_Abbr")).trimmed();
    // A prefix that is not on show must not be stored unseen. Cleared, it makes formatValue give
    // just the semicolon and the format.
    if (!FormatPrefix(QStringLiteral("Fix_Fmt"))->isVisible()) FormatPrefix(QStringLiteral("Fix_Fmt"))->clear();
    // Deletion needs no more than the number and level, and it returns before the system options
    // and formats are touched.
    if (action == 'D') {
        tx.Exec(QStringLiteral("delete from cComUnit where ComUnit_ID=?"), {id});
        mirrorUnitRows(tx, 3, id, name, abbr);
        return true;
    }
    // Collects 17 typed values and then 8 formats, 25 in all. The column lists of both the insert
    // and the update are built in this same order, and the values are matched to them by position
    // alone.
    QVariantList typed;
    for (const char* c : kTyped) typed << Text(QLatin1Char('e') + QLatin1String(c));
    // Positions 0 and 13 are ComUnit_Name and Com_Abbr in kTyped; they get the trimmed texts that
    // the mirror rows receive too. If kTyped is reordered, these indexes must move with it.
    typed[0] = name;
    typed[13] = abbr;
    for (const FormatKind& k : kFormats) typed << formatValue(QLatin1String(k.column));
    if (action == 'A') {
        const auto exists = [&](const QString& code) {
            return !tx.Value(QStringLiteral("select ComUnit_ID from cComUnit where ComUnit_ID=?"), {code}).isNull();
        };
        // If 8 was proposed and another station has saved 8 since, the maximum plus one gives 9,
        // which is tested in turn. For a typed number next stays empty, which leads straight to
        // the message.
        if (exists(id)) {
            // A proposal another station took meanwhile moves on; a typed number is refused.
            const QString next = id == proposedID_ ? tx.Value(QStringLiteral("select max(cast(ComUnit_ID as int))+1 from "
                                                                             "cComUnit")).toString()
                                                   : QString();
            if (next.isEmpty() || exists(next)) {
                ShowError(QStringLiteral("此单位编号已存在！"));
                idEdit->setFocus();
                return false;
            }
            id = next;
            // The edit must show the number actually used, because AfterSave reads it from there
            // to reload the unit.
            idEdit->setText(id);
        }
        // Ten fixed columns, matched one by one by the values below. With the 25 collected above,
        // the statement has 35 columns and as many placeholders.
        QStringList columns{"ComUnit_ID", "ComUnit_Level", "Report_Head", "Service_Tel", "Title_In", "Title_Out",
                            "RowCount_In", "RowCount_Out", "Input_Date", "Input_Man"};
        QVariantList values{id, Level, QString(""), QString(""), QString(""), QString(""), 6, 6, inputDate(),
                            CurOperator.OperatorName};
        for (const char* c : kTyped) columns << QLatin1String(c);
        for (const FormatKind& k : kFormats) columns << QLatin1String(k.column);
        values << typed;
        tx.Exec(QStringLiteral("insert into cComUnit (") + columns.join(',') + QStringLiteral(") values (") +
                    QStringList(columns.size(), QStringLiteral("?")).join(',') + ')',
                values);
        // Set before the mirror call, which takes the level from it.
        rowLevel_ = Level;
        mirrorUnitRows(tx, 1, id, name, abbr);
        // Every document defaults to warehouse 1: a new shop must be able to stock in at once.
        RunCommand<void(SqlTransaction&, const QString&)>(QStringLiteral("EnsureMainStoreInSave"), tx, id);
    } else {
        QStringList sets;
        for (const char* c : kTyped) sets << QLatin1String(c) + QStringLiteral("=?");
        for (const FormatKind& k : kFormats) sets << QLatin1String(k.column) + QStringLiteral("=?");
        // The number goes last because its placeholder is in the where clause: 25 assignments and
        // then the key, 26 values.
        tx.Exec(QStringLiteral("update cComUnit set ") + sets.join(',') + QStringLiteral(" where ComUnit_ID=?"),
                typed << id);
        mirrorUnitRows(tx, 2, id, name, abbr);
    }
    saveUnitOptions(tx);
    // Comes after the unit row is written, so the new formats are already visible inside this
    // transaction.
    DBVarObj->RegisterNumberFormats(tx);
    return true;
}

// Brings the program's shared state in line with the stored unit. The current unit is compared
// after LoadDefaultComUnit, so the test uses the number as that call leaves it.
void TcComUnitIn_F::AfterSave(char action) {
    DBVarObj->DataChanged = true;
    if (Level == QLatin1String("00")) LoadDefaultComUnit();
    const QString id = Text(QStringLiteral("eComUnit_ID")).trimmed();
    if (action != 'D' && id == DBVarObj->CurComUnitID) {
        DBVarObj->CurComUnitName = Text(QStringLiteral("eComUnit_Name")).trimmed();
        ShowCurComUnit();
    }
    // Runs for a deletion too, unlike the name above, which is only taken over from a unit that
    // still exists.
    if (id == DBVarObj->CurComUnitID) DBVarObj->LoadNumberFormats();
    // Tells ToIdle which unit to show again. After a deletion it stays empty, as there is no row
    // left to load.
    if (action != 'D') savedID_ = id;
}

// Once the own unit is stored, Add gives way to Modify. The saved number is emptied as it is read,
// so the reload happens once and a later return to idle does not bring the unit back.
void TcComUnitIn_F::ToIdle() {
    if (Level == QLatin1String("00") && !listHidden_) {
        btnAdd->setVisible(false);
        btnModify->setVisible(true);
    }
    TRecordWindow::ToIdle();
    for (const FormatKind& k : kFormats) {
        FormatPrefix(QLatin1String(k.column))->setEnabled(false);
        FormatList(QLatin1String(k.column))->setEnabled(false);
    }
    // After a save the operator sees the unit as stored, not an empty form.
    if (const QString saved = std::exchange(savedID_, QString()); !saved.isEmpty())
        loadUnit(QStringLiteral("select * from cComUnit where ComUnit_ID = ?"), {saved});
}

// The window cannot close while the unit table is empty. It starts a new unit if none is being
// entered, insists on a name, and saves through the normal OK path.
bool TcComUnitIn_F::CanClose() {
    if (SqlValue(QStringLiteral("select count(*) from cComUnit")) == QLatin1String("0")) {
        if (ActionCode != 'A') btnAddClick();
        if (Text(QStringLiteral("eComUnit_Name")).trimmed().isEmpty()) {
            ShowWarning(QStringLiteral("请先填写单位名称！"));
            return false;
        }
        btnOKClick();
        // The save reports no result here, so the table is counted again: a refused or failed save
        // leaves it at 0 and keeps the window open.
        return SqlValue(QStringLiteral("select count(*) from cComUnit")) != QLatin1String("0");
    }
    if (!TRecordWindow::CanClose()) return false;
    // Picks up the own unit again on leaving, even when nothing was saved in this window.
    if (Level == QLatin1String("00")) LoadDefaultComUnit();
    return true;
}

bool TcComUnitIn_F::CanDelete() { return !ComUnitInUse(Text(QStringLiteral("eComUnit_ID")).trimmed()); }

void TcComUnitIn_F::btnQryClick() { OpenQrycComUnit(this); }

namespace {
// The main window opens the unit windows by name.
const bool registered = [] {
    // Returns a window without a parent and not yet shown; the caller has to do both. Level is set
    // before any button method runs, because those methods read it.
    RegisterCommand<QWidget*(const QString&, const QString&)>(
        QStringLiteral("NewComUnitWindow"), [](const QString& level, const QString& caption) -> QWidget* {
            auto* f = new TcComUnitIn_F;
            f->setWindowTitle(caption);
            f->Level = level;
            if (level != QLatin1String("00")) {
                f->btnAddClick();
                return f;
            }
            f->btnDel->setVisible(false);
            const bool empty = SqlValue(QStringLiteral("select count(*) from cComUnit")) == QLatin1String("0");
            // Without a current unit there is nothing to modify. An empty table goes straight to
            // entry; if units exist but none is current, the window opens idle with Add available.
            if (DBVarObj->CurComUnitID.isEmpty() || empty) {
                f->btnModify->setVisible(false);
                if (empty) f->btnAddClick();
            } else {
                f->btnAdd->setVisible(false);
                f->btnModifyClick();
            }
            return f;
        });
    // Data clearing leaves no unit: the shop enters its own unit again at once.
    RegisterCommand<void()>(QStringLiteral("EnterFirstComUnit"), [] {
        // Lives on the stack, which suits a modal window: the command returns after it closes, and
        // CanClose holds it open until a unit has been stored.
        TcComUnitIn_F unit;
        unit.setWindowTitle(QStringLiteral("新建单位信息"));
        unit.Level = QStringLiteral("00");
        unit.btnDel->setVisible(false);
        unit.btnAdd->setVisible(false);
        unit.btnAddClick();
        unit.ShowModal();
    });
    return true;
}();
}  // namespace
