#include "shell/program.h"

#include "config/record_openers.h"
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/mvars.h"
#include "platform/app_control.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "shell/splash.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ProgramArguments ParseProgramArguments(const QStringList& args) {
    ProgramArguments a;
    a.exeName = args.isEmpty() ? QStringLiteral("orvomedi") : TMVars::GetExeBaseName(args.first());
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
    QApplication app(argc, argv);
    QStringList rawArgs;
    for (int i = 0; i < argc; ++i) rawArgs << QString::fromLocal8Bit(argv[i]);
    return StartProgram(rawArgs);
}

int StartProgram(const QStringList& rawArgs) {
    const ProgramArguments args = ParseProgramArguments(rawArgs);
    QDir().mkpath(args.home);
    AppSetup.AppPath = args.home;
    AppSetup.ExeName = args.exeName;
    AppSetup.ParentPath = TMVars::ParentFolder(args.home);
    SetApplicationTitle(BuiltInApplicationTitle());

    auto* splash = new TStartBmp_F;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    TDM_F dataModule;
    dataModule.ACDMCreate();
    RegisterRecordEditors();
    int result = 0;
    if (!ApplicationTerminated()) {
        auto* login = new Tlog_F;
        splash->hide();
        login->exec();
        delete splash;
        splash = nullptr;
        delete login;
        // The program runs on only when the login made the main window.
        if (Main_F && !ApplicationTerminated()) result = QApplication::exec();
        delete Main_F;
    }
    delete splash;
    dataModule.DataModuleDestroy();
    return result;
}
