#pragma once
#include <QString>

class SqlTransaction;

// The other side of borrowed or lent money kept as a record of its own, inside the save that
// books the money: the person money was lent to as a client (expense type 4), the lender as a
// supplier (income type 2).  Nothing is added when the unit already has one of that name.
void EnsureLoanClient(SqlTransaction& tx, const QString& unit, const QString& name, const QString& supplierID);
void EnsureLenderSupplier(SqlTransaction& tx, const QString& unit, const QString& name, const QString& clientID);
