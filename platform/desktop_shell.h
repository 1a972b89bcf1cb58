#pragma once
#include <QString>

// The desktop's part of the shell: open a file or address with its registered program, and
// the file operations of the shell (copy, move, delete, rename of files and folders).
enum ShellFileOperation { FO_MOVE = 1, FO_COPY = 2, FO_DELETE = 3, FO_RENAME = 4 };

// A file or folder (one that exists, or any absolute path) opens with the desktop's default
// program for its kind; anything else is taken as an address (https:, mailto:).  False when
// no program could be started.
bool DesktopOpen(const QString& fileOrUrl);
bool ShellFileOperation(const QString& source, const QString& dest, int operation);

// The desktop's calculator: the first of the usual calculator programs found on the path;
// empty when none is installed.
QString DesktopCalculator();
// Starts a program on its own, not waiting for it; false when it could not be started.
bool StartProgram(const QString& program);
