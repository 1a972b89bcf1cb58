// The change-password dialog and the small password prompt.
#include "shell/set_password.h"

#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "shell/dialog_keys.h"
#include "shell/operator_password.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// Makes the edits of the change dialog only, with what is typed hidden. Qt drops input past the
// limit, so "123456789" arrives as "12345678". The small prompt further down builds its own edit
// and sets no limit.
QLineEdit* passwordEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(8);
    e->setEchoMode(QLineEdit::Password);
    return e;
}


// The row has no parent when it is returned; addLayout() in the two constructors takes it over.
// The buttons already belong to their dialog.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    // Qt makes push buttons in a dialog auto-default, and a focused one would then take Enter as
    // its own click. Switched off, Enter reaches the key handling of the dialogs even with the
    // cancel button focused.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    return row;
}
}  // namespace

TSetPassword_F::TSetPassword_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置密码"));
    ePassword_Old = passwordEdit(this);
    ePassword_New = passwordEdit(this);
    ePassword_Confirm = passwordEdit(this);
    lNote = new QLabel(QStringLiteral("输入密码后请回车确认!"), this);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    // Enabled by eventFilter() once the confirmation edit gets the focus; nothing in this class
    // disables it again.
    btnOK->setEnabled(false);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("原密码"), this), 0, 0);
    grid->addWidget(ePassword_Old, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("新密码"), this), 1, 0);
    grid->addWidget(ePassword_New, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("确认密码"), this), 2, 0);
    grid->addWidget(ePassword_Confirm, 2, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(lNote);
    column->addLayout(buttonRow(btnOK, btnCancel));
    setFixedWidth(300);
    PrepareForm(this);
    // Qt asks the filter installed last first, so after PrepareForm() this dialog sees the keys
    // ahead of any filter put on the edits there.
    for (QLineEdit* e : {ePassword_Old, ePassword_New, ePassword_Confirm}) e->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TSetPassword_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TSetPassword_F::reject);
}

// Reads the stored password afresh at each call. A failed read gives false like a wrong password,
// so it counts as a wrong try with both callers.
bool TSetPassword_F::CheckOldPassword() {
    QString stored;
    return ReadOperatorPassword(CurOperator.OperatorID, stored) &&
           OperatorPasswordMatches(stored, ePassword_Old->text());
}

void TSetPassword_F::ePassword_OldReturn() {
    if (CheckOldPassword()) {
        ePassword_New->setFocus();
        return;
    }
    // The count is shared with btnOKClick() and a right password does not reset it. Wrong entries
    // 1 and 2 show the error; the third closes without one.
    if (++WrongCount >= 3) {
        close();
        return;
    }
    ShowError(QStringLiteral("原密码错误"));
    ePassword_Old->setFocus();
}

// Runs from the button, from Enter in the confirmation edit and from the keys HandleOkKeys()
// accepts. The old password is checked again because the user can click into the other edits
// without pressing Enter in the first. Nothing is written until all the checks have passed.
void TSetPassword_F::btnOKClick() {
    if (!CheckOldPassword()) {
        if (++WrongCount > 2) close();
        ShowError(QStringLiteral("原密码错误"));
        ePassword_Old->setFocus();
        return;
    }
    if (ePassword_New->text().isEmpty()) {
        ShowInfo(QStringLiteral("不能设置空密码！"));
        ePassword_New->setFocus();
        return;
    }
    if (ePassword_Confirm->text() != ePassword_New->text()) {
        ShowInfo(QStringLiteral("两次输入的密码不一致！"));
        ePassword_Confirm->setFocus();
        return;
    }
    // A failed save leaves the dialog open with Forced unchanged, so a forced change stays forced.
    if (!SaveOperatorPassword(CurOperator.OperatorID, ePassword_New->text())) return;
    ShowInfo(QStringLiteral("密码修改成功"));
    // closeEvent() and reject() refuse while this is set, so it is cleared only after the save and
    // before the dialog ends.
    Forced = false;
    accept();
}

// Enter walks from the old password to the new one, then to the confirmation, and there saves.
// Returning true ends the event, so keyPressEvent() does not handle the same key a second time.
bool TSetPassword_F::eventFilter(QObject* watched, QEvent* event) {
    if (IsEnterKey(event)) {
        if (watched == ePassword_Old) ePassword_OldReturn();
        else if (watched == ePassword_New) ePassword_Confirm->setFocus();
        else if (watched == ePassword_Confirm) btnOKClick();
        return true;
    }
    if (watched == ePassword_Confirm && event->type() == QEvent::FocusIn) btnOK->setEnabled(true);
    return QDialog::eventFilter(watched, event);
}

void TSetPassword_F::keyPressEvent(QKeyEvent* event) {
    if (!HandleOkKeys(event, btnOK, [this] { btnOKClick(); })) QDialog::keyPressEvent(event);
}

void TSetPassword_F::closeEvent(QCloseEvent* event) {
    if (Forced) event->ignore();
    else QDialog::closeEvent(event);
}

// The cancel button and Qt's handling of Escape come here directly, not through closeEvent(), so a
// forced change has to be held in both places.
void TSetPassword_F::reject() {
    if (!Forced) QDialog::reject();
}

// --- The small password prompt

TOnlyInputPWD_F::TOnlyInputPWD_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("密码"));
    lHint = new QLabel(QStringLiteral("请输入超级管理员密码"), this);
    ePassword = new QLineEdit(this);
    ePassword->setEchoMode(QLineEdit::Password);
    btnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(lHint);
    column->addWidget(ePassword);
    column->addLayout(buttonRow(btnOK, btnCancel));
    setFixedWidth(260);
    connect(btnOK, &QPushButton::clicked, this, &TOnlyInputPWD_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TOnlyInputPWD_F::reject);
}

QString TOnlyInputPWD_F::AccessCode() {
    // A setting of the workstation; without one the code stays the built-in default.
    const QString code = DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("SqlFixCode"), QString());
    return code.isEmpty() ? QStringLiteral("wuq") : code;
}

// Mode is read at the click, so it may be set after construction. Any value but 2 checks the
// password of kAdminID, whoever is logged in.
void TOnlyInputPWD_F::btnOKClick() {
    bool equal = false;
    if (Mode == 2) {
        equal = OperatorPasswordMatches(AccessCode(), ePassword->text());
    } else {
        QString stored;
        equal = ReadOperatorPassword(kAdminID, stored) && OperatorPasswordMatches(stored, ePassword->text());
    }
    if (equal) {
        // Emptied so that the text does not stay in the edit when the dialog is shown again.
        // Passed turns true here and nowhere else in the class; cancelling leaves it as it was.
        ePassword->clear();
        Passed = true;
        accept();
        return;
    }
    ShowInfo(QStringLiteral("密码不正确！"));
    ePassword->setFocus();
    ePassword->selectAll();
}

// The focus is set after PrepareForm(), so the password edit has it whatever the preparation did.
void TOnlyInputPWD_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PrepareForm(this);
    ePassword->setFocus();
}

// A line edit passes Enter on to its dialog, so typing the password and pressing Enter arrives
// here.
void TOnlyInputPWD_F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
