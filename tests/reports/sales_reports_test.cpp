// The sales reports of the launcher: performance per day, the goods ranking and the monthly
// summary of a year.
#include "tests/reports/launcher_fixture.h"

#include <QSpinBox>

TEST_F(ReportLauncher, PerformancePerDayShowsSalesReceiptsDebtsAndDiscounts) {
    sale("01", "G1", 2, 10, "2024-05-03", "张三", 1, "C1", {{"Retail_Price", 12}, {"OShould_Amt", 20}, {"OReal_Amt", 15}});
    sale("01", "G2", 1, 8, "2024-05-03", "张三", 1, "C1", {{"Retail_Price", 8}, {"OShould_Amt", 8}, {"OReal_Amt", 8}});
    sale("01", "G1", 1, 10, "2024-05-04", "李四", 1, "C1", {{"Retail_Price", 10}, {"OShould_Amt", 10}, {"OReal_Amt", 10}});
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("销售业绩表"));
    f->eStartDate->setDate(QDate(2024, 5, 1));
    run(f);
    QStringList texts = previewed("sales_performance");
    for (const char* t : {"销售业绩表", "2024-05-03", "28.00", "23.00", "5.00", "4.00", "2024-05-04", "10.00", "38.00", "33.00"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_LT(texts.indexOf("2024-05-03"), texts.indexOf("2024-05-04"));
    // Without the sale-price right the amounts print "*"; the discounts still print.
    CurOperator.P2 = false;
    LogInAs("CLERK", "G1", {"DB", "DM"});
    run(f);
    texts = previewed();
    EXPECT_TRUE(texts.contains("*"));
    EXPECT_FALSE(texts.contains("38.00"));
    EXPECT_TRUE(texts.contains("4.00"));
}

TEST_F(ReportLauncher, GoodsRankingOrdersByQuantityOrAmount) {
    sale("01", "G1", 3, 10, "2024-05-03", "张三");
    sale("01", "G2", 5, 1, "2024-05-04", "张三");
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("药品销售排行榜"));
    f->eStartDate->setDate(QDate(2024, 5, 1));
    run(f);
    QStringList texts = previewed("goods_ranking");
    EXPECT_TRUE(texts.contains(u("药品销售数量排行榜")));
    EXPECT_LT(texts.indexOf(u("板蓝根")), texts.indexOf(u("阿莫西林")));
    f->RadioButtonAmt->setChecked(true);
    run(f);
    texts = previewed();
    EXPECT_TRUE(texts.contains(u("药品销售金额排行榜")));
    EXPECT_LT(texts.indexOf(u("阿莫西林")), texts.indexOf(u("板蓝根")));
}

// The months of the chosen year, a goods price whose sales and returns cancel left out.
TEST_F(ReportLauncher, MonthlySummaryGroupsTheYearByMonth) {
    sale("01", "G1", 1, 10, "2024-04-10", "张三");
    sale("01", "G1", 2, 10, "2024-05-03", "张三");
    sale("01", "G1", -2, 10, "2024-05-09", "张三");
    sale("01", "G2", 3, 5, "2024-05-20", "张三");
    sale("01", "G2", 7, 5, "2023-05-20", "张三");
    TBeginRpt_F* f = open();
    ASSERT_NE(f, nullptr);
    click(f, u("销售情况月份汇总表"));
    f->eYear->setValue(2024);
    run(f);
    const QStringList texts = previewed("sales_month");
    for (const char* t : {"销售情况月份汇总表", "2024-04", "2024-05", "阿莫西林", "板蓝根", "15.00", "25.00"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_EQ(texts.count(u("阿莫西林")), 1) << "May's G1 sums to 0";
    EXPECT_FALSE(texts.contains("35.00")) << "2023";
}

// 销售明细表 groups the rows of a day, warehouse, goods, price and client and lists them by
// day, then warehouse, then goods (the grouping's own order).
TEST_F(ReportLauncher, SalesDetailListsItsGroupsByDayWarehouseAndGoods) {
    InsertRow(MainDatabase(), "aStorePos", {{"ComUnit_ID", "01"}, {"StorePos_ID", 2}, {"StorePos_Name", u("副仓库")}});
    const QVariantMap store2{{"OStorePos_ID", 2}};
    sale("01", "G2", 4, 5.5, "2024-05-10", "张三");
    sale("01", "G1", 6, 10, "2024-05-10", "张三", 1, "C1", store2);
    sale("01", "G1", 2, 10, "2024-05-03", "张三");
    sale("01", "G1", 3, 10, "2024-05-03", "李四");   // one group with the row above
    sale("01", "G1", 7, 12, "2024-05-03", "张三");   // another price: a group of its own
    sale("01", "G2", 8, 5.5, "2024-05-03", "张三", 1, "C1", store2);
    sale("02", "G1", 11, 10, "2024-05-03", "张三");   // another unit
    TBeginRpt_F* f = openAt("销售明细表", QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_NE(f, nullptr);
    run(f);
    const QStringList texts = previewed("sales_detail");
    for (const char* absent : {"20.00", "30.00", "110.00"}) EXPECT_FALSE(texts.contains(absent)) << absent;
    for (const char* amount : {"50.00", "84.00", "44.00", "22.00", "60.00"}) EXPECT_EQ(texts.count(amount), 1) << amount;
    EXPECT_LT(std::max(texts.indexOf("50.00"), texts.indexOf("84.00")), texts.indexOf("44.00"));
    EXPECT_LT(texts.indexOf("44.00"), texts.indexOf("22.00"));
    EXPECT_LT(texts.indexOf("22.00"), texts.indexOf("60.00"));
    EXPECT_TRUE(texts.contains("260.00")) << "the total";
}
