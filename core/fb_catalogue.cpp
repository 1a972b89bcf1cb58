/*
 * Answers questions about a Firebird database by querying its RDB$ system tables over one
 * connection. The existence tests and Count go through value, which reduces a query to the text of
 * one field; the methods that return lists walk their rows themselves. Names bound as parameters
 * are upper-cased first, and column, constraint and object names are trimmed on the way back,
 * because the system tables can pad them with blanks. Nothing is cached, so each call queries
 * again.
 */
#include "core/fb_catalogue.h"

#include "core/sql_transaction.h"

#include <QSqlQuery>

// Gives the first field of the first row as trimmed text. The existence tests can compare it with
// "0" because count(*) yields a row even when nothing matches.
QString FbCatalogue::value(const QString& sql, const QVariantList& values) {
    QSqlQuery q = SqlExec(db_, sql, values);
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// RDB$RELATIONS holds tables and views alike; the test for a null RDB$VIEW_BLR keeps views out, so
// a view's name gives false here and true in ViewExists.
bool FbCatalogue::TableExists(const QString& t) {
    return value(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 and "
                                "RDB$VIEW_BLR is null and RDB$RELATION_NAME = ?"),
                 {t.toUpper()}) != QLatin1String("0");
}

bool FbCatalogue::ViewExists(const QString& v) {
    return value(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0 and "
                                "RDB$VIEW_BLR is not null and RDB$RELATION_NAME = ?"),
                 {v.toUpper()}) != QLatin1String("0");
}

bool FbCatalogue::ProcedureExists(const QString& p) {
    return value(QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$SYSTEM_FLAG = 0 and "
                                "RDB$PROCEDURE_NAME = ?"),
                 {p.toUpper()}) != QLatin1String("0");
}

// Unlike the tests above, this has no filter on the system flag, so Firebird's own indices count
// as well.
bool FbCatalogue::IndexExists(const QString& i) {
    return value(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = ?"), {i.toUpper()}) !=
           QLatin1String("0");
}

QStringList FbCatalogue::IndexColumns(const QString& i) {
    QSqlQuery q = SqlExec(db_,
                          QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = ? "
                                         "order by RDB$FIELD_POSITION"),
                          {i.toUpper()});
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

bool FbCatalogue::ColumnExists(const QString& t, const QString& c) {
    return value(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and "
                                "RDB$FIELD_NAME = ?"),
                 {t.toUpper(), c.toUpper()}) != QLatin1String("0");
}

QHash<QString, FbColumnInfo> FbCatalogue::Columns(const QString& t) {
    QHash<QString, FbColumnInfo> out;
    // A column takes its type and length from the domain named by RDB$FIELD_SOURCE. NOT NULL may
    // be set on the column or on that domain, so the coalesce asks both and falls back to 0,
    // nullable.
    QSqlQuery q = SqlExec(db_,
                          QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, "
                                         "coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) from RDB$RELATION_FIELDS rf "
                                         "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                         "where rf.RDB$RELATION_NAME = ?"),
                          {t.toUpper()});
    while (q.next())
        out.insert(q.value(0).toString(), FbColumnInfo{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt() == 1});
    return out;
}

// The join gives one row per key column, each repeating the constraint name: a key PK_X over A and
// B returns "PK_X" and fills columns with A, B. The list is cleared first, so it ends empty for a
// table without a key; columns may be null.
QString FbCatalogue::PrimaryKey(const QString& t, QStringList* columns) {
    QSqlQuery q = SqlExec(db_,
                          QStringLiteral("select trim(rc.RDB$CONSTRAINT_NAME), trim(s.RDB$FIELD_NAME) from "
                                         "RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s on "
                                         "s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME where rc.RDB$RELATION_NAME = ? and "
                                         "rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' order by s.RDB$FIELD_POSITION"),
                          {t.toUpper()});
    QString name;
    if (columns) columns->clear();
    while (q.next()) {
        name = q.value(0).toString();
        if (columns) *columns << q.value(1).toString();
    }
    return name;
}

QStringList FbCatalogue::Dependents(const QString& object, const QString& column) {
    // Types 1 (view) and 5 (procedure); a view depends on its own relation under type 1 too.
    QString sql = QStringLiteral("select distinct trim(RDB$DEPENDENT_NAME) from RDB$DEPENDENCIES where "
                                 "RDB$DEPENDED_ON_NAME = ? and RDB$DEPENDENT_TYPE in (1, 5) and "
                                 "RDB$DEPENDENT_NAME <> RDB$DEPENDED_ON_NAME");
    QVariantList values{object.toUpper()};
    if (!column.isEmpty()) {
        // The second placeholder and its value are added together, keeping their order in step.
        sql += QStringLiteral(" and RDB$FIELD_NAME = ?");
        values << column.toUpper();
    }
    QSqlQuery q = SqlExec(db_, sql, values);
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

bool FbCatalogue::IsView(const QString& name) { return ViewExists(name); }

qint64 FbCatalogue::Count(const QString& t) {
    // A table name cannot be a bound parameter, so t becomes part of the statement and must be a
    // valid identifier.
    return value(QStringLiteral("select count(*) from ") + t, {}).toLongLong();
}

bool FbHasAll(FbCatalogue& cat, const QStringList& needs) {
    for (const QString& n : needs) {
        const int dot = n.indexOf('.');
        // "ORDERS.ID" has its dot at 6 and asks for column ID of ORDERS; "ORDERS" asks for the
        // table. The first miss ends the search, and an empty list gives true.
        if (dot < 0 ? !cat.TableExists(n) : !cat.ColumnExists(n.left(dot), n.mid(dot + 1))) return false;
    }
    return true;
}
