// Function windows by class name, registered by the subsystems that build them.
#include "common/window_registry.h"

#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QMdiSubWindow>

namespace {
// Built on first use, because windows register from static initialisers in other source files,
// whose order is not defined; a plain global might not exist yet.
QHash<QString, WindowMaker>& makers() {
    static QHash<QString, WindowMaker> m;
    return m;
}
}  // namespace

void RegisterWindow(const QString& className, WindowMaker make) {
    if (make) makers().insert(className, std::move(make));
    else makers().remove(className);
}

bool HasWindow(const QString& className) { return makers().contains(className); }
QHash<QString, WindowMaker> RegisteredWindows() { return makers(); }
void RestoreWindows(const QHash<QString, WindowMaker>& saved) { makers() = saved; }

QWidget* MakeWindow(const QString& className, const WindowRole& role) {
    const auto it = makers().constFind(className);
    return it == makers().constEnd() ? nullptr : (*it)(role);
}

void ShowModalWindow(QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->exec();
        delete dialog;
        return;
    }
    // Needed for the loop below to end: closing deletes the window, its destroyed signal quits the
    // loop, and only then does the call return. Without it the window would merely hide and the
    // caller would wait on. Either way w is gone afterwards.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
}

void CloseFunctionWindow(QWidget* w) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame->close();
    else w->close();
}
