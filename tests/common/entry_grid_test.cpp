/*
 * Exercises the cursor and key rules that TEntryGrid lays over a TStringGrid: typing, arrow and
 * Enter moves, refused cells, row commands and dragged rows. The tests work on a Sheet, whose
 * predicate says which cells may be chosen, and read the outcome from the grid's position, cells
 * and selection. Cells, focusCell and at() count from 1 with the column first, while
 * setCurrentCell and the model's indexes count from 0 with the row first.
 */
#include "common/entry_grid.h"
#include "common/string_grid.h"
#include "tests/common/utility_fixture.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Four data columns over three rows: column 3 is hidden, and the cell (2, 2) is refused.
struct Sheet {
    // The predicate holds this and asks entry about hidden columns, so a copied or moved Sheet
    // would go on asking the first one.
    Sheet() : entry(&grid, [this](int c, int r) { return c >= 1 && r >= 1 && entry.Shown(c) && !(c == 2 && r == 2); }) {
        grid.SetColWidths(3, -1);
    }
    QString at() const { return QString::number(grid.Col()) + ',' + QString::number(grid.Row()); }
    UtilityObject utility;
    // Must be declared before entry, which is given its address: members are built in this order
    // and destroyed in reverse. The sizes include the number column and the heading row.
    TStringGrid grid{5, 4};
    TEntryGrid entry;
};

QKeyEvent key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { return QKeyEvent(QEvent::KeyPress, k, m); }
}  // namespace

TEST(EntryGrid, TypingReplacesTheCellTheCursorJustReached) {
    Sheet s;
    s.grid.SetCells(1, 1, "12");
    s.entry.focusCell(1, 1);
    // On arrival the typed text starts empty, so 5 replaces 12 and 6 is then appended to give 56.
    // Focusing the same cell again starts over, which is why 7 replaces the 5.
    EXPECT_EQ(s.entry.typedBase(), "");
    s.entry.typeIntoCell("5");
    s.entry.typeIntoCell("6");
    EXPECT_EQ(s.grid.Cells(1, 1), "56");
    s.entry.eraseLastChar();
    EXPECT_EQ(s.grid.Cells(1, 1), "5");
    s.entry.focusCell(1, 1);
    s.entry.typeIntoCell("7");
    EXPECT_EQ(s.grid.Cells(1, 1), "7");
}

TEST(EntryGrid, ArrowsStepOverHiddenColumnsAndNeverOntoARefusedCell) {
    const struct { int col, row, key; bool overRefused; const char* to; } cases[] = {
        {2, 1, Qt::Key_Right, false, "4,1"},   // over the hidden column
        {4, 1, Qt::Key_Left, false, "2,1"},
        {1, 2, Qt::Key_Right, false, "1,2"},   // the next shown cell is refused: no move
        {1, 2, Qt::Key_Tab, true, "4,2"},      // the goods sheets step over refused cells too
        {2, 1, Qt::Key_Down, false, "2,1"},
        {1, 3, Qt::Key_Down, false, "1,3"},    // below the last row
        {1, 3, Qt::Key_Up, false, "1,2"},
    };
    for (const auto& c : cases) {
        Sheet s;
        s.entry.focusCell(c.col, c.row);
        // True means the key was handled, not that the cursor moved: the refused and last-row
        // cases return it too. Only a key that is no move, such as A, gives false.
        EXPECT_TRUE(s.entry.arrowMove(c.key, c.overRefused));
        EXPECT_EQ(s.at(), c.to) << c.col << ',' << c.row << " key " << c.key;
    }
    Sheet s;
    EXPECT_FALSE(s.entry.arrowMove(Qt::Key_A, false));
}

TEST(EntryGrid, TheCursorStaysWhereItWasWhenTheOperatorChoosesARefusedCell) {
    Sheet s;
    s.entry.focusCell(1, 2);
    s.grid.setCurrentCell(1, 1);   // the cell (2, 2)
    EXPECT_EQ(s.at(), "1,2");
    s.grid.setCurrentCell(2, 3);   // the cell (4, 3)
    EXPECT_EQ(s.at(), "4,3");

    // A click on the refused cell leaves the cursor's cell painted selected, not the clicked one.
    s.grid.resize(400, 200);
    // The clicks below are aimed with visualRect, so the grid has to be shown and laid out first.
    s.grid.show();
    const auto selected = [&] {
        QStringList cells;
        for (const QModelIndex& i : s.grid.selectionModel()->selectedIndexes())
            cells << QString::number(i.column() + 1) + ',' + QString::number(i.row() + 1);
        return cells;
    };
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.grid.visualRect(s.grid.model()->index(1, 1)).center());
    EXPECT_EQ(s.at(), "4,3");
    EXPECT_EQ(selected(), QStringList{"4,3"});
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.grid.visualRect(s.grid.model()->index(0, 0)).center());
    EXPECT_EQ(s.at(), "1,1");
    EXPECT_EQ(selected(), QStringList{"1,1"});
}

TEST(EntryGrid, EnterStepsRightToTheNextCellThatCanBeChosen) {
    Sheet s;
    s.entry.focusCell(1, 2);
    // From column 1, the refused column 2 and the hidden column 3 are both passed over in a single
    // step.
    EXPECT_TRUE(s.entry.stepRight());
    EXPECT_EQ(s.at(), "4,2");
    EXPECT_FALSE(s.entry.stepRight()) << "the last column: the window goes on to the next row";
    EXPECT_EQ(s.at(), "4,2");
}

TEST(EntryGrid, AltInsertAndAltDeleteAndADraggedRow) {
    Sheet s;
    for (int r = 1; r <= 3; ++r) s.grid.SetCells(1, r, QString(QChar('A' + r - 1)));
    s.entry.focusCell(1, 2);
    int deletes = 0;
    const auto count = [&] { ++deletes; };
    auto altInsert = key(Qt::Key_Insert, Qt::AltModifier), altDelete = key(Qt::Key_Delete, Qt::AltModifier),
         plainDelete = key(Qt::Key_Delete);
    // Alt+Insert counts as handled even when inserting is not allowed, and the grid keeps its four
    // rows.
    EXPECT_TRUE(s.entry.rowKey(&altInsert, false, count));
    EXPECT_EQ(s.grid.RowCount(), 4) << "inserting is not allowed";
    EXPECT_TRUE(s.entry.rowKey(&altInsert, true, count));
    EXPECT_EQ(s.grid.Cells(1, 2), "");
    EXPECT_EQ(s.grid.Cells(1, 3), "B");
    EXPECT_TRUE(s.entry.rowKey(&altDelete, true, count));
    // Delete without Alt is not taken as a row command, so the count stays at the one Alt+Delete.
    EXPECT_FALSE(s.entry.rowKey(&plainDelete, true, count));
    EXPECT_EQ(deletes, 1);

    Sheet d;
    for (int r = 1; r <= 3; ++r) d.grid.SetCells(1, r, QString(QChar('A' + r - 1)));
    bool allowed = false;
    // The permission is asked for at each drag, so changing allowed between the two drags is
    // enough.
    d.entry.allowRowDrag([&] { return allowed; });
    d.grid.verticalHeader()->moveSection(0, 2);
    EXPECT_EQ(d.grid.Cells(1, 1), "A") << "a document not open keeps its rows";
    allowed = true;
    d.grid.verticalHeader()->moveSection(0, 2);
    // Dragging the first row to the third place moves the data itself: B and C go up and A goes
    // last. The header section returns to its place, so view row and data row still agree.
    EXPECT_EQ((QStringList{d.grid.Cells(1, 1), d.grid.Cells(1, 2), d.grid.Cells(1, 3)}), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(d.grid.Cells(0, 3), "3");
    EXPECT_EQ(d.grid.verticalHeader()->logicalIndex(0), 0) << "the view keeps its order";
}
