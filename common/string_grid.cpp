/*
 * Puts a (column, row) address that counts the headers over QTableWidget, whose own indices start
 * at the first data cell, so conversions take off or add one. Fixed columns are a second
 * QTableView on the same model and selection, laid over the left edge; syncFixedColumns copies
 * hidden state and widths to it and updateGeometries places it, so a change to the columns must
 * end in syncFixedColumns. Editing a fixed cell hides that overlay until closeEditor. The free
 * functions size columns from their captions, which must be set first, and install a delegate that
 * overrides how cells are drawn.
 */
#include "common/string_grid.h"

#include "common/screen_fit.h"
#include "core/gbk_text.h"
#include "core/operator.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

TStringGrid::TStringGrid(int colCount, int rowCount, QWidget* parent) : QTableWidget(parent) {
    SetColCount(colCount);
    SetRowCount(rowCount);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TStringGrid::SetRowCount(int count) {
    const int old = rowCount();
    setRowCount(qMax(0, count - 1));
    // Without an item the header would show Qt's own section number; the empty one keeps the row
    // number blank until SetCells fills it. When rows are taken away the loop does not run.
    for (int r = old; r < rowCount(); ++r)
        if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
}

void TStringGrid::SetColCount(int count) {
    setColumnCount(qMax(0, count - 1));
    syncFixedColumns();
}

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

// With no current cell the other coordinate is -1 and is raised to the first one, since an index
// with -1 would select nothing.
void TStringGrid::SetRow(int row) { setCurrentCell(row - 1, qMax(0, currentColumn())); }
void TStringGrid::SetCol(int col) { setCurrentCell(qMax(0, currentRow()), col - 1); }

int TStringGrid::ColWidths(int col) const {
    if (col == 0) return verticalHeader()->width();
    // A hidden column reports width 0 in Qt, so -1 tells it from a column shown with no width.
    return isColumnHidden(col - 1) ? -1 : columnWidth(col - 1);
}

void TStringGrid::SetColWidths(int col, int width) {
    if (col == 0) return;
    setColumnHidden(col - 1, width < 0);
    if (width >= 0) setColumnWidth(col - 1, width);
    syncFixedColumns();
}

// ---------------------------------------------------------------- fixed columns

// The fixed columns are a second view of the same cells laid over the left of the grid: it
// shares the grid's selection and follows its rows, its widths and its vertical scrolling.
void TStringGrid::SetFixedCols(int count) {
    fixedCols_ = qMax(1, count);
    if (fixedCols_ > 1 && !fixedView_) {
        fixedView_ = new QTableView(this);
        fixedView_->setObjectName(QStringLiteral("FixedColumns"));
        fixedView_->setModel(model());
        // Comes after setModel, because a view refuses a selection model that belongs to another
        // model.
        fixedView_->setSelectionModel(selectionModel());
        fixedView_->setFocusPolicy(Qt::NoFocus);
        fixedView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        fixedView_->setSelectionMode(selectionMode());
        fixedView_->verticalHeader()->hide();
        fixedView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixedView_->setVerticalScrollMode(verticalScrollMode());
        fixedView_->setFrameShape(QFrame::NoFrame);
        fixedView_->setContextMenuPolicy(Qt::NoContextMenu);   // the grid's own menu
        viewport()->stackUnder(fixedView_);
        // scrollTo() reckons in pixels; scrolling by item, the bar's value would be a column
        // number.
        setHorizontalScrollMode(ScrollPerPixel);
        // The two bars drive each other; this ends because setValue sends no signal for a value
        // already held.
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixedView_->verticalScrollBar(), &QAbstractSlider::setValue);
        connect(fixedView_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { syncFixedColumns(); });
        connect(verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int row, int, int height) { fixedView_->setRowHeight(row, height); });
        connect(model(), &QAbstractItemModel::columnsInserted, this, [this] { syncFixedColumns(); });
    }
    if (fixedView_) syncFixedColumns();
}

int TStringGrid::fixedWidth() const {
    int width = 0;
    for (int c = 0; c < columnCount() && isFixed(c); ++c)
        if (!isColumnHidden(c)) width += columnWidth(c);
    return width;
}

void TStringGrid::syncFixedColumns() {
    if (!fixedView_) return;
    for (int c = 0; c < columnCount(); ++c) {
        fixedView_->setColumnHidden(c, !isFixed(c) || isColumnHidden(c));
        fixedView_->setColumnWidth(c, columnWidth(c));
    }
    fixedView_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // Widths may change during an edit, and the overlay must not come back over the open editor.
    fixedView_->setVisible(fixedWidth() > 0 && state() != EditingState);
    updateGeometries();
}

void TStringGrid::updateGeometries() {
    QTableWidget::updateGeometries();
    if (!fixedView_) return;
    // Starts right of the row numbers and takes in the caption row, so the fixed columns' captions
    // stay in place too.
    fixedView_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), fixedWidth(),
                            viewport()->height() + horizontalHeader()->height());
    fixedView_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    updateGeometries();
}

void TStringGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!fixedView_ || fixedCols_ <= 1) {
        QTableWidget::scrollTo(index, hint);
        return;
    }
    // A fixed cell is always in sight sideways; any other is brought out from under them.
    const int sideways = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    if (isFixed(index.column())) {
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    // The base class counts a cell under the overlay as visible. With 120 pixels of fixed columns
    // and a cell at 80, 40 are covered, and the bar goes back by 40 to put the cell at 120.
    const int hidden = fixedWidth() - visualRect(index).left();
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A fixed cell is edited in its own place, the fixed view out of the way meanwhile.
    const bool fixed = fixedView_ && fixedCols_ > 1 && isFixed(index.column()) && state() != EditingState;
    const bool editing = QTableWidget::edit(index, trigger, event);
    if (fixed && editing) {
        horizontalScrollBar()->setValue(0);   // the editor follows its cell
        fixedView_->hide();
    }
    return editing;
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableWidget::closeEditor(editor, hint);
    if (fixedView_) fixedView_->setVisible(fixedWidth() > 0);
}

// ---------------------------------------------------------------- spreading the columns

namespace {
void fitColumns(TStringGrid* grid, int target, bool showHidden) {
    int total = grid->ColWidths(0);
    for (int c = 1; c < grid->ColCount(); ++c) {
        if (!showHidden && grid->ColWidths(c) == -1) continue;
        const int w = 8 * GbkLength(grid->Cells(c, 0));
        // A width of 0 or more also shows the column again, which is how showHidden takes effect.
        grid->SetColWidths(c, w);
        total += w;
    }
    if (total >= target) return;
    int shown = 0;
    for (int c = 1; c < grid->ColCount(); ++c)
        if (grid->ColWidths(c) != -1) ++shown;
    if (shown == 0) return;
    // For a target of 954, row numbers of 34 and captions of 4, 6 and 10 bytes, the total is 34 +
    // 32 + 48 + 80 = 194; the 760 left give 253 to each of three columns, and the odd pixel stays
    // unused.
    const int extra = (target - total) / shown;
    if (extra <= 0) return;
    for (int c = 1; c < grid->ColCount(); ++c)
        if (grid->ColWidths(c) != -1) grid->SetColWidths(c, grid->ColWidths(c) + extra);
}
int screenWidth() { return ScreenArea().width(); }
}  // namespace

void FitGridColumns(TStringGrid* grid) { fitColumns(grid, screenWidth() - 70, false); }
void FitAllGridColumns(TStringGrid* grid) { fitColumns(grid, screenWidth() - 70, true); }
void FitGridColumnsTo(TStringGrid* grid, int width) { fitColumns(grid, width, false); }

namespace {
class ColumnLookDelegate : public QStyledItemDelegate {
public:
    ColumnLookDelegate(std::function<std::optional<ColumnLook>(int)> look, QObject* parent)
        : QStyledItemDelegate(parent), look_(std::move(look)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option from the item first, so what is set below overrides the
        // item's own alignment and colours.
        QStyledItemDelegate::initStyleOption(option, index);
        const std::optional<ColumnLook> look = look_(index.column() + 1);
        if (!look) return;
        option->displayAlignment = look->align;
        if (look->colour.isValid()) option->palette.setColor(QPalette::Text, look->colour);
        if (!look->operatorBackground) return;
        // The settings keep the operator's grid colour as a BGR value.
        const unsigned bgr = CurOperator.GridColor;
        // The low byte is red: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
        option->backgroundBrush = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }

private:
    std::function<std::optional<ColumnLook>(int)> look_;
};
}  // namespace

void SetColumnLooks(TStringGrid* grid, std::function<std::optional<ColumnLook>(int col)> look) {
    // A view does not own its delegate, so the grid is made its parent. The function is kept and
    // asked again when cells are drawn, so what it captures must stay valid as long as the grid.
    grid->setItemDelegate(new ColumnLookDelegate(std::move(look), grid));
}
