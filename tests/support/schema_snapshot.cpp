/*
 * Reads a Firebird database's system tables and then its rows, and turns both into one long text
 * that can be compared. Each query goes through one helper that makes a text of every result row,
 * with a word such as "column" or "index" in front to tell the kinds apart. The table list read
 * first also drives the dump of rows at the end. Sorting, in SQL or afterwards, keeps the order in
 * which things were created or stored out of the result.
 */
#include "tests/support/schema_snapshot.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <stdexcept>

namespace {
// Runs one query and gives each row as its cells joined by '|'. A failing query throws with the
// error and the SQL, so a snapshot is never returned with a section left out.
QStringList lines(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw std::runtime_error((q.lastError().text() + " " + sql).toStdString());
    QStringList out;
    while (q.next()) {
        QStringList cells;
        // NULL becomes "-" while an empty string stays an empty cell, so the two differ in the
        // snapshot. Trimming takes off the blanks that pad CHAR values.
        for (int i = 0; i < q.record().count(); ++i) cells << (q.isNull(i) ? "-" : q.value(i).toString().trimmed());
        out << cells.join('|');
    }
    return out;
}
}  // namespace

QString SchemaSnapshot(QSqlDatabase db, bool columnPositions) {
    QStringList out;
    // Views live in RDB$RELATIONS too; a null RDB$VIEW_BLR leaves just the tables. Each entry is a
    // name and a type, such as "ACLIENT|0".
    const QStringList tables = lines(db,
        "select trim(RDB$RELATION_NAME), coalesce(RDB$RELATION_TYPE, 0) from RDB$RELATIONS "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null order by 1");
    for (const QString& t : tables) out << "table " + t;
    // Without positions a constant 0 fills that cell, so the line keeps its shape. A default set
    // on the column itself goes before the one of its domain.
    out << lines(db,
        QString("select 'column ' || trim(rf.RDB$RELATION_NAME) || '.' || trim(rf.RDB$FIELD_NAME), %1, ")
            .arg(columnPositions ? "rf.RDB$FIELD_POSITION" : "0") +
        "f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_SCALE, f.RDB$FIELD_PRECISION, "
        "coalesce(rf.RDB$NULL_FLAG, 0), cast(coalesce(rf.RDB$DEFAULT_SOURCE, f.RDB$DEFAULT_SOURCE) as varchar(200)), "
        "f.RDB$CHARACTER_SET_ID "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    // The inner select puts the index segments in key order before list() joins them, so a key on
    // (A, B) does not read the same as one on (B, A).
    out << lines(db,
        "select 'constraint ' || trim(c.RDB$RELATION_NAME) || ' ' || trim(c.RDB$CONSTRAINT_TYPE) || ' ' || "
        "trim(c.RDB$CONSTRAINT_NAME), (select list(trim(s.RDB$FIELD_NAME), ',') from (select * from RDB$INDEX_SEGMENTS "
        "order by RDB$FIELD_POSITION) s where s.RDB$INDEX_NAME = c.RDB$INDEX_NAME) from RDB$RELATION_CONSTRAINTS c "
        "where c.RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') order by 1");
    // Indexes whose names start with RDB$ are those Firebird names itself for constraints. Their
    // numbers depend on the order of creation, and the keys behind them are already in the
    // constraint lines.
    out << lines(db,
        "select 'index ' || trim(i.RDB$RELATION_NAME) || ' ' || trim(i.RDB$INDEX_NAME), coalesce(i.RDB$UNIQUE_FLAG, 0), "
        "coalesce(i.RDB$INDEX_TYPE, 0), (select list(trim(s.RDB$FIELD_NAME), ',') from (select * from "
        "RDB$INDEX_SEGMENTS order by RDB$FIELD_POSITION) s where s.RDB$INDEX_NAME = i.RDB$INDEX_NAME), "
        "cast(i.RDB$EXPRESSION_SOURCE as varchar(500)) from RDB$INDICES i "
        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 and i.RDB$INDEX_NAME not starting with 'RDB$' order by 1");
    out << lines(db,
        "select 'view ' || trim(RDB$RELATION_NAME), RDB$VIEW_SOURCE from RDB$RELATIONS "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is not null order by 1");
    out << lines(db,
        "select 'procedure ' || trim(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE from "
        "RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    out << lines(db,
        "select 'parameter ' || trim(RDB$PROCEDURE_NAME) || '.' || trim(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE, "
        "RDB$PARAMETER_NUMBER from RDB$PROCEDURE_PARAMETERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    out << lines(db,
        "select 'function ' || trim(RDB$FUNCTION_NAME) from RDB$FUNCTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    out << lines(db,
        "select 'exception ' || trim(RDB$EXCEPTION_NAME), RDB$MESSAGE from RDB$EXCEPTIONS "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    out << lines(db,
        "select 'generator ' || trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    out << lines(db,
        "select 'trigger ' || trim(RDB$TRIGGER_NAME), RDB$TRIGGER_SOURCE from RDB$TRIGGERS "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    for (const QString& t : tables) {
        // Takes the name off the type again: "ACLIENT|0" gives "ACLIENT".
        const QString table = t.section('|', 0, 0);
        // Columns by name: the order of an upgraded table differs.
        QStringList columns = lines(db, "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '" +
                                            table + "' order by 1");
        // Quoted, a column name that is also an SQL keyword still works in the select. The names
        // come from the system table, so their case is already exact.
        for (QString& c : columns) c = '"' + c + '"';
        QStringList rows = lines(db, "select " + columns.join(", ") + " from " + table);
        // The select has no order of its own, so the finished texts are sorted. Equal rows all
        // stay, and a difference in their number shows.
        rows.sort();
        for (const QString& r : rows) out << "row " + table + ' ' + r;
    }
    return out.join('\n') + '\n';
}
