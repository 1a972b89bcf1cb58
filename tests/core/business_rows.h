#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// Rows in tables that other subsystems define: the table is created with just the columns a
// test needs when the schema does not have it yet, and a row is inserted with the given
// values, every other NOT NULL column taking an empty value of its type.
void EnsureTable(QSqlDatabase db, const QString& table, const QString& columns);
void InsertRow(QSqlDatabase db, const QString& table, const QVariantMap& values);
