/*
 * Keeps commands in one map by name; registering a name again replaces its command.
 */
#include "core/command_registry.h"

#include "core/not_provided.h"

#include <QHash>

namespace {
QHash<QString, std::any>& commands() {
    // Built on first use, so a command registered during static initialisation finds the map
    // ready.
    static QHash<QString, std::any> registered;
    return registered;
}
}  // namespace

void RegisterCommandErased(const QString& name, std::any command) {
    if (command.has_value())
        commands().insert(name, std::move(command));
    else
        commands().remove(name);
}

const std::any* FindCommandErased(const QString& name) {
    const auto it = commands().constFind(name);
    return it == commands().constEnd() ? nullptr : &*it;
}

void ReportCommandMissing(const QString& name) { ShowNotProvided(name); }
