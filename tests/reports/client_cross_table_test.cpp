// 客户购物数量表 from the launcher: a column a chosen client, a row a goods, services never;
// at most 20 clients a run; the checked clients are remembered.
#include "tests/reports/launcher_fixture.h"

#include "common/string_grid.h"
#include "reports/client_cross_table.h"
#include "tests/support/failure_shots.h"

#include <QTimer>
#include <QTreeWidget>

namespace {
// Runs the launcher's report and hands its window to `use` while it is shown.
void withCrossTable(ReportLauncher& t, TBeginRpt_F* f, const std::function<void(TClientNumStat_F&)>& use) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TClientNumStat_F*>(QApplication::activeModalWidget());
        if (!w) return;
        shown = true;
        use(*w);
        w->close();
    });
    t.run(f);
    EXPECT_TRUE(shown);
}

QString row(TStringGrid* g, int r) {
    QStringList cells;
    for (int c = 1; c < g->ColCount(); ++c) cells << g->Cells(c, r);
    return cells.join(' ');
}
}  // namespace

TEST_F(ReportLauncher, ClientCrossTableSumsEachClientsGoods) {
    for (int c = 1; c <= 21; ++c)
        sale("01", "G1", c, 3, "2024-05-03", "张三", 1, qPrintable(QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0'))),
             {{"Client_Name", QStringLiteral("客户%1").arg(c)}});
    sale("01", "G2", 4, 3, "2024-05-04", "张三", 1, "C02", {{"Client_Name", QStringLiteral("客户2")}});
    sale("01", "G2", 6, 3, "2024-05-05", "张三", 1, "C02", {{"Client_Name", QStringLiteral("客户2")}});
    sale("01", "FW1", 1, 9, "2024-05-05", "张三", 1, "C01", {{"Client_Name", QStringLiteral("客户1")}});
    sale("01", "G2", 50, 3, "2024-06-05", "张三", 1, "C02", {{"Client_Name", QStringLiteral("客户2")}});
    TBeginRpt_F* f = openAt("客户购物数量表", QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_NE(f, nullptr);
    withCrossTable(*this, f, [&](TClientNumStat_F& w) {
        EXPECT_EQ(w.dxTreeList1->topLevelItemCount(), 21);
        w.SelectAll(true);
        EXPECT_FALSE(w.btnOKClick());
        EXPECT_EQ(Messages().value(0), u("一次最多只能统计20个客户，超出的客户可在下一批次统计！"));
        EXPECT_TRUE(w.btnOK->isEnabled());
        // Twenty are computed: the first, the second and then all but the last.
        w.dxTreeList1->topLevelItem(20)->setCheckState(1, Qt::Unchecked);
        ASSERT_TRUE(w.btnOKClick());
        TStringGrid* g = w.StringGrid1;
        ASSERT_EQ(g->RowCount(), 4) << "G1, G2 and the totals; no service";
        ASSERT_EQ(g->ColCount(), 25);
        EXPECT_EQ(g->Cells(5, 0), u("客户1"));
        EXPECT_TRUE(row(g, 1).startsWith(u("G1 阿莫西林  210 1 2 3"))) << row(g, 1).toStdString();
        EXPECT_TRUE(row(g, 2).startsWith(u("G2 板蓝根  10  10 "))) << row(g, 2).toStdString();
        EXPECT_TRUE(row(g, 3).startsWith(u("     合 计  220 1 12 3"))) << row(g, 3).toStdString();
        FailureShot(&w, QStringLiteral("units_client_cross"));
        // Only the first client for the next time.
        w.SelectAll(false);
        w.dxTreeList1->topLevelItem(0)->setCheckState(1, Qt::Checked);
    });
    withCrossTable(*this, f, [&](TClientNumStat_F& w) {
        EXPECT_EQ(w.dxTreeList1->topLevelItem(0)->checkState(1), Qt::Checked);
        EXPECT_EQ(w.dxTreeList1->topLevelItem(1)->checkState(1), Qt::Unchecked);
    });
}
