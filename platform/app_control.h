#pragma once
#include <functional>
#include <QString>

// Application.Terminate: the start-up stops at its next check, the open modal windows close
// and the message loop ends.
void TerminateApplication();
bool ApplicationTerminated();
// Application.Run: the main message loop, until TerminateApplication or the last window closes.
int RunApplication();
void ResetApplicationTerminated();   // for tests that start the program several times

// Starts the program again under the name it was started with, on the same home folder.
void RestartApplication(const QString& home);
// Tests replace the start of a new process.
void SetRestartHandler(std::function<void(const QString& home)> handler);

// True when a process whose program file is named exeFileName runs (case ignored).
bool IsProcessRunning(const QString& exeFileName);
