#pragma once
#include <QHash>
#include <QString>
#include <functional>

// The editor of a listed code table, opened from the maintenance picker: mode 'A' new, 'E'
// modify (the ID or, for goods, clients and suppliers, the filter of the row), 'D' nothing.
// `extra` carries the kind of goods, the client type or the supplier level where the table has one.
using CodeEditor = std::function<void(char mode, const QString& idOrFilter, const QString& extra)>;

// Editors register themselves for their kind (the picker's CodeResult.crSource) when they
// exist (an empty editor takes the registration back); a kind without an editor tells the
// operator so and changes nothing.
void RegisterCodeEditor(const QString& kind, CodeEditor editor);
bool HasCodeEditor(const QString& kind);
// The registrations as they stand, and back to them (tests start each from the same).
QHash<QString, CodeEditor> RegisteredCodeEditors();
void RestoreCodeEditors(const QHash<QString, CodeEditor>& saved);
// Opens the editor of a kind; without one the operator is told so and false comes back.
bool OpenCodeEditor(const QString& kind, char mode, const QString& idOrFilter, const QString& extra);
