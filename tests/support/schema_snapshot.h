#pragma once
#include <QSqlDatabase>
#include <QString>

// Everything a Firebird database holds as text, one line per fact, in a stable order: tables
// with their columns (type, length, nullability, default), keys, indexes, views, procedures,
// exceptions and every row.  Two databases are the same when their snapshots are.  A column
// that an upgrade adds stands last in its table: leave positions out to compare with a fresh one.
QString SchemaSnapshot(QSqlDatabase db, bool columnPositions = true);
