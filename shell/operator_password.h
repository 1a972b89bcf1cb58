#pragma once
#include <QString>

// Stored operator passwords: "" (never set), a salted slow hash, or an old plain text
// that is replaced by its hash at the next successful login.  Compared here, never in SQL.
bool OperatorPasswordMatches(const QString& stored, const QString& typed);
bool OperatorPasswordNeedsRehash(const QString& stored);
// The stored password of an operator; false when the query fails (the engine's text in
// `failure`) or there is no such row.
bool ReadOperatorPassword(const QString& operatorID, QString& stored, QString* failure = nullptr);
// Stores the hash of a new password; false (reported) when the statement fails.
bool SaveOperatorPassword(const QString& operatorID, const QString& password);
