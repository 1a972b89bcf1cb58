#pragma once

class TStringGrid;

// Fills the quantities of the goods group the picker chose into the entry grid: from the
// current row, over rowCount rows, each row whose goods code and check column are filled and
// whose goods the group lists.
void ApplyMateGroupNums(TStringGrid* grid, int codeCol, int checkCol, int qtyCol, int rowCount);
