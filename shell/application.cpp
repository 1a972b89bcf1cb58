#include "shell/application.h"

#include "common/wheel_guard.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/user_action.h"
#include "core/user_prompts.h"

#include <exception>
#include <optional>

namespace {
// The action ended: no busy cursor stays behind it.
void endBusyCursor() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

// A failure that is not the database's: what it was goes to the error log only.
void tellUnexpected(const QObject* receiver, const QString& what) {
    const QString where = QString::fromLatin1(receiver ? receiver->metaObject()->className() : "?");
    WriteErrorLog(QStringLiteral("event ") + where, QStringLiteral("  ") + what);
    UserPrompts().ShowError(QStringLiteral("程序内部出错，本次操作未完成！窗口中的内容保持原样，可以继续操作。\r\n出错的详情已记入 ") +
                            LastErrorLogPath());
}

// Whether the event is a key or button pressed (an action begins) or another piece of input
// (the release of that press, a shortcut it set off); nothing for any other event.
std::optional<bool> inputPress(const QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:   // comes first of a key press, whose shortcut may act at once
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Shortcut: return false;
    default: return std::nullopt;
    }
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // A page scrolled with the wheel never changes the boxes that pass under the pointer.
    installEventFilter(new TWheelGuard(this));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    std::optional<UserInputScope> action;
    if (const std::optional<bool> press = inputPress(event)) action.emplace(*press);
    try {
        return QApplication::notify(receiver, event);
    } catch (const SqlError& e) {
        endBusyCursor();
        // A lost connection, a refusal of the engine: told in their own words, as anywhere else.
        ReportSaveError(e);
    } catch (const std::exception& e) {
        endBusyCursor();
        tellUnexpected(receiver, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        endBusyCursor();
        tellUnexpected(receiver, QStringLiteral("unknown exception"));
    }
    return false;
}
