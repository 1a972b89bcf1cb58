#pragma once
#include <QHash>
#include <QString>
#include <functional>

class QWidget;

// What an opener hands a window it asks for: the role it plays and the settings of that role.
struct WindowRole {
    QString regName;        // the registration name, which tells the role ("QryClientBirth_F")
    QString title;          // its caption
    char kind = 0;          // the in- or out-document kind of the per-kind queries, or a mode letter
    int warnDays = -1;      // warning role: the day count of the reminder; -1 none
    QString condition;      // linked views and role filters: appended to the design query (" and ...")
};

// Makes the window of a role; nullptr when it cannot.
using WindowMaker = std::function<QWidget*(const WindowRole& role)>;

// Function windows are found by class name ("TQryClient_F"): each subsystem registers its
// windows when it is built (an empty maker takes the registration back); the menu and the
// openers ask for them here, and a window nobody registered is reported as not provided.
void RegisterWindow(const QString& className, WindowMaker make);
bool HasWindow(const QString& className);
// The registrations as they stand, and back to them (tests start each from the same).
QHash<QString, WindowMaker> RegisteredWindows();
void RestoreWindows(const QHash<QString, WindowMaker>& saved);
QWidget* MakeWindow(const QString& className, const WindowRole& role);
// Shown until it closes, over everything else, and freed (a dialog runs as a dialog).
void ShowModalWindow(QWidget* w);
// Closes a function window: its frame in the main window when it has one, so that nothing
// hidden stays registered under its name.
void CloseFunctionWindow(QWidget* w);
