#pragma once
#include <QString>

// The standard message boxes: the caption tells the kind, questions default to the safe answer
// and give IDYES, IDNO or IDCANCEL (platform/dialog_host.h).
void ShowError(const QString& msg);
void ShowInfo(const QString& msg);
void ShowWarning(const QString& msg);
int AskWarning(const QString& msg);
int AskYesNo(const QString& msg);
int AskYesNoCancel(const QString& msg);
// 重试 (IDRETRY, the default) or 放弃 (IDABORT).
int AskRetry(const QString& msg);
void ShowHelp(const QString& text);
// Asks whether to give up the input ('E': the changes of a modification); true: the form keeps it.
bool KeepChanges(char mode);
// A box of three buttons: 1, 2 or 3 for the one pressed.
int MsgBox3(const QString& caption, const QString& text, const QString& button1, const QString& button2,
            const QString& button3);
// Asks for one line of text; 1 and the text in `text` when the operator confirms.
int InputBox(const QString& prompt, QString& text, char mode, int maxLen);
