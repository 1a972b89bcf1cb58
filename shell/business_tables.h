#pragma once
#include <QStringList>

class SqlTransaction;

// Empties the tables in the caller's transaction, each with the dialect's emptying word.
void EmptyTables(SqlTransaction& tx, const QStringList& tables);
// The tables of the business data; 'M' adds the goods and their classes.
QStringList BusinessTables(char mode);
