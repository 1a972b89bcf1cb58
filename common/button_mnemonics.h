#pragma once
#include <QObject>

class QWidget;

// Alt+letter presses the button of the window being worked in before the main menu opens:
// 保存&S, 新建&A and 查询&Q share their letters with the menu bar's 系统(&S), 财务(&A) and
// 查询(&Q), and a shop's staff save with the keyboard.  An Alt+letter is never typed: one that
// no button or menu takes reaches a field or a grid without its text, for the window's own keys.  Watches the
// application's keys; `scope` gives the window that keeps its buttons first (nullptr: none at
// the moment).
class TButtonMnemonics : public QObject {
public:
    using Scope = QWidget* (*)(QObject* owner);
    TButtonMnemonics(QObject* owner, Scope scope);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* owner_;
    Scope scope_;
    int swallowKey_ = 0;   // the key press that follows a handled override
};

// The visible, enabled button under `scope` whose caption's mnemonic is Alt+`key`; nullptr
// when none or when several share it.
class QAbstractButton;
QAbstractButton* ButtonForMnemonic(QWidget* scope, int key);
