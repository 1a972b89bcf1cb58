/*
 * Builds a form dialog from labelled line edits and two buttons, and decides whether a card may be
 * booked on. A derived dialog calls AddField for its rows, then AddButtons, and does its work in
 * btnOKClick, ending with Done. The last field added is remembered, since Enter behaves
 * differently there. CardRefusal stands apart from the dialog and gets its counts from the caller.
 */
#include "clients/card_dialog.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "platform/dialog_host.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCardDialog::TCardDialog(const char* name, const QString& caption, QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);
    form_ = new QFormLayout;
    root->addLayout(form_);
    setMinimumWidth(320);
}

QLineEdit* TCardDialog::AddField(const char* name, const QString& label, int maxLength, bool readOnly, bool number) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    // The filter is a child of the edit and is deleted with it.
    if (number) e->installEventFilter(new TNumKeyFilter(e));
    form_->addRow(label, e);
    last_ = e;
    return e;
}

void TCardDialog::AddButtons() {
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("确定&O"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消&C"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) {
        // Otherwise a focused button would take Enter itself before keyPressEvent sees it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The cast holds because the constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCardDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return QDialog::keyPressEvent(event);
    if (focusWidget() == last_) return btnOKClick();
    focusNextChild();
}

void TCardDialog::Done(const QString& question) {
    // Set before accept, so the opener finds the answer when the dialog returns.
    RefreshAsked = AskYesNo(question) == IDYES;
    accept();
}

QString CardRefusal(const std::function<int(const QString& extra)>& count, const QString& unknown, const QString& disabled) {
    // Asked first, because an unknown card would also count 0 as enabled.
    if (count(QString()) == 0) return unknown;
    if (count(QStringLiteral(" and Card_Status='Y'")) == 0) return disabled;
    return QString();
}
