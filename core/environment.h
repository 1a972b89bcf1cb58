#pragma once
#include <QString>

// What the start-up learns about the machine: names, folders, addresses.

QString GetExeBaseName(const QString& argv0);   // the program's file name without its extension
QString ParentFolder(const QString& path);      // the folder above, ending in '/'
QString GetSystemDir();                         // the folder of program-wide files
QString GetLocalIP();
void CheckWin9x();                              // AppSetup.WinType for this system
