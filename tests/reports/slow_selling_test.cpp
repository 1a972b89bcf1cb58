/*
 * Checks the slow-selling query window against batches and sales seeded in the main database. The
 * fixture sets a fixed business date and the goods; each test adds its rows, enters days and
 * percent, clicks OK and reads the result grid back as text. Other tests check that the two limits
 * survive closing the window, and that the menu, the F3 key and the export commands follow whether
 * rows are listed.
 */
#include "reports/slow_selling.h"

#include "common/result_grid.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"
#include "tests/goods/stock_fixture.h"
#include "tests/reports/sales_on.h"
#include "tests/common/modal_driver.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

using namespace stock_fixture;

namespace {
// Business date 2024-05-20; every batch stocked in on 2024-01-10 in warehouse 1.
class SlowSelling : public RecordWindowTest {
protected:
    SlowSelling() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        MVars->LogDate = QDate(2024, 5, 20);
        MVars->LogDateText = QStringLiteral("2024-05-20");
        EnsureNumbering(MainDatabase());
        for (const char* g : {"G1", "G2", "G3", "G4"}) AddGoods(g, QStringLiteral("品") + g);
    }
    // SysPara and MVars outlive the fixture, so they are put back here; otherwise the goods word
    // and the fixed date would leak into the next test.
    ~SlowSelling() override {
        SysPara = TSysPara();
        MVars->LogDate = QDate();
        MVars->LogDateText.clear();
    }
    // The listed groups as "goods/batch=sold", sorted.
    static QStringList listed(TQryUnSalable_F& w) {
        TResultModel* m = w.dxDBGrid1->Model();
        int goods = -1, batch = -1, sold = -1;
        // Columns are found by field name, so their order in the grid doesn't matter.
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString f = m->FieldName(c).toUpper();
            if (f == "MATERIAL_ID") goods = c;
            if (f == "BATCH_NO") batch = c;
            if (f == "SALE_NUM") sold = c;
        }
        QStringList out;
        // The sold figure goes through a double, so "2.00" and "2" both read as "2". A batch of G1
        // with 2 sold becomes "G1/L1=2".
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->RawText(r, goods).trimmed() + '/' + m->RawText(r, batch).trimmed() + '=' +
                       QString::number(m->RawText(r, sold).toDouble());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The grid is read straight after the click, so this relies on the query being finished when
    // the click returns.
    static QStringList run(TQryUnSalable_F& w, int days, int percent) {
        w.eMaxDays->setValue(days);
        w.eMinPercent->setValue(percent);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        return listed(w);
    }
};
}  // namespace

TEST_F(SlowSelling, SalesOfEachBatchGroupOverTheLastDaysAgainstItsStock) {
    AddBatch("G1", 10, "2024-01-10", 1, "L1");
    AddBatch("G2", 10, "2024-01-10", 1, "B1");   // two batch numbers stocked the same day
    AddBatch("G2", 10, "2024-01-10", 1, "B2");
    AddBatch("G4", 5, "2024-01-10", 1, "L4");    // never sold
    SellOn("G1", 2, "2024-05-20", "OUT001");
    SellOn("G1", 3, "2024-05-01", "OUT002");
    SellOn("G1", 1, "2024-03-01", "OUT003");
    SellOn("G2", 4, "2024-05-20", "OUT004");       // taken from B1 first
    // 1 in and 3 out leave a stock of -2. No expected list below holds G3, so a batch with
    // negative stock must stay out whatever the limits.
    InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", 900}, {"aOrder_ID", 1}, {"InWare_No", "NEG"},
                                           {"Material_ID", "G3"}, {"StorePos_ID", 1}, {"In_Num", 1}, {"Out_Num", 3},
                                           {"Audit_State", "V"}, {"In_Date", "2024-01-10"}});
    TQryUnSalable_F w;
    // A batch is listed when its sales in the period are below the given percent of its stock.
    // With 0 days only the business day counts: G1 sold 2 against 4, which is 50% and under 60,
    // while B1 at 67% drops out. At 0 percent nothing can be below the limit, not even a batch
    // without sales.
    const struct { int days, percent; QStringList rows; } cases[] = {
        // G1 holds 4: 2 sold today (50%), 5 within 30 days, 6 within 90 (150%).  B1 holds 6 after 4 sold (67%).
        {30, 5, {"G2/B2=0", "G4/L4=0"}},
        {0, 60, {"G1/L1=2", "G2/B2=0", "G4/L4=0"}},
        {90, 100, {"G2/B1=4", "G2/B2=0", "G4/L4=0"}},
        {30, 0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(w, c.days, c.percent), c.rows) << c.days << '/' << c.percent;
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    // The last case left the grid empty, so the query runs once more to have rows in the picture.
    run(w, 90, 100);
    Shot(&w, QStringLiteral("slow_selling"));
}

TEST_F(SlowSelling, DaysAndPercentComeBackNextTime) {
    {
        TQryUnSalable_F w;
        // With nothing stored yet the window starts at 30 days and 5 percent.
        EXPECT_EQ(w.eMaxDays->value(), 30);
        EXPECT_EQ(w.eMinPercent->value(), 5);
        w.eMaxDays->setValue(7);
        w.eMinPercent->setValue(12);
        w.close();
    }
    TQryUnSalable_F again;
    EXPECT_EQ(again.eMaxDays->value(), 7);
    EXPECT_EQ(again.eMinPercent->value(), 12);
    EXPECT_EQ(again.Definition(), QStringLiteral("滞销定义，在7天内，销量小于库存的12%"));
}

TEST_F(SlowSelling, TheMenuShowsTheFocusedGoodsStockOnF3AndExportsOnlyRows) {
    AddBatch("G4", 5, "2024-01-10", 1, "L4");
    TQryUnSalable_F w;
    w.show();
    QApplication::setActiveWindow(&w);
    TResultGrid* g = w.dxDBGrid1;
    EXPECT_EQ(g->Menu()->actions().value(0), w.NRemain_Num);
    EXPECT_FALSE(g->NHideAnRec->isVisible());
    EXPECT_FALSE(g->NViewAllRec->isVisible());
    g->setFocus();
    // The key must be ignored quietly while there is no row to act on.
    QTest::keyClick(g, Qt::Key_F3);   // no result yet: nothing to show
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_FALSE(g->N_EXCEL->isEnabled());
    EXPECT_FALSE(g->NPrint->isEnabled());

    EXPECT_EQ(run(w, 30, 5), QStringList{"G4/L4=0"});
    EXPECT_TRUE(g->N_EXCEL->isEnabled() && g->NPrint->isEnabled() && w.btnSave->isEnabled());
    // F3 works on the current row, and the click on OK may have moved the focus, so both are set
    // before the key is sent.
    g->setCurrentIndex(g->Model()->index(0, 0));
    g->setFocus();
    g->Menu()->popup(g->viewport()->mapToGlobal(QPoint(10, 10)));
    Shot(g->Menu(), QStringLiteral("slow_selling_menu"));
    g->Menu()->hide();
    QString shown;
    // The handler is registered before the key press because the title is read as soon as the
    // press returns.
    WhenShown<QDialog>([&shown](QDialog* d) { shown = d->windowTitle(); });
    QTest::keyClick(g, Qt::Key_F3);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("G4 品G4")) && shown.contains(QStringLiteral("最新库存"))) << shown.toStdString();

    // An empty result must switch the commands off again after an earlier run had enabled them.
    EXPECT_TRUE(run(w, 30, 0).isEmpty());
    EXPECT_FALSE(g->N_EXCEL->isEnabled() || g->NPrint->isEnabled() || w.btnSave->isEnabled());
}
