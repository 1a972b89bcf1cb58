#include "common/button_edit.h"

TComboSMEdit::TComboSMEdit(QWidget* parent) : QLineEdit(parent) {
    Button = new QToolButton(this);
    Button->setText(QStringLiteral("▼"));
    Button->setCursor(Qt::ArrowCursor);
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setAutoRaise(true);
    connect(Button, &QToolButton::clicked, this, &TComboSMEdit::ButtonClick);
}

void TComboSMEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int h = height() - 4;
    Button->setGeometry(width() - h - 2, 2, h, h);
    setTextMargins(0, 0, Button->isVisibleTo(this) ? h + 2 : 0, 0);
}
