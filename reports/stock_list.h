#pragma once
#include <QString>

// The select of the stock quantity list: stock on hand per unit, warehouse and goods from the
// stock batches, service items left out; `filter` begins with " and " (alias a the batches,
// b the goods), `having` follows the grouping (a having clause or empty).
QString StockListSql(const QString& filter, const QString& having);
