/*
 * Collects the table definitions that register themselves at start-up and renders them as DDL and
 * row statements for Firebird or SQL Server. Small builder functions return columns, indexes,
 * values and row sets by value; RegisterTable then adds the address of a finished definition to
 * one shared list. TableDefs sorts that list when it is first asked for after a registration, and
 * the lookups by name go through it. The rendering functions only turn a definition into text and
 * execute nothing.
 */
#include "core/table_def.h"

#include <algorithm>

namespace schema {
namespace {
ColumnDef make(const char* name, ColumnType type, int length = 0) {
    ColumnDef c;
    c.name = QString::fromLatin1(name);
    c.type = type;
    c.length = length;
    return c;
}

// A local static is built on first use, so registrations that run during the static initialisation
// of other source files find a ready list, whatever order those files start in.
QList<const TableDef*>& registry() {
    static QList<const TableDef*> tables;
    return tables;
}
// Constant initialisation sets this before any registering constructor can run.
bool sorted = false;
}  // namespace

// The modifiers work on a copy, so they chain on a temporary: Int("Qty").notNull().byDefault("0")
// gives a required column with default 0.
ColumnDef ColumnDef::notNull() const {
    ColumnDef c = *this;
    c.required = true;
    return c;
}
ColumnDef ColumnDef::byDefault(const char* literal) const {
    ColumnDef c = *this;
    // The literal enters the DDL as written, so a text default must bring its own quotes.
    c.defaultValue = QString::fromUtf8(literal);
    return c;
}
ColumnDef ColumnDef::generated() const {
    ColumnDef c = *this;
    c.identity = true;
    return c;
}

ColumnDef Text(const char* name, int length) { return make(name, ColumnType::Text, length); }
ColumnDef Char(const char* name, int length) { return make(name, ColumnType::Char, length); }
ColumnDef Int(const char* name) { return make(name, ColumnType::Int); }
ColumnDef SmallInt(const char* name) { return make(name, ColumnType::SmallInt); }
ColumnDef BigInt(const char* name) { return make(name, ColumnType::BigInt); }
ColumnDef Money(const char* name) { return make(name, ColumnType::Money); }
ColumnDef Quantity(const char* name) { return make(name, ColumnType::Quantity); }
ColumnDef Double(const char* name) { return make(name, ColumnType::Double); }
ColumnDef Real(const char* name) { return make(name, ColumnType::Real); }
ColumnDef Date(const char* name) { return make(name, ColumnType::Date); }
ColumnDef Day(const char* name) { return make(name, ColumnType::Day); }

IndexDef IndexDef::descending() const {
    IndexDef ix = *this;
    ix.isDescending = true;
    return ix;
}
IndexDef Index(const char* name, QStringList columns) {
    IndexDef ix;
    ix.name = QString::fromLatin1(name);
    ix.columns = std::move(columns);
    return ix;
}
IndexDef UniqueIndex(const char* name, QStringList columns) {
    IndexDef ix = Index(name, std::move(columns));
    ix.unique = true;
    return ix;
}
IndexDef ExpressionIndex(const char* name, QStringList columns, const char* firebirdExpression) {
    IndexDef ix = Index(name, std::move(columns));
    ix.fbExpression = QString::fromLatin1(firebirdExpression);
    return ix;
}

Value::Value(const char* text) : kind_(Kind::Text), text_(QString::fromUtf8(text)) {}
Value::Value(int number) : kind_(Kind::Number), text_(QString::number(number)) {}
Value::Value(double number) : kind_(Kind::Number), text_(QString::number(number)) {}
Value Value::Null() { return Value(); }
Value Value::Now() {
    Value v;
    v.kind_ = Kind::Now;
    return v;
}

// Numbers, NULL and the current time come out bare. Text is quoted with its inner quotes doubled:
// 5' pipe becomes '5'' pipe' for Firebird and N'5'' pipe' for SQL Server.
QString Value::Sql(bool firebird) const {
    switch (kind_) {
    case Kind::Null: return QStringLiteral("NULL");
    case Kind::Number: return text_;
    case Kind::Now: return firebird ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("getdate()");
    case Kind::Text: break;
    }
    QString s = text_;
    s.replace('\'', QStringLiteral("''"));
    // N'…': Chinese text reaches an nvarchar column whole whatever the server's collation.
    return (firebird ? QStringLiteral("'") : QStringLiteral("N'")) + s + '\'';
}

RowSet SeedRows(QStringList columns, QList<QList<Value>> rows) {
    return {RowKind::Seed, std::move(columns), {}, std::move(rows)};
}
RowSet SystemRows(QStringList columns, QStringList match, QList<QList<Value>> rows) {
    return {RowKind::System, std::move(columns), std::move(match), std::move(rows)};
}
RowSet FixedRows(QStringList columns, QStringList match, QList<QList<Value>> rows) {
    return {RowKind::Fixed, std::move(columns), std::move(match), std::move(rows)};
}

const ColumnDef* TableDef::column(const QString& n) const {
    for (const ColumnDef& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Only the address is kept, so the definition must live as long as the list is used. Clearing the
// flag makes the next TableDefs() call sort again.
RegisterTable::RegisterTable(const TableDef& table) {
    registry() << &table;
    sorted = false;
}
}  // namespace schema

using namespace schema;

// Returns the registry itself, not a copy. A later registration appends to it and the next call
// reorders it in place, so nothing may register while a caller walks the list.
const QList<const TableDef*>& TableDefs() {
    QList<const TableDef*>& all = registry();
    if (!sorted) {
        std::sort(all.begin(), all.end(), [](const TableDef* a, const TableDef* b) {
            return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
        });
        sorted = true;
    }
    return all;
}

const TableDef* FindTable(const QString& name) {
    for (const TableDef* t : TableDefs())
        if (t->name.compare(name, Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

int ColumnWidth(const QString& table, const QString& column) {
    const TableDef* t = FindTable(table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    return c && c->isText() ? c->length : 0;
}

QString ColumnTypeSql(const ColumnDef& c, bool fb) {
    switch (c.type) {
    case ColumnType::Text:
        return (fb ? QStringLiteral("VARCHAR(%1)") : QStringLiteral("nvarchar(%1)")).arg(c.length);
    case ColumnType::Char: return (fb ? QStringLiteral("CHAR(%1)") : QStringLiteral("nchar(%1)")).arg(c.length);
    case ColumnType::Int: return fb ? QStringLiteral("INTEGER") : QStringLiteral("int");
    // A tinyint holds 0 to 255 while a Firebird SMALLINT is signed, so only values from 0 to 255
    // fit both dialects.
    case ColumnType::SmallInt: return fb ? QStringLiteral("SMALLINT") : QStringLiteral("tinyint");
    case ColumnType::BigInt: return fb ? QStringLiteral("BIGINT") : QStringLiteral("bigint");
    case ColumnType::Money:
    case ColumnType::Quantity:
    case ColumnType::Double: return fb ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("float");
    case ColumnType::Real: return fb ? QStringLiteral("FLOAT") : QStringLiteral("float");
    case ColumnType::Date: return fb ? QStringLiteral("TIMESTAMP") : QStringLiteral("datetime");
    case ColumnType::Day: return fb ? QStringLiteral("DATE") : QStringLiteral("datetime");
    }
    return QString();
}

namespace {
// Firebird folds unquoted names to upper case, so its catalogue has to be searched with upper-case
// names. The brackets let SQL Server take reserved words as names.
QString name(const QString& n, bool fb) { return fb ? n : '[' + n + ']'; }

QString columnSql(const ColumnDef& c, bool fb) {
    QString s = name(c.name, fb) + ' ' + ColumnTypeSql(c, fb);
    if (c.identity) s += fb ? QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY") : QStringLiteral(" IDENTITY (1, 1)");
    // Firebird's grammar wants DEFAULT before NOT NULL, so the order of these steps matters.
    if (!c.defaultValue.isEmpty()) s += QStringLiteral(" DEFAULT ") + c.defaultValue;
    // An identity column is NOT NULL even when notNull() was not called. SQL Server gets an
    // explicit NULL because its implied nullability depends on session and database settings.
    if (c.required || c.identity) s += QStringLiteral(" NOT NULL");
    else if (!fb) s += QStringLiteral(" NULL");
    return s;
}

// Builds the condition that finds a system row by its own values: match column Code with value 3
// gives "Code = 3". A match column must be among the set's columns and hold a value, since a
// missing one reads as NULL and "= NULL" is true for no row.
QString where(const RowSet& set, const QList<Value>& row, bool fb) {
    QStringList terms;
    for (const QString& m : set.match) terms << m + QStringLiteral(" = ") + row.value(set.columns.indexOf(m)).Sql(fb);
    return terms.join(QStringLiteral(" AND "));
}

QString rowSql(const TableDef& t, const RowSet& set, const QList<Value>& row, bool fb) {
    QStringList values;
    for (const Value& v : row) values << v.Sql(fb);
    const QString cols = set.columns.join(QStringLiteral(", "));
    // The parts go into a single arg call, so a "%1" inside a row's text is not taken for a
    // placeholder.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, cols, values.join(QStringLiteral(", ")));
    switch (set.kind) {
    case RowKind::Seed: return insert;
    case RowKind::System:
        // Firebird has no IF outside procedural code. RDB$DATABASE holds exactly one row, so the
        // SELECT yields the new row once, or nothing when a matching row exists.
        if (fb)
            return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4)")
                .arg(t.name, cols, values.join(QStringLiteral(", ")), where(set, row, fb));
        return QStringLiteral("IF NOT EXISTS (SELECT 1 FROM %1 WHERE %2) ").arg(t.name, where(set, row, fb)) + insert;
    case RowKind::Fixed: break;
    }
    if (fb)
        return QStringLiteral("UPDATE OR INSERT INTO %1 (%2) VALUES (%3) MATCHING (%4)")
            .arg(t.name, cols, values.join(QStringLiteral(", ")), set.match.join(QStringLiteral(", ")));
    // Match columns stay out of SET because they already hold the values that found the row; at
    // least one other column must remain, or SET would be empty. With columns Code and Name, match
    // Code and row 1, "A", this gives SET Name = N'A' WHERE Code = 1.
    QStringList assign;
    for (int i = 0; i < set.columns.size(); ++i)
        if (!set.match.contains(set.columns[i])) assign << set.columns[i] + QStringLiteral(" = ") + values.value(i);
    const QString w = where(set, row, fb);
    return QStringLiteral("IF EXISTS (SELECT 1 FROM %1 WHERE %2) UPDATE %1 SET %3 WHERE %2 ELSE ")
               .arg(t.name, w, assign.join(QStringLiteral(", "))) +
           insert;
}
}  // namespace

QString CreateTableSql(const TableDef& t, bool fb) {
    QStringList items;
    for (const ColumnDef& c : t.columns) items << QStringLiteral("  ") + columnSql(c, fb);
    if (!t.key.columns.isEmpty()) {
        QStringList cols;
        for (const QString& k : t.key.columns) cols << name(k, fb);
        items << QStringLiteral("  CONSTRAINT %1 PRIMARY KEY (%2)").arg(name(t.key.name, fb), cols.join(QStringLiteral(", ")));
    }
    // SQL Server gets an ordinary table even when temporary is set. In Firebird the definition of
    // a global temporary table is permanent but its rows belong to one connection, and PRESERVE
    // ROWS keeps them past a commit.
    const QString head = fb ? (t.temporary ? QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ") : QStringLiteral("CREATE TABLE "))
                            : QStringLiteral("CREATE TABLE [dbo].");
    return head + name(t.name, fb) + QStringLiteral(" (\n") + items.join(QStringLiteral(",\n")) + QStringLiteral("\n)") +
           (fb && t.temporary ? QStringLiteral(" ON COMMIT PRESERVE ROWS") : QString());
}

QString CreateIndexSql(const TableDef& t, const IndexDef& ix, bool fb) {
    // The unique and descending flags have no effect on an expression index. Callers have to skip
    // the empty statement that SQL Server gets.
    if (!ix.fbExpression.isEmpty())
        return fb ? QStringLiteral("CREATE INDEX %1 ON %2 COMPUTED BY (%3)").arg(ix.name, t.name, ix.fbExpression) : QString();
    QString s = QStringLiteral("CREATE ") + (ix.unique ? QStringLiteral("UNIQUE ") : QString());
    // DESC is appended to this copy, as the column lookup below still needs the bare names.
    QStringList cols = ix.columns;
    QStringList nullable;
    if (fb) {
        // Firebird orders a whole index one way.
        if (ix.isDescending) s += QStringLiteral("DESCENDING ");
    } else {
        // The max + 1 lookups read the last column from the top.
        if (ix.isDescending) cols.last() += QStringLiteral(" DESC");
        // SQL Server counts NULLs as equal in a unique index, Firebird does not: leave them out.
        if (ix.unique)
            for (const QString& c : ix.columns)
                if (const ColumnDef* d = t.column(c); d && !d->required) nullable << c + QStringLiteral(" IS NOT NULL");
    }
    s += QStringLiteral("INDEX %1 ON %2 (%3)").arg(ix.name, t.name, cols.join(QStringLiteral(", ")));
    // A unique index over a required A and a nullable B ends in "(A, B) WHERE B IS NOT NULL", so
    // rows without B may repeat the same A.
    if (!nullable.isEmpty()) s += QStringLiteral(" WHERE ") + nullable.join(QStringLiteral(" AND "));
    return s;
}

QStringList CreateExceptionSql(const TableDef& t) {
    QStringList out;
    for (const FbException& e : t.exceptions) {
        // replace() changes the string in place, so it works on a copy and leaves the definition
        // as it is.
        QString m = e.message;
        out << QStringLiteral("CREATE EXCEPTION %1 '%2'").arg(e.name, m.replace('\'', QStringLiteral("''")));
    }
    return out;
}

// Statements follow the order of the definition, so a row that others refer to must stand before
// them. Without systemOnly the result includes the plain INSERTs of seed rows, which would add
// those rows again or hit the key if run twice.
QStringList TableRowsSql(const TableDef& t, bool fb, bool systemOnly) {
    QStringList out;
    for (const RowSet& set : t.rows) {
        if (systemOnly && set.kind == RowKind::Seed) continue;
        for (const QList<Value>& row : set.rows) out << rowSql(t, set, row, fb);
    }
    return out;
}
