#include "core/local_files.h"
#include "reports/sales_profit.h"

#include "common/result_grid.h"
#include "core/app_setup.h"
#include "tests/reports/launcher_fixture.h"
#include "tests/support/failure_shots.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <QSqlQuery>
#include <QTabWidget>

namespace {
// Sales of unit 01 in May 2024: G1 stocked in at 5, G2 rows without a stock-in price (the
// goods' purchase price is 3), a transfer between warehouses, a sale at price 0, a document
// still owed; one row of unit 02 and one of June that no page counts.
class SalesProfit : public ReportLauncher {
public:
    void SetUp() override {
        ReportLauncher::SetUp();
        SysPara.ViewSeller = "Y";
        SqlExec(MainDatabase(), QStringLiteral("update aMaterial set Cost_Price=3 where Material_ID='G2'"));
        InsertRow(MainDatabase(), "cSupplierCom", {{"ComUnit_ID", "01"}, {"SupplierCom_ID", "S1"}, {"SupplierCom_Name", u("华北制药")}});
        const struct {
            const char *unit, *goods;
            double qty, price, inPrice;
            const char *day, *seller, *client, *supplier;
            int billType;
            double owed;
        } rows[] = {
            {"01", "G1", 2, 8, 5, "2024-05-02 00:00:00", "李四", "C1", "S1", 1, 0},
            {"01", "G2", 4, 6, 0, "2024-05-02 00:00:00", "李四", "C2", "", 1, 0},
            {"01", "G1", 1, 9, 5, "2024-05-10 00:00:00", "王五", "C1", "S1", 2, 0},
            {"01", "G2", 1, 0, 0, "2024-05-10 00:00:00", "王五", "C2", "", 1, 0},
            {"01", "G1", 3, 7, 5, "2024-05-31 00:00:00", "李四", "C2", "S1", 1, 5},
            {"02", "G1", 9, 9, 1, "2024-05-02 00:00:00", "李四", "C1", "S1", 1, 0},
            {"01", "G1", 9, 9, 1, "2024-06-01 00:00:00", "李四", "C1", "S1", 1, 0},
        };
        for (const auto& r : rows)
            sale(r.unit, r.goods, r.qty, r.price, r.day, "ADMIN", r.billType, r.client,
                 {{"RowNo", 1}, {"Unit_Price", r.inPrice}, {"Co_Seller", u(r.seller)}, {"Supplier_Com", r.supplier},
                  {"OShould_Amt", r.qty * r.price}, {"OReal_Amt", r.qty * r.price - r.owed}});
    }
    // The sums of the rows a page counts, straight from the table: cost at the row's stock-in
    // price or else the goods' purchase price.
    static std::vector<double> direct(const QString& extra = QString()) {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral(
            "select sum(a.PerOut_Num),sum(a.PerOut_Num*iif(a.Unit_Price=0,m.Cost_Price,a.Unit_Price)),sum(a.PerOut_Num*a.Out_UnitPrice),"
            "sum(a.PerOut_Num*(a.Out_UnitPrice-iif(a.Unit_Price=0,m.Cost_Price,a.Unit_Price))) from aOutMemo a join aMaterial m "
            "on m.Material_ID=a.Material_ID where a.ComUnit_ID='01' and a.PerOut_Date<'2024-06-01' ") + extra);
        q.next();
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()};
    }
    static std::vector<double> footer(TResultGrid* g) {
        std::vector<double> out;
        for (const char* f : {"PerOut_Num", "In_Amt", "CurOut_Amt", "Profit_Amt"}) out.push_back(g->Model()->Sum(g->Model()->FieldIndex(f)));
        return out;
    }
    static QStringList column(TResultGrid* g, const char* field) {
        QStringList out;
        for (int r = 0; r < g->Model()->rowCount(); ++r) out << g->Model()->Text(r, g->Model()->FieldIndex(field));
        return out;
    }
    static void count(TQryProfit_F& w, int page) {
        w.PageControl1->setCurrentIndex(page);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
    }
};
}  // namespace

// Every page totals what the rows give summed directly, rows without a stock-in price costed at
// the goods' purchase price; each page has one row per key of its own.
TEST_F(SalesProfit, EveryPageTotalsTheDirectSums) {
    TQryProfit_F w;
    w.resize(1200, 600);
    w.show();
    EXPECT_EQ(w.eStartDate->date(), QDate(2024, 5, 1));
    EXPECT_EQ(w.eEndDate->date(), QDate(2024, 5, 31));
    const struct { TQryProfit_F::Page page; const char* key; QStringList keys; } pages[] = {
        {TQryProfit_F::Summary, "Material_ID", {"G1", "G1", "G1", "G2", "G2"}},   // by goods, client, seller and bill type
        {TQryProfit_F::Detail, "Material_ID", {"G1", "G1", "G1", "G2", "G2"}},
        {TQryProfit_F::BySeller, "Co_Seller", {u("李四"), u("王五")}},
        {TQryProfit_F::ByClient, "Client_ID2", {"C1", "C2"}},
        {TQryProfit_F::BySupplier, "SupplierCom_Name", {"", u("华北制药")}},
        {TQryProfit_F::ByDate, "PerOut_Date", {"2024-05-02", "2024-05-10", "2024-05-31"}},
    };
    const std::vector<double> expected = direct();
    EXPECT_EQ(expected, (std::vector<double>{11, 5 * 6 + 3 * 5, 2 * 8 + 4 * 6 + 9 + 3 * 7, 6 + 12 + 4 - 3 + 6}));
    for (const auto& p : pages) {
        count(w, p.page);
        TResultGrid* g = w.grids[p.page];
        QStringList keys = column(g, p.key);
        keys.sort();
        EXPECT_EQ(keys, p.keys) << p.key;
        EXPECT_EQ(footer(g), expected) << p.key;
        EXPECT_TRUE(w.btnSave->isEnabled());
    }
    // The rows of G2 without a stock-in price: sold at 6, at 0.
    TResultGrid* detail = w.grids[TQryProfit_F::Detail];
    std::vector<double> rates;
    for (int r = 0; r < detail->RecordCount(); ++r)
        rates.push_back(std::round(detail->Model()->Value(r, detail->Model()->FieldIndex("Profit_Rate")).toDouble() * 100) / 100);
    std::sort(rates.begin(), rates.end());
    EXPECT_EQ(rates, (std::vector<double>{0, 28.57, 37.5, 44.44, 50}));
    w.PageControl1->setCurrentIndex(TQryProfit_F::Summary);
    FailureShot(&w, QStringLiteral("units_sales_profit"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The check boxes narrow the rows as their captions say; 统计 on one page leaves the others as
// they were; goods named by their typed code are counted at once.
TEST_F(SalesProfit, FiltersNarrowTheShowingPageOnly) {
    TQryProfit_F w;
    const struct { QCheckBox* TQryProfit_F::*box; const char* rows; } filters[] = {
        {&TQryProfit_F::cbNoneInPriceZero, " and a.Unit_Price<>0"},
        {&TQryProfit_F::cbNoneOutPriceZero, " and a.Out_UnitPrice<>0"},
        {&TQryProfit_F::cbNoneKJ, " and a.oBillType_ID<>2"},
        {&TQryProfit_F::cbNoneOwe, " and a.OShould_Amt=a.OReal_Amt"},
    };
    for (const auto& f : filters) {
        QCheckBox* box = w.*(f.box);
        box->setChecked(true);
        count(w, TQryProfit_F::BySeller);
        EXPECT_EQ(footer(w.grids[TQryProfit_F::BySeller]), direct(QString::fromLatin1(f.rows))) << f.rows;
        box->setChecked(false);
    }
    count(w, TQryProfit_F::ByClient);
    EXPECT_EQ(w.grids[TQryProfit_F::ByClient]->RecordCount(), 2);
    w.PageControl1->setCurrentIndex(TQryProfit_F::BySeller);
    QTest::keyClicks(w.eMaterial_ID, "G2");
    EXPECT_EQ(w.eMaterial_Name->text(), u("板蓝根"));
    EXPECT_EQ(column(w.grids[TQryProfit_F::BySeller], "PerOut_Num"), (QStringList{"4", "1"}));
    EXPECT_EQ(w.grids[TQryProfit_F::ByClient]->RecordCount(), 2);
    EXPECT_EQ(w.grids[TQryProfit_F::Summary]->RecordCount(), 0);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The start after the end is refused; the formula is told; the starting date's choice is kept
// for the next opening; without salespeople or clients shown their pages are gone.
TEST_F(SalesProfit, RefusesDatesTheWrongWayRoundAndKeepsTheStartingDay) {
    {
        TQryProfit_F w;
        w.eStartDate->setDate(QDate(2024, 6, 1));
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_EQ(Messages(), QStringList{u("起始日期不能大于截至日期！")});
        EXPECT_EQ(w.grids[TQryProfit_F::Summary]->RecordCount(), 0);
        EXPECT_TRUE(w.btnOK->isEnabled());
        QTest::mouseClick(w.btnHelp, Qt::LeftButton);
        EXPECT_TRUE(Messages().last().startsWith(u("成本额＝入库单价×出库数量,(当入库单价=0时，用药品字典里的进货价代替入库单价)\n销售额＝")));
        w.rbPriorMonth->setChecked(true);
        w.close();
    }
    EXPECT_EQ(ReadLineFile(QStringLiteral("ProfitDateMode.emd")).trimmed(), QStringLiteral("2"));
    SysPara.ViewSeller = "N";
    SysPara.HideClient = "Y";
    TQryProfit_F w;
    EXPECT_EQ(w.eStartDate->date(), QDate(2024, 4, 1));
    EXPECT_FALSE(w.PageControl1->isTabVisible(TQryProfit_F::BySeller));
    EXPECT_FALSE(w.PageControl1->isTabVisible(TQryProfit_F::ByClient));
    EXPECT_TRUE(w.grids[TQryProfit_F::Summary]->isColumnHidden(w.grids[TQryProfit_F::Summary]->Model()->FieldIndex("Co_Seller")));
}

// The statistics launcher's tree opens the window.
TEST_F(SalesProfit, OpensFromTheLauncherTree) {
    TBeginRpt_F* f = open();
    ASSERT_TRUE(f);
    click(f, u("销售利润表"));
    TQryProfit_F* w = nullptr;
    for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList())
        if (auto* found = dynamic_cast<TQryProfit_F*>(sub->widget())) w = found;
    ASSERT_TRUE(w) << Messages().join('|').toStdString();
    EXPECT_EQ(w->grids[TQryProfit_F::Summary]->RecordCount(), 0);   // nothing before 统计
}
