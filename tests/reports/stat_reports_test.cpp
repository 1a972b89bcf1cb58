// The launcher's report families run to their previews: stock-in and stock, clients, staff and
// the sales day report with its hour window.
#include "core/local_files.h"
#include "tests/reports/launcher_fixture.h"

#include "common/window_registry.h"
#include "core/command_registry.h"
#include "reports/day_report.h"
#include "tests/support/failure_shots.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// The dates are set after the report is picked, so they hold whatever the click does to the date
// boxes.
void choose(TBeginRpt_F* f, const QString& report, const QDate& from, const QDate& to) {
    ReportLauncher::click(f, report);
    f->eStartDate->setDate(from);
    f->eEndDate->setDate(to);
}
}  // namespace

// 入库明细表 leaves out services and the batches the system makes (bill type 7); the stock
// snapshots value the stock at the batch price, the card's price or the sale price; purchase
// figures print "*" for an operator without the purchase-price right.
TEST_F(ReportLauncher, StockInAndStockReportsValueTheirRows) {
    // The card's prices 4, 9 and 7 differ from the batch prices 3 and 3.5, so each value in a
    // preview shows which price it was worked out from.
    InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", "G3"}, {"Material_Name", u("维C")}, {"Use_Flag", "Y"}, {"Material_BigType", "01"},
                                            {"MidType_ID", "-"}, {"Material_TinyType", "01"}, {"Cost_Price", 4}, {"Retail_Price", 9},
                                            {"Job_Price", 7}});
    // Stock-in counts the full quantity: 10 at 3 is 30.00 and 5 at 3.5 is 17.50, together 15 and
    // 47.50. Stock counts what is left: 6 at 3 is 18.00 and 5 at 3.5 is 17.50, together 11 and
    // 35.50. The batch of type 7 is fully used up, so it adds nothing to the stock.
    batch("G3", 10, 4, 3, "2024-05-02");
    batch("G3", 5, 0, 3.5, "2024-05-06");
    batch("G3", 1, 1, 3, "2024-05-07", {{"iBillType_ID", 7}});
    batch("FW1", 9, 0, 1, "2024-05-08");
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    choose(f, u("入库明细表"), QDate(2024, 5, 1), QDate(2024, 5, 31));
    run(f);
    QStringList texts = previewed("stock_in_detail");
    for (const char* t : {"入库明细表", "统计日期：2024-05-01 至 2024-05-31", "主仓库", "维C", "30.00", "17.50", "15", "47.50"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_FALSE(texts.contains(u("代煎"))) << "services are not stock-in";
    EXPECT_EQ(texts.count(u("维C")), 2) << "the batch of bill type 7 is left out";

    // The 11 pieces in stock are worth 44.00 at the card's cost of 4, 99.00 at the retail price of
    // 9 and 77.00 at the wholesale price of 7. Without the right the quantities still print and
    // only the values turn into "*".
    const struct {
        const char* report;
        bool cardPrice, wholesale, p1;
        std::vector<const char*> shown;
    } cases[] = {
        {"库存一览表", false, false, true, {"库存一览表", "4.00", "3.00", "3.50", "6", "5", "18.00", "17.50", "11", "35.50"}},
        {"库存成本一览表", true, false, true, {"库存成本一览表", "4.00", "11", "44.00"}},
        {"库存成本一览表", false, false, false, {"库存成本一览表", "*", "6", "5", "11"}},
        {"库存预售表", false, false, true, {"库存预售表", "零售价", "9.00", "99.00"}},
        {"库存预售表", false, true, true, {"库存预售表", "批发价", "7.00", "77.00"}},
    };
    for (const auto& c : cases) {
        // One window serves all cases, so the operator, the rights and the price parameter are set
        // anew before each report is picked and run.
        CurOperator.P1 = c.p1;
        CurOperator.OperatorID = c.p1 ? "ADMIN" : "CLERK";
        LogInAs(CurOperator.OperatorID, "G1", {"DB", "D2", "D3", "DL"});
        SysPara.JobPriceSale = c.wholesale ? "Y" : "N";
        click(f, u(c.report));
        f->cbCostPriceFrom->setChecked(c.cardPrice);
        run(f);
        texts = previewed();
        for (const char* t : c.shown) EXPECT_TRUE(texts.contains(u(t))) << c.report << ' ' << t;
        if (!c.p1) {
            EXPECT_FALSE(texts.contains("35.50")) << c.report;
        }
    }
}

// Clients ranked by amount and what one client bought; without the freight parameter the
// ranking prints no freight.
TEST_F(ReportLauncher, ClientReportsRankAndListTheClientsPurchases) {
    // C1 buys 2 for 20.00 and C2 buys 10 for 10.00, so ranking by amount and ranking by quantity
    // must give opposite orders.
    sale("01", "G1", 2, 10, "2024-05-03", "张三", 1, "C1", {{"Client_Name", u("甲店")}, {"TrafficFee", 3}});
    sale("01", "G2", 10, 1, "2024-05-04", "张三", 1, "C2", {{"Client_Name", u("乙店")}, {"TrafficFee", 2}});
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    choose(f, u("客户购物排行榜"), QDate(2024, 5, 1), QDate(2024, 5, 31));
    f->RadioButtonAmt->setChecked(true);
    run(f);
    QStringList texts = previewed("client_ranking");
    EXPECT_TRUE(texts.contains(u("客户购物金额排行榜")));
    EXPECT_LT(texts.indexOf(u("甲店")), texts.indexOf(u("乙店"))) << "20.00 before 10.00";
    EXPECT_FALSE(texts.contains(u("运费")));
    // The parameter is switched on while the window is open; the next run must already print the
    // freight, 3 + 2 = 5.00.
    SysPara.ViewTraffic = "Y";
    f->RadioButtonNum->setChecked(true);
    run(f);
    texts = previewed();
    EXPECT_TRUE(texts.contains(u("客户购物数量排行榜")));
    EXPECT_LT(texts.indexOf(u("乙店")), texts.indexOf(u("甲店"))) << "10 before 2";
    EXPECT_TRUE(texts.contains(u("运费")));
    EXPECT_TRUE(texts.contains("5.00")) << "the freight total";

    // The client's record is added only now, because typing the code looks up the name. The
    // rankings above took the names from the sales rows.
    InsertRow(MainDatabase(), "aClient", {{"ComUnit_ID", "01"}, {"Client_ID", "C1"}, {"Client_Name", u("甲店")}});
    click(f, u("客户购物明细表"));
    f->eClient_ID->setText("C1");
    EXPECT_EQ(f->eClient_Name->text(), u("甲店"));
    run(f);
    texts = previewed("client_detail");
    EXPECT_TRUE(texts.contains(u("客户名称：甲店")));
    EXPECT_TRUE(texts.contains(u("阿莫西林")));
    EXPECT_FALSE(texts.contains(u("板蓝根")));
}

// The staff reports: sales per entering operator, the salespeople ranked, and one
// salesperson's detail, which needs a salesperson.
TEST_F(ReportLauncher, StaffReportsGroupBySellerAndOperator) {
    SysPara.ViewSeller = "Y";
    // Quantities 2 + 1 + 5 give 8, cost 12 + 5 + 30 gives 47.00, and sales 20 + 8 + 50 give 78.00.
    sale("01", "G1", 2, 10, "2024-05-03", "张三", 1, "C1", {{"Co_Seller", u("小王")}, {"Unit_Price", 6}, {"Input_Date", "2024-05-03"}});
    sale("01", "G2", 1, 8, "2024-05-03", "李四", 1, "C1", {{"Co_Seller", u("小赵")}, {"Unit_Price", 5}, {"Input_Date", "2024-05-03"}});
    sale("01", "G1", 5, 10, "2024-05-04", "张三", 1, "C1", {{"Co_Seller", u("小赵")}, {"Unit_Price", 6}, {"Input_Date", "2024-05-04"}});
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    choose(f, u("登录人员销售统计表"), QDate(2024, 5, 1), QDate(2024, 5, 31));
    run(f);
    QStringList texts = previewed("operator_sales");
    for (const char* t : {"登录人员销售统计表", "张三", "李四", "2024-05-03", "2024-05-04", "8", "47.00", "78.00"})
        EXPECT_TRUE(texts.contains(u(t))) << t;

    choose(f, u("业务员销售排行榜"), QDate(2024, 5, 1), QDate(2024, 5, 31));
    run(f);
    texts = previewed();
    EXPECT_TRUE(texts.contains(u("业务员销售数量排行榜")));
    // 小赵 sold 1 + 5 = 6 pieces and 小王 only 2.
    EXPECT_LT(texts.indexOf(u("小赵")), texts.indexOf(u("小王")));

    choose(f, u("业务员销售明细表"), QDate(2024, 5, 1), QDate(2024, 5, 31));
    run(f);
    // Running without a salesperson ends in this one message, and OK must be usable again so that
    // the operator can fill in the name and retry.
    EXPECT_EQ(Messages(), QStringList{u("请选择业务员！")});
    EXPECT_TRUE(f->btnOK->isEnabled());
    f->eCo_Seller->setText(u("小赵"));
    run(f);
    texts = previewed("seller_detail");
    EXPECT_TRUE(texts.contains(u("业务员：小赵")));
    EXPECT_TRUE(texts.contains(u("板蓝根")));
    EXPECT_FALSE(texts.contains("20.00")) << u("小王's sale").toStdString();
    // 8.00 and 50.00 are the two sales of 小赵.
    EXPECT_TRUE(texts.contains("58.00"));
}

// The day report from 09 to 12 of one day: only those hours' sales of this unit, per operator,
// with the profit line.
TEST_F(ReportLauncher, DayReportListsTheHoursOfItsWindowPerOperator) {
    // The window includes its first hour and excludes its last: from 9 to 12 the sales at 9 and 11
    // count, those at 8 and 12 do not. That leaves 2 + 3 = 5 pieces for 50.00, with a profit of 5
    // × (10 - 6) = 20.00. The sale at 10 lies inside the hours but belongs to unit 02.
    const struct { int hour; const char* man; const char* unit; double qty; } rows[] = {
        {8, "张三", "01", 1}, {9, "张三", "01", 2}, {11, "李四", "01", 3}, {12, "李四", "01", 4}, {10, "王五", "02", 5},
    };
    for (const auto& r : rows)
        sale(r.unit, "G1", r.qty, 10, "2024-05-30", r.man, 1, "C1",
             {{"Input_Date", "2024-05-30"}, {"Input_Time", r.hour}, {"Unit_Price", 6}});
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    f->eRptMan->setText(u("王会计"));
    // The handler has to be in place before the report is clicked: picking this report opens the
    // dialog, and its OK button leads to the preview without a separate run.
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<TBeginDayRpt_F*>(w);
        ASSERT_NE(d, nullptr);
        d->eStartTime->setDate(QDate(2024, 5, 30));
        d->eEndTime->setDate(QDate(2024, 5, 30));
        d->eHour1->setValue(9);
        d->eHour2->setValue(12);
        FailureShot(d, QStringLiteral("units_day_report_dialog"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    click(f, u("登录人员销售日报"));
    const QStringList texts = previewed("day_report");
    for (const char* t : {"登录人员销售日报", "时间：2024-05-30  9 时 至 2024-05-30  12 时", "制表人：王会计", "张三", "李四",
                          "2024-05-30 9时", "2024-05-30 11时", "药品名称", "5", "50.00", "利润额：20.00"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_FALSE(texts.contains(u("王五"))) << "another unit";
    EXPECT_FALSE(texts.contains(u("2024-05-30 8时")));
    EXPECT_FALSE(texts.contains(u("2024-05-30 12时")));
    // The starting hour is also kept in a local file.
    EXPECT_EQ(ReadLineFile("DayRptHour1.emd").trimmed(), "9");
}

// The sales-out window asks for a salesperson's detail by name.
TEST_F(ReportLauncher, SalespersonDetailIsThereByName) {
    // Only the registration is checked; the command isn't called and the window isn't opened.
    EXPECT_TRUE(FindCommand<void(const QString&, const QString&, const QDate&, const QString&, const QString&, bool)>("SellerSalesReport"));
    EXPECT_TRUE(HasWindow("TBeginDayRpt_F"));
}

// With the zero-blanking parameters, zero quantities and amounts print empty, in the rows and
// in the totals alike.
TEST_F(ReportLauncher, ZeroFiguresPrintEmptyWhenTheParametersSaySo) {
    // The two sales cancel out to quantity 0 and amount 0.00, yet the goods must keep its row in
    // both passes.
    sale("01", "G1", 2, 3, "2024-05-03", "张三");
    sale("01", "G1", -2, 3, "2024-05-04", "张三");
    TBeginRpt_F* f = openAt("销售情况汇总表", QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_NE(f, nullptr);
    f->cbPrintZero->setChecked(false);
    for (const char* blank : {"N", "Y"}) {
        SysPara.ZeroNumToNull = blank;
        SysPara.ZeroAmtToNull = blank;
        run(f);
        const QStringList texts = previewed();
        const bool shown = QLatin1String(blank) == QLatin1String("N");
        EXPECT_TRUE(texts.contains(u("阿莫西林"))) << blank;
        // The count compares whole texts, so "0.00" isn't counted among the "0" entries below.
        EXPECT_EQ(texts.count("0.00"), shown ? 2 : 0) << blank << ": the row's and the total's amount";
        EXPECT_EQ(texts.count("0"), shown ? 2 : 0) << blank << ": the row's and the total's quantity";
    }
}
