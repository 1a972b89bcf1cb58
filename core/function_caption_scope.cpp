/*
 * The constructor reads the old caption before setting its own, so nested scopes unwind in order,
 * innermost first.
 */
#include "core/function_caption_scope.h"

#include "core/user_prompts.h"

TFunctionCaptionScope::TFunctionCaptionScope(const QString& title) : before_(UserPrompts().FunctionCaption()) {
    UserPrompts().SetFunctionCaption(title);
}

TFunctionCaptionScope::~TFunctionCaptionScope() {
    if (before_.isEmpty()) UserPrompts().ClearFunctionCaption();
    else UserPrompts().SetFunctionCaption(before_);
}
