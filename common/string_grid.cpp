#include "common/string_grid.h"

#include "core/gbk_text.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent) : QTableWidget(parent) {
    SetColCount(colCount);
    SetRowCount(rowCount);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TStringGrid::SetRowCount(int count) {
    const int old = rowCount();
    setRowCount(qMax(0, count - 1));
    for (int r = old; r < rowCount(); ++r)
        if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
}

void TStringGrid::SetColCount(int count) { setColumnCount(qMax(0, count - 1)); }

QString TStringGrid::Cells(int col, int row) const {
    if (col <= 0 && row <= 0) return QString();
    const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col - 1)
                                 : col == 0 ? verticalHeaderItem(row - 1)
                                            : item(row - 1, col - 1);
    return it ? it->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
    if (col <= 0 && row <= 0) return;
    if (row == 0) {
        setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
    } else if (col == 0) {
        if (QTableWidgetItem* it = verticalHeaderItem(row - 1)) it->setText(text);
        else setVerticalHeaderItem(row - 1, new QTableWidgetItem(text));
    } else if (QTableWidgetItem* it = item(row - 1, col - 1)) {
        it->setText(text);
    } else if (!text.isEmpty()) {
        setItem(row - 1, col - 1, new QTableWidgetItem(text));
    }
}

void TStringGrid::SetRow(int row) { setCurrentCell(row - 1, qMax(0, currentColumn())); }
void TStringGrid::SetCol(int col) { setCurrentCell(qMax(0, currentRow()), col - 1); }

int TStringGrid::ColWidths(int col) const {
    if (col == 0) return verticalHeader()->width();
    return isColumnHidden(col - 1) ? -1 : columnWidth(col - 1);
}

void TStringGrid::SetColWidths(int col, int width) {
    if (col == 0) return;
    setColumnHidden(col - 1, width < 0);
    if (width >= 0) setColumnWidth(col - 1, width);
}

// ---------------------------------------------------------------- spreading the columns

namespace {
void fitColumns(TStringGrid* grid, int target, bool showHidden) {
    int total = grid->ColWidths(0);
    for (int c = 1; c < grid->ColCount(); ++c) {
        if (!showHidden && grid->ColWidths(c) == -1) continue;
        const int w = 8 * GbkLength(grid->Cells(c, 0));
        grid->SetColWidths(c, w);
        total += w;
    }
    if (total >= target) return;
    int shown = 0;
    for (int c = 1; c < grid->ColCount(); ++c)
        if (grid->ColWidths(c) != -1) ++shown;
    if (shown == 0) return;
    const int extra = (target - total) / shown;
    if (extra <= 0) return;
    for (int c = 1; c < grid->ColCount(); ++c)
        if (grid->ColWidths(c) != -1) grid->SetColWidths(c, grid->ColWidths(c) + extra);
}
int screenWidth() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().width() : 1024;
}
}  // namespace

void FitGridColumns(TStringGrid* grid) { fitColumns(grid, screenWidth() - 70, false); }
void FitAllGridColumns(TStringGrid* grid) { fitColumns(grid, screenWidth() - 70, true); }
void FitGridColumnsTo(TStringGrid* grid, int width) { fitColumns(grid, width, false); }
