#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// A single-instance opener: its registration name, permission code (empty: none), title
// ("{goods}" stands for the goods word; empty: the caption its caller gives) and window class.
struct SingleOpener {
    const char* opener;
    const char* regName;
    const char* code;
    const char* title;
    const char* window;
};
const SingleOpener* FindSingleOpener(const QString& opener);
// Every opener that OpenFunctionWindow knows.
bool HasOpener(const QString& opener);
// The window class an opener of the tables opens; empty for a name none has.
QString OpenerWindow(const QString& opener);
QStringList OpenerNames();

// The reminder windows of the first login that the workstation's local options ask for.
void RunLoginReminders(QWidget* caller);
