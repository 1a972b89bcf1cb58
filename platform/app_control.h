#pragma once

// Application.Terminate: the start-up stops at its next check and the message loop ends.
void TerminateApplication();
bool ApplicationTerminated();
void ResetApplicationTerminated();   // for tests that start the program several times
