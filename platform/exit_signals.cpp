#include "platform/exit_signals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
std::function<void()> exitAction;

void onExitSignal(int signal) {
    const char byte = char(signal);
    // Only async-signal-safe calls here; a full pipe already holds a pending signal.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

bool ending = false;

// Closes every dialog as it shows while the program ends on a signal.
class DialogCloser : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (ending && dialog && event->type() == QEvent::Show && dialog->isWindow())
            // Once its own loop runs: a dialog closed before its exec() started would wait.
            QMetaObject::invokeMethod(dialog, [dialog] { dialog->done(QDialog::Rejected); }, Qt::QueuedConnection);
        return false;
    }
};

void readPipe() {
    char buffer[16];
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    static DialogCloser* closer = nullptr;
    if (!closer) QCoreApplication::instance()->installEventFilter(closer = new DialogCloser);
    ending = true;
    if (exitAction) exitAction();
}
}  // namespace

bool EndingOnSignal() { return ending; }
void ResetExitSignal() { ending = false; }

void InstallExitSignals(std::function<void()> onSignal) {
    exitAction = std::move(onSignal);
    if (signalPipe[0] < 0) {
        if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readPipe(); });
    }
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
