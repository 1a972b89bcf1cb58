#pragma once
// The login form's bar and hints as the schema upgrade sends them, each with the time it came
// and whether one of the program's shared queries held its transaction open then; everything
// else goes to the prompts in use.  Set while it lives.
#include "core/connection.h"
#include "core/user_prompts.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlQuery>
#include <algorithm>

class LoginRecorder final : public TUserPrompts {
public:
    struct Hint {
        int position;
        QString text;
        qint64 ms;   // since the recorder began
    };
    LoginRecorder() : inner_(UserPrompts()) {
        clock_.start();
        SetUserPrompts(this);
    }
    ~LoginRecorder() override { SetUserPrompts(&inner_); }
    void ShowInfo(const QString& text) override { inner_.ShowInfo(text); }
    void ShowWarning(const QString& text) override { inner_.ShowWarning(text); }
    void ShowError(const QString& text) override { inner_.ShowError(text); }
    int AskWarning(const QString& text) override { return inner_.AskWarning(text); }
    int AskRetry(const QString& text) override { return inner_.AskRetry(text); }
    void StepProgress(int step) override { inner_.StepProgress(step); }
    void SetProgress(int position) override { inner_.SetProgress(position); }
    void HideProgress() override { inner_.HideProgress(); }
    void StepLoginProgress(int step) override {
        position = std::min(99, position + step);
        if (position >= 99 && atEndSince < 0) atEndSince = clock_.elapsed();
        noteHeldOpen();
    }
    void ShowLoginHint(const QString& text) override {
        hints << Hint{position, text, clock_.elapsed()};
        noteHeldOpen();
    }
    void SetFunctionCaption(const QString& title) override { inner_.SetFunctionCaption(title); }
    void ClearFunctionCaption() override { inner_.ClearFunctionCaption(); }
    QString FunctionCaption() override { return inner_.FunctionCaption(); }

    // The longest time in milliseconds between two hints, or from the last one to now, and the
    // hint that stood so long (empty: the time before the first).
    qint64 LongestQuiet(QString* after = nullptr) const {
        qint64 longest = 0, last = 0;
        QString text, lastText;
        for (const Hint& h : hints) {
            if (h.ms - last > longest) {
                longest = h.ms - last;
                text = lastText;
            }
            last = h.ms;
            lastText = h.text;
        }
        if (clock_.elapsed() - last > longest) {
            longest = clock_.elapsed() - last;
            text = lastText;
        }
        if (after) *after = text;
        return longest;
    }
    qint64 Elapsed() const { return clock_.elapsed(); }

    int position = 0;
    qint64 atEndSince = -1;   // when the bar reached its end
    QList<Hint> hints;
    int heldOpen = 0;

private:
    void noteHeldOpen() {
        for (QSqlQuery* q : {SharedDb.Query1, SharedDb.Query2})
            if (q && q->isActive()) ++heldOpen;
    }
    TUserPrompts& inner_;
    QElapsedTimer clock_;
};
