// Keys held for a window that is not ready for them yet.
#include "sales/typed_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <utility>

TypedKeys::TypedKeys(QWidget* holder) : holder_(holder) {}

TypedKeys::~TypedKeys() { qDeleteAll(held_); }

void TypedKeys::Take(const QKeyEvent& key) {
    if (key.type() == QEvent::KeyPress) pressed_.insert(key.key());
    else if (!pressed_.remove(key.key())) return;
    if (dropping_) return;
    if (to_) passOn(key);
    else held_ << key.clone();
}

void TypedKeys::passOn(const QKeyEvent& key) {
    // A box the passed keys raised (an unknown code) takes the rest, as it would from the keyboard.
    QWidget* window = QApplication::activeModalWidget();
    if (!window || window == holder_) window = to_;
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    std::unique_ptr<QKeyEvent> copy(key.clone());
    QApplication::sendEvent(target, copy.get());
}

void TypedKeys::PassOn(QWidget* to) {
    to_ = to;
    const QList<QKeyEvent*> held = std::exchange(held_, {});
    for (QKeyEvent* key : held)
        if (to_ && !dropping_) passOn(*key);
    qDeleteAll(held);
}

void TypedKeys::Drop() {
    dropping_ = true;
    qDeleteAll(std::exchange(held_, {}));
}
