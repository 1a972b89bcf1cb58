#pragma once
#include "tests/goods/stock_fixture.h"

// One sale of a goods item from warehouse 1 on a day (YYYY-MM-DD), drawn first in first out.
inline void SellOn(const char* goods, double qty, const char* date, const char* doc) {
    TStockOutLine l = stock_fixture::Line(goods, qty);
    l.OutDate = QString::fromLatin1(date);
    stock_fixture::SaveDocument({l}, 'F', QString::fromLatin1(doc));
}
