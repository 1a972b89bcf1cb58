#pragma once
#include <QVariant>

class TResultModel;

// The text colour of a stock-in cell: a used-up batch and a validity date within the warning
// months in red, goods in stock for over a year in blue and over half a year in green.
// Null for every other cell.
QVariant StockInCellColor(const TResultModel* model, int row, int column);
