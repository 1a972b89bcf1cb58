#pragma once
// One long document of a kind printed in a style of the print dialog's list (the style by its
// place, the benchmark's argument): from the dialog's OK to the preview's first page, straight
// into a PDF, and the floor: the same pages' texts and lines drawn into a PDF with QPainter,
// without the query and the report run.
#include "bench/pdf_floor.h"
#include "bench/preview_clock.h"
#include "bench/print_bench_shop.h"
#include "layouts/engine/page_store.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/print_services.h"
#include "printing/print_styles.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

struct StylePrintBench {
    PrintBenchShop& shop;
    QString kind, base, number;

    QString style(const benchmark::State& state) const {
        const QString name = PrintStyles(kind).value(int(state.range(0)));
        shop.write((FindPrintKind(kind)->styleFile + std::string(".emd")).c_str(), name + '\n');
        return name;
    }

    void toFirstPreviewPage(benchmark::State& state) const {
        const QString name = style(state);
        int pages = 0;
        for (auto _ : state) {
            double seconds = 0;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<TBeginPrint_F*>(QApplication::activeModalWidget());
                seconds = SecondsToPreview([dialog] { dialog->btnOK->click(); }, pages);
                dialog->reject();
            });
            PrintBill(kind, base, number, QString(), 'V');
            state.SetIterationTime(seconds);
        }
        state.SetLabel(name.toStdString());
        state.counters["pages"] = pages;
    }

    void intoPdf(benchmark::State& state) const {
        const QString name = style(state);
        for (auto _ : state) PrintBill(kind, base, number, QString(), 'P');
        state.SetLabel(name.toStdString());
        state.counters["pages"] = LastBillPages().pageCount();
        state.counters["bytes"] = double(QFile(shop.opened.last).size());
    }

    void floorIntoPdf(benchmark::State& state) const {
        const QString name = style(state);
        PrintBill(kind, base, number, QString(), 'P');
        const TPageStore pages = LastBillPages();
        const QString file = shop.t.home() + QStringLiteral("floor.pdf");
        for (auto _ : state) DrawPagesIntoPdf(pages, file);
        state.SetLabel(name.toStdString());
        state.counters["pages"] = pages.pageCount();
    }
};
