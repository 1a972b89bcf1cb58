// 2,000 price labels three in a row (96 A4 pages) from the label list straight into a PDF, on a
// shop of 50,000 goods, against the floor: the same pages' texts and lines drawn into a PDF with
// QPainter, without the query and the report run.
#include "bench/pdf_floor.h"
#include "bench/print_bench_shop.h"
#include "goods/label_list.h"
#include "layouts/engine/report.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/label_prints.h"

#include <QLabel>
#include <QRadioButton>
#include "common/button_edit.h"
#include <benchmark/benchmark.h>

namespace {
struct LabelShop : PrintBenchShop {
    TLabelList list{QStringLiteral("1"), QStringLiteral("ADMIN")};
    LabelShop() : PrintBenchShop("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', '总店')") {
        SqlTransaction tx(MainDatabase());
        tx.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN ") + goodsLoop() + "END");
        tx.Commit();
        QStringList goods;
        for (int i = 0; i < 2000; ++i) goods << QStringLiteral("%1").arg(i * 23, 8, 10, QLatin1Char('0'));
        list.addMissing(goods);
    }
    void print() {
        TBeginPrint_F dialog;
        BeginPrint_F = &dialog;
        dialog.eType->setText(QStringLiteral("价签"));
        dialog.LoadSettings();
        dialog.rbPrice_Three->setChecked(true);
        DBVarObj->PrintDirect = true;
        PrintPriceLabels(QStringLiteral("成批彩打"), list.selectSql(), list.selectValues(), QString());
        DBVarObj->PrintDirect = false;
        BeginPrint_F = nullptr;
    }
};

LabelShop& Shop() {
    static LabelShop shop;
    return shop;
}

void LabelsThreeInARowIntoPdf(benchmark::State& state) {
    // The shop is made before the clock runs: its 50,000 goods are no part of a print.
    LabelShop& shop = Shop();
    for (auto _ : state) shop.print();
    state.counters["pages"] = LastBillPages().pageCount();
}

void LabelsFloorIntoPdf(benchmark::State& state) {
    Shop().print();
    const TPageStore pages = LastBillPages();
    const QString file = Shop().t.home() + QStringLiteral("floor.pdf");
    for (auto _ : state) DrawPagesIntoPdf(pages, file);
    state.counters["pages"] = pages.pageCount();
}

BENCHMARK(LabelsThreeInARowIntoPdf)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LabelsFloorIntoPdf)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// The list's rows alone: the select the labels print from.
void LabelsListRows(benchmark::State& state) {
    TRowSet rows;
    const TLabelList& list = Shop().list;
    for (auto _ : state) OpenRows(rows, {list.selectSql(), list.selectValues()});
    state.counters["rows"] = rows.count();
}
BENCHMARK(LabelsListRows)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace

