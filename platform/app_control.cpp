#include "platform/app_control.h"

#include "platform/fb_services.h"
#include "platform/home_folder_claim.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>

namespace {
bool terminated = false;
bool mainLoopRuns = false;
std::function<void(const QString&)> restartHandler;
}

void TerminateApplication() {
    terminated = true;
    // Every message loop ends, a modal window's own included: the program ends whether its
    // main loop runs already or only the login form's loop does.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
    // exit, not quit: quit would first ask the windows to close, and the main window's close
    // asks questions of its own.  Only a running main loop: an exit before it would also end
    // every later modal loop at once.
    if (mainLoopRuns) QCoreApplication::exit(0);
}

int RunApplication() {
    if (terminated) return 0;
    mainLoopRuns = true;
    const int result = QApplication::exec();
    mainLoopRuns = false;
    return result;
}

bool ApplicationTerminated() { return terminated; }
void ResetApplicationTerminated() { terminated = false; }

void SetRestartHandler(std::function<void(const QString&)> handler) { restartHandler = std::move(handler); }

void RestartApplication(const QString& home) {
    ReleaseHomeFolderClaims();   // the new copy takes the home folder over
    if (restartHandler) {
        restartHandler(home);
        return;
    }
    // argv[0], not the resolved file: the series is taken from the name started under.
    const QStringList args = QCoreApplication::arguments();
    const QString program = args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first();
    FirebirdReleaseEngine();
    StartDetachedAlone(program, {QStringLiteral("--home"), home});
}

bool StartDetachedAlone(const QString& program, const QStringList& arguments) {
    // Every file this process holds open is closed on the start of another program.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int fd = name.toInt(&number);
        if (!number || fd <= 2) continue;
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
    return QProcess::startDetached(program, arguments);
}

bool IsProcessRunning(const QString& exeFileName) {
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit()) continue;
        QFile cmdline(proc.filePath(pid + QStringLiteral("/cmdline")));
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        const QString argv0 = QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0));
        const QString exe = QFileInfo(proc.filePath(pid + QStringLiteral("/exe"))).symLinkTarget();
        if (QFileInfo(argv0).fileName().compare(exeFileName, Qt::CaseInsensitive) == 0 ||
            (!exe.isEmpty() && QFileInfo(exe).fileName().compare(exeFileName, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}
