#pragma once
#include <QString>

// Opens a file with the desktop's default program for its kind (a workbook in the spreadsheet
// program, a PDF in the viewer).  False when no program could be started.
bool OpenWithDesktop(const QString& path);
