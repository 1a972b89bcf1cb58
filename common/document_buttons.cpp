// The buttons every document window's tool bar starts with.
#include "common/document_buttons.h"

#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>

// The pointers are overwritten with new widgets, which the caller owns until a layout or parent
// takes them.
void MakeDocumentButtons(QLabel*& hint, QPushButton*& add, QPushButton*& ok, QPushButton*& cancel, QPushButton*& exit,
                         QPushButton*& bill) {
    hint = new QLabel;
    hint->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    hint->setMinimumWidth(120);
    add = new QPushButton(QStringLiteral("新建&A"));
    ok = new QPushButton(QStringLiteral("保存&S"));
    cancel = new QPushButton(QStringLiteral("取消&C"));
    exit = new QPushButton(QStringLiteral("返回&X"));
    bill = new QPushButton(QStringLiteral("查询/修改&F"));
    add->setObjectName(QStringLiteral("btnAdd"));
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
}

// Call it once the buttons are in the bar with captions and menus set, since it measures what it
// finds.
void LetButtonsNarrow(QWidget* bar) {
    for (QPushButton* b : bar->findChildren<QPushButton*>()) {
        // The style's own least width (80 pixels) is what a crowded bar cannot afford.
        const int text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
        // A caption 40 pixels wide gives a minimum of 52, or 72 with a menu, whose arrow needs
        // room.
        b->setMinimumWidth(text + (b->menu() ? 32 : 12));
        // A push button's usual Minimum policy would forbid shrinking below its size hint.
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
    }
}
