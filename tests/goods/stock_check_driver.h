#pragma once
#include "common/string_grid.h"
#include "goods/stock_check_roles.h"
#include "goods/stock_check_window.h"
#include "tests/common/modal_driver.h"
#include "tests/purchase/grid_keys.h"

#include <QPushButton>
#include <QTest>

// The stock-check window driven as an operator drives it: a check started on warehouse 1,
// counts typed into the grid.
namespace stock_check_driver {

// Starts a check with a button, picking warehouse 1.
inline void start(TChkIn_F&, QPushButton* button) {
    WhenShown<TPopCode_F>([](TPopCode_F* f) { ChoosePickerRow(f, "StorePos_ID", "1"); });
    button->click();
}
inline void typeCount(TChkIn_F& w, int row, const QString& count) {
    w.StringGrid1->setCurrentCell(row - 1, w.col(iChk_Num) - 1);
    QTest::keyClicks(w.StringGrid1, count);
    QTest::keyClick(w.StringGrid1, Qt::Key_Return);
}
inline QString cell(const TChkIn_F& w, GridRole role, int row) { return w.StringGrid1->Cells(w.col(role), row); }

}  // namespace stock_check_driver
