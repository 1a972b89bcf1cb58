#include "shell/program.h"

#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/environment.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "platform/app_control.h"
#include "platform/home_folder_claim.h"
#include "platform/exit_signals.h"
#include "platform/qt_translation.h"
#include "shell/app_icon.h"
#include "shell/application.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "core/command_registry.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ProgramArguments ParseProgramArguments(const QStringList& args) {
    ProgramArguments a;
    a.exeName = args.isEmpty() ? QStringLiteral("orvomedi") : GetExeBaseName(args.first());
    const int i = args.indexOf(QStringLiteral("--home"));
    if (i >= 0 && i + 1 < args.size()) a.home = args[i + 1];
    else if (!qEnvironmentVariableIsEmpty("ORVO_HOME")) a.home = qEnvironmentVariable("ORVO_HOME");
    else {
        // The executable's folder when it is writable, else a folder of the user's data.
        const QString exeDir = args.isEmpty() ? QString() : QFileInfo(args.first()).absolutePath();
        a.home = (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
                     ? exeDir
                     : QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    a.home = QDir(a.home).absolutePath();
    if (!a.home.endsWith('/')) a.home += '/';
    return a;
}

int RunProgram(int argc, char** argv) {
    TApplication app(argc, argv);
    InstallApplicationIcon();
    QString untranslated;
    if (!InstallQtChinese(&untranslated)) qWarning().noquote() << untranslated;
    QStringList rawArgs;
    for (int i = 0; i < argc; ++i) rawArgs << QString::fromLocal8Bit(argv[i]);
    return StartProgram(rawArgs);
}

namespace {
// A later copy started on this home folder knocked: the window at work comes forward.
void comeForward() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = Main_F;
    if (!w) return;
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

// A kill or Ctrl+C: what is open is rolled back, every loop ends and the way out closes the
// database.
void endOnSignal() {
    QSqlDatabase db = MainDatabase();
    if (db.isOpen()) db.rollback();
    TerminateApplication();
}
}  // namespace

int StartProgram(const QStringList& rawArgs) {
    InstallExitSignals(endOnSignal);
    const ProgramArguments args = ParseProgramArguments(rawArgs);
    QDir().mkpath(args.home);
    // A second copy on the same home folder would find the database held by the first.
    THomeFolderClaim claim(args.home, comeForward);
    if (claim.Problem() != THomeFolderClaim::LockProblem::None) {
        // Without the lock nothing keeps a second copy off the same database.
        const bool full = claim.Problem() == THomeFolderClaim::LockProblem::DiskFull;
        UserPrompts().ShowError(QStringLiteral("无法在主目录建立运行标记文件 %1%2，不能确认这个主目录上没有另一个本软件在运行，因此不启动。\r\n%3")
                                    .arg(QDir::toNativeSeparators(THomeFolderClaim::LockFileOf(args.home)),
                                         full ? QStringLiteral("（磁盘已满）") : QString(),
                                         full ? QStringLiteral("请腾出磁盘空间后再启动本软件。") : QStringLiteral("请检查主目录能否写入后再启动本软件。")));
        return 1;
    }
    if (!claim.Held()) {
        UserPrompts().ShowInfo(QStringLiteral("本软件已经在这台电脑上运行，请使用已打开的窗口！"));
        return 0;
    }
    AppSetup.AppPath = args.home;
    AppSetup.ExeName = args.exeName;
    AppSetup.ParentPath = ParentFolder(args.home);
    SetApplicationTitle(BuiltInApplicationTitle());

    auto* splash = new TStartBmp_F;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TDM_F dataModule;
    dataModule.ACDMCreate();
    InstallExitSignals(endOnSignal);   // the engine started with the connection and took the signals
    RunCommand<void()>(QStringLiteral("RegisterRecordEditors"));
    int result = 0;
    if (!ApplicationTerminated()) {
        auto* login = new Tlog_F;
        splash->hide();
        // The form may have ended the program while it was made (a database it could not repair).
        if (!ApplicationTerminated()) login->exec();
        delete splash;
        splash = nullptr;
        delete login;
        // The program runs on only when the login made the main window.
        if (Main_F) result = RunApplication();
        delete Main_F;
    }
    delete splash;
    dataModule.DataModuleDestroy();
    return result;
}
