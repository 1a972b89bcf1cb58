#pragma once
#include "core/schema_series.h"

#include <QList>
#include <QString>
#include <QStringList>

// One definition per table: its columns, key, indexes and fixed rows.  The Firebird and the
// SQL Server DDL are both rendered from it; the fresh database, the schema upgrade and the
// length checks of entry windows read it.  A subsystem keeps the definitions of its tables in
// its own schema folder (<folder>/schema/NAME.table.cpp), where they register themselves.
namespace schema {

enum class ColumnType {
    Text,       // varchar(n)       / nvarchar(n)
    Char,       // char(n)          / nchar(n)
    Int,        // integer          / int
    SmallInt,   // smallint         / tinyint
    BigInt,     // bigint           / bigint
    Money,      // double precision / float
    Quantity,   // double precision / float
    Double,     // double precision / float: rates, points and other measures
    Real,       // float            / float
    Date,       // timestamp        / datetime: a date with its time of day
    Day,        // date             / datetime
};

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 0;            // characters, for Text and Char
    bool required = false;     // NOT NULL
    QString defaultValue;      // an SQL literal both dialects read alike ("0", "'-'"), or empty
    bool identity = false;     // numbered by the database itself

    ColumnDef notNull() const;
    ColumnDef byDefault(const char* literal) const;
    ColumnDef generated() const;
    bool isText() const { return type == ColumnType::Text || type == ColumnType::Char; }
};

ColumnDef Text(const char* name, int length);
ColumnDef Char(const char* name, int length);
ColumnDef Int(const char* name);
ColumnDef SmallInt(const char* name);
ColumnDef BigInt(const char* name);
ColumnDef Money(const char* name);
ColumnDef Quantity(const char* name);
ColumnDef Double(const char* name);
ColumnDef Real(const char* name);
ColumnDef Date(const char* name);
ColumnDef Day(const char* name);

struct PrimaryKey {
    QString name;
    QStringList columns;
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    bool isDescending = false;   // read from the largest value down (the max + 1 lookups)
    QString fbExpression;        // Firebird only: an index over this expression of the row

    IndexDef descending() const;
};
IndexDef Index(const char* name, QStringList columns);
IndexDef UniqueIndex(const char* name, QStringList columns);
// A Firebird index over an expression (COMPUTED BY); the columns it reads are named for the
// record.  SQL Server has no such index: the statement of that dialect is empty.
IndexDef ExpressionIndex(const char* name, QStringList columns, const char* firebirdExpression);

// A value of a fixed row: a text, a number or NULL.
class Value {
public:
    Value(const char* text);   // NOLINT: rows read as lists of plain values
    Value(int number);         // NOLINT
    Value(double number);      // NOLINT
    Value() = default;         // NULL
    static Value Null();
    static Value Now();        // the moment the row is written
    QString Sql(bool firebird) const;   // the literal of the dialect
    QString text() const { return text_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isText() const { return kind_ == Kind::Text; }

private:
    enum class Kind { Text, Number, Null, Now };
    Kind kind_ = Kind::Null;
    QString text_;
};

enum class RowKind {
    Seed,      // written once, when the table is made; the shop may change or delete them
    System,    // system rows: every upgrade adds those missing, the shop's own names stay
    Fixed,     // system rows: every upgrade adds those missing and restores their values
};

struct RowSet {
    RowKind kind = RowKind::Seed;
    QStringList columns;
    QStringList match;                 // the columns that find a system row; Seed: unused
    QList<QList<Value>> rows;
};
RowSet SeedRows(QStringList columns, QList<QList<Value>> rows);
RowSet SystemRows(QStringList columns, QStringList match, QList<QList<Value>> rows);
RowSet FixedRows(QStringList columns, QStringList match, QList<QList<Value>> rows);

// A Firebird exception that the procedures over the table raise.
struct FbException {
    QString name;
    QString message;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns{};
    PrimaryKey key{};                     // no columns: the table has no key
    QList<IndexDef> indexes{};
    QList<RowSet> rows{};
    bool temporary = false;               // per-connection work table (Firebird global temporary)
    // Kept by triggers from another table: no program code, exchange file or code change
    // writes it.
    bool derived = false;
    SchemaGroup group = SchemaGroup::Every;   // the series whose upgrade creates it
    bool medicalSeedsOnly = false;        // the upgrade writes its seed rows in the medical series only
    QList<FbException> exceptions{};

    const ColumnDef* column(const QString& name) const;   // without regard to case
};

// Registers a definition at start-up; a table file holds one such object per table.
struct RegisterTable {
    explicit RegisterTable(const TableDef& table);
};

}  // namespace schema

using schema::TableDef;
using schema::ColumnDef;

// Every registered table, ordered by name.
const QList<const TableDef*>& TableDefs();
// A table by name, without regard to case; nullptr when no table has that name.
const TableDef* FindTable(const QString& name);
// The width of a text column (0 when the table or column is unknown or not text).
int ColumnWidth(const QString& table, const QString& column);

// The DDL of one dialect, one statement per entry (no trailing ';').
QString ColumnTypeSql(const ColumnDef& c, bool firebird);   // "VARCHAR(15)" / "nvarchar(15)"
QString CreateTableSql(const TableDef& t, bool firebird);
QString CreateIndexSql(const TableDef& t, const schema::IndexDef& ix, bool firebird);
QStringList CreateExceptionSql(const TableDef& t);              // Firebird only
// The statements of the fixed rows: the rows written when the table is made (seed and
// system rows) or only the system rows, which every upgrade runs again.
QStringList TableRowsSql(const TableDef& t, bool firebird, bool systemOnly = false);
