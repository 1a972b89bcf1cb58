#pragma once
#include "common/grid_document_window.h"
#include "common/string_grid.h"

#include <QTest>
#include <gtest/gtest.h>

// Puts the cursor on a document window's cell with a mouse click.
inline void ClickCell(const TGridDocWindow* w, GridRole role, int row) {
    TStringGrid* g = w->StringGrid1;
    const QModelIndex i = g->model()->index(row - 1, w->col(role) - 1);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    ASSERT_EQ(g->Col(), w->col(role));
    ASSERT_EQ(g->Row(), row);
}

// Empties the grid's current cell with backspaces.
inline void ClearCurrentCell(TStringGrid* g) {
    for (int guard = 0; guard < 30 && !g->Cells(g->Col(), g->Row()).isEmpty(); ++guard) QTest::keyClick(g, Qt::Key_Backspace);
}
