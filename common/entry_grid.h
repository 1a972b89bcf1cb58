#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;
class TStringGrid;

// The cells, cursor and keys of an entry grid, shared by the grid document windows and the
// goods sheets: cells reached by column or by the role a document gives a column, a cursor
// that never rests on a refused cell, typing that replaces a cell the cursor just reached,
// arrow and Tab moves, the step right after Enter, and the row operations (insert before or
// after, delete after the question, a row dragged by its number).
class TEntryGrid : public QObject {
public:
    // `canSelect` refuses cells (column, row): the cursor stays where it was.
    TEntryGrid(TStringGrid* grid, std::function<bool(int col, int row)> canSelect);

    TStringGrid* grid() const { return grid_; }

    // Columns by role: a role the document has no column for reads empty and ignores writes.
    void clearRoles() { roles_.clear(); }
    void setRoleColumn(int role, int col) { roles_.insert(role, col); }
    int col(int role) const { return roles_.value(role, -1); }
    bool Visible(int role) const { return Shown(col(role)); }
    QString cell(int role, int row) const { return cellAt(col(role), row); }
    void setCell(int role, int row, const QString& text) { setCellAt(col(role), row, text); }
    double cellNum(int role, int row) const;

    // Columns by index.
    QString cellAt(int col, int row) const;
    void setCellAt(int col, int row, const QString& text);
    bool Shown(int col) const;
    void hideColumn(int col);
    // Rows of data run from 1 to LastDataRow().
    int LastDataRow() const;
    // Some shown cell of a data row holds text: there is something a close would lose.
    bool holdsInput() const;

    void focusCell(int col, int row);
    // F2 or a double click on a cell: the cursor goes there first.
    void onCellPicked(std::function<void(int col, int row)> picked);

    // Typed keys add to this: nothing on the first key after the cursor arrived in the cell.
    QString typedBase() const;
    void typeIntoCell(const QString& text);
    void eraseLastChar();
    // Arrows and Tab: hidden columns are stepped over (with `overRefused` also the refused
    // cells); the cursor moves only onto a cell it may select.  False for other keys.
    bool arrowMove(int key, bool overRefused);
    // Any other key: a printable key or Backspace goes into the cell unless `refused` (given the
    // typed text, empty for Backspace) says no; arrows and Tab move as arrowMove does.  True
    // when the key was taken, refused ones included.
    bool typeKey(const QKeyEvent* e, bool overRefused, const std::function<bool(const QString& typed)>& refused);
    // Enter: to the next shown, selectable cell right of the cursor; false when there is none.
    bool stepRight();
    // Runs the window's Enter; a look-up that throws goes on to the next row instead.
    static void runEnter(const std::function<void()>& enter, const std::function<void()>& nextRow);

    // Row operations.  `allowed` is asked before each insert.
    QMenu* insertMenu(QWidget* parent, std::function<bool()> allowed);
    void insertBefore();
    void insertAfter();
    void askDeleteRow();
    // Alt+Insert and Alt+Delete; true when the key was one of them.
    bool rowKey(const QKeyEvent* e, bool insertAllowed, const std::function<void()>& deleteRow);
    // A row dragged by its number to another place (when `allowed`); the numbers follow.
    void allowRowDrag(std::function<bool()> allowed);

private:
    void moveDraggedRow(int from, int to);

    TStringGrid* grid_;
    std::function<bool(int, int)> canSelect_;
    std::function<bool()> dragAllowed_;
    QHash<int, int> roles_;
    int lastCol_ = 1, lastRow_ = 1;
    bool justArrived_ = true;   // no key typed into the current cell since the cursor came
};
