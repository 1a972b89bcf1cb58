#include "common/button_mnemonics.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

QAbstractButton* ButtonForMnemonic(QWidget* scope, int key) {
    if (!scope) return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    QAbstractButton* found = nullptr;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(scope) || !b->isEnabled() || QKeySequence::mnemonic(b->text()) != wanted) continue;
        if (found) return nullptr;   // two buttons with one letter: Qt's own cycling decides
        found = b;
    }
    return found;
}

namespace {
// The widgets that put a typed key's text into what they hold (a menu reads its items' letters).
bool typesText(const QObject* o) {
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o) ||
           qobject_cast<const QAbstractSpinBox*>(o) || qobject_cast<const QAbstractItemView*>(o);
}
}  // namespace

TButtonMnemonics::TButtonMnemonics(QObject* owner, Scope scope)
    : QObject(owner), owner_(owner), scope_(scope) {}

bool TButtonMnemonics::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
        if (swallowKey_ != 0 && key->key() == swallowKey_) {
            swallowKey_ = 0;
            return true;
        }
        // An Alt+key that nothing took as a shortcut reaches a field or a grid without its
        // letter: the window's own keys still see it, and nothing types it.
        const Qt::KeyboardModifiers held = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if (held != Qt::AltModifier || !typesText(watched) || key->text().isEmpty() || !key->text().at(0).isPrint())
            return false;
        QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(watched, &bare);
        return true;
    }
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key->key() < Qt::Key_A || key->key() > Qt::Key_Z)
        return false;
    QWidget* scope = scope_(owner_);
    auto* focus = QApplication::focusWidget();
    if (!scope || !focus || !scope->isAncestorOf(focus)) return false;
    QAbstractButton* button = ButtonForMnemonic(scope, key->key());
    if (!button) return false;
    // Accepted here, the shortcut map never sees the key: the press that follows is eaten.
    event->accept();
    swallowKey_ = key->key();
    button->setFocus(Qt::ShortcutFocusReason);
    button->animateClick();   // as a button's own mnemonic does: the click comes from the event loop
    return true;
}
