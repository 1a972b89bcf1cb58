#pragma once
#include <QString>

// The services of purchasing.
// Purchase orders reopened in their window, shown modally (purchase/purchase_order_window.cpp):
// 'E' modify, any other letter browse; the stock-in straight from the order.
void ReopenInDent(char mode, const QString& inDentNo);
void ReopenInDentToStockIn(const QString& inDentNo);
// A stock-in document reopened in its window, shown modally (purchase/stock_in_window.cpp):
// 'E' modify, 'V' audit, 'F' special items, 'C' price adjustment, any other letter browse.
void ReopenInMemo(char mode, const QString& inWareNo);
// Suppliers found by name or created (purchase/supplier_records.cpp); false after a reported
// failure, and then no ID.
bool FindOrAddSupplier(const QString& unit, const QString& supplierName, QString& supplierID);
bool EnsureOpeningSupplier(const QString& unit);
