// The purchase order over a shop of 50,000 goods, 5,000 suppliers, 100,000 order rows and
// 500,000 stock batches: the totals walked at every key release, a 300-line save against its
// floor, a stock-in of 300 lines into three warehouses, and a certificate warning.
#include "common/string_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "purchase/purchase_order_window.h"
#include "purchase/purchase_roles.h"
#include "purchase/paper_stock_in.h"
#include "purchase/purchase_orders.h"
#include "purchase/supplier_query.h"
#include "bench/purchase_shop.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

// CalcTotals as a key release in the grid runs it, over an order of 500 lines.
static void BM_OrderTotalsPerKeyRelease(benchmark::State& state) {
    PurchaseShop();
    TInDent_F w;
    w.show();
    w.btnAddClick();
    w.StringGrid1->SetRowCount(502);
    for (int r = 1; r <= 500; ++r) {
        w.StringGrid1->SetCells(w.col(iID), r, QStringLiteral("G%1").arg(r, 7, 10, QLatin1Char('0')));
        w.StringGrid1->SetCells(w.col(iName), r, QStringLiteral("阿莫西林胶囊%1").arg(r));
        w.StringGrid1->SetCells(w.col(iNum), r, QString::number(r % 9 + 1));
        w.StringGrid1->SetCells(w.col(iUnitPrice), r, QStringLiteral("3.25"));
        w.StringGrid1->SetCells(w.col(iTax_Rate), r, QStringLiteral("0.13"));
    }
    w.StringGrid1->setCurrentCell(499, w.col(iNum) - 1);
    for (auto _ : state) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QApplication::sendEvent(w.StringGrid1, &release);
    }
    if (w.eNumSum->text().isEmpty()) state.SkipWithError("no totals");
    w.btnOK->setEnabled(false);
}
BENCHMARK(BM_OrderTotalsPerKeyRelease)->Unit(benchmark::kMillisecond);

// A new order of 300 lines in its one transaction, against the floor: the same 300 rows
// inserted with bound values in one transaction (rolled back).
static void BM_SaveOrderOf300Lines(benchmark::State& state) {
    PurchaseShop();
    const TOrderHead head = PurchaseOrderHead();
    const QList<TOrderLine> lines = PurchaseOrderLines();
    double saveSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString no = SaveNewOrder(MainDatabase(), head, lines);
        const double save = timer.nsecsElapsed() / 1e9;
        if (no.isEmpty()) state.SkipWithError("no number");
        {
            SqlTransaction tx;
            timer.restart();
            int key = 900000;
            for (const TOrderLine& l : lines)
                tx.Exec(QStringLiteral("insert into aIndent (ComUnit_ID, List_No, InDent_No, RowNo, Material_ID, SupplierCom_ID, "
                                       "In_Num, Unit_Price, Tax_Rate, UnitPrice_Tax, Should_Amt, Indent_State, InI_Num, "
                                       "StorePos_ID, InDent_Date, Deliver_Date, Input_Man) "
                                       "values (?,?,?,?,?,?,?,?,?,?,?,'N',0,?,?,?,?)"),
                        {head.unit, ++key, QStringLiteral("FLOOR"), l.rowNo, l.goods, head.supplier, l.num, l.price, l.taxRate,
                         TaxedPrice(l.price, l.taxRate), 0, l.storeID.toInt(), kPurchaseDay, kPurchaseDay, head.inputMan});
            floorSeconds += timer.nsecsElapsed() / 1e9;
        }
        saveSeconds += save;
        state.SetIterationTime(save);
    }
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = saveSeconds / floorSeconds;
}
BENCHMARK(BM_SaveOrderOf300Lines)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The stock-in straight from a saved order of 300 lines in three warehouses: three stock-in
// documents with their batches, payables and the order's state.
static void BM_StockInOfAnOrderOf300Lines(benchmark::State& state) {
    PurchaseShop();
    for (auto _ : state) {
        state.PauseTiming();
        TOrderHead head = PurchaseOrderHead();
        const QList<TOrderLine> lines = SavedPurchasePaper(head, SaveNewOrder, kOrderPaper, 3);
        state.ResumeTiming();
        if (StockInFromOrder(MainDatabase(), head, lines, kPurchaseDay).size() != 3) state.SkipWithError("not three documents");
    }
}
BENCHMARK(BM_StockInOfAnOrderOf300Lines)->Iterations(5)->Unit(benchmark::kMillisecond);

// 查询 of the permit warning over 5,000 suppliers.
static void BM_SupplierPermitWarning(benchmark::State& state) {
    PurchaseShop();
    WindowRole role;
    role.regName = QStringLiteral("QrySupplyPermitWarn_F");
    role.warnDays = 15;
    TQrycSupplierCom_F w(role);
    for (auto _ : state) w.btnOKClick();
    if (w.dxDBGrid1->RecordCount() == 0) state.SkipWithError("nothing due");
}
BENCHMARK(BM_SupplierPermitWarning)->Unit(benchmark::kMillisecond);
