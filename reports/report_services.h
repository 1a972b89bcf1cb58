#pragma once
#include "reports/report_fragments.h"

#include <QString>

// The services of the reports (reports/stock_list.cpp): the stock quantity list of the stock
// on hand. The filter begins with " and ", having follows the grouping; emptyMessage 'Y' says
// when nothing qualifies.
void PrintStockNumTable(const QString& storeName, const QString& maker, const QString& date, const QString& filter,
                        const QString& having, char emptyMessage, bool selfNo);

// One salesperson's sales of the current unit by day, client, goods and prices (right "DS"),
// previewed; the condition narrows the rows; nothing to show says so.
void SellerSalesReport(const QString& period, const QString& maker, const QString& date, const TSqlFragment& condition,
                       const QString& seller, bool nonZeroOnly);
