// The record-entry window: tool bar, hint panel, action code, the four roles, Enter-as-Tab,
// F5 and Esc, the save in one transaction and the question at closing.
#include "common/record_window.h"

#include "common/button_edit.h"
#include "common/entry_values.h"
#include "common/form_preparation.h"
#include "common/gbk_limit.h"
#include "common/message_boxes.h"
#include "common/unsaved_close.h"
#include "common/window_registry.h"
#include "core/code_names.h"
#include "core/code_vocabulary.h"
#include "core/dbvar.h"
#include "core/field_captions.h"
#include "core/mvars.h"
#include "core/save_in_flight.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"
#include "platform/dialog_host.h"
#include "core/user_prompts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A QPushButton inside a dialog is auto-default unless told otherwise, and Enter could then press
// it. Switching that off leaves Enter to the edits, where it moves on like Tab.
QPushButton* toolButton(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    SetTag(b, -1);
    return b;
}

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
}  // namespace

TRecordWindow::TRecordWindow(const RecordWindowSpec& spec, QWidget* parent)
    : QDialog(parent), inFlight_(std::make_unique<SaveInFlight>()) {
    // build runs inside the constructor, so a derived window's overrides are not in force yet.
    // Whatever such a window wants to add to the panel or change in the edits belongs in its own
    // constructor, once the edits exist.
    build(spec);
}

TRecordWindow::~TRecordWindow() = default;

void TRecordWindow::build(const RecordWindowSpec& spec) {
    if (spec.keyField) keyField_ = QLatin1String(spec.keyField);
    if (spec.table) table_ = QLatin1String(spec.table);
    // gbkLimits_ has to be set before the field loop below, which picks the kind of length limit
    // by it. textsFit reads it again at each save.
    gbkLimits_ = spec.gbkLimits;
    // The spec belongs to the caller and is not kept. The Text fields are copied because textsFit,
    // fieldCaptions and RunSave need their names and limits for as long as the window lives.
    for (const RecordField& f : spec.fields)
        if (f.kind == RecordField::Text) textFields_.push_back(f);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    SetTag(Panel1, -1);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 4, 4, 4);
    pOprHint = new QLabel(QStringLiteral("录入请点击新建按钮"), Panel1);
    pOprHint->setObjectName(QStringLiteral("pOprHint"));
    pOprHint->setMinimumWidth(150);
    pOprHint->setFrameShape(QFrame::Panel);
    pOprHint->setFrameShadow(QFrame::Sunken);
    SetTag(pOprHint, -1);
    bar->addWidget(pOprHint);
    btnAdd = toolButton(Panel1, QStringLiteral("新建&A"), "btnAdd");
    btnModify = toolButton(Panel1, QStringLiteral("修改&E"), "btnModify");
    btnDel = toolButton(Panel1, QStringLiteral("删除&D"), "btnDel");
    btnOK = toolButton(Panel1, QStringLiteral("保存&S"), "btnOK");
    btnCancel = toolButton(Panel1, QStringLiteral("取消&C"), "btnCancel");
    btnExit = toolButton(Panel1, QStringLiteral("返回&X"), "btnExit");
    btnQry = toolButton(Panel1, QStringLiteral("查询&Q"), "btnQry");
    for (QPushButton* b : {btnAdd, btnModify, btnDel, btnOK, btnCancel, btnExit}) bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(btnQry);
    btnQry->setVisible(spec.hasQuery);
    // A window starts idle with nothing to save. The enabled state of btnOK doubles as the sign
    // that a record is open: btnOKClick, F5 and the questions about unsaved entries test it.
    btnOK->setEnabled(false);

    pBack = new QWidget(this);
    pBack->setObjectName(QStringLiteral("pBack"));
    // With pages the record panel's grid stands above them; windows add their own rows to it.
    pBackGrid = spec.pages.empty() ? new QGridLayout(pBack) : new QGridLayout;
    // Where the next field of each panel goes: the record panel, then the pages.
    struct Place {
        QWidget* owner;
        QGridLayout* grid;
        int row = 0, col = 0;
    };
    // Index 0 is the record panel and index n the n-th page, which is how RecordField::page
    // counts. places.at() below throws std::out_of_range for a page number the spec does not list.
    std::vector<Place> places{{pBack, pBackGrid}};
    if (!spec.pages.empty()) {
        pPages = new QTabWidget(pBack);
        pPages->setObjectName(QStringLiteral("pPages"));
        SetTag(pPages, -1);
        for (const char* caption : spec.pages) {
            // The page is made without a parent because addTab takes it over.
            auto* page = new QWidget;
            SetTag(page, -1);
            pPages->addTab(page, QString::fromUtf8(caption));
            places.push_back({page, new QGridLayout(page)});
        }
    }
    // The order of spec.fields decides three things at once: the place in the grid, the order in
    // which a record is loaded, and the edit from which Enter goes on to 保存.
    for (const RecordField& f : spec.fields) {
        const QString name = QLatin1String(f.name);
        Place& at = places.at(f.page);
        QLineEdit* e = f.kind == RecordField::Picker ? new TComboSMEdit(at.owner) : new QLineEdit(at.owner);
        e->setObjectName(name);
        // With gbkLimits a text is limited in GBK bytes, where a Chinese character takes two, so a
        // limit of 20 holds ten of them. setMaxLength counts characters instead and would let
        // twenty through.
        if (f.maxLength > 0 && gbkLimits_ && f.kind == RecordField::Text) LimitGbkBytes(e, f.maxLength);
        else if (f.maxLength > 0) e->setMaxLength(f.maxLength);
        e->setReadOnly(f.kind == RecordField::ReadOnly);
        // Edits start disabled. 新建 and 修改 switch them on together by their tag, and ToIdle
        // switches them off again.
        e->setEnabled(false);
        if (f.chinese) SetImeName(e, QStringLiteral("0"));
        auto* l = new QLabel(QString::fromUtf8(f.caption), at.owner);
        // The label takes the edit's name with its first letter replaced, so "eStuff_Name" gives
        // "lStuff_Name".
        l->setObjectName(QLatin1Char('l') + name.mid(1));
        l->setBuddy(e);
        SetTag(l, -1);
        // A field that no longer fits in the row starts the next one. With two columns, a field of
        // span 2 that comes after one of span 1 goes down a row and leaves the second place empty.
        if (at.col + f.span > spec.columns) {
            ++at.row;
            at.col = 0;
        }
        // Each spec column is a pair of grid columns, the label at col*2 and the edit after it. In
        // column 1 the label sits at 2 and the edit at 3; a field of span 2 in column 0 has its
        // label at 0 and its edit over 1 to 3, which is 2*2-1 = 3 wide.
        at.grid->addWidget(l, at.row, at.col * 2);
        QWidget* cell = f.nameTable ? withNamePanel(e, QLatin1String(f.nameTable)) : e;
        at.grid->addWidget(cell, at.row, at.col * 2 + 1, 1, f.span * 2 - 1);
        at.col += f.span;
        // textsFit measures visibility against the page, because an edit on a page that is not in
        // front would otherwise count as hidden and go unchecked.
        if (f.page > 0) pageOf_.insert(e, at.owner);
        e->installEventFilter(this);
        edits_.insert(name, e);
        order_.push_back(e);
        labels_.insert(name, l);
        lastEdit_ = e;
    }
    for (Place& at : places) {
        // The odd grid columns hold the edits, so the extra width goes to them and the labels keep
        // their natural size.
        for (int c = 0; c < spec.columns; ++c) at.grid->setColumnStretch(c * 2 + 1, 1);
        if (at.owner != pBack) at.grid->setRowStretch(at.row + 1, 1);
    }
    if (pPages) {
        // pBackGrid was created without a parent for this case. addLayout makes it part of pBack's
        // layout, above the pages.
        auto* stack = new QVBoxLayout(pBack);
        stack->addLayout(pBackGrid);
        stack->addWidget(pPages, 1);
    } else {
        pBackGrid->setRowStretch(places.front().row + 1, 1);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Panel1);
    column->addWidget(pBack, 1);

    // A new record starts from what 新建 offered, the window's own defaults included.
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        btnAddClick();
        KeepAsShown();
    });
    // The slots are virtual and called at click time, when the window is fully constructed, so a
    // derived window's override is the one that runs.
    connect(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connect(btnQry, &QPushButton::clicked, this, [this] { btnQryClick(); });
    // textEdited comes from the operator's typing and not from setText, so loading a record does
    // not switch 保存 on. While idle the action is '0' and typing has no effect on the button
    // either.
    if (QLineEdit* k = Edit(keyField_))
        connect(k, &QLineEdit::textEdited, this, [this] {
            if (ActionCode != '0') btnOK->setEnabled(true);
        });
}

QLineEdit* TRecordWindow::Edit(const QString& name) const { return edits_.value(name); }
QLabel* TRecordWindow::Label(const QString& name) const { return labels_.value(name); }
QLabel* TRecordWindow::NamePanel(const QString& name) const { return namePanels_.value(name); }

QString TRecordWindow::NameOfCode(const QString& name, const QString& code) const {
    return CodeName(nameTables_.value(name), code);
}

QWidget* TRecordWindow::FieldCell(const QString& name) const {
    QWidget* cell = cells_.value(name);
    return cell ? cell : Edit(name);
}

// Puts the edit and a sunken label into one cell widget that takes the edit's place in the grid.
// The cell is recorded in cells_ so that FieldCell can hand it out and eventFilter can hide it
// along with the edit.
QWidget* TRecordWindow::withNamePanel(QLineEdit* edit, const QString& table) {
    auto* cell = new QWidget(edit->parentWidget());
    auto* panel = new QLabel(cell);
    const CodeTable* t = FindCodeTable(table);
    // For a table that FindCodeTable does not know, the panel is named after the table itself.
    panel->setObjectName(QLatin1Char('e') + (t ? t->nameColumn() : table));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    SetTag(panel, -1);
    const QString name = edit->objectName();
    namePanels_.insert(name, panel);
    nameTables_.insert(name, table);
    // textChanged also fires for setText, so the name follows when LoadRecord fills the code. The
    // look-up goes through the virtual NameOfCode, which lets a window answer for codes that
    // depend on other edits.
    connect(edit, &QLineEdit::textChanged, panel, [this, panel, name](const QString& code) {
        panel->setText(NameOfCode(name, code));
    });
    cells_.insert(name, cell);
    auto* pair = new QHBoxLayout(cell);
    pair->setContentsMargins(0, 0, 0, 0);
    // Adding the edit to this layout makes the cell its parent. Code that positions the field in
    // the record grid therefore has to use FieldCell, not the edit.
    pair->addWidget(edit, 2);
    pair->addWidget(panel, 3);
    return cell;
}

QString TRecordWindow::Text(const QString& name) const {
    const QLineEdit* e = Edit(name);
    return e ? e->text() : QString();
}

void TRecordWindow::SetOprHint(const QString& word) {
    if (word.isEmpty()) {
        // This is where the action code returns to '0'. An override that does not call this one
        // for an empty word has to reset it too, or the window would still count as adding,
        // modifying or deleting.
        ActionCode = '0';
        // The hint names a button the form shows: the own unit is only ever modified.
        const bool modifyOnly = btnAdd->isHidden() && !btnModify->isHidden();
        pOprHint->setText(modifyOnly ? QStringLiteral("修改请点击修改") : QStringLiteral("录入请点击新建"));
    } else {
        pOprHint->setText(word + QStringLiteral("记录"));
    }
}

void TRecordWindow::SetEditState(bool idle) {
    for (QPushButton* b : {btnAdd, btnModify, btnDel}) b->setEnabled(idle);
    // Leaving idle does not switch 保存 on. The action methods do that themselves after this call.
    if (idle) btnOK->setEnabled(false);
}

bool TRecordWindow::RequireFields(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        QLineEdit* e = Edit(QLatin1String(name));
        // A name without an edit in this window is passed over. Blanks alone count as empty.
        if (e && e->text().trimmed().isEmpty()) {
            ShowInfo(Label(QLatin1String(name))->text() + QStringLiteral("不能为空！"));
            e->setFocus();
            return true;
        }
    }
    return false;
}

bool TRecordWindow::Validate() {
    // The byte array must stay alive through the call, since RequireFields gets only a pointer
    // into it. A window without a key field requires nothing here.
    const QByteArray key = keyField_.toLatin1();
    return !keyField_.isEmpty() && RequireFields({key.constData()});
}

void TRecordWindow::PlaceBeside(QWidget* field, QWidget* beside) {
    int row = 0, col = 0, rows = 1, cols = 1;
    // The position has to be read before the field leaves the grid. The field must be an item of
    // pBackGrid itself, so an edit with a name panel is passed as its FieldCell, and one on a page
    // does not qualify.
    pBackGrid->getItemPosition(pBackGrid->indexOf(field), &row, &col, &rows, &cols);
    auto* cell = new QWidget(field->parentWidget());
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    pBackGrid->removeWidget(field);
    line->addWidget(field, 1);
    line->addWidget(beside);
    pBackGrid->addWidget(cell, row, col, rows, cols);
}

// In the order the fields stand, so that what one field's change sets in another is the same on every run.
void TRecordWindow::LoadRecord(const QSqlRecord& row) {
    // The column is the edit's name without its first letter. An edit with no such column in the
    // row keeps its text, while a null value empties it.
    for (QLineEdit* e : order_)
        if (const int i = row.indexOf(e->objectName().mid(1)); i >= 0) e->setText(row.value(i).toString().trimmed());
}

bool TRecordWindow::Typable(const QLineEdit* e) const {
    // isVisibleTo(this) is true for an edit that will show with the window, so this works before
    // the window is on screen. Edits on a page that is not in front do not qualify.
    if (!e || !e->isEnabled() || !e->isVisibleTo(this)) return false;
    // A code chosen only by its picker takes the keys that open the picker.
    const auto* picker = qobject_cast<const TComboSMEdit*>(e);
    return !e->isReadOnly() || (picker && !picker->Button->isHidden());
}

QLineEdit* TRecordWindow::FirstEdit() const {
    // Without a key field Edit gives nullptr, which Typable refuses, and the search goes on
    // through the edits in their standing order.
    if (QLineEdit* k = Edit(keyField_); Typable(k)) return k;
    for (QLineEdit* e : order_)
        if (Typable(e)) return e;
    return nullptr;
}

void TRecordWindow::FocusEntry() {
    if (ActionCode != 'A' && ActionCode != 'E') return;
    auto* now = qobject_cast<QLineEdit*>(focusWidget());
    // Focus already in a usable edit is left alone. showEvent calls this twice, and the second
    // call would otherwise pull the operator back to the first field and select its text.
    if (now && isAncestorOf(now) && Typable(now)) return;
    if (QLineEdit* e = FirstEdit()) {
        e->setFocus();
        e->selectAll();
    }
}

void TRecordWindow::btnAddClick() {
    ActionCode = 'A';
    SetOprHint(QStringLiteral("新建"));
    EnableByTag(pBack, false, 0);
    // The picker button must be set before FirstEdit is asked: a read-only picker edit counts as
    // typable only while its button is not hidden.
    if (auto* k = qobject_cast<TComboSMEdit*>(Edit(keyField_))) k->Button->setVisible(true);
    SetEditState(false);
    btnOK->setEnabled(true);
    // Also before the window shows: typing starts in this field the moment it is there.
    if (QLineEdit* e = FirstEdit()) {
        e->setFocus();
        e->selectAll();
    }
    KeepAsShown();
}

void TRecordWindow::btnModifyClick() {
    // Nothing is touched until a record is chosen, so giving up the choice leaves the window idle.
    // The default ChooseRecord returns false, which makes 修改 and 删除 do nothing in a window that
    // does not override it.
    if (!ChooseRecord()) return;
    ActionCode = 'E';
    SetOprHint(QStringLiteral("修改"));
    EnableByTag(pBack, false, 0);
    // The key picker is offered for a new record only; here the record has already been chosen.
    if (auto* k = qobject_cast<TComboSMEdit*>(Edit(keyField_))) k->Button->setVisible(false);
    SetEditState(false);
    btnOK->setEnabled(true);
    if (QLineEdit* e = FirstEdit()) {
        e->setFocus();
        e->selectAll();
    }
    // The loaded values become the baseline. ChangedSinceShown compares with it, so a record
    // opened and left as it was can be closed without a question.
    KeepAsShown();
}

void TRecordWindow::btnDelClick() {
    if (!ChooseRecord()) return;
    ActionCode = 'D';
    if (auto* k = qobject_cast<TComboSMEdit*>(Edit(keyField_))) k->Button->setVisible(false);
    SetOprHint(QStringLiteral("删除"));
    // The edits are not switched on, since a deletion changes no text. It waits for 保存, and
    // btnOKClick then asks for confirmation.
    SetEditState(false);
    btnOK->setEnabled(true);
    btnOK->setFocus();
}

bool TRecordWindow::ConfirmDelete() { return AskYesNo(QStringLiteral("确实要删除这条记录吗？")) == IDYES; }

bool TRecordWindow::textsFit() {
    const QString table = SavedTable();
    if (table.isEmpty()) return true;
    QList<SavedText> texts;
    for (const RecordField& f : textFields_) {
        const QString name = QLatin1String(f.name);
        QLineEdit* e = Edit(name);
        const QString column = TextColumn(name);
        // Fields a setting hides are not saved from what they may still hold; a page not in
        // front is not hidden by a setting.
        if (!e || column.isEmpty() || !e->isVisibleTo(pageOf_.value(e, this))) continue;
        // The limit is passed only when it is counted in GBK bytes; 0 leaves the column's own size
        // as the measure.
        texts << SavedText{column, Label(name)->text().trimmed(), e->text().trimmed(), gbkLimits_ ? f.maxLength : 0};
    }
    try {
        CheckTexts(MainDatabase(), table, texts);
    } catch (const TextTooLong& e) {
        ShowWarning(e.message);
        // The exception carries only a message, so the field is found again by its caption: a
        // message that starts with the caption and "超长" leads to that column, and from the column
        // to the edit that gets the focus.
        for (const SavedText& t : texts)
            if (e.message.startsWith(t.caption + QStringLiteral("超长"))) {
                for (const RecordField& f : textFields_)
                    if (TextColumn(QLatin1String(f.name)) == t.column) FocusTo(Edit(QLatin1String(f.name)), true);
                break;
            }
        return false;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

QHash<QString, QString> TRecordWindow::fieldCaptions() const {
    QHash<QString, QString> byColumn;
    for (const RecordField& f : textFields_) {
        const QString name = QLatin1String(f.name);
        const QString column = TextColumn(name);
        // A field with no column of its own still gets an entry, under its name without the first
        // letter.
        if (const QLabel* label = Label(name)) byColumn.insert(column.isEmpty() ? name.mid(1) : column, label->text().trimmed());
    }
    return byColumn;
}

bool TRecordWindow::RunSave() {
    // A refusal (its message already shown) ends the save with nothing written.
    struct Refused {};
    const char action = ActionCode;
    // Deleting writes none of the typed texts, so their length does not matter then.
    if (action != 'D' && !textsFit()) return false;
    // A text the engine refuses in a table the check above does not measure is named by its caption.
    const FieldCaptions captions(fieldCaptions());
    try {
        ::RunSave(MainDatabase(), [&](SqlTransaction& tx) {
            // The lambda returns nothing, so a refusal has to leave it as an exception. A normal
            // return would let the save go on to its commit.
            if (!SaveRecord(tx, action)) throw Refused{};
        }, SaveIsolation::Snapshot, inFlight_.get());
    } catch (const Refused&) {
        return false;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

void TRecordWindow::btnOKClick() {
    if (!btnOK->isEnabled()) return;
    btnOK->setEnabled(false);   // no second save while this one asks or writes
    // A save that ends short, refused or thrown out of a check that could not reach the
    // database, keeps the action and what was typed: 保存 stays to press again, and closing asks.
    bool ended = false;
    // The guard covers the early returns and exceptions alike. Only the paths that end the action
    // set ended, and those call ToIdle, which leaves 保存 disabled.
    const auto saveAgain = qScopeGuard([&] {
        if (!ended) btnOK->setEnabled(true);
    });
    // This comes before the checks because a save in doubt may already be in the database, and
    // running it again could write the record twice. No value means the database could not be
    // asked, so nothing is done; false goes on to an ordinary save.
    const std::optional<bool> earlier = savedInDoubt();
    if (!earlier) return;
    if (*earlier) {
        ended = true;
        ShowInfo(QStringLiteral("上次保存时与数据库服务器的连接中断，经查该记录已经保存，未重复保存。"));
        AfterSave(ActionCode);
        ToIdle();
        return;
    }
    if (Validate()) return;
    // The action is copied because AfterSave must receive it as it was when the save ran, whatever
    // the calls in between do to ActionCode.
    const char action = ActionCode;
    if (action == 'D' && !CanDelete()) return;
    // Answering No gives up the deletion and returns to idle, unlike a refusal by CanDelete, which
    // leaves it pending.
    if (action == 'D' && !ConfirmDelete()) {
        ended = true;
        ToIdle();
        return;
    }
    if (!RunSave()) return;
    ended = true;
    AfterSave(action);
    ToIdle();
}

std::optional<bool> TRecordWindow::savedInDoubt() {
    if (!inFlight_->InDoubt()) return false;
    try {
        return inFlight_->WasSaved(MainDatabase());
    } catch (const SqlError& e) {
        ReportSaveError(e);
        return std::nullopt;
    }
}

void TRecordWindow::ToIdle() {
    inFlight_->Forget();   // the record is done with: a doubt of it is no later record's
    DisableByTag(pBack, true, 0);
    SetEditState(true);
    SetOprHint(QString());
    // The focus moves only to a button that is on screen; in a window with hidden list buttons it
    // stays where it is.
    if (btnAdd->isVisible()) FocusTo(btnAdd, false);
}

void TRecordWindow::btnCancelClick() {
    // KeepChanges returning true means the operator wants to go on editing.
    if (HoldsUnsavedEntry() && KeepChanges(ActionCode)) return;
    ToIdle();
}

void TRecordWindow::btnExitClick() { CloseFunctionWindow(this); }

void TRecordWindow::HideListButtons() {
    listHidden_ = true;
    for (QPushButton* b : {btnQry, btnAdd, btnModify, btnDel}) b->setVisible(false);
}

int TRecordWindow::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

void TRecordWindow::EnterIn(QLineEdit* edit) {
    // Enter in an empty key field is swallowed: the operator stays there until a name is typed.
    if (edit->objectName() == keyField_ && edit->text().trimmed().isEmpty()) return;
    if (edit == lastEdit_) FocusTo(btnOK, false);
    else NextControl(edit);
}

bool TRecordWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // A code edit and its name are shown and hidden together.
    if (edit && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        if (QWidget* cell = cells_.value(edit->objectName())) cell->setVisible(event->type() == QEvent::ShowToParent);
    if (edit && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (isEnter(k)) {
            EnterIn(edit);
            // Returning true keeps Enter from travelling on to the dialog after the focus has
            // already moved.
            return true;
        }
        // A name never starts with or holds a blank, half- or full-width.
        if (edit->objectName() == keyField_ &&
            (k->key() == Qt::Key_Space || k->text() == QStringLiteral("\u3000")))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TRecordWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        // The button may be enabled but hidden, so both are tested before F5 counts as pressing
        // it.
        if (btnOK->isEnabled() && btnOK->isVisible()) btnOKClick();
        return;
    }
    if (isEnter(event)) return;   // never the default button
    QDialog::keyPressEvent(event);
}

// QDialog calls reject for Esc. Its own version would close the window; here it cancels the entry
// and the window stays.
void TRecordWindow::reject() { btnCancelClick(); }

void TRecordWindow::KeepAsShown() {
    // Two baselines are taken: asShown_ over the whole window apart from the tool bar, and
    // recordAsShown_ over the record panel. The first decides about a modified record, the second
    // about a new one.
    asShown_.Keep(this, Panel1);
    recordAsShown_.Keep(pBack);
}

bool TRecordWindow::ChangedSinceShown() const { return asShown_.Differ(this, Panel1); }

bool TRecordWindow::HoldsUnsavedEntry() const {
    if (!btnOK->isEnabled() || Text(keyField_).trimmed().isEmpty()) return false;
    // A record being modified holds nothing to lose until a value differs from how it was shown.
    return ActionCode != 'E' || ChangedSinceShown();
}

bool TRecordWindow::HoldsWhatWouldBeSaved() const {
    if (!btnOK->isEnabled()) return false;
    if (ActionCode == 'D') return true;
    if (ActionCode == 'E') return ChangedSinceShown();
    // For a new record a typed name is enough. Without one, a difference in any other entry of the
    // panel still counts, so closing asks even though 取消 would not.
    if (!Text(keyField_).trimmed().isEmpty()) return true;
    return recordAsShown_.Differ(pBack);
}

bool TRecordWindow::CanClose() {
    if (!btnOK->isVisible() || !HoldsWhatWouldBeSaved()) return true;
    // The save offered in the question is the ordinary btnOKClick, with its checks. A false answer
    // keeps the window open.
    if (!ClosesWithoutSaving([this] { btnOKClick(); })) return false;
    DBVarObj->DataChanged = false;
    return true;
}

void TRecordWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // An opener fills the record before the window shows.
    if (!shownOnce_) {
        // The baseline is taken at the first showing only. Hiding and showing the window again
        // must not turn entries typed meanwhile into the unchanged state.
        shownOnce_ = true;
        KeepAsShown();
    }
    // A window over the others names itself while it stands; the caption below comes back after.
    if (isWindow() && !caption_) caption_.emplace(windowTitle());
    else UserPrompts().SetFunctionCaption(windowTitle());
    // A window opened on a new record takes the keyboard at once, with or without a window
    // manager to hand it over.
    FocusEntry();
    if (isWindow() && (ActionCode == 'A' || ActionCode == 'E'))
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) return;
            activateWindow();
            FocusEntry();
        });
}

// Back in front after a window opened over it closed: the main window names this one again.
void TRecordWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // An activation that arrives once the window is gone names nothing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !closing_)
        UserPrompts().SetFunctionCaption(windowTitle());
}

void TRecordWindow::closeEvent(QCloseEvent* event) {
    // done() below can lead back here through a close of its own. The flag lets that second pass
    // through without asking the question again.
    if (closing_) {
        event->accept();
        return;
    }
    if (!CanClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    if (!isWindow()) UserPrompts().ClearFunctionCaption();
    event->accept();
    // QDialog::done is called directly because reject is overridden to cancel. It also ends the
    // loop of exec when the window was shown modally.
    QDialog::done(QDialog::Rejected);
}

void TRecordWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Ends the caption scope opened in showEvent, at which point the earlier caption comes back.
    caption_.reset();
}
