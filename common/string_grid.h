#pragma once
#include <QColor>
#include <QTableWidget>

#include <functional>
#include <optional>

// The string grid of the entry windows, addressed as (column, row) like every caller does:
// row 0 holds the captions (the column headers), column 0 the row numbers (the row headers),
// and the data start at row 1, column 1.  A column of width -1 is hidden.
class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(int colCount = 2, int rowCount = 2, QWidget* parent = nullptr);

    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int count);
    int ColCount() const { return columnCount() + 1; }
    void SetColCount(int count);
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    int Row() const { return currentRow() + 1; }
    int Col() const { return currentColumn() + 1; }
    void SetRow(int row);
    void SetCol(int col);
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    // Columns that stay in place while the grid scrolls sideways, counted as Delphi counts
    // them: the row numbers (always fixed) and then columns 1 … count − 1.
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    bool isFixed(int column) const { return column < fixedCols_ - 1; }   // a model column
    int fixedWidth() const;
    void syncFixedColumns();
    int fixedCols_ = 1;
    QTableView* fixedView_ = nullptr;   // the fixed columns drawn over the scrolling ones
};

// Spread the columns of an entry grid over the window (after its captions are set): each
// shown column gets 8 pixels a GBK byte of its caption, then the room left is shared out.
// FitAllGridColumns shows the hidden columns too; FitGridColumnsTo spreads over `width`.
void FitGridColumns(TStringGrid* grid);
void FitAllGridColumns(TStringGrid* grid);
void FitGridColumnsTo(TStringGrid* grid, int width);

// How an entry grid draws the data cells of a column: the alignment and the text colour (an
// invalid colour keeps the style's), on the operator's own grid colour.
struct ColumnLook {
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor colour{};
    bool operatorBackground = true;   // false: a report grid keeps the style's background
};
// The grid draws each data column as `look` answers for it (the column as Cells counts it);
// a column it has no answer for keeps the style's look.
void SetColumnLooks(TStringGrid* grid, std::function<std::optional<ColumnLook>(int col)> look);
