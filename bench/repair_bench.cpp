#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "repair/repair_order_query.h"
#include "repair/repair_orders.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// A repair shop of 100,000 orders over two years, 3 service rows each, 2,000 cars coming back.
TestDatabase& repairShop() {
    static std::unique_ptr<TestDatabase> shop;
    if (shop) return *shop;
    shop = std::make_unique<TestDatabase>(QStringLiteral("orvofix"));
    for (const char* name : {"P_GetMaxNo_Fix", "P_GetMaxNo_YearFix"})
        MVars->ExecSqlPlain(ReplacingFbText(ProgramSchema(true).procedure(QLatin1String(name))->text));
    for (const char* view : {"V_bCarFix", "V_bCarSubFix"}) MVars->ExecSqlPlain(ProgramSchema(true).view(QLatin1String(view))->text);
    MVars->ExecSqlPlain("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, Fix_Fmt) values ('1', 'A', 'WX;YYMMDD001') matching (ComUnit_ID)");
    DBVarObj->CurComUnitID = "1";
    DBVarObj->LoadNumberFormats();
    MVars->ExecSqlPlain("update or insert into cClientType (ClientType_ID, ClientType_Name) values ('01', 'P') matching (ClientType_ID)");
    MVars->ExecSqlPlain(
        "execute block as declare i int = 1; declare d date; begin while (i <= 100000) do begin "
        "d = dateadd(mod(i, 700) day to date '2023-01-01'); "
        "insert into bCarFix (ComUnit_ID, Fix_ID, Fix_No, FixYear_No, Car_No, Car_Type, SendCar_Man, UpCar_Date, GoCar_Date, "
        "Return_Date, ClientType_ID, CurState, IsCareWarn) values ('1', :i, 'WX' || lpad(:i, 9, '0'), "
        "lpad(mod(:i, 99), 2, '0') || '-' || lpad(:i, 6, '0'), 'B' || lpad(mod(:i, 2000), 5, '0'), 'T', 'O' || mod(:i, 2000), "
        ":d, :d, dateadd(90 day to :d), '01', 'I', 'Y'); "
        "insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID, Work_Item, Work_Fee) values ('1', :i, 1, 'FW000001', 'a', 50); "
        "insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID, Work_Item, Work_Fee) values ('1', :i, 2, 'FW000002', 'b', 60); "
        "insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID, Work_Item, Work_Fee) values ('1', :i, 3, 'FW000003', 'c', 70); "
        "i = i + 1; end end");
    MVars->LogDate = QDate(2024, 12, 1);
    return *shop;
}
}  // namespace

// 报修单查询 by a plate over a quarter: the window's statement and its grid filled.
static void BM_RepairOrdersByPlateAndDates(benchmark::State& state) {
    TestDatabase& t = repairShop();
    TCarFixQry_F q;
    q.SqlParts = {{QStringLiteral(" and (UpCar_Date between ? and ?)"), {QDate(2024, 1, 1), QDate(2024, 3, 31)}},
                  {QStringLiteral(" and Car_No = ?"), {QStringLiteral("B00042")}}};
    for (auto _ : state) {
        if (!q.RunQuery() || q.dxDBGrid1->RecordCount() == 0) {
            state.SkipWithError(qPrintable(QStringLiteral("no orders found ") + t.dialogs.texts().join('|')));
            break;
        }
    }
}
BENCHMARK(BM_RepairOrdersByPlateAndDates)->Unit(benchmark::kMillisecond);

// A new order of three service rows saved: numbers, key, header and rows in one transaction.
static void BM_RepairOrderSave(benchmark::State& state) {
    repairShop();
    TRepairOrder o;
    o.sendCarMan = QStringLiteral("张三"), o.carNo = QStringLiteral("苏B1"), o.clientTypeID = QStringLiteral("01");
    o.upCarDate = QDate(2024, 12, 1);
    o.lines = {{1, QStringLiteral("FW000001"), QStringLiteral("a"), {}, {}, {}, {}, {}, 50},
               {2, QStringLiteral("FW000002"), QStringLiteral("b"), {}, {}, {}, {}, {}, 60},
               {3, QStringLiteral("FW000003"), QStringLiteral("c"), {}, {}, {}, {}, {}, 70}};
    for (auto _ : state) {
        TRepairOrder copy = o;
        SaveNewRepairOrder(copy, QStringLiteral("P"), QDate(2024, 12, 1), QStringLiteral("bench"));
        if (copy.fixNo.isEmpty()) state.SkipWithError("no number");
    }
}
BENCHMARK(BM_RepairOrderSave)->Unit(benchmark::kMillisecond);

// The next order number and yearly number the window previews at 新建.
static void BM_RepairOrderNextNumbers(benchmark::State& state) {
    repairShop();
    for (auto _ : state) {
        if (PreviewFixNo(QStringLiteral("P"), QDate(2024, 12, 2)).isEmpty() || PreviewFixYearNo(QDate(2024, 12, 2)).isEmpty())
            state.SkipWithError("no number");
    }
}
BENCHMARK(BM_RepairOrderNextNumbers)->Unit(benchmark::kMillisecond);
