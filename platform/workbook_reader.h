#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Reads the first sheet of a workbook, .xlsx (a zip of XML parts) or .xls (BIFF, through
// freexl), without any office program: each row its cells as text, from sheet row 1 and
// column A, at most maxRows rows and maxCols columns.  Numbers come as their shortest text
// ("1.3", "100").  False with the reason in `error` when the file cannot be read.
bool ReadFirstSheet(const QString& fileName, int maxRows, int maxCols, QList<QStringList>& rows, QString& error);
