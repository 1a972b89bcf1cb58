// The printed reports over the summary work table and the returns lists: figures against the
// batches and sales rows they come from.
#include "tests/reports/launcher_fixture.h"

#include <QCheckBox>
#include <QDateEdit>

namespace {
class StockFlow : public ReportLauncher {
protected:
    static void expectTexts(const QStringList& texts, const std::vector<const char*>& shown, const char* what) {
        for (const char* t : shown) EXPECT_TRUE(texts.contains(u(t))) << what << ": " << t << " in " << texts.join('|').toStdString();
    }
};
}  // namespace

// G1: 20 in on 05-01 and 8 on 05-10, sold 5 (05-02), 5 (05-10), 3 (05-12) and 4 in June, at
// cost 2 and price 3; G2: 7 in on 04-01. A past end takes the closing stock from the movements
// up to it, an end of today from the batches; goods without movement or stock are left out.
TEST_F(StockFlow, OverviewOfAPastOrPresentPeriod) {
    batch("G1", 20, 17, 2, "2024-05-01");
    batch("G1", 8, 0, 2, "2024-05-10");
    batch("G2", 7, 0, 2, "2024-04-01");
    for (const auto& s : {std::pair{5, "2024-05-02"}, {5, "2024-05-10 18:00:00"}, {3, "2024-05-12"}, {4, "2024-06-05"}})
        sale("01", "G1", s.first, 3, s.second, "张三", 1, "C1", {{"Unit_Price", 2}});
    sale("02", "G1", 50, 3, "2024-05-10", "李四");
    TBeginRpt_F* f = openAt("进销存一览表", QDate(2024, 5, 5), QDate(2024, 5, 31));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->eMaterial_BigType->text(), "01");
    run(f);
    QStringList texts = previewed("stock_flow");
    // 上期 15, 入 8 (16.00), 销 8 (24.00), 本期 15 (30.00); G2 7 (14.00); totals 22 and 44.00.
    expectTexts(texts, {"进销存一览表", "阿莫西林", "板蓝根", "15", "8", "16.00", "24.00", "30.00", "7", "14.00", "22", "44.00"}, "past");
    EXPECT_FALSE(texts.contains(u("代煎"))) << "no movement, no stock";

    f->eEndDate->setDate(QDate::currentDate());
    run(f);
    texts = previewed();
    // 销 12 (36.00), 本期 11 (22.00); totals 18 and 36.00.
    expectTexts(texts, {"12", "36.00", "11", "22.00", "18"}, "present");
    EXPECT_EQ(MVars->SqlValue("select Amt_7 from rStatTmp where Item_ID='G1'"), "15") << "the stock before the period";
}

// 进销存一览表 starts on class 01 where the shop has it, else on the first class holding goods
// (a fresh shop keeps its goods in class 50), else on none; the class's name stands beside it,
// and the first run shows the goods of that class.
TEST_F(StockFlow, TheOverviewStartsOnAClassTheShopHas) {
    batch("G1", 20, 17, 2, "2024-05-01");
    const struct {
        const char* what;
        const char* change;
        const char* big;
        const char* name;
    } cases[] = {
        {"01 present", "", "01", "西药"},
        {"goods in 50", "update aMaterial set Material_BigType='50' where Material_BigType='01'", "50", "中成药"},
        {"no class with goods", "delete from aMaterial where Material_BigType<>'FW'", "", ""},
    };
    SqlExec(MainDatabase(), "delete from cMaterialBigType where MaterialBigType_ID in ('50', 'FW')");
    InsertRow(MainDatabase(), "cMaterialBigType", {{"MaterialBigType_ID", "50"}, {"MaterialBigType_Name", u("中成药")}});
    InsertRow(MainDatabase(), "cMaterialBigType", {{"MaterialBigType_ID", "FW"}, {"MaterialBigType_Name", u("服务")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.change) {
            SqlExec(MainDatabase(), "delete from cMaterialBigType where MaterialBigType_ID='01'");
            SqlExec(MainDatabase(), c.change);
        }
        TBeginRpt_F* f = openAt("进销存一览表", QDate(2024, 5, 1), QDate(2024, 5, 31));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->eMaterial_BigType->text(), c.big);
        EXPECT_EQ(f->eMaterialBigType_Name->text(), u(c.name));
        if (QLatin1String(c.big) == QLatin1String("50")) {
            run(f);
            expectTexts(previewed(), {"阿莫西林", "20"}, "class 50");
        }
    }
}

// Only commission goods; the summary a row per big class, the detail a row per goods; the
// goods code is kept as text.
TEST_F(StockFlow, CommissionGoodsSales) {
    SysPara.AgentSale = "Y";
    InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", "A-7"}, {"Material_Name", u("寄售参片")}, {"Use_Flag", "Y"}, {"Material_BigType", "01"},
                                            {"MidType_ID", "-"}, {"Material_TinyType", "01"}, {"IsAgentSale", u("是")}, {"Create_Addr", u("吉林")}});
    batch("A-7", 7, 2, 2, "2024-05-01");
    sale("01", "A-7", 2, 5, "2024-05-06", "张三", 1, "C1", {{"Unit_Price", 2}});
    sale("01", "G1", 9, 5, "2024-05-06", "张三", 1, "C1", {{"Unit_Price", 2}});
    const struct { const char* report; std::vector<const char*> shown; } cases[] = {
        {"代销药品销售汇总表", {"代销药品销售汇总表", "西药", "2", "4.00", "10.00", "5"}},
        {"代销药品销售明细表", {"代销药品销售明细表", "西药", "寄售参片", "吉林", "2", "4.00", "10.00", "5"}},
    };
    for (const auto& c : cases) {
        TBeginRpt_F* f = openAt(c.report, QDate(2024, 5, 1), QDate(2024, 5, 31));
        ASSERT_NE(f, nullptr);
        run(f);
        const QStringList texts = previewed(c.report == cases[0].report ? "agent_sum" : "agent_memo");
        expectTexts(texts, c.shown, c.report);
        EXPECT_FALSE(texts.contains("45.00")) << "not a commission goods";
    }
}

// Returns are rows of negative quantity, listed with the sign turned; the amounts follow the
// purchase-price and retail-price rights.
TEST_F(StockFlow, ReturnListsTurnTheSign) {
    InsertRow(MainDatabase(), "cSupplierCom", {{"ComUnit_ID", "01"}, {"SupplierCom_ID", "S1"}, {"SupplierCom_Name", u("华东医药")}});
    batch("G1", 20, 0, 2, "2024-05-01");
    batch("G1", -5, 0, 2, "2024-05-15", {{"Supplier_Com", "S1"}, {"InRemark", u("破损")}});
    sale("01", "G1", 4, 3, "2024-05-02", "张三");
    sale("01", "G1", -2, 3, "2024-05-16", "张三", 1, "C1", {{"OutRemark", u("过敏")}});
    const struct { const char* report; bool rights; std::vector<const char*> shown; } cases[] = {
        {"采购退货清单", true, {"采购退货清单", "华东医药", "5", "10.00", "2024-05-15", "破损"}},
        {"采购退货清单", false, {"5", "*"}},
        {"销售退货清单", true, {"销售退货清单", "张记药房", "2", "6.00", "2024-05-16", "过敏"}},
        {"销售退货清单", false, {"2", "*"}},
    };
    for (const auto& c : cases) {
        CurOperator.P1 = CurOperator.P2 = c.rights;
        TBeginRpt_F* f = openAt(c.report, QDate(2024, 5, 1), QDate(2024, 5, 31));
        ASSERT_NE(f, nullptr);
        run(f);
        const QStringList texts = previewed(c.rights ? (c.report == cases[0].report ? "retire_in" : "retire_out") : nullptr);
        expectTexts(texts, c.shown, c.report);
        EXPECT_FALSE(texts.contains("20")) << "stock-ins and sales are no returns";
        EXPECT_FALSE(texts.contains("4")) << "stock-ins and sales are no returns";
    }
}
