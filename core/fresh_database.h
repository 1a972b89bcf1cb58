#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The view, procedure and trigger text that each subsystem keeps beside its code (<folder>/schema/*.sql),
// carried inside the program.  Triggers first, then views, then procedures; by name within.
//   name.view.sql                         views, one text rendered for each dialect (core/view_text.h)
//   name.proc.fb.sql / name.proc.ms.sql   procedures, the parts they take filled in (core/routine_parts.h)
//   name.trigger.fb.sql / name.trigger.ms.sql   triggers that keep derived tables
// Tables are defined in code (<folder>/schema/name.table.cpp, see core/table_def.h).
QStringList SchemaFiles(bool firebird);
// The texts that others take in: the column lists that views of both dialects share
// (<folder>/schema/name.columns.sql, see core/view_text.h) and the parts procedures share
// (<folder>/schema/name.part.sql, see core/routine_parts.h).
QStringList SharedTextFiles();
// True for the file of a column list or a procedure part: read by the texts that take it, not run.
bool IsSharedTextFile(const QString& path);
QString SchemaText(const QString& resourcePath);

// Builds the base schema in a new, empty Firebird database.  Stands in for the shipped
// database: the upgrade then runs on it as on any older one.
bool BuildFreshDatabase(QSqlDatabase db, QString* error);
// Makes the database file with the base schema.  It appears under its name only once complete;
// a disk with less room than it takes is refused before anything is made.
bool CreateFreshDatabase(const QString& file, QString* error);
// The room a fresh database takes on the disk, with some to spare for its first use.
constexpr qint64 kFreshDatabaseBytes = 24 * 1024 * 1024;
// What a person reads when the disk of file had no room for a new database: nothing was lost,
// the room it takes and the room there is.
QString NoRoomForFreshDatabaseText(const QString& file);
// The Firebird statements of the fresh database in its stages, each run in one transaction:
// tables with their indexes, the triggers, the fixed rows, the views, the procedures.
QList<QStringList> FreshDatabaseStages();
// Raised whenever the builder itself changes what it makes of the same schema text.
constexpr int kFreshDatabaseRevision = 3;
