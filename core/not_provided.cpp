/*
 * Builds the notice for an unavailable function from its name and shows it.
 */
#include "core/not_provided.h"

#include "core/mvars.h"
#include "core/user_prompts.h"

QString NotProvidedText(const QString& what) { return what + QStringLiteral("尚未提供，未作任何修改！"); }

void ShowNotProvided(const QString& what) { UserPrompts().ShowInfo(NotProvidedText(what)); }
