/*
 * Checks the row operations of entry grids on small grids in memory: deleting, inserting,
 * clearing, checking the code column and searching; a last test draws text into an image. Row 0 is
 * the heading and column 0 holds the row numbers, so data starts at Cells(1, 1), column first.
 * Where an operation works on the current row, the test sets the cursor first. Column 0 is often
 * compared too, because it shows whether the rows were renumbered.
 */
#include "common/entry_grid_rows.h"
#include "common/string_grid.h"
#include "core/sys_para.h"
#include "core/mvars.h"
#include "platform/dialog_host.h"
#include "tests/support/recording_dialog_host.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// A grid of three data columns whose rows hold the given texts in column 1.
struct Grid {
    explicit Grid(const QStringList& firstColumn, int cols = 4) : g(cols, firstColumn.size() + 1) {
        for (int r = 0; r < firstColumn.size(); ++r) g.SetCells(1, r + 1, firstColumn[r]);
        NumberRows(&g);
    }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 1; r < g.RowCount(); ++r) out << g.Cells(c, r);
        return out;
    }
    TStringGrid g;
    TMVars vars;
    RecordingDialogHost dialogs;
};
}  // namespace

TEST(EntryGridRows, DeleteMovesTheRowsUpAndKeepsOneEmptyRow) {
    Grid a({"A", "B", "C"});
    a.g.SetRow(2);
    DeleteRow(&a.g);
    EXPECT_EQ(a.column(1), (QStringList{"A", "C"}));
    EXPECT_EQ(a.column(0), (QStringList{"1", "2"}));

    // Deleting the only data row empties it instead of removing it: two rows remain, the heading
    // and one blank row, so there is still a row to type in.
    Grid one({"A"});
    one.g.SetCells(2, 1, "x");
    one.g.SetRow(1);
    DeleteRow(&one.g);
    EXPECT_EQ(one.g.RowCount(), 2);
    EXPECT_EQ(one.column(1), QStringList{""});
    EXPECT_EQ(one.g.Cells(2, 1), "");

    Grid asked({"A", "B"});
    asked.g.SetRow(1);
    // The answer has to be queued before the question is asked. IDNO leaves both rows; IDYES
    // removes row 1, where the cursor stands.
    asked.dialogs.answers = {IDNO};
    AskDeleteRow(&asked.g);
    EXPECT_EQ(asked.column(1), (QStringList{"A", "B"}));
    asked.dialogs.answers = {IDYES};
    AskDeleteRow(&asked.g);
    EXPECT_EQ(asked.column(1), QStringList{"B"});
    EXPECT_EQ(asked.dialogs.texts().first(), "确实要删除此行吗");
}

TEST(EntryGridRows, InsertOpensAnEmptyRow) {
    Grid a({"A", "B", "C"});
    a.g.SetRow(2);
    InsertRow(&a.g);
    EXPECT_EQ(a.column(1), (QStringList{"A", "", "B", "C"}));
    EXPECT_EQ(a.column(0), (QStringList{"1", "2", "3", "4"}));
    // The cursor keeps its row number, which is now that of the new empty row, while B has moved
    // to row 3.
    EXPECT_EQ(a.g.Row(), 2);
    EXPECT_EQ(a.g.Col(), 1);

    Grid after({"A", "B"});
    after.g.SetRow(1);
    after.g.SetColWidths(1, -1);
    InsertRowAfter(&after.g);
    EXPECT_EQ(after.column(1), (QStringList{"A", "", "B"}));
    EXPECT_EQ(after.g.Row(), 2);
    EXPECT_EQ(after.g.Col(), 2);   // column 1 is hidden

    Grid at({"A", "B"});
    InsertRowAt(&at.g, 1);
    EXPECT_EQ(at.column(1), (QStringList{"A", "", "B"}));
    // The numbers stay in place while the data moves down: B lands in row 3, which has no number
    // yet.
    EXPECT_EQ(at.column(0), (QStringList{"1", "2", ""}));   // no renumbering
}

TEST(EntryGridRows, ClearingOperations) {
    QStringList forty;
    for (int i = 0; i < 40; ++i) forty << QString::number(i);
    Grid a(forty);
    ClearGrid(&a.g);
    // The 41 rows shrink to 16, heading included, whereas ClearGridCells below keeps the row count
    // and the numbers.
    EXPECT_EQ(a.g.RowCount(), 16);
    EXPECT_EQ(a.column(1).join(""), "");
    EXPECT_EQ(a.g.Row(), 1);

    Grid b({"A", "B", "C"});
    ClearGridCells(&b.g);
    EXPECT_EQ(b.g.RowCount(), 4);
    EXPECT_EQ(b.column(1).join(""), "");
    EXPECT_EQ(b.column(0), (QStringList{"1", "2", "3"}));

    Grid c({"A", "B", "C"});
    ResetGrid(&c.g, 6);
    EXPECT_EQ(c.g.RowCount(), 6);

    Grid d({"A", "B", "C", "D"});
    ClearGridFrom(&d.g, 2);
    // Row 1 stays, and from row 2 on a single empty row is left with the cursor in it.
    EXPECT_EQ(d.g.RowCount(), 3);
    EXPECT_EQ(d.column(1), (QStringList{"A", ""}));
    EXPECT_EQ(d.g.Row(), 2);
}

TEST(EntryGridRows, CodeColumnCheckEmptiesAnIncompleteRow) {
    // Under M, a code of 7 characters is too short with FourDir at N and 8 are enough; at Y, 8 are
    // too short and 10 are enough. Under C, a code of blanks alone counts as incomplete. A row
    // without a name is left as it is.
    const struct { char mode; const char* code; const char* name; const char* fourDir; bool cleared; } cases[] = {
        {'M', "1234567", "阿莫西林", "N", true},
        {'M', "1234567", "", "N", false},
        {'M', "12345678", "阿莫西林", "N", false},
        {'M', "12345678", "阿莫西林", "Y", true},
        {'M', "1234567890", "阿莫西林", "Y", false},
        {'C', "  ", "阿莫西林", "N", true},
        {'C', "01", "阿莫西林", "N", false},
    };
    for (const auto& c : cases) {
        SysPara.FourDir = c.fourDir;
        Grid a({c.code});
        a.g.SetCells(2, 1, c.name);
        // setCurrentCell counts from 0 and takes the row first, so (0, 0) is Cells(1, 1). The
        // check acts only while the cursor is in the code column.
        a.g.setCurrentCell(0, 0);
        CheckRowKey(&a.g, 1, c.mode);
        // The name cell may also be empty because the case began without a name; the next check,
        // on the code, tells the two apart.
        EXPECT_EQ(a.g.Cells(2, 1).isEmpty(), c.cleared || QString(c.name).isEmpty()) << c.code << c.mode;
        EXPECT_EQ(a.g.Cells(1, 1).isEmpty(), c.cleared) << c.code << c.mode;
    }
    SysPara.FourDir.text.clear();
    Grid other({"1234567"});
    other.g.SetCells(2, 1, "名");
    other.g.setCurrentCell(0, 1);   // the cursor is not in the code column
    CheckRowKey(&other.g, 1, 'M');
    EXPECT_EQ(other.g.Cells(1, 1), "1234567");
}

TEST(EntryGridRows, LocateMarksWhereTheSearchStands) {
    Grid a({"BX", "AMX", "AMY"});
    EXPECT_TRUE(LocateInGrid("AM", &a.g, 1));
    EXPECT_EQ(a.g.Row(), 2);
    EXPECT_EQ(a.g.Cells(0, 2), "2●");
    EXPECT_TRUE(LocateNextInGrid("AM", &a.g, 1));
    // The mark moves with the search: row 2 gets its plain number back. When nothing further
    // matches, cursor and mark stay on row 3.
    EXPECT_EQ(a.column(0), (QStringList{"1", "2", "3●"}));
    EXPECT_FALSE(LocateNextInGrid("AM", &a.g, 1));
    EXPECT_EQ(a.g.Row(), 3);
    EXPECT_EQ(a.g.Cells(0, 3), "3●");
    EXPECT_FALSE(LocateInGrid("am", &a.g, 1));   // case-sensitive
}

TEST(EntryGridRows, CellTextIsDrawnInsideItsCell) {
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The text is far wider than its 40 pixels. The cell covers x from 10 to 49, so 9 and 50 are
    // the first columns outside it and must stay white.
    DrawCellText(&p, "WWWWWWWWWWWWWWWWWWWW", QRect(10, 0, 40, 20), 0);
    p.end();
    for (int y = 0; y < 20; ++y)
        for (int x : {0, 9, 50, 99}) EXPECT_EQ(image.pixel(x, y), QColor(Qt::white).rgb()) << x << ',' << y;
}
