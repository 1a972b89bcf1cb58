#pragma once
#include "core/table_def.h"

#include <QList>
#include <QString>

// Tables whose lines are numbered within their document: (unit, document, line) is unique, and
// in Firebird a line stored without a number takes the next one of its document.  A table file
// registers its line key beside its definition, whose indexes hold the unique index.
struct LineKey {
    QString table;      // "aHold"
    QString document;   // "Hold_No"
    QString line;       // "RowNo"
};
struct RegisterLineKey {
    explicit RegisterLineKey(const LineKey& key);
};
const QList<LineKey>& LineKeys();
const LineKey* FindLineKey(const QString& table);

// Firebird: the trigger that numbers a line stored without a number (its name and its text),
// and the statement that gives every line without a number, or doubling an earlier line's, the
// next number of its document (run before the unique index is made).
QString LineNumberTriggerName(const LineKey& key);
QString LineNumberTriggerSql(const LineKey& key);
QString RenumberLinesSql(const LineKey& key);
// The same renumbering in one SQL Server statement.
QString RenumberLinesSSSql(const LineKey& key);
// The unique index on (unit, document, line) of a table with numbered lines.
bool IsLineKeyIndex(const QString& table, const QString& index);
