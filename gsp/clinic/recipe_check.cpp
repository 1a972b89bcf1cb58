// The prescription check registrations of sales and their window.
#include "gsp/clinic/recipe_check.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/unsaved_close.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"
#include "core/user_prompts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// Writes prescription registrations to gRecipe and shows the dialog that fills them in. The column
// table kColumns sets one shared order: SQL column lists, converted values and the dialog's
// widgets are matched by position in it. A new entry leaves the dialog as a map by column name and
// is written by the sale's save, either with bound values in its transaction or as text for its
// SQL Server batch. A saved entry is read from V_gRecipe and updated by the dialog itself. The
// dialog and both insert routes are registered as named commands.
QString unit() { return DBVarObj->CurComUnitID; }

// The registration's own columns with their captions, in table order.
const std::pair<const char*, const char*> kColumns[] = {
    {"Recipe_Date", "开方日期"}, {"Recipe_Sour", "处方来源"}, {"Fee_Type", "费别"},       {"Sick_Name", "病人姓名"},
    {"Sick_Sex", "病人性别"},    {"Sick_Age", "病人年龄"},    {"Sick_Addr", "病人住址"},  {"Sick_Tel", "病人电话"},
    {"Ill_Content", "病情主述"}, {"Diag_Rlt", "诊断结果"},    {"Sensi_His", "过敏史"},    {"Dr_Man", "医师姓名"},
    {"Audit_Man", "审方人"},     {"Audit_Rlt", "审方结果"},   {"Create_Man", "调剂员"},   {"Check_Man", "复核人"},
    {"Send_Man", "发药员"},      {"Recipe_Content", "处方内容"}, {"Remark", "说明"}};

// Walks kColumns just as valuesOf does, so a statement that joins these names and binds those
// values stays matched.
QStringList columns() {
    QStringList out;
    for (const auto& [c, caption] : kColumns) out << QLatin1String(c);
    return out;
}

// Converts the entry to the types it is written with: the age to a number, the prescription date
// to a date, the rest to text. A column missing from the map still yields a place in the list, so
// the values after it do not shift against columns().
QVariantList valuesOf(const QVariantMap& v) {
    QVariantList out;
    for (const auto& [c, caption] : kColumns) {
        const QVariant x = v.value(QLatin1String(c));
        if (QLatin1String(c) == QLatin1String("Sick_Age")) out << StrToIntSafe(x.toString());
        else if (QLatin1String(c) == QLatin1String("Recipe_Date")) out << x.toDate();
        else out << x.toString();
    }
    return out;
}

// Collects the text columns with their captions and checks them in one call. Age and date are left
// out because valuesOf gives them other types. The callers run this first, so a refused text stops
// the work before a number is taken or a statement is built.
void checkTexts(const QVariantMap& v) {
    QList<SavedText> texts;
    for (const auto& [c, caption] : kColumns)
        if (QLatin1String(c) != QLatin1String("Sick_Age") && QLatin1String(c) != QLatin1String("Recipe_Date"))
            texts << SavedText{QLatin1String(c), QString::fromUtf8(caption), v.value(QLatin1String(c)).toString()};
    CheckTexts(MainDatabase(), QStringLiteral("gRecipe"), texts);
}
}  // namespace

// Takes the number inside the sale's transaction and stores it twice: 42 goes into List_No as a
// number and into Recipe_No as the text "42".
int AddRecipeCheck(SqlTransaction& tx, const QVariantMap& values, const QString& outBaseNo, const QDate& saleDate) {
    checkTexts(values);
    // Numbers run over the whole table: two units never share a prescription number.
    const int no = int(DBVarObj->TakeRowKey(tx, QStringLiteral(""), QStringLiteral("gRecipe"), QStringLiteral("gRecipe"), QStringLiteral("List_No")));
    const QStringList c = columns();
    // Five leading columns and the 19 of kColumns need 24 placeholders. The last 19 are repeated
    // from the column count, so a column added to the table needs no change here. The bound list
    // must keep the same order: unit, number, number as text, sale number, sale date, then
    // valuesOf.
    tx.Exec(QStringLiteral("insert into gRecipe (ComUnit_ID,List_No,Recipe_No,OutBase_No,PerOut_Date,") + c.join(',') +
                QStringLiteral(") values (?,?,?,?,?") + QStringLiteral(",?").repeated(c.size()) + ')',
            QVariantList{unit(), no, QString::number(no), outBaseNo, saleDate} + valuesOf(values));
    return no;
}

// Builds the insert with its values as literals. With 41 as the highest List_No, @RecipeNo becomes
// 42; in an empty table max gives null, isnull makes it 0 and the number is 1. The text declares
// @RecipeNo itself, so one batch can hold it only once. The parameter unit hides the function of
// that name here.
QString RecipeCheckMsText(const QVariantMap& values, const QString& unit, const QDate& saleDate) {
    checkTexts(values);
    QStringList texts;
    for (const QVariant& x : valuesOf(values)) {
        // The converted type picks the literal: a number goes in bare, a valid date quoted, an
        // invalid date as NULL, and the rest as quoted text.
        if (x.typeId() == QMetaType::Int) texts << QString::number(x.toInt());
        else if (x.typeId() == QMetaType::QDate) texts << (x.toDate().isValid() ? QuotedStr(DateToYMD(x.toDate())) : QStringLiteral("NULL"));
        else texts << QuotedStr(x.toString());
    }
    // The next number of the whole table, every unit's numbers locked until the sale's batch ends.
    return QStringLiteral(" declare @RecipeNo int select @RecipeNo=isnull(max(List_No),0)+1 from gRecipe with(UPDLOCK,HOLDLOCK) "
                          "insert into gRecipe (ComUnit_ID,List_No,Recipe_No,OutBase_No,PerOut_Date,") + columns().join(',') +
           QStringLiteral(") values (") + QuotedStr(unit) + QStringLiteral(",@RecipeNo,convert(varchar(15),@RecipeNo),@NewNo,") +
           QuotedStr(DateToYMD(saleDate)) + ',' + texts.join(',') + QStringLiteral(") ");
}

void ChangeRecipeCheck(int listNo, const QVariantMap& values) {
    checkTexts(values);
    QStringList sets;
    for (const QString& c : columns()) sets << c + QStringLiteral("=?");
    RunSave([&](SqlTransaction& tx) {
        // The 19 values fill the set list, then the number and the unit fill the where clause, 21
        // in all. The unit in the condition keeps the update from touching another unit's row.
        tx.Exec(QStringLiteral("update gRecipe set ") + sets.join(',') + QStringLiteral(" where List_No=? and ComUnit_ID=?"),
                valuesOf(values) + QVariantList{listNo, unit()});
    });
}

namespace {
QComboBox* list(const QStringList& items, int maxLength) {
    auto* b = new QComboBox;
    // Has to precede the setMaxLength call below, because lineEdit() is null while a combo box is
    // not editable.
    b->setEditable(true);
    b->setInsertPolicy(QComboBox::NoInsert);
    b->addItems(items);
    b->lineEdit()->setMaxLength(maxLength);
    return b;
}

QLineEdit* edit(int maxLength) {
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    return e;
}

// Looks in kColumns first, then among the three shown columns that the entry does not write. An
// unknown column gives its own name, so a label is not left blank.
QString captionOf(const QString& column) {
    for (const auto& [c, caption] : kColumns)
        if (column == QLatin1String(c)) return QString::fromUtf8(caption);
    const std::pair<const char*, const char*> shown[] = {{"Recipe_No", "处方单号"}, {"OutBase_No", "出库单号"}, {"PerOut_Date", "销售日期"}};
    for (const auto& [c, caption] : shown)
        if (column == QLatin1String(c)) return QString::fromUtf8(caption);
    return column;
}

// Reads a field through whichever widget type it has. A date edit matches none of the casts and
// would give an empty text, which is why Values() handles dates before calling this.
QString textOf(const QWidget* w) {
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (const auto* b = qobject_cast<const QComboBox*>(w)) return b->currentText();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
    return {};
}

void setTextOf(QWidget* w, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* b = qobject_cast<QComboBox*>(w)) b->setEditText(t);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(t);
}

// The name needs one leading character before the column name, since the constructor cuts it off
// with mid(1) to find the file: eDr_Man leads to Dr_Man.emd.
TComboSMEdit* person(const char* name) {
    auto* e = new TComboSMEdit;
    e->setObjectName(QLatin1String(name));   // its history file: Dr_Man.emd, …
    e->setMaxLength(20);
    return e;
}
}  // namespace

TRecipe_F::TRecipe_F(char mode, const QString& outBaseNo, const QDate& outDate, int listNo, const QStringList& lines, QWidget* parent)
    : QDialog(parent), ActionCode(mode), ListNo(listNo) {
    setObjectName(QStringLiteral("Recipe_F"));
    eRecipe_No = edit(15);
    eOutBase_No = edit(15);
    for (QLineEdit* e : {eRecipe_No, eOutBase_No}) e->setReadOnly(true);
    eRecipe_Date = new QDateEdit;
    ePerOut_Date = new QDateEdit;
    for (QDateEdit* d : {eRecipe_Date, ePerOut_Date}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    ePerOut_Date->setEnabled(false);
    eRecipe_Sour = list({QStringLiteral("医院"), QStringLiteral("诊所")}, 100);
    eFee_Type = list({QStringLiteral("自费"), QStringLiteral("公费"), QStringLiteral("保险"), QStringLiteral("其它")}, 20);
    eSick_Sex = list({QStringLiteral("男"), QStringLiteral("女")}, 2);
    eAudit_Rlt = list({QStringLiteral("同意配方"), QStringLiteral("不同意配方")}, 60);
    eSick_Name = edit(20);
    eSick_Age = edit(3);
    // Digits only, and with the length of 3 that allows 0 to 999. The star also accepts an empty
    // field, so the age may be left out.
    eSick_Age->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), eSick_Age));
    eSick_Addr = edit(100);
    eSick_Tel = edit(50);
    eDiag_Rlt = edit(100);
    eSensi_His = edit(60);
    eRemark = edit(200);
    eDr_Man = person("eDr_Man");
    eAudit_Man = person("eAudit_Man");
    eCreate_Man = person("eCreate_Man");
    eCheck_Man = person("eCheck_Man");
    eSend_Man = person("eSend_Man");
    eIll_Content = new QPlainTextEdit;
    eRecipe_Content = new QPlainTextEdit;
    // Tab leaves the memo for the next field instead of entering a tab character in the text.
    for (QPlainTextEdit* m : {eIll_Content, eRecipe_Content}) m->setTabChangesFocus(true);
    lRecipe_No = new QLabel(QStringLiteral("处方单号"));
    btnOK = new QPushButton(QStringLiteral("保存&S"));
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("取消&C"));

    // Six cells a line; a memo takes a line of its own.
    auto* g = new QGridLayout;
    int row = 0, col = 0;
    for (const auto& [column, w] : layoutOrder()) {
        // A label takes one cell and the field takes span cells, so a line is full at 6: three
        // short fields use 2+2+2, an address (1+3) leaves room for the telephone (1+1), and a memo
        // or the remark uses 1+5.
        const int span = qobject_cast<QPlainTextEdit*>(w) || column == "Remark" ? 5 : column == "Sick_Addr" || column == "Diag_Rlt" ? 3 : 1;
        if (span == 5 && col != 0) row++, col = 0;
        // The prescription number gets the member label instead of a local one, so that the
        // constructor can hide it together with its field for a new entry.
        g->addWidget(w == eRecipe_No ? static_cast<QWidget*>(lRecipe_No) : new QLabel(captionOf(column)), row, col);
        g->addWidget(w, row, col + 1, 1, span);
        col += 1 + span;
        if (col >= 6) row++, col = 0;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TRecipe_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // With the button disabled, closeEvent finds nothing to ask about and the window closes
        // without a question.
        Saved = false;
        btnOK->setEnabled(false);
        close();
    });
    connect(eRecipe_Content, &QPlainTextEdit::textChanged, this, [this] {
        // Connected before the fields are filled, so a content set by the constructor or by load()
        // already enables saving. A content of spaces enables it too, and Validate() then refuses
        // it.
        if (!eRecipe_Content->toPlainText().isEmpty()) btnOK->setEnabled(true);
    });
    for (TComboSMEdit* p : people())
        connect(p, &TComboSMEdit::ButtonClick, this, [p] {
            // The current text is handed to the history before the history is offered for picking.
            SaveInputHistory(p);
            PickInputHistory(p);
        });

    // The sale's number and date come from the caller in both modes; load() does not fill them.
    eOutBase_No->setText(outBaseNo);
    ePerOut_Date->setDate(outDate);
    if (ActionCode == 'A') {
        setWindowTitle(QStringLiteral("登记验方"));
        eRecipe_Date->setDate(outDate);
        lRecipe_No->hide();
        eRecipe_No->hide();
        for (TComboSMEdit* p : people()) p->setText(ReadLineFile(p->objectName().mid(1) + QStringLiteral(".emd")));
        // Each given line becomes one line of the content. An empty list leaves the memo empty and
        // the save button disabled.
        eRecipe_Content->setPlainText(lines.join(QLatin1Char('\n')));
    } else {
        setWindowTitle(QStringLiteral("修改处方"));
        load(listNo);
    }
}

QList<TComboSMEdit*> TRecipe_F::people() const { return {eDr_Man, eAudit_Man, eCreate_Man, eCheck_Man, eSend_Man}; }

QList<std::pair<QString, QWidget*>> TRecipe_F::fields() const {
    const QWidget* w[] = {eRecipe_Date, eRecipe_Sour, eFee_Type,   eSick_Name, eSick_Sex,   eSick_Age,    eSick_Addr,
                          eSick_Tel,    eIll_Content, eDiag_Rlt,   eSensi_His, eDr_Man,     eAudit_Man,   eAudit_Rlt,
                          eCreate_Man,  eCheck_Man,   eSend_Man,   eRecipe_Content, eRemark};
    // Catches a widget or column added on one side only, but not a changed order. Pairing is by
    // index: place 5 is Sick_Age in kColumns and eSick_Age here, and two swapped widgets would
    // compile and write each other's column.
    static_assert(std::size(w) == std::size(kColumns));
    QList<std::pair<QString, QWidget*>> out;
    for (size_t i = 0; i < std::size(kColumns); ++i) out.append({QLatin1String(kColumns[i].first), const_cast<QWidget*>(w[i])});
    return out;
}

QList<std::pair<QString, QWidget*>> TRecipe_F::layoutOrder() const {
    // The sale's number and date stand beside the prescription's date and source.
    QList<std::pair<QString, QWidget*>> out = fields();
    // Both inserts use place 2, so the second one ends up in front: date, source, sale number,
    // sale date. The prepend then puts the prescription number before them.
    out.insert(2, {QStringLiteral("PerOut_Date"), ePerOut_Date});
    out.insert(2, {QStringLiteral("OutBase_No"), eOutBase_No});
    out.prepend({QStringLiteral("Recipe_No"), eRecipe_No});
    return out;
}

void TRecipe_F::load(int listNo) {
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select * from V_gRecipe where List_No=? and ComUnit_ID=?"), {listNo, unit()});
    if (!q.next()) return;
    const QSqlRecord r = q.record();
    eRecipe_No->setText(r.value(QStringLiteral("Recipe_No")).toString().trimmed());
    // Memos keep their spaces and line ends as stored, while single-line texts are trimmed. A
    // stored age of 0 shows as blank.
    for (const auto& [column, w] : fields()) {
        const QVariant v = r.value(column);
        if (auto* date = qobject_cast<QDateEdit*>(w)) date->setDate(v.toDate());
        else if (qobject_cast<QPlainTextEdit*>(w)) setTextOf(w, v.toString());
        else if (w == eSick_Age) setTextOf(w, ZeroToBlank(v.toString().trimmed()));
        else setTextOf(w, v.toString().trimmed());
    }
}

QVariantMap TRecipe_F::Values() const {
    QVariantMap out;
    for (const auto& [column, w] : fields()) {
        if (const auto* date = qobject_cast<const QDateEdit*>(w)) out.insert(column, date->date());
        else out.insert(column, textOf(w));
    }
    return out;
}

bool TRecipe_F::Validate() {
    if (!eRecipe_Content->toPlainText().trimmed().isEmpty()) return false;
    eRecipe_Content->setFocus();
    ShowInfo(QStringLiteral("处方内容不能为空！"));
    return true;
}

void TRecipe_F::btnOKClick() {
    // Disabled first, so a second click or F5 cannot start another save while this one runs. The
    // refused and the failed save enable it again, and the entry stays open for correction.
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return;
    }
    // A new registration is written by the sale's save, in its transaction.
    if (ActionCode != 'A') {
        try {
            ChangeRecipeCheck(ListNo, Values());
        } catch (const SqlError& e) {
            ReportSaveError(e);
            btnOK->setEnabled(true);
            return;
        }
    }
    // Set before close(), because closeEvent reads it to skip the question and the ShowRecipe
    // command reads it as its result.
    Saved = true;
    close();
}

void TRecipe_F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        if (btnOK->isEnabled()) btnOKClick();
        return;
    }
    // Enter moves on to the next field; passed on to QDialog, it could press a button instead. A
    // focused memo is excepted.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit*>(focusWidget())) {
        NextControl(focusWidget());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TRecipe_F::closeEvent(QCloseEvent* event) {
    // Asks only if saving is possible, the content is more than spaces and nothing was saved yet.
    // The question gets btnOKClick as its way to save, and a false answer refuses this close
    // event.
    if (btnOK->isEnabled() && !eRecipe_Content->toPlainText().trimmed().isEmpty() && !Saved) {
        if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
        DBVarObj->DataChanged = false;
    }
    // Runs on each accepted close, a cancelled entry included, so the names typed reach their
    // histories either way.
    for (TComboSMEdit* p : people()) SaveInputHistory(p);
    UserPrompts().SetFunctionCaption(QString());
    QDialog::closeEvent(event);
}

namespace {
const bool registered = [] {
    // 登记验方 ('A') gives the entry for the sale's save to write; 修改处方 saves it here.
    RegisterCommand<bool(char, const QString&, const QDate&, int, const QStringList&, QVariantMap&)>(
        QStringLiteral("ShowRecipe"),
        [](char mode, const QString& outBaseNo, const QDate& outDate, int listNo, const QStringList& lines, QVariantMap& entry) {
            TRecipe_F w(mode, outBaseNo, outDate, listNo, lines);
            w.exec();
            // The map is filled only after a save and is read while the dialog still exists. After
            // a cancel the caller's map stays as it was.
            if (w.Saved) entry = w.Values();
            return w.Saved;
        });
    RegisterCommand<int(SqlTransaction&, const QVariantMap&, const QString&, const QDate&)>(QStringLiteral("AddRecipeCheck"), AddRecipeCheck);
    RegisterCommand<QString(const QVariantMap&, const QString&, const QDate&)>(QStringLiteral("RecipeCheckMsText"), RecipeCheckMsText);
    return true;
}();
}  // namespace
