#pragma once
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"

// A statement run on the program's connection and committed; a failing one throws.
inline void exec(const QString& sql, const QVariantList& values = {}) { SqlExec(MainDatabase(), sql, values); }
// The first field of a select's first row, trimmed, as the program reads one value.
inline QString value(const QString& sql, const QVariantList& values = {}) { return SqlValue(sql, values); }
