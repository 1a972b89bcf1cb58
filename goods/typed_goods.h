#pragma once
#include <QString>

// A goods row typed by name in the concise mode.
struct TypedGoods {
    QString id;        // the code the row carries, if any
    QString name, pattern, unit, colour, origin;
    double price = 0;
    // The price is the sale price (Retail_Price) of the sales window; new goods then take it
    // from the sale itself, not from the record.
    bool salePrice = false;
};
