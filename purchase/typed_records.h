#pragma once
#include "core/record_builder.h"
#include "core/sql_transaction.h"
#include "goods/typed_goods.h"

#include <QString>

// In the caller's transaction, in either dialect, so that a document that fails leaves no
// records behind.
// The goods of a typed row: its own code while that still names the goods; else the goods of
// the same name, pack size and origin, brought up to the row's unit, colour and price;
// else new goods of the simple class at the row's price.
QString GoodsOfTypedRow(SqlTransaction& tx, const TypedGoods& goods);
// New goods of the simple class for a typed row, with the next code of the class taken by
// P_NewMaterial_Mini; the unit and colour are codes already found.
QString NewTypedGoods(SqlTransaction& tx, const TypedGoods& goods, const QString& unitID, int colourID);
// The unit's supplier of that name, created when there is none.
QString SupplierByName(SqlTransaction& tx, const QString& unit, const QString& name);
// The row of a supplier typed by name: an ordinary supplier in use, numbered in its unit.
NewRow TypedSupplierRow(const QString& unit, const QString& name);
