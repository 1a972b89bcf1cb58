#pragma once
#include "common/grid_document_window.h"

#include <QObject>
#include <functional>

class QMenu;
class QPushButton;
class TEntryGrid;
class TStringGrid;

// A grid of the clinic window beside the design's own (the Western prescription, the fees):
// its columns (a GridColumn's role is its screen column), typing by each column's entry, the
// window's Enter, key release and double click, Ctrl+Insert and Ctrl+Delete, and its tab's
// tools 定位行, 插入一行 and 删除一行, enabled once the grid is entered.
class TClinicSideGrid : public QObject {
public:
    struct Hooks {
        std::function<bool(int col, int row)> canSelect;
        std::function<bool()> open;              // a record is being entered in the window
        std::function<void()> enter, keyUp, entered, deleteRow, locate;
        std::function<void(int col, int row)> picked;   // F2 or a double click
        std::function<bool(bool before)> insertAllowed;
    };
    TClinicSideGrid(const QList<GridColumn>& columns, Hooks hooks, QWidget* parent);

    TStringGrid* Grid;
    TEntryGrid* Entry;
    QPushButton *btnLoc, *btnInsert, *btnDelete;
    QMenu* InsertMenu;

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    int LastDataRow() const;
    // Titles, row numbers and widths, as a new record starts.
    void Init(int width);
    void EnableTools(bool enabled);
    // The cursor one row down (a row added below the last), on the code column.
    void GotoNextRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* e);
    QList<GridColumn> columns_;
    Hooks hooks_;
};
