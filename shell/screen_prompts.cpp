// The prompts of the lower layers shown on the screen: the message boxes and the progress
// bars of the login form and the main window.
#include "common/message_boxes.h"
#include "core/dbvar.h"
#include "core/user_prompts.h"
#include "shell/shell_services.h"

namespace {
class TScreenPrompts final : public TUserPrompts {
public:
    void ShowInfo(const QString& text) override { ::ShowInfo(text); }
    void ShowWarning(const QString& text) override { ::ShowWarning(text); }
    void ShowError(const QString& text) override { ::ShowError(text); }
    int AskWarning(const QString& text) override { return ::AskWarning(text); }
    void StepProgress(int step) override { ::StepProgress(step); }
    void SetProgress(int position) override { ::SetProgress(position); }
    void HideProgress() override { ::HideProgress(); }
    void StepLoginProgress(int step) override { ::StepLoginProgress(step); }
    void ShowLoginHint(const QString& text) override { ::ShowLoginHint(text); }
    void SetFunctionCaption(const QString& title) override { ::SetFunctionCaption(title); }
    void ClearFunctionCaption() override { ::ClearFunctionCaption(); }
};

const bool registered = [] {
    static TScreenPrompts screen;
    SetUserPrompts(&screen);
    return true;
}();
}  // namespace
