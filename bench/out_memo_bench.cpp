// The sales-out window over a shop of 50,000 goods with barcodes, 500,000 stock batches and
// 1,000,000 sales rows: a row filled from a scanned barcode, a name search, the totals of 500
// rows at a key release and 新建, each beside its floor, one goods read by its key.
#include "bench/sales_shop.h"
#include "bench/shop_administrator.h"
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "tests/support/test_database.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
TestDatabase* salesShop() {
    TestDatabase* db = SalesShop();
    ActAsShopAdministrator();
    SysPara.ScanBar = SysPara.PermitOut = SysPara.PriorSalePrice = QStringLiteral("Y");
    SysPara.SysModel = 0;
    MVars->LogDate = QDate(2024, 5, 20);
    return db;
}

std::unique_ptr<TOutMemo_F> newSale() {
    auto w = std::unique_ptr<TOutMemo_F>(OpenOutMemo('N'));
    w->eClient_ID2->setText(QStringLiteral("C7"));
    return w;
}
}  // namespace

// Look-up by barcode, last sale price to the client and stock in the warehouse, as Enter does.
static void BM_OutMemoRowFromBarcode(benchmark::State& state) {
    salesShop();
    auto w = newSale();
    int i = 0;
    for (auto _ : state) {
        w->StringGrid1->SetRow(1);
        w->StringGrid1->SetCol(w->col(iBar_No));
        w->StringGrid1->SetCells(w->col(iBar_No), 1, QStringLiteral("69%1").arg((i++ * 7919) % 50000, 11, 10, QLatin1Char('0')));
        w->FindMaterialByCode();
        for (GridRole r : {iID, iName, iNum, iUnitPrice, iStorePos_ID, iStorePos_Name}) w->StringGrid1->SetCells(w->col(r), 1, QString());
    }
    state.counters["stock"] = w->StringGrid1->Cells(w->col(iRemain_Num), 1).toDouble();
}
BENCHMARK(BM_OutMemoRowFromBarcode)->Unit(benchmark::kMillisecond);

// The floor: one goods read by its primary key.
static void BM_OneGoodsByKey(benchmark::State& state) {
    salesShop();
    int i = 0;
    for (auto _ : state) {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Material_Name, Retail_Price from aMaterial where Material_ID=?"),
                              {QStringLiteral("G%1").arg((i++ * 7919) % 50000, 7, 10, QLatin1Char('0'))});
        benchmark::DoNotOptimize(q.next());
    }
}
BENCHMARK(BM_OneGoodsByKey)->Unit(benchmark::kMillisecond);

// A typed name in the concise mode, matched anywhere in the name.
static void BM_OutMemoNameSearch(benchmark::State& state) {
    salesShop();
    SysPara.SysModel = 1;
    auto w = newSale();
    const QStringList names = {QStringLiteral("胶囊49999"), QStringLiteral("阿莫西林胶囊123"), QStringLiteral("没有的名字")};
    int i = 0;
    for (auto _ : state) {
        w->StringGrid1->SetRow(1);
        w->StringGrid1->SetCells(w->col(iID), 1, QString());
        w->StringGrid1->SetCells(w->col(iName), 1, names[i++ % names.size()]);
        w->SearchByName();
    }
    SysPara.SysModel = 0;
}
BENCHMARK(BM_OutMemoNameSearch)->Unit(benchmark::kMillisecond);

// What every key release recomputes over a document of 500 rows.
static void BM_OutMemoCalcTotals500Rows(benchmark::State& state) {
    salesShop();
    auto w = newSale();
    Fill500GoodsRows(*w, QStringLiteral("0.95"));
    for (auto _ : state) w->CalcTotals(true);
    state.counters["due"] = w->eOShould_Amt->text().toDouble();
}
BENCHMARK(BM_OutMemoCalcTotals500Rows)->Unit(benchmark::kMillisecond);

// 新建 after 取消: defaults, the number preview and the handler of the unit's latest row.
static void BM_OutMemoNew(benchmark::State& state) {
    salesShop();
    auto w = newSale();
    for (auto _ : state) {
        w->btnOK->setEnabled(false);
        w->btnCancelClick();
        w->btnAddClick();
    }
}
BENCHMARK(BM_OutMemoNew)->Unit(benchmark::kMillisecond);
