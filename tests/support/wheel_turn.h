#pragma once
#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

// Notches of the mouse wheel (positive away from the user) with the pointer at `at` in
// `window`, delivered as the window system delivers them: to the widget under the pointer,
// which may take focus from it, then outwards to each widget around it while the one before
// lets go.
inline void TurnWheel(QWidget* window, QPoint at, int notches) {
    QWidget* target = window->childAt(at);
    if (!target) target = window;
    QWheelEvent wheel(target->mapFrom(window, at), window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}

// The same with the pointer on the middle of `over`.
inline void TurnWheel(QWidget* over, int notches) {
    TurnWheel(over->window(), over->mapTo(over->window(), over->rect().center()), notches);
}
