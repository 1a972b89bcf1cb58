/*
 * Holds the one pointer to the prompts in use and hands it out through UserPrompts(). It starts at
 * a built-in unattended object that logs messages, answers IDNO or IDABORT and ignores progress.
 * SetUserPrompts() swaps the pointer.
 */
#include "core/user_prompts.h"

#include "platform/dialog_host.h"

#include <QtGlobal>

namespace {
// Without a shell nobody can answer: every message is still written where it can be read.
class TUnattendedPrompts final : public TUserPrompts {
public:
    void ShowInfo(const QString& text) override { qInfo("%s", qUtf8Printable(text)); }
    void ShowWarning(const QString& text) override { qWarning("%s", qUtf8Printable(text)); }
    void ShowError(const QString& text) override { qCritical("%s", qUtf8Printable(text)); }
    int AskWarning(const QString& text) override {
        qWarning("%s", qUtf8Printable(text));
        return IDNO;
    }
    int AskRetry(const QString& text) override {
        qWarning("%s", qUtf8Printable(text));
        return IDABORT;
    }
    void StepProgress(int) override {}
    void SetProgress(int) override {}
    void HideProgress() override {}
    void StepLoginProgress(int) override {}
    void ShowLoginHint(const QString&) override {}
    void SetFunctionCaption(const QString&) override {}
    void ClearFunctionCaption() override {}
    QString FunctionCaption() override { return QString(); }
};

TUserPrompts*& current() {
    static TUnattendedPrompts unattended;
    static TUserPrompts* prompts = &unattended;
    return prompts;
}
}  // namespace

TUserPrompts& UserPrompts() { return *current(); }

void SetUserPrompts(TUserPrompts* prompts) {
    // Read on the first call, before current() is overwritten, so it keeps the unattended object
    // and a null argument brings that back. The object passed in is not owned and must outlive its
    // use.
    static TUserPrompts* const unattended = current();
    current() = prompts ? prompts : unattended;
}
