#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Acts on the next modal window of type W once it shows, then closes it when the action left
// it open.  Nested: an action may itself arm another driver before it opens a window.
template <class W>
void WhenShown(const std::function<void(W*)>& act) {
    QTimer::singleShot(0, [act] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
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
