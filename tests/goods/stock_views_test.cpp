// The stock pages' views sum the batches before they look the names up: each group must still
// count every batch once, keep its names, and give the amounts a sum over its batches gives.
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {
// Goods G1 (retail 5, wholesale 4) and G2 (retail 10), both 黄, of unit 1 in two warehouses:
//  list  goods store batch valid     audit  in  out price supplier
//   1    G1    1     B1    20250101  V      10   3   2    S1 甲药业
//   2    G1    1     B1    20250101  V       4   0   3    S2 乙药业
//   3    G1    1     B2    20250601  I       5   0   2    S1
//   4    G1    2     B1    20250101  V       6   6   2    S3 甲药业 (another supplier of that name)
//   5    G1    2     B3    ''        V       2   0   -    S1        (no price)
//   6    G2    1     B1    20250101  V       8   2   1    ''
//   7    G2    2     B4    20250101  V      -3   0   2    null      (a return)
//   8    G2    2     B4    20250101  V       3   0   3    S9        (unknown supplier)
// and one batch of G1 in unit 2.
class StockViews : public ::testing::Test {
protected:
    StockViews() {
        QSqlDatabase db = t.db();
        for (int store : {1, 2})
            InsertRow(db, "aStorePos", {{"ComUnit_ID", "1"}, {"StorePos_ID", store}, {"StorePos_Name", QStringLiteral("%1号库").arg(store)}});
        InsertRow(db, "cMaterialBigType", {{"MaterialBigType_ID", "01"}, {"MaterialBigType_Name", "西药"}});
        InsertRow(db, "cMaterialTinyType", {{"MaterialBigType_ID", "01"}, {"MidType_ID", "-"}, {"MaterialTinyType_ID", "01"},
                                            {"MaterialTinyType_Name", "抗生素"}});
        InsertRow(db, "cMaterialUnit", {{"MaterialUnit_ID", "01"}, {"MaterialUnit_Name", "盒"}});
        for (const auto& [id, name] : {std::pair{"S1", "甲药业"}, {"S2", "乙药业"}, {"S3", "甲药业"}})
            InsertRow(db, "cSupplierCom", {{"ComUnit_ID", "1"}, {"SupplierCom_ID", id}, {"SupplierCom_Name", name}});
        for (const auto& [id, retail, job] : {std::tuple{"G1", 5.0, 4.0}, {"G2", 10.0, 0.0}})
            InsertRow(db, "aMaterial", {{"Material_ID", id}, {"Material_Name", id}, {"Use_Flag", "Y"}, {"Material_BigType", "01"},
                                        {"MidType_ID", "-"}, {"Material_TinyType", "01"}, {"Material_Unit", "01"},
                                        {"Color_ID", 2}, {"Retail_Price", retail}, {"Job_Price", job}});
        const struct {
            const char* unit;
            int list;
            const char* goods;
            int store;
            const char* batch;
            const char* valid;
            const char* audit;
            double in, out;
            QVariant price, supplier;
        } rows[] = {
            {"1", 1, "G1", 1, "B1", "20250101", "V", 10, 3, 2.0, "S1"}, {"1", 2, "G1", 1, "B1", "20250101", "V", 4, 0, 3.0, "S2"},
            {"1", 3, "G1", 1, "B2", "20250601", "I", 5, 0, 2.0, "S1"},  {"1", 4, "G1", 2, "B1", "20250101", "V", 6, 6, 2.0, "S3"},
            {"1", 5, "G1", 2, "B3", "", "V", 2, 0, QVariant(), "S1"},   {"1", 6, "G2", 1, "B1", "20250101", "V", 8, 2, 1.0, ""},
            {"1", 7, "G2", 2, "B4", "20250101", "V", -3, 0, 2.0, QVariant()},
            {"1", 8, "G2", 2, "B4", "20250101", "V", 3, 0, 3.0, "S9"},
            {"2", 1, "G1", 1, "B1", "20250101", "V", 9, 7, 2.0, "S1"},
        };
        for (const auto& r : rows)
            InsertRow(db, "aAuditor", {{"ComUnit_ID", r.unit}, {"List_No", r.list}, {"aOrder_ID", 1},
                                       {"InWare_No", QStringLiteral("I%1").arg(r.list)}, {"Material_ID", r.goods},
                                       {"StorePos_ID", r.store}, {"Batch_No", r.batch}, {"Valid_Date", r.valid},
                                       {"Audit_State", r.audit}, {"In_Num", r.in}, {"Out_Num", r.out}, {"Unit_Price", r.price},
                                       {"UnitPrice_Tax", r.price}, {"Supplier_Com", r.supplier}, {"iBillType_ID", 1},
                                       {"In_Date", "2024-01-05 09:00:00"}});
    }

    // The unit's rows of a view, each as its columns joined by "|" (a null as "-"), sorted, one a
    // line (as text, so that a failure shows them).
    static std::string lines(QStringList rows) {
        rows.sort();
        return rows.join('\n').toStdString();
    }
    std::string rows(const QString& view, const QString& columns) {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec("select " + columns + " from " + view + " where ComUnit_ID='1'");
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) cells << (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString().trimmed());
            out << cells.join('|');
        }
        return lines(out);
    }

    TestDatabase t;
};
}  // namespace

// Remaining amounts are 0 where the remaining quantity is; a batch without a price counts in the
// quantities but not in the profits; two suppliers of one name, and batches of no known
// supplier, make one row each.
TEST_F(StockViews, GroupedPagesSumEachGroupsBatchesOnce) {
    const QString sums = "Audit_State, In_Num, Remain_Num, Out_Num, Remain_Amt, In_Amt, InTax_Amt, PreSell_Amt, PreProfit_Amt, "
                         "PreJob_Amt, JobProfit_Amt";
    const struct {
        const char* view;
        QString columns;
        QStringList expected;
    } cases[] = {
        {"V_HaveNum", "StorePos_ID, Material_ID, " + sums,
         {"1|G1|未审核|5|5|0|10|10|10|25|15|20|10", "1|G1|通过|14|11|3|26|32|32|55|29|44|18",
          "1|G2|通过|8|6|2|6|8|8|60|54|0|-6", "2|G1|通过|8|2|6|0|12|12|10|0|8|0", "2|G2|通过|0|0|0|0|3|3|0|0|0|0"}},
        {"V_HaveNumMemo", "StorePos_ID, Material_ID, Batch_No, Valid_Date, " + sums,
         {"1|G1|B1|20250101|通过|14|11|3|26|32|32|55|29|44|18", "1|G1|B2|20250601|未审核|5|5|0|10|10|10|25|15|20|10",
          "1|G2|B1|20250101|通过|8|6|2|6|8|8|60|54|0|-6", "2|G1|B1|20250101|通过|6|0|6|0|12|12|0|0|0|0",
          "2|G1|B3||通过|2|2|0|-|-|-|10|-|8|-", "2|G2|B4|20250101|通过|0|0|0|0|3|3|0|0|0|0"}},
        {"V_HaveSupply", "StorePos_ID, Material_ID, SupplierCom_Name, " + sums,
         {"1|G1|乙药业|通过|4|4|0|12|12|12|20|8|16|4", "1|G1|甲药业|未审核|5|5|0|10|10|10|25|15|20|10",
          "1|G1|甲药业|通过|10|7|3|14|20|20|35|21|28|14", "1|G2|-|通过|8|6|2|6|8|8|60|54|0|-6",
          "2|G1|甲药业|通过|8|2|6|0|12|12|10|0|8|0", "2|G2|-|通过|0|0|0|0|3|3|0|0|0|0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(rows(c.view, c.columns), lines(c.expected)) << c.view;
}

// Every page names the warehouse and the goods' classes, unit and colour; the stock-in rows page
// also the bill type, one row per batch.
TEST_F(StockViews, EveryPageLooksUpItsNames) {
    const QString names = "StorePos_Name, MaterialBigType_Name, MaterialTinyType_Name, MaterialUnit_Name, Color_Name";
    for (const char* view : {"V_HaveNum", "V_HaveNumMemo", "V_HaveSupply"})
        EXPECT_EQ(rows(view, "distinct Material_ID, " + names),
                  lines({"G1|1号库|西药|抗生素|盒|黄", "G1|2号库|西药|抗生素|盒|黄", "G2|1号库|西药|抗生素|盒|黄",
                         "G2|2号库|西药|抗生素|盒|黄"}))
            << view;
    EXPECT_EQ(rows("V_HaveNumInRec", "List_No, iBillType_Name, " + names + ", Remain_Num, PreProfit_Amt"),
              lines({"1|入库单|1号库|西药|抗生素|盒|黄|7|21", "2|入库单|1号库|西药|抗生素|盒|黄|4|8", "3|入库单|1号库|西药|抗生素|盒|黄|5|15",
                     "4|入库单|2号库|西药|抗生素|盒|黄|0|0", "5|入库单|2号库|西药|抗生素|盒|黄|2|-", "6|入库单|1号库|西药|抗生素|盒|黄|6|54",
                     "7|入库单|2号库|西药|抗生素|盒|黄|-3|-24", "8|入库单|2号库|西药|抗生素|盒|黄|3|21"}));
}

// The twins of the grouped pages that the stock query reads while stock-ins need no audit: a
// goods item's batches of every audit state make one row, with the sums of them all.
TEST_F(StockViews, WholePagesDoNotSplitAGoodsItemByAuditState) {
    const QString sums = "In_Num, Remain_Num, Remain_Amt, PreSell_Amt";
    const struct {
        const char* view;
        QString columns;
        QStringList expected;
    } cases[] = {
        {"V_HaveNumWhole", "StorePos_ID, Material_ID, " + sums,
         {"1|G1|19|16|36|80", "1|G2|8|6|6|60", "2|G1|8|2|0|10", "2|G2|0|0|0|0"}},
        {"V_HaveNumMemoWhole", "StorePos_ID, Material_ID, Batch_No, " + sums,
         {"1|G1|B1|14|11|26|55", "1|G1|B2|5|5|10|25", "1|G2|B1|8|6|6|60", "2|G1|B1|6|0|0|0", "2|G1|B3|2|2|-|10",
          "2|G2|B4|0|0|0|0"}},
        {"V_HaveSupplyWhole", "StorePos_ID, Material_ID, SupplierCom_Name, " + sums,
         {"1|G1|乙药业|4|4|12|20", "1|G1|甲药业|15|12|24|60", "1|G2|-|8|6|6|60", "2|G1|甲药业|8|2|0|10",
          "2|G2|-|0|0|0|0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(rows(c.view, c.columns), lines(c.expected)) << c.view;
    EXPECT_EQ(rows("V_HaveNumWhole", "Material_ID, Audit_State"), lines({"G1|未审核", "G1|通过", "G2|通过", "G2|通过"}))
        << "a state that all of a row's batches share is shown";
}
