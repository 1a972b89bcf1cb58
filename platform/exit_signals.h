#pragma once
#include <functional>

// SIGTERM and SIGINT (kill, Ctrl+C) end the program through its own ending path.  The signal
// handler only writes to a pipe; the pipe's notifier runs `onSignal` in the event loop, where
// it may roll back, close the database and quit.  Call again after the database engine has
// started: the embedded engine puts handlers of its own in place of the program's.
void InstallExitSignals(std::function<void()> onSignal);

// After such a signal the program is ending: the code that waited on a dialog the signal
// closed runs on to its end, and any dialog it opens on its way closes as soon as it shows
// and no message box is shown, so one signal ends the program wherever it waits.
bool EndingOnSignal();
void ResetExitSignal();   // for tests that run the program several times
