#pragma once
#include <QString>

// What the lower layers need of the person at the screen: a message, a yes-or-no question,
// the progress of a long step.  The shell sets the implementation when the program loads, so
// that the connection, the schema upgrade and the numbering never reach up into the windows.
class TUserPrompts {
public:
    virtual ~TUserPrompts() = default;
    virtual void ShowInfo(const QString& text) = 0;
    virtual void ShowWarning(const QString& text) = 0;
    virtual void ShowError(const QString& text) = 0;
    virtual int AskWarning(const QString& text) = 0;   // IDYES or IDNO
    virtual int AskRetry(const QString& text) = 0;     // IDRETRY or IDABORT
    // The main window's progress bar and the login form's.
    virtual void StepProgress(int step) = 0;
    virtual void SetProgress(int position) = 0;
    virtual void HideProgress() = 0;
    virtual void StepLoginProgress(int step) = 0;
    virtual void ShowLoginHint(const QString& text) = 0;
    // The caption of the function window at work, on the main window.
    virtual void SetFunctionCaption(const QString& title) = 0;
    virtual void ClearFunctionCaption() = 0;
    virtual QString FunctionCaption() = 0;   // the one shown now, empty when none
};

// The prompts in use; before the shell has set any, messages go to the error output and
// questions are answered No.
TUserPrompts& UserPrompts();
void SetUserPrompts(TUserPrompts* prompts);
