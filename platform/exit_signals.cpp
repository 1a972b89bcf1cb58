#include "platform/exit_signals.h"

#include <QCoreApplication>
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

void readPipe() {
    char buffer[16];
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (exitAction) exitAction();
}
}  // namespace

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
