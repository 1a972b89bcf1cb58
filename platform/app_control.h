#pragma once
#include <functional>
#include <QString>
#include <QStringList>

// Application.Terminate: the start-up stops at its next check, the open modal windows close
// and the message loop ends.
void TerminateApplication();
bool ApplicationTerminated();
// Application.Run: the main message loop, until TerminateApplication or the last window closes.
int RunApplication();
void ResetApplicationTerminated();   // for tests that start the program several times

// Starts the program again under the name it was started with, on the same home folder.  The
// database engine of this process is ended first, and the new copy inherits none of this
// process's open files: it would otherwise hold the database file and the engine's lock files
// and be refused as a second engine on them.
void RestartApplication(const QString& home);
// Starts a program on its own with none of this process's open files but the standard
// input, output and error; false when it could not be started.
bool StartDetachedAlone(const QString& program, const QStringList& arguments);
// Tests replace the start of a new process.
void SetRestartHandler(std::function<void(const QString& home)> handler);

// True when a process whose program file is named exeFileName runs (case ignored).
bool IsProcessRunning(const QString& exeFileName);
