#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The program's schema as its schema files state it, read back into tables, columns, keys,
// indexes, fixed rows, views and procedures.  The fresh database and the schema upgrade
// both work from this one text: the upgrade compares it with the connected database.

struct SchemaColumn {
    QString name;
    QString type;         // data type as written: "varchar(15)", "double precision", "[varchar] (15)"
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
    QString file;
    bool temporary = false;       // per-connection work table (Firebird global temporary)
    QList<SchemaColumn> columns;
    QString keyName;
    QStringList keyColumns;
    QStringList ddl;              // CREATE TABLE, key and index statements, in file order
    QStringList rows;             // fixed rows: INSERT / UPDATE / DELETE statements
    const SchemaColumn* column(const QString& name) const;
};

struct SchemaRoutine {             // a view or a stored procedure (or function)
    QString name;
    QString file;
    QString text;                  // one statement, "CREATE VIEW …" / "CREATE PROCEDURE …"
};

struct SchemaCatalogue {
    QList<SchemaTable> tables;     // in file order
    QList<SchemaIndex> indexes;
    QList<SchemaRoutine> views;
    QList<SchemaRoutine> procedures;
    const SchemaTable* table(const QString& name) const;
    const SchemaRoutine* view(const QString& name) const;
    const SchemaRoutine* procedure(const QString& name) const;
};

// Parsed once per dialect from the schema files carried by the program.
const SchemaCatalogue& ProgramSchema(bool firebird);
// Parses a list of (file name, text) pairs; the tests use it on small texts.
SchemaCatalogue ParseSchema(const QList<QPair<QString, QString>>& files, bool firebird);

// The statement of a view or procedure in the form that replaces an existing one inside one
// transaction: "CREATE VIEW" becomes "CREATE OR ALTER VIEW" (Firebird).
QString ReplacingFbText(const QString& createText);
// The bare name of an object from "[dbo].[Name]", "dbo.Name" or "Name".
QString BareName(const QString& name);
