#pragma once
#include <QString>
#include <QStringList>

// Splits a Firebird script into statements: ';' ends a statement unless it stands inside
// a quoted text or a comment, and "SET TERM x ;" changes the terminator for procedure bodies.
QStringList SplitFbScript(const QString& script);

// True when ch at index i of sql stands outside quotes and comments; used to find the
// separators of a batch.
bool ContainsOutsideQuotes(const QString& sql, QChar ch);
