#include "shell/application.h"

#include "common/wheel_guard.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"

#include <exception>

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
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // A page scrolled with the wheel never changes the boxes that pass under the pointer.
    installEventFilter(new TWheelGuard(this));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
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
