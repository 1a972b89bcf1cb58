#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The window of type W showing: the modal one, or one that holds the window behind it itself.
template <class W>
W* ShownWindow() {
    if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) return w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) return w;
    return nullptr;
}

// Acts on the next modal window of type W once it shows, then closes it when the action left
// it open.  Nested: an action may itself arm another driver before it opens a window.
template <class W>
void WhenShown(const std::function<void(W*)>& act) {
    QTimer::singleShot(0, [act] {
        W* w = ShownWindow<W>();
        ASSERT_NE(w, nullptr) << "no such window showing";
        act(w);
        if (w->isVisible()) static_cast<QDialog*>(w)->reject();   // some dialogs keep reject to themselves
    });
}

#include <QStringList>
#include <ostream>
// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
