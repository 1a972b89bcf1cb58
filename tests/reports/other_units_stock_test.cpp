/*
 * Runs the reported stock query of TQryRemainNum_F over rows that differ in one respect each, and
 * checks which of them reach the grid. Of the five rows only the two of G1 pass: zero stock, a
 * service and another unit's goods drop out. The window's NMaterial action follows the result,
 * disabled before the query and enabled once rows are listed.
 */
#include "reports/other_units_stock.h"

#include "common/result_grid.h"
#include "core/sql_transaction.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

#include <QAction>
#include <QPushButton>
#include <algorithm>

TEST_F(RecordWindowTest, OtherUnitsStockListsTheCurrentUnitsReportedStockOnly) {
    const struct { const char* unit; const char* date; const char* goods; double num; } reported[] = {
        {"1", "2024-05-01", "G1", 5}, {"1", "2024-05-10", "G1", 4},   // every reported date
        {"1", "2024-05-01", "G2", 0},                                   // no stock
        {"1", "2024-05-01", "FW01", 3},                                 // a service
        {"2", "2024-05-01", "G3", 9},                                   // another unit
    };
    for (const auto& r : reported)
        InsertRow(MainDatabase(), "aRemainNum", {{"ComUnit_ID", r.unit}, {"End_Date", r.date}, {"Material_ID", r.goods},
                                                 {"Remain_Num", r.num}, {"Create_Man", "张三"}});
    TQryRemainNum_F w;
    EXPECT_FALSE(w.NMaterial->isEnabled());
    QTest::mouseClick(w.bAppend, Qt::LeftButton);
    TResultModel* m = w.dxDBGrid1->Model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->RawText(r, m->FieldIndex("Material_ID")).trimmed() + '=' +
                    QString::number(m->RawText(r, m->FieldIndex("Remain_Num")).toDouble());
    // Sorting makes the comparison independent of the order in which the query returns the rows;
    // both dates of G1 must stay separate and not be summed to 9.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows.join(' '), QStringLiteral("G1=4 G1=5"));
    EXPECT_TRUE(w.NMaterial->isEnabled());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    w.resize(900, 300);
    Shot(&w, QStringLiteral("other_units_stock"));
}
