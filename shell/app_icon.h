#pragma once
#include <QIcon>

// The program's own icon, drawn here: a boat on two waves in a blue square, in the sizes a
// title bar, a task bar and a switcher ask for.
QIcon ApplicationIcon();
// Every window of the program carries it (message boxes and function windows take it from
// the application).
void InstallApplicationIcon();
