// Closing Pos销售单据查询 (the documents above, the focused one's rows below) over the sales
// benchmarks' shop: each grid's layout goes to its file at every close.  Counted beside the
// time: the flushes to the disk and the files put in place in the layouts' folder.
#include "bench/sales_shop.h"
#include "bench/shop_administrator.h"
#include "common/result_grid.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "sales/out_bill_query.h"
#include "tests/support/synced_writes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <benchmark/benchmark.h>

static void BM_CloseTwoGridQuery(benchmark::State& state) {
    SalesShop();
    ActAsShopAdministrator();
    SysPara.CheckedQryDate = QStringLiteral("N");
    MVars->LogDate = QDate(2024, 5, 20);
    double syncs = 0, files = 0, columns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* q = new TQryBillOut_F('N');
        q->setWindowTitle(QStringLiteral("Pos销售单据查询"));
        for (TResultGrid* g : q->findChildren<TResultGrid*>()) g->LoadGridLayout();
        q->ApplyColumnOptions();
        q->resize(1024, 768);
        q->show();
        q->bAppend->click();
        QApplication::processEvents();
        for (const TResultGrid* g : q->findChildren<TResultGrid*>()) columns += g->Model()->columnCount();
        const SyncedWrites writes;
        state.ResumeTiming();
        q->close();
        state.PauseTiming();
        syncs += writes.Syncs(AppSetup.SysPath);
        files += writes.Placed(AppSetup.SysPath).size();
        delete q;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["columns"] = columns / n;
    state.counters["synced writes"] = syncs / n;
    state.counters["files placed"] = files / n;
}
BENCHMARK(BM_CloseTwoGridQuery)->Unit(benchmark::kMillisecond)->Iterations(10);
