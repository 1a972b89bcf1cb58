#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Tables the pickers list, made in the test database when the schema does not hold them yet.
void EnsureTable(const QString& name, const QString& createSql);
void ExecAll(const QStringList& statements);
// Rows inserted in one statement block: the fastest way to a large list.
void InsertRows(const QString& table, const QString& columns, const QList<QVariantList>& rows);
// Makes the logged-in operator a member of a group that holds the given codes.
void LogInAs(const QString& operatorID, const QString& groupID, const QStringList& codes);
