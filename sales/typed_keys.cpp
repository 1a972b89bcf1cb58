// Keys held for a window that is not ready for them yet.
#include "sales/typed_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <utility>

TypedKeys::TypedKeys(QWidget* holder) : holder_(holder) {}

TypedKeys::~TypedKeys() { qDeleteAll(held_); }

void TypedKeys::Take(const QKeyEvent& key) {
    // Presses are recorded even after Drop, so each release can be matched to its press. A release
    // without a recorded press ends here.
    if (key.type() == QEvent::KeyPress) pressed_.insert(key.key());
    else if (!pressed_.remove(key.key())) return;
    if (dropping_) return;
    if (to_) passOn(key);
    else held_ << key.clone();
}

void TypedKeys::passOn(const QKeyEvent& key) {
    // A box the passed keys raised (an unknown code) takes the rest, as it would from the keyboard.
    QWidget* window = QApplication::activeModalWidget();
    // The holder may itself be the active modal window; keys must not go back to it, so they go to
    // to_ instead.
    if (!window || window == holder_) window = to_;
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    // sendEvent takes no ownership and needs an event it may change, so a copy is sent and freed
    // here.
    std::unique_ptr<QKeyEvent> copy(key.clone());
    QApplication::sendEvent(target, copy.get());
}

void TypedKeys::PassOn(QWidget* to) {
    to_ = to;
    // The list is detached before the replay: a replayed key may lead to Drop, which deletes what
    // held_ contains and would otherwise free keys still in use in this loop.
    const QList<QKeyEvent*> held = std::exchange(held_, {});
    // The condition is tested again for each key, because one key may close the target (to_ then
    // becomes null) or cause a Drop. The remaining keys are then only deleted.
    for (QKeyEvent* key : held)
        if (to_ && !dropping_) passOn(*key);
    qDeleteAll(held);
}

void TypedKeys::Drop() {
    dropping_ = true;
    qDeleteAll(std::exchange(held_, {}));
}

WindowsHeld::WindowsHeld(const QList<QWidget*>& windows, std::function<void(const QKeyEvent&)> take) : take_(std::move(take)) {
    for (QWidget* w : windows)
        if (w) windows_ << w->window();
    // A filter on the application sees the events of every object, which is why eventFilter asks
    // held() first.
    if (!windows_.isEmpty()) qApp->installEventFilter(this);
}

WindowsHeld::~WindowsHeld() { qApp->removeEventFilter(this); }

bool WindowsHeld::held(QObject* o) const {
    for (const QPointer<QWidget>& w : windows_) {
        if (!w) continue;
        if (auto* widget = qobject_cast<QWidget*>(o); widget && widget->window() == w) return true;
        // Input reaches the native QWindow before any widget, so the window handle has to be
        // recognised as well as the widgets inside.
        if (o->isWindowType() && o == w->windowHandle()) return true;
    }
    return false;
}

bool WindowsHeld::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Close:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu: break;
    default: return false;
    }
    if (!held(watched)) return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: event->accept(); return true;   // none of their shortcuts fires
    case QEvent::KeyPress:
    case QEvent::KeyRelease: take_(*static_cast<QKeyEvent*>(event)); return true;
    // Events start out accepted, so swallowing this one without ignore() would let Qt treat the
    // close as agreed.
    case QEvent::Close: event->ignore(); return true;
    default: return true;
    }
}
