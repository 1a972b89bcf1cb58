#pragma once
#include "common/grid_columns.h"

#include <QList>
#include <QString>
#include <functional>

class TStringGrid;

// The column widths an operator keeps for a grid in ACol.ini: one section per window, one key per
// column (GridColumn::key; a column with an empty key keeps none).  `colOf` gives a column's
// place on screen.
using GridColumnPlace = std::function<int(GridRole)>;

// The kept widths over the columns shown; a hidden column stays hidden.
void LoadColWidths(TStringGrid* grid, const QString& section, const QList<GridColumn>& columns, const GridColumnPlace& colOf);
bool SaveColWidths(TStringGrid* grid, const QString& section, const QList<GridColumn>& columns, const GridColumnPlace& colOf);
// 设置列宽: the widths are kept after the operator's yes, and the operator is told.
void AskSaveColWidths(const std::function<bool()>& save);
