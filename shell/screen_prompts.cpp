// The prompts of the lower layers shown on the screen: the message boxes and the progress
// bars of the login form and the main window.
#include "common/message_boxes.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/user_prompts.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

namespace {
class TScreenPrompts final : public TUserPrompts {
public:
    void ShowInfo(const QString& text) override { ::ShowInfo(text); }
    void ShowWarning(const QString& text) override { ::ShowWarning(text); }
    void ShowError(const QString& text) override { ::ShowError(text); }
    int AskWarning(const QString& text) override { return ::AskWarning(text); }
    int AskRetry(const QString& text) override { return ::AskRetry(text); }
    void StepProgress(int step) override { ::StepProgress(step); }
    void SetProgress(int position) override { ::SetProgress(position); }
    void HideProgress() override { ::HideProgress(); }
    void StepLoginProgress(int step) override { ::StepLoginProgress(step); }
    void ShowLoginHint(const QString& text) override { ::ShowLoginHint(text); }
    void SetFunctionCaption(const QString& title) override { ::SetFunctionCaption(title); }
    void ClearFunctionCaption() override { ::ClearFunctionCaption(); }
    QString FunctionCaption() override {
        if (!Main_F) return QString();
        const QString shown = Main_F->pFunction->text();
        // The panel drops the spaces of a title; the title kept beside it has them.
        return !shown.isEmpty() && QString(MVars->FuncCaption).remove(' ') == shown ? MVars->FuncCaption : shown;
    }
};

const bool registered = [] {
    static TScreenPrompts screen;
    SetUserPrompts(&screen);
    return true;
}();
}  // namespace
