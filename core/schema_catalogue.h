#pragma once
#include "core/routine_parts.h"
#include "core/table_def.h"

#include <QList>
#include <QString>
#include <QStringList>

// The program's schema in one dialect: the tables rendered from their definitions
// (core/table_def.h) and the views and procedures read from the schema files.  The fresh
// database and the schema upgrade both work from it: the upgrade compares it with the
// connected database.

struct SchemaColumn {
    QString name;
    QString type;         // data type of the dialect: "VARCHAR(15)", "DOUBLE PRECISION", "nvarchar(15)"
    QString defaultText;  // "DEFAULT 'N'" or empty
    bool notNull = false;
};

struct SchemaIndex {
    QString name;
    QString table;
    QStringList columns;
    QString text;         // the CREATE INDEX statement
};

struct SchemaTable {
    QString name;
    const TableDef* def = nullptr;
    bool temporary = false;       // per-connection work table (Firebird global temporary)
    QList<SchemaColumn> columns;
    QString keyName;
    QStringList keyColumns;
    QStringList ddl;              // CREATE TABLE, its indexes and exceptions
    QStringList rows;             // fixed rows written when the table is made
    QStringList systemRows;       // the fixed rows every upgrade writes again
    const SchemaColumn* column(const QString& name) const;
};

struct SchemaRoutine {             // a view, a stored procedure (or function) or a trigger
    QString name;
    QString file;
    QString text;                  // one statement, "CREATE VIEW …" / "CREATE PROCEDURE …"
    QString table;                 // a trigger: the table it belongs to
};

struct SchemaCatalogue {
    QList<SchemaTable> tables;     // by name
    QList<SchemaIndex> indexes;
    QList<SchemaRoutine> views;
    QList<SchemaRoutine> procedures;
    QList<SchemaRoutine> triggers;
    const SchemaTable* table(const QString& name) const;
    const SchemaRoutine* view(const QString& name) const;
    const SchemaRoutine* procedure(const QString& name) const;
};

// Built once per dialect from the table definitions and the schema files carried by the program.
const SchemaCatalogue& ProgramSchema(bool firebird);
// The tables of the catalogue: each definition rendered in the dialect.
SchemaCatalogue RenderTables(const QList<const TableDef*>& tables, bool firebird);
// Reads the views, procedures and triggers of a list of (file name, text) pairs into a catalogue; the
// tests use it on small texts.  The column lists among the files (name.columns.sql) serve the
// views of the list, the procedure parts (name.part.sql) its procedures.
void ParseRoutines(SchemaCatalogue& catalogue, const QList<QPair<QString, QString>>& files, bool firebird);
// The procedure parts the program carries, by name (core/routine_parts.h).
const RoutineParts& ProgramRoutineParts();

// Puts each view after the views it selects from, keeping the order otherwise.
void OrderViewsByUse(QList<SchemaRoutine>& views);

// The statement of a view or procedure in the form that replaces an existing one inside one
// transaction: "CREATE VIEW" becomes "CREATE OR ALTER VIEW" (Firebird), and so for procedures,
// functions and triggers.
QString ReplacingFbText(const QString& createText);
// The bare name of an object from "[dbo].[Name]", "dbo.Name" or "Name".
QString BareName(const QString& name);
