#include "goods/stock_warnings.h"

#include "core/sql_transaction.h"
#include "core/vxvar.h"
#include "core/sys_para.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"
#include "tests/core/business_rows.h"

namespace {
// Goods with a lower limit of 10 and their batches in unit 1 (and one in unit 2).
class StockWarnings : public RecordWindowTest {
protected:
    StockWarnings() {
        SysPara.DigitNumOfNum = QStringLiteral("1");
        SysPara.InWarnMonth = QStringLiteral("3");
        MVars->LogDate = QDate(2024, 5, 20);
        const struct { const char* id; const char* name; const char* use; } goods[] = {
            {"G10", "整十", "Y"}, {"G95", "九点五", "Y"}, {"GOFF", "停用", "S"}, {"FW900", "服务", "Y"}, {"GV", "有效期", "Y"},
        };
        for (const auto& g : goods)
            InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", g.id}, {"Material_Name", g.name}, {"Use_Flag", g.use},
                                                    {"Lowest_Num", 10}, {"Material_BigType", "01"}, {"MidType_ID", "-"},
                                                    {"Material_TinyType", "01"}, {"Valid_Year", 24}});
    }
    ~StockWarnings() override {
        SysPara = TSysPara();
        MVars->LogDate = QDate();
    }
    void batch(const char* unit, const char* goods, int store, double in, double out, const char* batchNo = "",
               const char* valid = "", const char* state = "V") {
        static int list = 0;
        ++list;
        InsertRow(MainDatabase(), "aAuditor", {{"ComUnit_ID", unit}, {"List_No", list}, {"aOrder_ID", 1},
                                               {"InWare_No", QStringLiteral("I%1").arg(list)}, {"Material_ID", goods},
                                               {"StorePos_ID", store}, {"Batch_No", batchNo}, {"Valid_Date", valid},
                                               {"In_Num", in}, {"Out_Num", out}, {"Audit_State", state},
                                               {"In_Date", "2024-01-05 09:00:00"}});
    }
    static QStringList shortage(const QList<QSqlRecord>& rows) {
        QStringList out;
        for (const QSqlRecord& r : rows)
            out << r.value("Material_ID").toString().trimmed() +
                       (r.indexOf("StorePos_ID") >= 0 ? '@' + r.value("StorePos_ID").toString().trimmed() : QString()) + '=' +
                       QString::number(r.value("Owe_Num").toDouble());
        return out;
    }
    static QStringList periods(const QList<QSqlRecord>& rows) {
        QStringList out;
        for (const QSqlRecord& r : rows)
            out << r.value("Batch_No").toString().trimmed() + '|' + r.value("Valid_Date").toString().trimmed() + '=' +
                       QString::number(r.value("Owe_Num").toDouble());
        return out;
    }
    const QString unit1 = QStringLiteral(" and a.ComUnit_ID = '1' ");
};
}  // namespace

TEST_F(StockWarnings, ShortageListsGoodsBelowTheirLimitAtTheSetDecimals) {
    batch("1", "G10", 1, 12, 2);          // exactly at the limit
    batch("1", "G95", 1, 6, 0);
    batch("1", "G95", 2, 4, 0.5);         // 9.5 over two warehouses
    batch("1", "GOFF", 1, 1, 0);          // not in use
    batch("1", "FW900", 1, 1, 0);         // a service
    batch("2", "G10", 1, 1, 0);           // another unit
    batch("1", "G10", 1, 1, 0, "", "", "I");   // not audited
    // A warehouse named: one row per warehouse and goods.
    const struct { const char* needAudit; const char* store; QStringList rows; } cases[] = {
        {"Y", "", {"G95=0.5"}},
        {"N", "", {"G95=0.5"}},   // the unaudited row lifts G10 to 11
        {"Y", "全部", {"G95@1=4", "G95@2=6.5"}},
    };
    for (const auto& c : cases) {
        SysPara.Need_InAudit = c.needAudit;
        EXPECT_EQ(shortage(StockShortageRows(MainDatabase(), QString::fromUtf8(c.store), unit1)), c.rows)
            << c.needAudit << c.store;
    }
}

TEST_F(StockWarnings, AskedForTheWarningsAnswerWithTheirPreviewOrNothingToShow) {
    VxVarObj->StockWarning(QString(), "管理员", "2024-05-20", unit1, 'Y');
    VxVarObj->ValidDateWarning(QString(), QString(), "管理员", "2024-05-20", unit1, "2024-08-20", 'Y');
    EXPECT_EQ(Messages(), QStringList({"当前没有库存预警信息！", "当前没有有效期预警信息！"}));

    batch("1", "G95", 1, 9.5, 0, "B1", "20240801");
    t.dialogs.shown.clear();
    SysPara.AutoWarn = SysPara.AutoValidDateWarn = "Y";
    for (char mode : {'N', 'Y'}) {
        VxVarObj->StockWarning(QString(), "管理员", "2024-05-20", unit1, mode);
        VxVarObj->ValidDateWarning(QString(), QString(), "管理员", "2024-05-20", unit1, "2024-08-20", mode);
    }
    EXPECT_EQ(Messages(), QStringList({"库存预警报表尚未提供，未作任何修改！", "有效期预警报表尚未提供，未作任何修改！",
                                       "库存预警报表尚未提供，未作任何修改！", "有效期预警报表尚未提供，未作任何修改！"}));

    // Without the rights the check's own refusal, nothing else.
    LogInAs("CLERK", "G1", {"A4"});
    t.dialogs.shown.clear();
    VxVarObj->StockWarning(QString(), "CLERK", "2024-05-20", unit1, 'N');
    VxVarObj->ValidDateWarning(QString(), QString(), "CLERK", "2024-05-20", unit1, "2024-08-20", 'Y');
    EXPECT_EQ(Messages(), QStringList({"权限不够，请与超级管理员联系！", "权限不够，请与超级管理员联系！"}));
}

TEST_F(StockWarnings, ValidityListsBatchesUpToTheLimitThatStillHoldStock) {
    batch("1", "GV", 1, 5, 1, "L1", "20240820");
    batch("1", "GV", 1, 3, 0, "L2", "20240821");   // a day after the limit
    batch("1", "GV", 2, 2, 0, "L3", "20240601");
    batch("1", "G95", 2, 4, 4, "L4", "20240101");  // used up
    batch("1", "G10", 2, 6, 0, "L5", "");          // no date
    batch("2", "GV", 1, 9, 0, "L1", "20240701");   // another unit
    const QString limit = QDate(2024, 5, 20).addMonths(3).toString("yyyyMMdd");
    ASSERT_EQ(limit, "20240820");
    const struct { const char* store; QStringList rows; } cases[] = {
        {"", {"L3|20240601=2", "L1|20240820=4"}},
        {"2", {"L3|20240601=2"}},
        {"1", {"L1|20240820=4"}},
    };
    for (const auto& c : cases) {
        const QString condition = unit1 + (QByteArray(c.store).isEmpty() ? QString() : QStringLiteral(" and a.StorePos_ID='%1' ").arg(c.store));
        EXPECT_EQ(periods(PeriodWarnRows(MainDatabase(), "1", c.store, condition, limit)), c.rows) << c.store;
    }
    // Goods with no stock left in the warehouse asked for owe nothing and are left out.
    batch("1", "GV", 3, 1, 0, "L6", "20240701");
    batch("1", "GV", 3, 0, 1, "L7", "");
    EXPECT_TRUE(PeriodWarnRows(MainDatabase(), "1", "3", unit1 + " and a.StorePos_ID='3' ", limit).isEmpty());
    EXPECT_EQ(value("select count(*) from rPeriodWarn where Owe_Num<=0"), "1");
}

TEST_F(StockWarnings, ValidityOfABatchWithoutNumberCountsEveryBatchOfItsGoodsUpToTheLimit) {
    batch("1", "GV", 1, 5, 0, "", "20240701");
    batch("1", "GV", 1, 3, 1, "L1", "20240801");
    batch("1", "GV", 1, 4, 0, "L2", "20250101");     // after the limit: stock, but not within it
    batch("1", "FW900", 1, 2, 0, "F1", "20240701");  // a service owes nothing
    EXPECT_EQ(periods(PeriodWarnRows(MainDatabase(), "1", "", unit1, "20240820")), QStringList({"|20240701=7", "L1|20240801=2"}));
}
