#pragma once
#include "core/code_vocabulary.h"

#include <QSqlDatabase>
#include <QString>

// Brings the code tables of an open Firebird database to what the program relies on:
// a missing table is made from its definition with its seed rows; missing columns are
// added; missing system rows are inserted and fixed names restored; the stored-value card
// is moved to its code -1.  Running it again changes nothing.  The schema upgrade calls it.
bool EnsureCodeTables(QSqlDatabase db, QString* error);

// Renames warehouse storePosID of a unit together with the client and supplier rows that
// mirror it in that unit (types "00" and "02"), in one transaction.
class SqlTransaction;
void RenameStorePos(SqlTransaction& tx, const QString& unit, const QString& storePosID, const QString& name,
                    const QString& abbr);   // throws SqlError
bool RenameStorePos(const QString& unit, const QString& storePosID, const QString& name, const QString& abbr);
