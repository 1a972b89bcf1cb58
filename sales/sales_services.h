#pragma once
#include <QString>

// The services of sales (sales/sale_prices.cpp): the client's last price of the goods, empty
// when they never bought it; after a reported failure of the query false, and the price left as
// it was.
bool GetLastSalePrice(const QString& clientID, const QString& goodsID, QString& price);
