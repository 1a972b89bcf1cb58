#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The schema text that each subsystem keeps beside its code (<folder>/schema/*.sql),
// carried inside the program.  Tables first, then views, then procedures; by name within.
//   name.fb.sql / name.ms.sql             tables, keys, indexes and fixed rows
//   name.view.fb.sql / name.view.ms.sql   views
//   name.proc.fb.sql / name.proc.ms.sql   procedures
QStringList SchemaFiles(bool firebird);
QString SchemaText(const QString& resourcePath);

// Builds the base schema in a new, empty Firebird database.  Stands in for the shipped
// database: the upgrade then runs on it as on any older one.
bool BuildFreshDatabase(QSqlDatabase db, QString* error);
// Raised whenever the builder itself changes what it makes of the same schema text.
constexpr int kFreshDatabaseRevision = 2;
