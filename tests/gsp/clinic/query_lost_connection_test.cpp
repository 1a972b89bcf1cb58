// The document queries with lines under their list, on a workstation whose server stops under
// them: 查询 tells the lost connection once however many grids it reads, and a click on another
// document that cannot read its lines puts the cursor back on the document whose lines stand
// below; once the server is back the click shows that document's lines.
#include "common/query_window.h"
#include "common/result_grid.h"
#include "core/database_errors.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "gsp/clinic/record_query.h"
#include "sales/out_bill_query.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/failure_shots.h"
#include "tests/support/server_workstation.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace query_lost_connection_test {
const QString kQueryPassword = QStringLiteral("Query-Cut-9");

// Two clinic records, R1 with one line of Chinese medicine and R2 with two.
const QString kRecords = QStringLiteral(
    "insert into gRecHis (ComUnit_ID, RecMedi_No, See_Date, Client_Name, Recipe_No, wRecipe_No, Fee_No) "
    "values ('1', 'R1', '2024-05-20', '张三', 'C1', 'W1', 'F1');\n"
    "insert into gRecHis (ComUnit_ID, RecMedi_No, See_Date, Client_Name, Recipe_No, wRecipe_No, Fee_No) "
    "values ('1', 'R2', '2024-05-21', '李四', 'C2', 'W2', 'F2');\n"
    "insert into gReciCn (ComUnit_ID, List_No, Recipe_No, RowNo, Material_ID) values ('1', 1, 'C1', 1, '01010001');\n"
    "insert into gReciCn (ComUnit_ID, List_No, Recipe_No, RowNo, Material_ID) values ('1', 2, 'C2', 1, '01010001');\n"
    "insert into gReciCn (ComUnit_ID, List_No, Recipe_No, RowNo, Material_ID) values ('1', 3, 'C2', 2, '01010002');\n");

// A query window over two documents: the first with one line, the second with two.
struct Listed {
    std::unique_ptr<TQueryWindow> window;
    TResultGrid* lines;   // the grid of the focused document's lines
    QString key, first, second;
};

struct Query {
    const char* what;
    QString script;                      // run on the fresh database
    std::function<Listed()> open;        // once the workstation is connected
};

const Query kQueries[] = {
    {"病历处方单据查询", kRecords,
     [] {
         EnsureClinicViews();
         CurOperator.OperatorID = kAdminID;
         DBVarObj->CurComUnitID = QStringLiteral("1");
         auto w = std::make_unique<TRecRecipeQry_F>();
         TResultGrid* medicines = w->dxDBGrid2;   // the window's own, not the design's
         return Listed{std::move(w), medicines, QStringLiteral("RecMedi_No"), QStringLiteral("R1"), QStringLiteral("R2")};
     }},
    {"出库单据查询", QString(),
     [] {
         sale_fixture::OpenSalesUnit(QDate(2024, 3, 20));
         using sale_fixture::Line;
         const QString one = SaveSale(MainDatabase(), sale_fixture::Sale({Line(sale_fixture::kG, 2, 9.5)}));
         const QString two = SaveSale(MainDatabase(), sale_fixture::Sale({Line(sale_fixture::kG, 1, 9.5), Line(sale_fixture::kV, 1, 3)}));
         auto w = std::make_unique<TQryBillOut_F>('N');
         TResultGrid* lines = w->dxDBGrid2;
         return Listed{std::move(w), lines, QStringLiteral("OutBase_No"), one, two};
     }},
};

void clickRowOf(TResultGrid* grid, const QString& key, const QString& value) {
    const TResultModel* m = grid->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->Text(r, m->FieldIndex(key)).trimmed() == value) {
            const QModelIndex at = m->index(r, grid->VisibleColumnsInOrder().value(0));
            QApplication::processEvents();   // the operator's next action
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
            return;
        }
    ADD_FAILURE() << "no row " << value.toStdString();
}
}  // namespace query_lost_connection_test

using namespace query_lost_connection_test;

TEST(QueryLostConnection, OneBoxAQueryAndTheListAndItsLinesAgreeAfterAClickOnAnotherDocument) {
    for (const Query& q : kQueries) {
        ServerWorkstation station;
        ASSERT_EQ(station.StartLinked(kQueryPassword, q.script), "") << q.what;
        SysPara.CheckedQryDate = QStringLiteral("N");
        Listed l = q.open();
        TQueryWindow& w = *l.window;
        w.resize(1200, 760);
        w.show();
        QTest::mouseClick(w.bAppend, Qt::LeftButton);
        ASSERT_EQ(w.dxDBGrid1->RecordCount(), 2) << q.what << ": " << station.dialogs.texts().join('|').toStdString();
        w.dxDBGrid1->LocateRow(l.key, l.second);
        ASSERT_EQ(l.lines->RecordCount(), 2) << q.what;
        const auto shows = [&] { return w.FocusedText(l.key); };

        station.server.Stop();
        for (int action = 0; action < 2; ++action) {   // the first meets the break, the second a server still away
            QApplication::processEvents();
            station.dialogs.shown.clear();
            QTest::mouseClick(w.bAppend, Qt::LeftButton);
            EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), kConnectionLostMessage.toStdString()) << q.what << ' ' << action;
            EXPECT_EQ(w.dxDBGrid1->RecordCount(), 2) << q.what << ": the list stays";
        }
        station.dialogs.shown.clear();
        clickRowOf(w.dxDBGrid1, l.key, l.first);
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), kConnectionLostMessage.toStdString()) << q.what;
        QApplication::processEvents();
        EXPECT_EQ(shows(), l.second) << q.what << ": back on the document whose lines are shown";
        EXPECT_EQ(l.lines->RecordCount(), 2) << q.what;
        EXPECT_EQ(w.dxDBGrid1->selectionModel()->selectedRows().size(), 1) << q.what;
        EXPECT_EQ(w.dxDBGrid1->selectionModel()->isRowSelected(w.dxDBGrid1->currentIndex().row()), true) << q.what;
        if (&q == &kQueries[1]) FailureShot(&w, QStringLiteral("lost-query_window"));

        ASSERT_EQ(station.server.Start(kQueryPassword), "") << q.what;
        station.dialogs.shown.clear();
        clickRowOf(w.dxDBGrid1, l.key, l.first);
        QApplication::processEvents();
        EXPECT_EQ(station.dialogs.texts().join('|').toStdString(), "") << q.what;
        EXPECT_EQ(shows(), l.first) << q.what;
        EXPECT_EQ(l.lines->RecordCount(), 1) << q.what << ": the lines of the document clicked";
        l.window.reset();
        CurOperator = TsOperator();
        DBVarObj->CurComUnitID.clear();
    }
}
