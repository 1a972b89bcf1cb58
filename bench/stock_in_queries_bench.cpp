// The stock-in bill and detail queries over a month of the purchase shop (500,000 batches in
// 50,000 stock-ins over 2023), each beside its select alone; and a 3,000-row workbook taken
// into a new stock-in's grid beside reading the workbook alone.
#include "bench/purchase_shop.h"
#include "common/excel_export.h"
#include "common/result_grid.h"
#include "purchase/auditor_query.h"
#include "purchase/in_bill_query.h"
#include "purchase/stock_in_window.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// 进货单据查询: about 4,200 documents of June.
static void BM_StockInBillQueryOverAMonth(benchmark::State& state) {
    PurchaseQueryOverJune<TQryBillIn_F>(state, "stock-in bill query", 500000, 'A');
}
BENCHMARK(BM_StockInBillQueryOverAMonth)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// 进货明细查询: about 42,000 rows of June.
static void BM_StockInDetailQueryOverAMonth(benchmark::State& state) {
    PurchaseQueryOverJune<TQryAuditor_F>(state, "stock-in detail query", 500000, 'A');
}
BENCHMARK(BM_StockInDetailQueryOverAMonth)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// 从Excel模板导入: a workbook of 3,000 rows by own number into a new stock-in's grid.
static void BM_StockInImportOf3000Rows(benchmark::State& state) {
    PurchaseShop();
    exec("update aMaterial set SelfDef_No = 'S' || substring(Material_ID from 2) where SelfDef_No is null or SelfDef_No = ''");
    QTemporaryDir dir;
    TSheetReport sheet;
    sheet.tableRow = 1;
    sheet.captions = {QStringLiteral("药品自设编号"), QStringLiteral("入库数量"), QStringLiteral("入库单价")};
    sheet.rows = 3000;
    sheet.cell = [](int r, int c) -> QVariant {
        if (c == 0) return QStringLiteral("S%1").arg(r * 13 % 50000, 7, 10, QLatin1Char('0'));
        return c == 1 ? QVariant(1 + r % 9) : QVariant(2.5 + r % 7);
    };
    const QString file = dir.filePath(QStringLiteral("bill.xlsx"));
    QString error;
    if (!WriteSheetXlsx(sheet, file, &error)) qFatal("%s", qPrintable(error));
    TInMemo_F w('N');
    w.show();
    double importSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        w.btnAddClick();
        QElapsedTimer timer;
        timer.start();
        QList<QStringList> rows;
        if (!ReadImportSheet(file, TInMemo_F::kImportRows, 3, rows)) state.SkipWithError("unreadable");
        const double read = timer.nsecsElapsed() / 1e9;
        if (w.ImportStockInSheet(rows) != 3000) state.SkipWithError("not 3,000 rows");
        const double imported = timer.nsecsElapsed() / 1e9;
        importSeconds += imported;
        floorSeconds += read;
        state.SetIterationTime(imported);
        w.btnCancelClick();
    }
    ReportAgainstFloor(state, "stock-in import", 3000, importSeconds, floorSeconds);
}
BENCHMARK(BM_StockInImportOf3000Rows)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
