// The printed reports over the summary work table and the returns lists: figures against the
// batches and sales rows they come from.
#include "core/sql_exec.h"
#include "reports/report_dispatch.h"
#include "reports/report_options.h"
#include "tests/reports/launcher_fixture.h"
#include "tests/reports/two_stations.h"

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
    EXPECT_EQ(SqlValue("select Amt_7 from rStatTmp where Item_ID='G1'"), "15") << "the stock before the period";
}

// A past end over goods of several classes and two warehouses, with batches and sales after
// the end, a supplier return, a sales return and another unit's sale: each goods' figures of
// the period (in, in value, sold, sales value), its stock and stock value at the end and
// before the period, for the classes and warehouse chosen. G1 (01/01): 6 in at 2 in warehouse
// 2 on 04-01, 1 sold there on 04-15; in warehouse 1 20 in on 05-01, 4 returned on 05-10, 10 in
// at 3 on 05-25; sold 5 (05-02), 1 back (05-12), 2 (05-22), 3 in unit 02. G3 (01/02): 7 in
// at 1, 2 sold. G4 (02): 9 in at 1. The service FW1: 3 in at 1. G2: only a batch after the end.
TEST_F(StockFlow, PastEndFollowsTheChosenGoods) {
    const struct { const char *id, *big, *tiny; } more[] = {{"G3", "01", "02"}, {"G4", "02", "01"}};
    for (const auto& g : more)
        InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", g.id}, {"Material_Name", g.id}, {"Use_Flag", "Y"},
                                                {"Material_BigType", g.big}, {"MidType_ID", "-"}, {"Material_TinyType", g.tiny}});
    batch("G1", 6, 1, 2, "2024-04-01", {{"StorePos_ID", 2}});
    batch("G1", 20, 4, 2, "2024-05-01");
    batch("G1", -4, 0, 2, "2024-05-10");
    batch("G1", 10, 2, 3, "2024-05-25 08:00:00");
    batch("G2", 8, 0, 2, "2024-05-25");
    batch("G3", 7, 2, 1, "2024-05-03");
    batch("G4", 9, 0, 1, "2024-05-03");
    batch("FW1", 3, 0, 1, "2024-05-05");
    sale("01", "G1", 1, 3, "2024-04-15", "张三", 1, "C1", {{"Unit_Price", 2}, {"OStorePos_ID", 2}});
    sale("01", "G1", 5, 3, "2024-05-02", "张三", 1, "C1", {{"Unit_Price", 2}});
    sale("01", "G1", -1, 3, "2024-05-12", "张三", 1, "C1", {{"Unit_Price", 2}});
    sale("01", "G1", 2, 3, "2024-05-22", "张三", 1, "C1", {{"Unit_Price", 3}});
    sale("02", "G1", 3, 3, "2024-05-05", "李四", 1, "C1", {{"Unit_Price", 2}});
    sale("01", "G3", 2, 4, "2024-05-04", "张三", 1, "C1", {{"Unit_Price", 1}});
    // Goods:in:in value:stock:stock value:sold:sales value:stock before, for the goods listed.
    const struct {
        const char *what, *big, *tiny, *goods, *store, *rows;
    } cases[] = {
        {"class 01", "01", "", "", "", "G1:16:32:17:34:4:12:5 G3:7:7:5:5:2:8:0"},
        {"small class 01", "01", "01", "", "", "G1:16:32:17:34:4:12:5"},
        {"goods G3", "01", "", "G3", "", "G3:7:7:5:5:2:8:0"},
        {"warehouse 2", "01", "", "", "2", "G1:0:0:5:10:0:0:5"},
        {"class 02", "02", "", "", "", "G4:9:9:9:9:0:0:0"},
        // The period's figures leave the service item out, its stock at the end counts it.
        {"every class", "", "", "", "", "FW1:0:0:3:3:0:0:3 G1:16:32:17:34:4:12:5 G3:7:7:5:5:2:8:0 G4:9:9:9:9:0:0:0"},
    };
    QSqlDatabase db = MainDatabase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TReportRun r;
        r.in.name = u("进销存一览表");
        r.in.options = ReportOptions(r.in.name);
        r.in.bigType = c.big;
        r.in.tinyType = c.tiny;
        r.in.goods = c.goods;
        r.in.store = c.store;
        r.in.start = QDate(2024, 5, 1);
        r.in.end = QDate(2024, 5, 20);
        r.f = BuildFragments(r.in);
        RunSave(db, [&](SqlTransaction& tx) { FillStockFlow(tx, r, QDate(2024, 5, 31)); });
        EXPECT_EQ(StationRows(db, "select Item_ID,cast(Amt_1 as integer),cast(Amt_2 as integer),cast(Amt_3 as integer),"
                                  "cast(Amt_4 as integer),cast(Amt_5 as integer),cast(Amt_6 as integer),cast(Amt_7 as integer) "
                                  "from rStatTmp where Amt_1<>0 or Amt_3<>0 or Amt_4<>0 or Amt_5<>0 or Amt_7<>0 order by Item_ID"),
                  QString::fromLatin1(c.rows));
    }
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
