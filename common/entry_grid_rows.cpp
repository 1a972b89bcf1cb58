// Row operations of the entry grids: insert, delete, clear, number, locate and draw.
#include "common/entry_grid_rows.h"

#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace {
// Column 0 is left out here and in copyRow, so the row numbers stay in place while the contents of
// rows are cleared or moved.
void clearRow(TStringGrid* g, int row) {
    for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, row, QString());
}

void copyRow(TStringGrid* g, int from, int to) {
    for (int c = 1; c < g->ColCount(); ++c) g->SetCells(c, to, g->Cells(c, from));
}

// Opens an empty row at `at` (rows from there move down by one).
void openRowAt(TStringGrid* g, int at) {
    g->SetRowCount(g->RowCount() + 1);
    // Copying runs from the bottom up so that each row is read before it is overwritten. With 4
    // rows and `at` 2, the count becomes 5, row 3 goes to 4, row 2 goes to 3, and row 2 is then
    // emptied.
    for (int r = g->RowCount() - 1; r > at; --r) copyRow(g, r - 1, r);
    clearRow(g, at);
}

void focusFirstDataColumn(TStringGrid* g) {
    g->setFocus();
    // A width of -1 in column 1 sends the cursor to column 2 instead.
    g->SetCol(g->ColWidths(1) == -1 ? 2 : 1);
}

void clearCells(TStringGrid* g) {
    for (int r = 1; r < g->RowCount(); ++r) clearRow(g, r);
}

void markCurrentRow(TStringGrid* g) {
    // Numbering comes first because it rewrites column 0 and so wipes the mark from the row that
    // had it; the other order would wipe the new mark too.
    NumberRows(g);
    if (g->Row() >= 1) g->SetCells(0, g->Row(), g->Cells(0, g->Row()) + QStringLiteral("●"));
}

bool locateFrom(const QString& text, TStringGrid* g, int col, int start) {
    bool found = false;
    for (int r = start; r < g->RowCount(); ++r) {
        const QString cell = g->Cells(col, r);
        // The empty test matters when `text` is empty, as every string starts with an empty one.
        if (!cell.isEmpty() && cell.startsWith(text)) {
            g->SetRow(r);
            found = true;
            break;
        }
    }
    markCurrentRow(g);
    return found;
}
}  // namespace

void NumberRows(TStringGrid* grid) { NumberRowsFrom(grid, 1); }

void NumberRowsFrom(TStringGrid* grid, int aRow) {
    // Counting starts at 1 on the first row handled, not at that row's index: with aRow 5, row 5
    // gets 1 and row 6 gets 2.
    for (int r = qMax(1, aRow), n = 1; r < grid->RowCount(); ++r, ++n) grid->SetCells(0, r, QString::number(n));
}

void AskDeleteRow(TStringGrid* grid) {
    if (AskYesNo(QStringLiteral("确实要删除此行吗")) != IDNO) DeleteRow(grid);
}

void DeleteRow(TStringGrid* grid) {
    const int count = grid->RowCount();
    if (count <= 1) return;
    // The count includes the caption row, so 2 means a single data row, which is emptied to leave
    // a row to type into.
    if (count == 2) {
        clearRow(grid, 1);
        return;
    }
    const int row = qMax(1, grid->Row());
    // Here the copying runs downwards, as the rows move up. Deleting row 2 of 5 copies row 3 to 2
    // and row 4 to 3, and the shorter count then drops the old row 4.
    for (int r = row; r < count - 1; ++r) copyRow(grid, r + 1, r);
    grid->SetRowCount(count - 1);
    NumberRows(grid);
}

void InsertRow(TStringGrid* grid) {
    const int row = qMax(1, grid->Row());
    openRowAt(grid, row);
    NumberRows(grid);
    grid->SetRow(row);
    focusFirstDataColumn(grid);
}

void InsertRowAfter(TStringGrid* grid) {
    const int row = qMax(1, grid->Row()) + 1;
    openRowAt(grid, row);
    NumberRows(grid);
    grid->SetRow(row);
    focusFirstDataColumn(grid);
}

// Opens the row below aRow and, unlike the two inserts above, neither renumbers nor moves the
// cursor; that is left to the caller.
void InsertRowAt(TStringGrid* grid, int aRow) { openRowAt(grid, aRow + 1); }

void ClearGrid(TStringGrid* grid) { ResetGrid(grid, 16); }

void ClearGridCells(TStringGrid* grid) {
    clearCells(grid);
    grid->setCurrentCell(0, 0);
}

void ResetGrid(TStringGrid* grid, int rowCount) {
    clearCells(grid);
    grid->SetRowCount(rowCount);
    grid->setCurrentCell(0, 0);
}

void ClearGridFrom(TStringGrid* grid, int aRow) {
    for (int r = aRow; r < grid->RowCount(); ++r) clearRow(grid, r);
    // One emptied row remains at aRow: with aRow 5 the count becomes 6, and rows 1 to 4 keep their
    // contents.
    grid->SetRowCount(aRow + 1);
    grid->SetRow(aRow);
}

void CheckRowKey(TStringGrid* grid, int aCol, char mode) {
    if (aCol > 3 || aCol != grid->Col()) return;
    const int row = grid->Row();
    const QString code = grid->Cells(aCol, row).trimmed();
    if (mode == 'M') {
        // With both cells right of the code blank the row counts as not yet filled, so a code
        // still being typed is left alone.
        if (grid->Cells(aCol + 1, row).trimmed().isEmpty() && grid->Cells(aCol + 2, row).trimmed().isEmpty()) return;
        // A row filled from a code is emptied as soon as its code is edited into an incomplete one.
        const int length = SysPara.FourDir.on() ? 10 : 8;
        if (code.size() != length) clearRow(grid, row);
        return;
    }
    if (code.isEmpty()) clearRow(grid, row);
}

bool LocateInGrid(const QString& text, TStringGrid* grid, int aCol) {
    const bool found = locateFrom(text, grid, aCol, 1);
    if (found) {
        grid->setEnabled(true);
        grid->setFocus();
    }
    return found;
}

bool LocateNextInGrid(const QString& text, TStringGrid* grid, int aCol) {
    // The search starts below the cursor, so repeated calls step from match to match; it doesn't
    // wrap round to the top.
    return locateFrom(text, grid, aCol, grid->Row() + 1);
}

void DrawCellText(QPainter* painter, const QString& text, const QRect& rect, int align) {
    painter->save();
    painter->setClipRect(rect);
    const QRect inner = rect.adjusted(2, 0, -2, 0);
    const Qt::Alignment h = align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    painter->drawText(inner, h | Qt::AlignVCenter, text);
    painter->restore();
}

void ShowAllDBGridColumns(QTableView* grid) {
    for (int c = 0; c < grid->horizontalHeader()->count(); ++c) grid->setColumnHidden(c, false);
}
