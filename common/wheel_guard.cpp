// Spin and combo boxes take the wheel only with the focus.
#include "common/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace {
bool isBox(const QObject* o) { return qobject_cast<const QAbstractSpinBox*>(o) || qobject_cast<const QComboBox*>(o); }

// The box an event is for: the box itself or the line edit inside it.
QWidget* boxOf(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (isBox(w)) return w;
    return w->parentWidget() && isBox(w->parentWidget()) ? w->parentWidget() : nullptr;
}
}  // namespace

bool TWheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish && isBox(watched)) {
        auto* box = static_cast<QWidget*>(watched);
        if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel) {
        if (QWidget* box = boxOf(watched); box && !box->hasFocus()) {
            // Ignored, the wheel goes on to the widgets around the box: the page scrolls.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
