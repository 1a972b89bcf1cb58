#pragma once
#include <QString>
#include <QStringList>

// Where the program keeps its files and under which name it was started.
struct ProgramArguments {
    QString home;        // the home folder (AppPath), ending in '/'
    QString exeName;     // base name of argv[0]
};
ProgramArguments ParseProgramArguments(const QStringList& args);

// The program entry: splash, data module, login, message loop.
int RunProgram(int argc, char** argv);
// The same once the application object exists; the arguments as given to the program.
int StartProgram(const QStringList& rawArgs);
