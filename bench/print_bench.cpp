// Printing a long sales-out bill on a shop of realistic size (50,000 goods, 500,000 sales
// rows): from the dialog's OK to the preview's first page (118 pages of 17 lines, with the
// progress bar), and the same bill into a PDF against the floor: the same texts and lines
// drawn straight into a PDF with QPainter, without the query and the report run.
#include "bench/pdf_floor.h"
#include "bench/preview_clock.h"
#include "bench/print_bench_shop.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "layouts/engine/page_store.h"
#include "platform/print_device.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"
#include "printing/print_services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
struct OutPrintShop : PrintBenchShop {
    OutPrintShop()
        : PrintBenchShop("insert into cComUnit (ComUnit_ID, ComUnit_Name, Post_Addr, Tel, RowCount_Out, Title_Out) "
                         "values ('1', '总店', '北京路8号', '010-1234', 17, '销售出库单')") {
        SqlTransaction tx(MainDatabase());
        // 50,000 goods; 250 documents of 2,000 lines each over them.
        tx.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER = 0; BEGIN ") + goodsLoop() +
                "WHILE (d < 250) DO BEGIN i = 0; WHILE (i < 2000) DO BEGIN "
                "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, Out_UnitPrice, "
                "PerOut_Date, oBillType_ID, Client_ID2, Client_Name, Batch_No, Valid_Date) VALUES ('1', 'XS' || LPAD(:d, 6, '0'), "
                ":d * 2000 + :i, :i + 1, LPAD(MOD(:d * 7919 + :i * 13, 50000), 8, '0'), 1 + MOD(:i, 5), 8.5 + MOD(:i, 40), "
                "DATE '2024-03-05', 1, 'C001', '仁和诊所', 'B' || :i, '2026-12-31'); i = i + 1; END d = d + 1; END END");
        tx.Commit();
        write("MaxPrnRow.emd", "Y\n");
        write("StyleOut.emd", QStringLiteral("样式六(销售出库单)\n"));
        DBVarObj->WriteAPara("Prn", "Prn279", "Y");
    }
};

OutPrintShop& Shop() {
    static OutPrintShop shop;
    return shop;
}

void OkToFirstPreviewPage(benchmark::State& state) {
    OutPrintShop& shop = Shop();
    int pages = 0;
    for (auto _ : state) {
        double seconds = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TBeginPrint_F*>(QApplication::activeModalWidget());
            seconds = SecondsToPreview([dialog] { dialog->btnOK->click(); }, pages);
            dialog->reject();
        });
        PrintBill(QStringLiteral("出库单"), QString(), QStringLiteral("XS000100"), QString(), 'V');
        state.SetIterationTime(seconds);
    }
    (void)shop;
    state.counters["pages"] = pages;
}
BENCHMARK(OkToFirstPreviewPage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The bill printed straight into a PDF: query, report run and drawing.
void BillIntoPdf(benchmark::State& state) {
    OutPrintShop& shop = Shop();
    for (auto _ : state) PrintBill(QStringLiteral("出库单"), QString(), QStringLiteral("XS000100"), QString(), 'P');
    state.counters["pages"] = LastBillPages().pageCount();
    state.counters["bytes"] = double(QFile(shop.opened.last).size());
}
BENCHMARK(BillIntoPdf)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: the same pages' texts and lines drawn straight into a PDF.
void FloorStraightIntoPdf(benchmark::State& state) {
    OutPrintShop& shop = Shop();
    PrintBill(QStringLiteral("出库单"), QString(), QStringLiteral("XS000100"), QString(), 'P');
    const TPageStore pages = LastBillPages();
    const QString file = shop.t.home() + QStringLiteral("floor.pdf");
    for (auto _ : state) DrawPagesIntoPdf(pages, file);
    state.counters["pages"] = pages.pageCount();
}
BENCHMARK(FloorStraightIntoPdf)->Iterations(5)->Unit(benchmark::kMillisecond);
}  // namespace

