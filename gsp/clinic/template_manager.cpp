// The clinic record template manager.
#include "gsp/clinic/template_manager.h"

#include "common/message_boxes.h"
#include "core/sql_exec.h"
#include "gsp/clinic/history_memos.h"
#include "gsp/clinic/record_templates.h"
#include "common/unsaved_close.h"
#include "common/window_registry.h"
#include "core/text_limits.h"
#include "platform/dialog_host.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Edits the stored record templates through one form that is either idle or editing. Clicking a
// tree node looks the template up by department and name and keeps its number in LoadedNo; 新建 or
// 修改 then sets ActionCode to 'A' or 'E' and opens the inputs. btnOKClick checks the entry, hands
// it to StoreTemplate, refills the tree and returns through toIdle, which cancelling and deleting
// use as well. An enabled btnOK stands for "editing": F5, cancelling and closing all test it.
constexpr char kIdleHint[] = "录入请点击新建按钮";
}  // namespace

TRecModal_F::TRecModal_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RecModal_F"));
    setWindowTitle(QStringLiteral("病历模板"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(50);
    btnAdd = new QPushButton(QStringLiteral("新建(&A)"), this);
    btnModify = new QPushButton(QStringLiteral("修改(&E)"), this);
    btnDel = new QPushButton(QStringLiteral("删除(&D)"), this);
    btnOK = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), this);
    pOprHint = new QLabel(QString::fromUtf8(kIdleHint), this);
    pOprHint->setFrameShape(QFrame::Panel);
    pOprHint->setFrameShadow(QFrame::Sunken);
    pOprHint->setMinimumWidth(150);
    eObj_Type = new QComboBox(this);
    eObj_Type->setObjectName(QStringLiteral("eObj_Type"));
    eObj_Type->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list, which so holds just what
    // LoadDepartments put there.
    eObj_Type->setInsertPolicy(QComboBox::NoInsert);
    eObj_Type->lineEdit()->setMaxLength(20);
    eObj_Type->setMinimumWidth(150);
    eModal_Name = new QLineEdit(this);
    eModal_Name->setObjectName(QStringLiteral("eModal_Name"));
    // Cut to the column's width as it is typed: the database never cuts a name.
    eModal_Name->setMaxLength(30);
    eModal_Name->setMinimumWidth(220);
    Memos = new THistoryMemos({3, 62, 122, 181, 241}, 59, this);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnModify, btnDel, btnOK, btnCancel, btnExit}) bar->addWidget(b);
    bar->addWidget(pOprHint, 1);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("科别"), this));
    head->addWidget(eObj_Type);
    head->addWidget(new QLabel(QStringLiteral("名称"), this));
    head->addWidget(eModal_Name);
    head->addStretch();
    auto* edit = new QWidget(this);
    auto* editLayout = new QVBoxLayout(edit);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addLayout(head);
    editLayout->addWidget(Memos, 1);
    auto* split = new QSplitter(this);
    split->addWidget(TreeView1);
    split->addWidget(edit);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 690});
    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addWidget(split, 1);
    resize(880, 470);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    connect(btnAdd, &QPushButton::clicked, this, &TRecModal_F::btnAddClick);
    connect(btnModify, &QPushButton::clicked, this, &TRecModal_F::btnModifyClick);
    connect(btnDel, &QPushButton::clicked, this, &TRecModal_F::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &TRecModal_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TRecModal_F::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(eObj_Type->lineEdit(), &QLineEdit::returnPressed, this, [this] { eModal_Name->setFocus(); });
    connect(eModal_Name, &QLineEdit::returnPressed, this, [this] { Memos->Memos().first()->setFocus(); });
    LoadTemplateTree();
    setInputs(false, true);
    SetEditState(true);
    btnModify->setEnabled(false);
    btnDel->setEnabled(false);
}

// An SQL error is reported and goes no further, so the window still opens when its tree cannot be
// read.
void TRecModal_F::LoadTemplateTree() {
    try {
        FillTemplateTree(TreeView1);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
}

void TRecModal_F::TreeView1Click() {
    const auto chosen = TemplateOfNode(TreeView1->currentItem());
    if (!chosen) return;
    eObj_Type->setEditText(chosen->first);
    eModal_Name->setText(chosen->second);
    // During a new entry only the department and name are taken over, so texts already typed stay
    // and LoadedNo is left alone.
    if (ActionCode == 'A') return;
    try {
        const auto t = FindTemplate(chosen->first, chosen->second);
        if (!t) return;
        LoadedNo = t->listNo;
        Memos->SetTexts(t->texts);
        btnModify->setEnabled(true);
        btnDel->setEnabled(true);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
}

// Switches the inputs together, the four buttons of Memos included. `clear` also empties them,
// which 修改 must not ask for because it works on the texts just loaded.
void TRecModal_F::setInputs(bool enabled, bool clear) {
    QList<QWidget*> inputs{eObj_Type, eModal_Name};
    inputs << Memos->btnBodyChk << Memos->btnDrugHis << Memos->btnDrugHisEx << Memos->btnCureView;
    for (QPlainTextEdit* m : Memos->Memos()) inputs << m;
    for (QWidget* w : inputs) w->setEnabled(enabled);
    if (!clear) return;
    eObj_Type->setEditText(QString());
    eModal_Name->clear();
    Memos->Clear();
}

// Reads LoadedNo, so that must be set first: with 0 both 修改 and 删除 stay disabled even when idle,
// with 7 they open.
void TRecModal_F::SetEditState(bool idle) {
    btnAdd->setEnabled(idle);
    btnModify->setEnabled(idle && LoadedNo > 0);
    btnDel->setEnabled(idle && LoadedNo > 0);
    btnOK->setEnabled(!idle);
}

// An empty action also puts ActionCode back to '0'; any other text leaves it alone, so the caller
// sets the code itself.
void TRecModal_F::SetOprHint(const QString& action) {
    if (action.isEmpty()) {
        pOprHint->clear();
        ActionCode = '0';
        return;
    }
    pOprHint->setText(QStringLiteral(" 当前操作：[") + action + QLatin1Char(']'));
}

void TRecModal_F::LoadDepartments() {
    // clear() empties the edit text too, and the first item added becomes the current one. The
    // text is therefore kept aside and put back at the end, even when the query fails; for 修改 it
    // is the loaded template's department.
    const QString typed = eObj_Type->currentText();
    eObj_Type->clear();
    try {
        eObj_Type->addItems(TemplateDepartments());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    eObj_Type->setEditText(typed);
}

void TRecModal_F::btnAddClick() {
    ActionCode = 'A';
    SetOprHint(QStringLiteral("新建"));
    setInputs(true, true);
    SetEditState(false);
    LoadDepartments();
    // Must follow setInputs, whose clearing would wipe this default text.
    Memos->Memo(QStringLiteral("Drug_His"))->setPlainText(QStringLiteral("无"));
    eObj_Type->setFocus();
}

void TRecModal_F::btnModifyClick() {
    if (LoadedNo <= 0) return;
    ActionCode = 'E';
    SetOprHint(QStringLiteral("修改"));
    setInputs(true, false);
    SetEditState(false);
    LoadDepartments();
    eObj_Type->setFocus();
}

bool TRecModal_F::Validate() { return TemplateEntryRefused(eObj_Type, eModal_Name); }

void TRecModal_F::btnOKClick() {
    // Validate returns true for a refused entry. The button test covers calls that do not come
    // from a click, such as the save offered on closing.
    if (!btnOK->isEnabled() || Validate()) return;
    if (ActionCode == 'A' || ActionCode == 'E') {
        RecordTemplate t{LoadedNo, eObj_Type->currentText().trimmed(), eModal_Name->text().trimmed(), Memos->Texts()};
        // A template that was not stored leaves the form in its editing state with the entry
        // intact, ready to be corrected and saved again.
        if (!StoreTemplate(t, ActionCode, eObj_Type)) return;
    }
    LoadTemplateTree();
    toIdle();
}

void TRecModal_F::toIdle() {
    // Comes before SetEditState, which would otherwise enable 修改 and 删除 for the old number.
    LoadedNo = 0;
    setInputs(false, true);
    SetEditState(true);
    SetOprHint(QString());
    btnAdd->setFocus();
}

void TRecModal_F::btnDelClick() {
    if (LoadedNo <= 0 || AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return;
    try {
        DeleteTemplate(LoadedNo);
    } catch (const SqlError& e) {
        // After a failed delete the template stays loaded, so the operator can try again.
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    // The deleted template is gone: nothing stays loaded to change or delete again.
    LoadTemplateTree();
    toIdle();
}

void TRecModal_F::btnCancelClick() {
    // Asks only while a save is possible and a department is entered; KeepChanges returning true
    // means the operator stays in the entry.
    if (!eObj_Type->currentText().trimmed().isEmpty() && btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    toIdle();
}

void TRecModal_F::reject() { btnCancelClick(); }

void TRecModal_F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 && btnOK->isEnabled()) return btnOKClick();
    QDialog::keyPressEvent(event);
}

void TRecModal_F::closeEvent(QCloseEvent* event) {
    // ClosesWithoutSaving gets the save as a callback, and a false answer keeps the window open.
    // When idle, btnOK is disabled and nothing is asked.
    if (btnOK->isEnabled() && btnOK->isVisible() && !ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
    event->accept();
    // Closed, not cancelled: reject() is 取消 here.
    QDialog::done(QDialog::Rejected);
}

namespace {
// The initialiser runs with the program's static initialisation, so no explicit call is needed;
// the window itself is built only when the factory is called.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TRecModal_F"), [](const WindowRole&) -> QWidget* { return new TRecModal_F; });
    return true;
}();
}  // namespace
