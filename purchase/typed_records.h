#pragma once
#include "core/record_builder.h"
#include "core/sql_transaction.h"
#include "goods/typed_goods.h"

#include <QString>

// Firebird, in the saving transaction, so that a document that fails leaves no records behind.
// The goods of a typed row: its own code while that still names the goods; else the goods of
// the same name, pack size and origin, brought up to the row's unit, colour and price;
// else new goods of the simple class at the row's price.
QString GoodsOfTypedRow(SqlTransaction& tx, const TypedGoods& goods);
// The unit's supplier of that name, created when there is none.
QString SupplierByName(SqlTransaction& tx, const QString& unit, const QString& name);
// The row of a supplier typed by name: an ordinary supplier in use, numbered in its unit.
NewRow TypedSupplierRow(const QString& unit, const QString& name);
