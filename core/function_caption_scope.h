#pragma once
#include <QString>

// A function's caption on the main window for as long as its work lasts: the caption shown
// before comes back when the work ends, however it ends.
class TFunctionCaptionScope {
public:
    explicit TFunctionCaptionScope(const QString& title);
    ~TFunctionCaptionScope();
    TFunctionCaptionScope(const TFunctionCaptionScope&) = delete;
    TFunctionCaptionScope& operator=(const TFunctionCaptionScope&) = delete;

private:
    QString before_;
};
