#pragma once
#include <QString>

class QPainter;
class QRect;
class QTableView;
class TStringGrid;

// Row operations of the entry grids.  Row 0 holds the captions and column 0 the row numbers.
void NumberRows(TStringGrid* grid);
void NumberRowsFrom(TStringGrid* grid, int aRow);
void AskDeleteRow(TStringGrid* grid);
void DeleteRow(TStringGrid* grid);   // the last row left is emptied instead
void InsertRow(TStringGrid* grid);
void InsertRowAfter(TStringGrid* grid);
void InsertRowAt(TStringGrid* grid, int aRow);
void ClearGrid(TStringGrid* grid);
void ClearGridCells(TStringGrid* grid);
void ResetGrid(TStringGrid* grid, int rowCount);
void ClearGridFrom(TStringGrid* grid, int aRow);
// Empties the current row once its code in column aCol is edited away ('M': into an incomplete
// goods code).
void CheckRowKey(TStringGrid* grid, int aCol, char mode);
// Moves to the first row (or the next after the current one) whose cell in aCol starts with text.
bool LocateInGrid(const QString& text, TStringGrid* grid, int aCol);
bool LocateNextInGrid(const QString& text, TStringGrid* grid, int aCol);
// align: 0 left, 1 right, 2 centred.
void DrawCellText(QPainter* painter, const QString& text, const QRect& rect, int align);
void ShowAllDBGridColumns(QTableView* grid);
