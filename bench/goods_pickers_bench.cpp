// The goods pickers, the stock-out history and the category picker's stock write over a shop of
// 50,000 goods, 500,000 stock batches and 1,000,000 sales rows.
#include "common/category_picker.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "bench/bench_sql.h"
#include "bench/shop_administrator.h"
#include "tests/support/test_database.h"
#include "common/picker_services.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
// Ten big classes of 5,000 goods; every goods item has ten batches over three stores and
// twenty sales rows.
TestDatabase* bigShop() {
    static TestDatabase* db = [] {
        auto* t = new TestDatabase;
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 50000) do begin "
            "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_Pattern, Retail_Price, Use_Flag, "
            "Material_BigType, MidType_ID, Material_TinyType) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, "
            "'AMXLJN' || :i, '0.25g*' || mod(:i, 50), mod(:i, 500) / 10.0, 'Y', lpad(mod(:i, 10), 2, '0'), '-', '01'); "
            "i = i + 1; end end"));
        for (int c = 0; c < 10; ++c)
            exec(QStringLiteral("update or insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) "
                                "values ('%1', '类别%1') matching (MaterialBigType_ID)")
                     .arg(c, 2, 10, QLatin1Char('0')));
        FillBatchesAndSales();
        return t;
    }();
    ActAsShopAdministrator();
    return db;
}

// Runs a picker and leaves it as soon as it shows its rows.
template <class Open>
void openAndLeave(Open open) {
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    open();
}
}  // namespace

static void BM_PickMaterialStockPerStore(benchmark::State& state) {
    bigShop();
    for (auto _ : state) openAndLeave([] { PickMaterial(QString(), QString(), 'A'); });
}
BENCHMARK(BM_PickMaterialStockPerStore)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PickMaterialAllGoods(benchmark::State& state) {
    bigShop();
    for (auto _ : state) openAndLeave([] { PickMaterial(QString(), QString(), 'M'); });
}
BENCHMARK(BM_PickMaterialAllGoods)->Unit(benchmark::kMillisecond)->Iterations(5);

// One keystroke of the live filter in the all-goods list.
static void BM_PickMaterialKeystroke(benchmark::State& state) {
    bigShop();
    CodeResult.crSource = QStringLiteral("aMaterial");
    TPopCode_F f(true);
    f.Prepare(QStringLiteral(" select Material_ID,Material_Name,M_Abbr,Gen_Name,Gen_Abbr,MaterialUnit_Name,Material_Pattern,"
                             "Retail_Price,mRemain_Num from V_aMaterial where 1=1 ") +
                  DBVarObj->UseFlagFilter + QStringLiteral(" order by Material_ID"),
              {"Material_ID", "Material_Name", "M_Abbr", "Gen_Name", "Gen_Abbr", "MaterialUnit_Name", "Material_Pattern",
               "Retail_Price", "mRemain_Num"},
              {" 编 号 ", "药品", "简码", "通用名", "通用名简码", "单位", "规格型号", "零售价", "库存数"}, 9, 3, QString());
    const QStringList typed = {"AMX", "AMXLJN12", "AMXLJN4999", "X"};
    int i = 0;
    for (auto _ : state) {
        f.Edit_Code->setText(typed[i++ % typed.size()]);
        benchmark::DoNotOptimize(f.DBGrid_Code->RecordCount());
    }
}
BENCHMARK(BM_PickMaterialKeystroke)->Unit(benchmark::kMillisecond);

// 出库历史 of one goods item among 1,000,000 sales rows.
static void BM_OutHistoryOfOneGoods(benchmark::State& state) {
    bigShop();
    for (auto _ : state)
        openAndLeave([] { ShowOutHistory(QStringLiteral("G0012345"), QStringLiteral("阿莫西林胶囊12345"), QString()); });
}
BENCHMARK(BM_OutHistoryOfOneGoods)->Unit(benchmark::kMillisecond);

// 显示库存 over the 5,000 goods of one class, and its floor: the grouped stock query alone.
static void BM_ShowStockOf5000ListedGoods(benchmark::State& state) {
    bigShop();
    TSelByType_F f;
    state.counters["goods"] = f.dxDBGrid1->RecordCount();
    for (auto _ : state) f.WriteListedStock();
}
BENCHMARK(BM_ShowStockOf5000ListedGoods)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_GroupedStockQueryOf5000Goods(benchmark::State& state) {
    bigShop();
    for (auto _ : state) {
        QSqlQuery q(MainDatabase());
        q.exec(QStringLiteral("select l.Material_ID, sum(a.In_Num - a.Out_Num) from (select * from V_aMaterial where "
                              "Material_BigType='00') l left join aAuditor a on a.Material_ID = l.Material_ID and "
                              "a.ComUnit_ID='01' group by l.Material_ID"));
        int n = 0;
        while (q.next()) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_GroupedStockQueryOf5000Goods)->Unit(benchmark::kMillisecond)->Iterations(3);

// The count of the stock-per-store list, which the picker shows once typing pauses.
static void BM_CountOfStockPerStoreList(benchmark::State& state) {
    bigShop();
    for (auto _ : state) {
        QSqlQuery q(MainDatabase());
        q.exec(QStringLiteral("select count(*) from (select Material_ID, StorePos_ID from V_aMateStock where 1=1 ") +
               DBVarObj->UseFlagFilter + QStringLiteral(" and cast(Remain_Num as numeric(18,2))>0) q"));
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_CountOfStockPerStoreList)->Unit(benchmark::kMillisecond)->Iterations(2);
