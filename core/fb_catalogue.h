#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What a Firebird database holds, read from its system tables.  Names are compared in upper
// case, as Firebird stores unquoted identifiers.
struct FbColumnInfo {
    int fieldType = 0;     // RDB$FIELD_TYPE: 7 smallint, 8 integer, 10 float, 27 double, 14 char, 37 varchar …
    int length = 0;        // characters, for char and varchar
    bool notNull = false;
    bool isText() const { return fieldType == 14 || fieldType == 37; }
    bool isWholeNumber() const { return fieldType == 7 || fieldType == 8 || fieldType == 16; }
};

class FbCatalogue {
public:
    explicit FbCatalogue(QSqlDatabase db) : db_(db) {}
    bool TableExists(const QString& table);   // user tables only
    bool ViewExists(const QString& view);
    bool ProcedureExists(const QString& name);
    bool IndexExists(const QString& name);
    // The columns of an index in their order (upper case); none for an index over an expression.
    QStringList IndexColumns(const QString& name);
    bool ColumnExists(const QString& table, const QString& column);
    QHash<QString, FbColumnInfo> Columns(const QString& table);   // keyed by upper-case name
    QString PrimaryKey(const QString& table, QStringList* columns);   // constraint name, "" when none
    // Views and procedures that use the column (or the whole object when column is empty).
    QStringList Dependents(const QString& object, const QString& column = QString());
    bool IsView(const QString& name);
    qint64 Count(const QString& table);

private:
    QString value(const QString& sql, const QVariantList& values);
    QSqlDatabase db_;
};

// "table.column" or "table": does it exist?
bool FbHasAll(FbCatalogue& cat, const QStringList& needs);
