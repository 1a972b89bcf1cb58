// The cells, cursor, keys and row operations of the entry grids.
#include "common/entry_grid.h"

#include "common/entry_grid_rows.h"
#include "common/string_grid.h"
#include "common/value_format.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

// The view counts cells from 0, while Cells, canSelect_ and lastCol_/lastRow_ count from 1, with 0
// for the headers; hence the +1 and -1 throughout. lastCol_ and lastRow_ keep the last accepted
// cell.
TEntryGrid::TEntryGrid(TStringGrid* grid, std::function<bool(int, int)> canSelect)
    : QObject(grid), grid_(grid), canSelect_(std::move(canSelect)) {
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        if (r < 0 || c < 0) return;
        if (!canSelect_(c + 1, r + 1)) {
            // Blocked so that going back does not run this handler again. justArrived_ stays as it
            // was, so typing goes on in the old cell.
            const QSignalBlocker block(grid_);
            grid_->setCurrentCell(lastRow_ - 1, lastCol_ - 1);
            return;
        }
        lastCol_ = c + 1;
        lastRow_ = r + 1;
        justArrived_ = true;
    });
    // What is painted selected is the cursor's cell, the one every row command acts on: a click
    // on a refused cell, which the view selects after the cursor went back, is undone.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel* s = grid_->selectionModel();
        const QModelIndex current = s->currentIndex();
        // This select emits selectionChanged again; the comparison above then finds the selection
        // right and ends the recursion.
        if (current.isValid() && s->selectedIndexes() != QModelIndexList{current})
            s->select(current, QItemSelectionModel::ClearAndSelect);
    });
}

// Thousands separators are dropped first, so "1,250.5" is read as 1250.5.
double TEntryGrid::cellNum(int role, int row) const { return StrToFloatSafe(cell(role, row).remove(',')); }

// A negative column is one this grid lacks: it reads as empty, and setCellAt ignores writes to it.
QString TEntryGrid::cellAt(int col, int row) const { return col < 0 ? QString() : grid_->Cells(col, row); }

void TEntryGrid::setCellAt(int col, int row, const QString& text) {
    if (col >= 0) grid_->SetCells(col, row, text);
}

// A width of -1 is the mark that hideColumn sets.
bool TEntryGrid::Shown(int col) const { return col >= 0 && grid_->ColWidths(col) != -1; }

void TEntryGrid::hideColumn(int col) {
    if (col >= 0) grid_->SetColWidths(col, -1);
}

int TEntryGrid::LastDataRow() const { return grid_->RowCount() - 1; }

// Text in hidden columns does not count, so a grid with values only there passes as empty.
bool TEntryGrid::holdsInput() const {
    for (int r = 1; r <= LastDataRow(); ++r)
        for (int c = 1; c < grid_->ColCount(); ++c)
            if (Shown(c) && !cellAt(c, r).trimmed().isEmpty()) return true;
    return false;
}

// SetRow and SetCol pass through an in-between cell that canSelect_ might refuse, so signals are
// blocked and the handler's bookkeeping is repeated here. The target is not checked: arrowMove and
// stepRight ask canSelect_ before calling.
void TEntryGrid::focusCell(int c, int r) {
    grid_->setFocus();
    const QSignalBlocker block(grid_);
    grid_->SetRow(r);
    grid_->SetCol(c);
    lastCol_ = c;
    lastRow_ = r;
    justArrived_ = true;
}

void TEntryGrid::onCellPicked(std::function<void(int, int)> picked) {
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this, picked](int r, int c) {
        focusCell(c + 1, r + 1);
        picked(c + 1, r + 1);
    });
}

// The first character typed after arriving replaces the text and later ones append: on "12",
// typing 5 then 0 gives "5", then "50".
QString TEntryGrid::typedBase() const { return justArrived_ ? QString() : grid_->Cells(grid_->Col(), grid_->Row()); }

void TEntryGrid::typeIntoCell(const QString& text) {
    grid_->SetCells(grid_->Col(), grid_->Row(), typedBase() + text);
    justArrived_ = false;
}

void TEntryGrid::eraseLastChar() {
    const int c = grid_->Col(), r = grid_->Row();
    const QString text = grid_->Cells(c, r);
    // The qMin covers an empty cell, as chopped must not be asked for more than the text holds.
    grid_->SetCells(c, r, text.chopped(qMin<qsizetype>(1, text.size())));
    // Erasing counts as editing: "125" becomes "12", and a 7 typed next gives "127", not "7".
    justArrived_ = false;
}

// Returns true for every key it knows, even when the cursor cannot move, so the key counts as
// handled.
bool TEntryGrid::arrowMove(int key, bool overRefused) {
    int nc = grid_->Col(), nr = grid_->Row(), step = 0;
    switch (key) {
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Right: case Qt::Key_Tab: step = 1; break;
        case Qt::Key_Up: --nr; break;
        case Qt::Key_Down: ++nr; break;
        default: return false;
    }
    const auto inside = [&](int c) { return c >= 1 && c < grid_->ColCount(); };
    if (step != 0) {
        do nc += step;
        while (inside(nc) && (overRefused ? !canSelect_(nc, nr) : !Shown(nc)));
    }
    if (inside(nc) && nr >= 1 && nr <= LastDataRow() && canSelect_(nc, nr)) focusCell(nc, nr);
    return true;
}

bool TEntryGrid::typeKey(const QKeyEvent* e, bool overRefused, const std::function<bool(const QString&)>& refused) {
    const QString text = e->text();
    const bool back = e->key() == Qt::Key_Backspace;
    // Tab and Enter carry control characters as text, which are not printable, so they go to
    // arrowMove.
    const bool typing = !back && !text.isEmpty() && text.at(0).isPrint();
    if (!typing && !back) return arrowMove(e->key(), overRefused);
    // A backspace is put to refused as an empty string; a refusal still consumes the key.
    if (refused(back ? QString() : text)) return true;
    if (back) eraseLastChar();
    else typeIntoCell(text);
    return true;
}

// False means no further cell in this row accepts the cursor, and the cursor has not moved.
bool TEntryGrid::stepRight() {
    const int r = grid_->Row();
    for (int n = grid_->Col() + 1; n < grid_->ColCount(); ++n)
        if (Shown(n) && canSelect_(n, r)) {
            focusCell(n, r);
            return true;
        }
    return false;
}

// A std::exception from enter is answered by going to the next row; one thrown by nextRow itself
// passes on to the caller.
void TEntryGrid::runEnter(const std::function<void()>& enter, const std::function<void()>& nextRow) {
    try {
        enter();
    } catch (const std::exception&) {
        nextRow();
    }
}

QMenu* TEntryGrid::insertMenu(QWidget* parent, std::function<bool()> allowed) {
    auto* menu = new QMenu(parent);
    const auto add = [&](const char* name, const QString& caption, void (TEntryGrid::*insert)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, allowed, insert] {
            // Asked at each click, not when the menu is built; an empty function allows the
            // insert.
            if (!allowed || allowed()) (this->*insert)();
        });
    };
    add("NInsertBefore", QStringLiteral("前插一行"), &TEntryGrid::insertBefore);
    add("NInsertAfter", QStringLiteral("后插一行"), &TEntryGrid::insertAfter);
    return menu;
}

void TEntryGrid::insertBefore() { InsertRow(grid_); }
void TEntryGrid::insertAfter() { InsertRowAfter(grid_); }
void TEntryGrid::askDeleteRow() { AskDeleteRow(grid_); }

bool TEntryGrid::rowKey(const QKeyEvent* e, bool insertAllowed, const std::function<void()>& deleteRow) {
    if (!(e->modifiers() & Qt::AltModifier)) return false;
    if (e->key() == Qt::Key_Delete) {
        deleteRow();
        return true;
    }
    if (e->key() == Qt::Key_Insert) {
        // Alt+Insert is consumed even when inserting is not allowed.
        if (insertAllowed) insertBefore();
        return true;
    }
    return false;
}

// Call it once per grid, with a callable function: a second call would connect again and move the
// rows twice per drag.
void TEntryGrid::allowRowDrag(std::function<bool()> allowed) {
    dragAllowed_ = std::move(allowed);
    grid_->verticalHeader()->setSectionsMovable(true);
    connect(grid_->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { moveDraggedRow(from + 1, to + 1); });
}

void TEntryGrid::moveDraggedRow(int from, int to) {
    QHeaderView* rows = grid_->verticalHeader();
    {
        // The view goes back to its order: the grid's rows themselves move.
        const QSignalBlocker block(rows);
        // Undone before the permission is asked, so a refused drag leaves the grid as it was. The
        // block keeps this move from being taken for another drag.
        rows->moveSection(to - 1, from - 1);
    }
    if (from == to || !dragAllowed_()) return;
    QStringList moved;
    for (int c = 1; c < grid_->ColCount(); ++c) moved << grid_->Cells(c, from);
    const int step = from < to ? 1 : -1;
    // Rows between shift one place towards the gap: from 2 to 4, row 3 goes to 2 and 4 to 3, then
    // the saved texts fill 4. Hidden columns travel along; column 0 does not.
    for (int r = from; r != to; r += step)
        for (int c = 1; c < grid_->ColCount(); ++c) grid_->SetCells(c, r, grid_->Cells(c, r + step));
    for (int c = 1; c < grid_->ColCount(); ++c) grid_->SetCells(c, to, moved.value(c - 1));
    NumberRows(grid_);
    focusCell(grid_->Col(), to);
}
