#pragma once
#include <QString>

// The services of the reports (reports/stock_list.cpp): the stock quantity list of the stock
// on hand. The filter begins with " and ", having follows the grouping; emptyMessage 'Y' says
// when nothing qualifies.
void PrintStockNumTable(const QString& storeName, const QString& maker, const QString& date, const QString& filter,
                        const QString& having, char emptyMessage, bool selfNo);
