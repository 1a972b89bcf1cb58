#pragma once
#include <QString>
#include <any>
#include <functional>

// The commands of later subsystems, found by name: a folder never calls up into one built
// after it, it asks here for what that folder registered when the program loaded ("Backup",
// "ClearBusinessTables").  A command is registered with its signature and found only with
// the same one.
void RegisterCommandErased(const QString& name, std::any command);   // an empty one takes it back
const std::any* FindCommandErased(const QString& name);

template <class Signature>
void RegisterCommand(const QString& name, std::function<Signature> command) {
    RegisterCommandErased(name, command ? std::any(std::move(command)) : std::any());
}

// The command, empty when nobody registered it with this signature.
template <class Signature>
std::function<Signature> FindCommand(const QString& name) {
    const std::any* found = FindCommandErased(name);
    if (!found) return {};
    const auto* command = std::any_cast<std::function<Signature>>(found);
    return command ? *command : std::function<Signature>();
}

// Says a missing command is not provided, in the operator's words.
void ReportCommandMissing(const QString& name);

// Runs the command; when it is missing the operator is told and the result is empty.
template <class Signature, class... Args>
auto RunCommand(const QString& name, Args&&... args) {
    using Result = typename std::function<Signature>::result_type;
    const auto command = FindCommand<Signature>(name);
    if (!command) {
        ReportCommandMissing(name);
        return Result();
    }
    return command(std::forward<Args>(args)...);
}
