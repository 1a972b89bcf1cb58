#pragma once
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

// Enter pressed in a control.
inline bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The keys of the password dialogs: F5 runs the OK action when its button is enabled, and
// Enter belongs to the edit boxes, never pressing a default button.  True when handled.
inline bool HandleOkKeys(const QKeyEvent* event, const QPushButton* ok, const std::function<void()>& okAction) {
    if (event->key() == Qt::Key_F5) {
        if (ok->isEnabled()) okAction();
        return true;
    }
    return IsEnterKey(event);
}
