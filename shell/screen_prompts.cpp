// The prompts of the lower layers shown on the screen: the message boxes and the progress
// bars of the login form and the main window.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/user_prompts.h"

namespace {
class TScreenPrompts final : public TUserPrompts {
public:
    void ShowInfo(const QString& text) override { MVars->ShowInfo(text); }
    void ShowWarning(const QString& text) override { MVars->ShowWarning(text); }
    void ShowError(const QString& text) override { MVars->ShowError(text); }
    int AskWarning(const QString& text) override { return MVars->AskWarning(text); }
    void StepProgress(int step) override { DBVarObj->StepProgress(step); }
    void SetProgress(int position) override { DBVarObj->SetProgress(position); }
    void HideProgress() override { DBVarObj->HideProgress(); }
    void StepLoginProgress(int step) override { DBVarObj->StepLoginProgress(step); }
    void ShowLoginHint(const QString& text) override { DBVarObj->ShowLoginHint(text); }
    void SetFunctionCaption(const QString& title) override { DBVarObj->SetFunctionCaption(title); }
    void ClearFunctionCaption() override { DBVarObj->ClearFunctionCaption(); }
};

const bool registered = [] {
    static TScreenPrompts screen;
    SetUserPrompts(&screen);
    return true;
}();
}  // namespace
