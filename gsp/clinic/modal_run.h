#pragma once
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

// Shows a window modally over the others and returns once it is closed, leaving it to its
// owner: the caller reads what it holds afterwards (a number saved, a change made).
inline void RunModalUntilClosed(QWidget* w) {
    struct Hidden : QObject {
        QEventLoop loop;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) loop.quit();
            return false;
        }
    } hidden;
    w->setWindowFlag(Qt::Window);
    w->setWindowModality(Qt::ApplicationModal);
    w->installEventFilter(&hidden);
    w->show();
    hidden.loop.exec();
    w->removeEventFilter(&hidden);
}
