#pragma once
#include "common/grid_columns.h"

#include <QList>
#include <QObject>
#include <functional>

class QMenu;
class QPushButton;
class TEntryGrid;
class TStringGrid;

// A grid of the clinic window (the Chinese and Western prescriptions, the fees): its columns (a
// GridColumn's role is its screen column), typing by each column's entry, the window's Enter,
// key release and double click, Ctrl+Insert and Ctrl+Delete, and its tab's tools 定位行,
// 插入一行 and 删除一行, enabled once the grid is entered.  A grid with keys of its own takes
// every key press through them instead.
class TClinicEntryGrid : public QObject {
public:
    struct Hooks {
        std::function<bool(int col, int row)> canSelect;
        std::function<bool()> open;              // a record is being entered in the window
        std::function<void()> enter;
        std::function<bool(QKeyEvent* e)> keyUp;   // true when the release was taken
        std::function<void()> entered, deleteRow, locate;
        std::function<void(int col, int row)> picked;   // F2 or a double click
        std::function<bool(bool before)> insertAllowed;
        std::function<bool(QKeyEvent* e)> keys = {};     // the grid's own keys, when it has them
    };
    TClinicEntryGrid(const QList<GridColumn>& columns, Hooks hooks, QWidget* parent);

    TStringGrid* Grid;
    TEntryGrid* Entry;
    QPushButton *btnLoc, *btnInsert, *btnDelete;
    QMenu* InsertMenu;

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    int LastDataRow() const;
    // Titles, row numbers and widths, as a new record starts.
    void Init(int width);
    // Empty cells under the titles, 64 wide, and numbered rows: where Init starts.
    void Reset();
    // Widens a goods code column of `grid` to a whole code (8 characters, 10 with four-level
    // classes) where its title's share is narrower.
    static void ShowWholeCodes(TStringGrid* grid, int column);
    // A printable key or Backspace into the current cell, unless the cell or its column's
    // entry refuses it; arrows and Tab move.  True when the key was taken.
    bool TypeKey(QKeyEvent* e);
    void EnableTools(bool enabled);
    // The widths the operator keeps for the columns with a key, under `section` of ACol.ini.
    void LoadColWidths(const QString& section);
    bool SaveColWidths(const QString& section);
    // The cursor one row down (a row added below the last), on the code column.
    void GotoNextRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* e);
    QList<GridColumn> columns_;
    Hooks hooks_;
};
