// The custom format of a 2,000-line sale on a shop of 50,000 goods: from the print dialog's OK
// to the preview's first page, every page laid out, and a template of 200 printables opened in
// the report editor; each against its floor (the document's rows read alone, the template's
// body read alone).
#include "bench/preview_clock.h"
#include "bench/print_bench_shop.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/report_builder.h"
#include "layouts/editor/report_data.h"
#include "layouts/editor/report_editor.h"
#include "layouts/editor/runnable_report.h"
#include "layouts/editor/sm_report.h"
#include "layouts/editor/template_body.h"
#include "layouts/editor/template_file.h"
#include "printing/begin_print.h"
#include "printing/print_services.h"
#include "printing/self_report.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// The constructor does all the costly work: it loads the goods and sales, then designs a report
// from one real document and writes it as a template file. The benchmarks below share the result,
// and CustomFormatAllPages loads its template from `file`.
struct CustomReportShop : PrintBenchShop {
    QString file;
    CustomReportShop() : PrintBenchShop("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', '总店')") {
        SqlTransaction tx(MainDatabase());
        // 50,000 goods; 20 documents of 2,000 lines each over them.
        tx.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER = 0; BEGIN ") + goodsLoop() +
                "WHILE (d < 20) DO BEGIN i = 0; WHILE (i < 2000) DO BEGIN "
                "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, Out_UnitPrice, "
                "PerOut_Date, oBillType_ID, Client_ID2, Client_Name, Batch_No, Valid_Date) VALUES ('1', 'XS' || LPAD(:d, 6, '0'), "
                ":d * 2000 + :i, :i + 1, LPAD(MOD(:d * 7919 + :i * 13, 50000), 8, '0'), 1 + MOD(:i, 5), 8.5 + MOD(:i, 40), "
                "DATE '2024-03-05', 1, 'C001', '仁和诊所', 'B' || :i, '2026-12-31'); i = i + 1; END d = d + 1; END END");
        tx.Commit();
        write("StyleOut.emd", u("自定义格式\n"));
        // A list of nine columns with a sum in capitals, as an operator designs it.
        QDir().mkpath(t.home() + "RptOut");
        file = t.home() + u("RptOut/出库单.er");
        // The design needs the columns of a filled data set, so document XS000010 is read through
        // the same statement that the timed runs use.
        TSelfReportStatement st = SelfReportStatement(u("出库单"), "XS000010", QString(), {}, false);
        QSqlQuery q = SqlExec(MainDatabase(), st.sql, st.values);
        TSMDataSet data;
        data.fill(q, st.aliases);
        TReport r;
        BuildListReport(r, data, {u("行号"), u("商品编号"), u("商品名称"), u("规格型号"), u("产地"), u("批号"), u("出库数量"), u("出库单价"), u("销售金额")},
                        'R', u("出库单"));
        // The summary band is used without a null check here, so this must come after
        // BuildListReport, which has to have made that band.
        TReportItem sum = NewItemOfKind("TQRExpr", r.band(TBandKind::Summary));
        sum.field = u("销售金额");
        sum.design[Design::ResultType] = u("中文");
        r.band(TBandKind::Summary)->add(sum);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(TemplateHeaderBytes(SaveInfoHeader(QString(), QString())) + WriteTemplateBody(r));
    }
};

// Built on the first call and reused afterwards. Each benchmark calls it before its loop, which
// keeps the generation out of the figures.
CustomReportShop& Shop() {
    static CustomReportShop shop;
    return shop;
}

void CustomFormatToFirstPage(benchmark::State& state) {
    Shop();
    int pages = 0;
    for (auto _ : state) {
        double seconds = 0;
        // The timer is set before PrintBill because that call blocks while its modal dialog is
        // open; the lambda then runs inside the dialog's event loop. Capturing the locals by
        // reference works because they outlive that call.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TBeginPrint_F*>(QApplication::activeModalWidget());
            seconds = SecondsToPreview([dialog] { dialog->btnOK->click(); }, pages);
            // Closing the dialog lets PrintBill return, so that the round can record its time and
            // the next one can start.
            dialog->reject();
        });
        PrintBill(u("出库单"), QString(), QStringLiteral("XS000010"), QString(), 'V');
        state.SetIterationTime(seconds);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(CustomFormatToFirstPage)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The rows read and every page laid out.
void CustomFormatAllPages(benchmark::State& state) {
    CustomReportShop& shop = Shop();
    TSMReport component;
    QByteArray body;
    // The file is read once, outside the loop. Each round parses the body again into a new
    // TReport, so parsing is timed and file access is not.
    component.LoadTemplate(body, shop.file);
    int pages = 0;
    for (auto _ : state) {
        TSelfReportStatement st = SelfReportStatement(u("出库单"), "XS000010", QString(), {}, false);
        QSqlQuery q = SqlExec(MainDatabase(), st.sql, st.values);
        TSMDataSet data;
        data.fill(q, st.aliases);
        TReport designed;
        ReadTemplateBody(body, designed, nullptr);
        pages = RunnableReport(designed, data)->run().pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(CustomFormatAllPages)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: the document's rows read alone.
void FloorRowsAlone(benchmark::State& state) {
    // The statement and fill match those of CustomFormatAllPages, so the gap between the two
    // figures is the template's parsing plus the layout.
    Shop();
    for (auto _ : state) {
        TSelfReportStatement st = SelfReportStatement(u("出库单"), "XS000010", QString(), {}, false);
        QSqlQuery q = SqlExec(MainDatabase(), st.sql, st.values);
        TSMDataSet data;
        data.fill(q, st.aliases);
        benchmark::DoNotOptimize(data.count());
    }
}
BENCHMARK(FloorRowsAlone)->Iterations(5)->Unit(benchmark::kMillisecond);

// A template of 200 printables (labels, fields and lines in a card) opened in the editor.
QByteArray twoHundredItems() {
    TReport r;
    TReportBand& band = r.addBand(TBandKind::Detail, 1000);
    const char* kinds[] = {"TQRLabel", "TQRDBText", "TQRShape", "TQRSysData"};
    for (int i = 0; i < 200; ++i) {
        TReportItem item = NewItemOfKind(QString::fromLatin1(kinds[i % 4]), &band);
        // Ten items a row: item 37 is a TQRDBText at left 490, top 135. The last row starts at
        // 855, inside the band's height of 1000.
        item.left = (i % 10) * 70, item.top = (i / 10) * 45;
        band.add(item);
    }
    NameItems(r);
    return WriteTemplateBody(r);
}

void EditorOpens200Items(benchmark::State& state) {
    Shop();
    const QByteArray body = twoHundredItems();
    TSMReport component;
    for (auto _ : state) {
        TQRSMEditor_F editor(&component);
        editor.LoadBody(body);
        editor.show();
        // show() leaves painting to the event loop, so pending events are handled here to count it
        // in the round. Building and destroying the editor are timed too.
        QApplication::processEvents();
    }
}
BENCHMARK(EditorOpens200Items)->Iterations(5)->Unit(benchmark::kMillisecond);

void FloorBodyReadAlone(benchmark::State& state) {
    // The bytes are made once and stay in memory, so a round measures only the parsing.
    const QByteArray body = twoHundredItems();
    for (auto _ : state) {
        TReport r;
        ReadTemplateBody(body, r, nullptr);
        benchmark::DoNotOptimize(r.bands().size());
    }
}
BENCHMARK(FloorBodyReadAlone)->Iterations(5)->Unit(benchmark::kMillisecond);
}  // namespace
