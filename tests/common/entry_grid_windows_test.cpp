// The entry grids of the windows that delete a row: three rows, the cursor in the third, a click
// on a cell of the first that cannot be chosen.  The row painted selected is the cursor's, and
// 删除一行 takes that row and no other.
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "gsp/clinic/appointment_sheet.h"
#include "gsp/clinic/clinic_window.h"
#include "gsp/medicine_care.h"
#include "repair/settlement_window.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "common/window_registry.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/repair/settle_shop.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

namespace entry_grid_windows_test {

// A window open on a new document, the grid of its row command, the column of the cell that
// cannot be chosen in it (a shown column that can be when there is none), and the command.
struct GridUnderTest {
    std::unique_ptr<QWidget> window;
    TStringGrid* grid = nullptr;
    int refusedCol = 1;
    std::function<void()> deleteRow;
};

void clickCell(TStringGrid* g, int col, int row) {
    const QModelIndex i = g->model()->index(row - 1, col - 1);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
}

QList<int> selectedRows(const TStringGrid* g) {
    QList<int> rows;
    for (const QModelIndex& i : g->selectionModel()->selectedIndexes())
        if (!rows.contains(i.row() + 1)) rows << i.row() + 1;
    return rows;
}

class EntryGridWindows : public SettleShop {
protected:
    EntryGridWindows() {
        EnsureClinicViews();
        // The care view and numbering belong to the drug series: the login's upgrade makes them.
        if (!FbCatalogue(MainDatabase()).ViewExists(QStringLiteral("V_gMediCare")))
            SqlExec(MainDatabase(), ProgramSchema(true).view(QStringLiteral("V_gMediCare"))->text);
        SqlExec(MainDatabase(), ReplacingFbText(ProgramSchema(true).procedure(QStringLiteral("P_GetMaxNo_MediCare"))->text));
        SysPara.Settle_Vis = QStringLiteral("Y");
    }
};

GridUnderTest sale() {
    TOutMemo_F* w = OpenOutMemo('N');
    return {std::unique_ptr<QWidget>(w), w->StringGrid1, w->col(iName), [w] { w->btnDelete->click(); }};
}

GridUnderTest westernPrescription() {
    auto* w = static_cast<TRecRecipe_F*>(MakeWindow(QStringLiteral("TRecRecipe_F"), {}));
    w->btnAdd->click();
    w->PageControl1->setCurrentIndex(2);
    return {std::unique_ptr<QWidget>(w), w->StringGrid2, TRecRecipe_F::wName,
            [w] { QTest::keyClick(w->StringGrid2, Qt::Key_Delete, Qt::ControlModifier); }};
}

GridUnderTest settlementParts(const QString& fixNo) {
    auto* w = new TCarSettle_F;
    w->show();
    w->btnAdd->click();
    w->eFix_No->setFocus();
    w->eFix_No->clear();
    QTest::keyClicks(w->eFix_No, fixNo);
    QTest::keyClick(w->eFix_No, Qt::Key_Return);
    return {std::unique_ptr<QWidget>(w), w->StringGrid2, TCarSettle_F::pAmt,
            [w] { QTest::keyClick(w->StringGrid2, Qt::Key_Delete, Qt::AltModifier); }};
}

GridUnderTest appointmentSheet() {
    auto* w = new TPreBook_F;
    // The sheet is being entered once something is typed.
    w->StringGrid1->setCurrentCell(0, 0);
    QTest::keyClick(w->StringGrid1, Qt::Key_X);
    return {std::unique_ptr<QWidget>(w), w->StringGrid1, 1, [w] { w->btnDelete->click(); }};
}

GridUnderTest medicineCare() {
    auto* w = new TMediCare_F;
    w->show();
    PickRow(QStringLiteral("1"));
    w->btnAdd->click();
    return {std::unique_ptr<QWidget>(w), w->StringGrid1, TMediCare_F::cName, [w] { w->btnDelete->click(); }};
}
}  // namespace entry_grid_windows_test

using namespace entry_grid_windows_test;

TEST_F(EntryGridWindows, ARowCommandActsOnTheRowShownSelected) {
    const struct {
        const char* name;
        std::function<GridUnderTest()> open;
    } cases[] = {
        {"销售出库", sale},
        {"西医处方", westernPrescription},
        {"维修结算的配件", [this] { return settlementParts(fixNo); }},
        {"预约表", appointmentSheet},
        {"药品养护", medicineCare},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GridUnderTest u = c.open();
        TStringGrid* g = u.grid;
        u.window->resize(1280, 720);
        u.window->show();
        ASSERT_TRUE(g->isVisible());
        const QStringList rows = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
        for (int r = 1; r <= 3; ++r) g->SetCells(u.refusedCol, r, rows[r - 1]);
        for (int col = 1; col < g->ColCount() && g->Row() != 3; ++col)
            if (g->ColWidths(col) != -1) clickCell(g, col, 3);
        ASSERT_EQ(g->Row(), 3);

        clickCell(g, u.refusedCol, 1);
        const int cursor = g->Row();
        EXPECT_EQ(selectedRows(g), QList<int>{cursor});
        QStringList left = rows;
        left.removeAt(cursor - 1);
        t.dialogs.answers = {IDYES};
        u.deleteRow();
        EXPECT_EQ((QStringList{g->Cells(u.refusedCol, 1), g->Cells(u.refusedCol, 2)}), left) << Messages().join('|').toStdString();
        t.dialogs.shown.clear();
    }
}
