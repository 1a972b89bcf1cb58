// Finding purchase orders again and taking a supplier's receipt into stock, on the purchase
// shop (50,000 goods, 100,000 order rows, 50,000 receipt rows, 500,000 batches), each beside
// its floor: the order query over a month against its select alone; a receipt filled from an
// order of 300 lines against reading the order's rows; and a receipt of 300 lines over two
// warehouses taken into stock against the same bills' rows and payables inserted bound in one
// transaction.
#include "bench/plain_stock_in.h"
#include "bench/purchase_shop.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "purchase/order_query.h"
#include "purchase/paper_stock_in.h"
#include "purchase/receipt_window.h"
#include "purchase/receipts.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

// 查询 of the order query with June 2023 as its range (about 1,650 orders), its footer read.
static void BM_OrderQueryOverAMonth(benchmark::State& state) {
    PurchaseQueryOverJune<TInDentQry_F>(state, "order query", 100000);
}
BENCHMARK(BM_OrderQueryOverAMonth)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// 采购订单&J's filling of a new receipt from an order of 300 lines, totals included.
static void BM_ReceiptFilledFromAnOrderOf300Lines(benchmark::State& state) {
    PurchaseShop();
    TOrderHead head = PurchaseOrderHead();
    SavedPurchasePaper(head, SaveNewOrder, kOrderPaper, 2);
    TReceipt_F w;
    w.show();
    double fillSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        w.btnAddClick();
        QElapsedTimer timer;
        timer.start();
        if (!w.FillFromOrder(head.no)) state.SkipWithError("nothing filled");
        const double fill = timer.nsecsElapsed() / 1e9;
        timer.restart();
        ReadAllRows(QStringLiteral("select * from V_aInDent where ComUnit_ID=? and InDent_No=? order by List_No"),
                {head.unit, head.no});
        floorSeconds += timer.nsecsElapsed() / 1e9;
        fillSeconds += fill;
        state.SetIterationTime(fill);
        if (w.LastDataRow() != 300) state.SkipWithError("not 300 rows");
        w.btnCancelClick();
    }
    ReportAgainstFloor(state, "receipt fill", 300, fillSeconds, floorSeconds);
}
BENCHMARK(BM_ReceiptFilledFromAnOrderOf300Lines)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// 直接入库 of a new receipt of 300 lines (and of 30, for the growth) over two warehouses: two
// bills, their payables, the receipt's rows raised and its state.
static void BM_DirectStockInOfAReceiptOf300Lines(benchmark::State& state) {
    PurchaseShop();
    const int rows = int(state.range(0));
    double stockInSeconds = 0, floorSeconds = 0;
    static int floorKey = 0;   // the floor's keys stay clear of earlier runs' too
    for (auto _ : state) {
        TReceiptHead head = PurchaseOrderHead();
        const QList<TOrderLine> lines = SavedPurchasePaper(head, SaveNewReceipt, kReceiptPaper, 2, rows);
        QElapsedTimer timer;
        timer.start();
        if (StockInFromReceipt(MainDatabase(), head, lines, kPurchaseDay).size() != 2) state.SkipWithError("not two bills");
        const double stockIn = timer.nsecsElapsed() / 1e9;
        // The floor: both bills' rows and payables, bound, in one transaction.
        timer.restart();
        {
            SqlTransaction tx;
            for (const QString& store : {QStringLiteral("1"), QStringLiteral("2")}) {
                TStockInHead bill;
                bill.unit = head.unit;
                bill.billType = QStringLiteral("6");
                bill.inDate = kPurchaseDay;
                bill.supplier = head.supplier;
                QList<TStockInLine> rows;
                for (const TOrderLine& l : lines)
                    if (l.storeID == store) {
                        TStockInLine row;
                        row.goods = l.goods;
                        row.num = l.thisIn;
                        row.price = l.price;
                        row.storeID = store;
                        rows << row;
                        bill.should += l.thisIn * l.price;
                    }
                floorKey -= 1000;
                InsertPlainStockIn(tx, bill, QStringLiteral("FLOOR%1").arg(-floorKey), rows, floorKey);
            }
            tx.Commit();
        }
        floorSeconds += timer.nsecsElapsed() / 1e9;
        stockInSeconds += stockIn;
        state.SetIterationTime(stockIn);
    }
    ReportAgainstFloor(state, "direct stock-in", rows, stockInSeconds, floorSeconds);
}
BENCHMARK(BM_DirectStockInOfAReceiptOf300Lines)->Arg(30)->Arg(300)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
