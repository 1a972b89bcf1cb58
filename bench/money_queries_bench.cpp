// The receipt, receivables and income queries over a year of a shop of realistic size: 10,000
// clients, 1,000,000 sales rows (100,000 documents, each with its receivable row) spread over
// 2023, and 20,000 receipts of that year each paying one document.  Each query runs through its
// window with the year as its date range, the grid's footer totalled over the whole result.
// The receivables query runs besides at a tenth of that size, each size beside its floor: the
// rows of the same statement only read.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "finance/money_row_queries.h"
#include "finance/receipt_queries.h"
#include "bench/month_query.h"
#include "bench/receipt_shop.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kSalesRows = 1000000, kReceipts = 20000;

// Runs the window's query over 2023 and reads its footer; the row count it shows (a paged list
// counts in its footer the rows not read yet).
int runOverTheYear(TQueryWindow& w) {
    w.cbDate->setChecked(true);
    w.eBeginDate->setDate(QDate(2023, 1, 1));
    w.eEndDate->setDate(QDate(2023, 12, 31));
    w.RunQuery();
    w.dxDBGrid1->ReadTotals();
    return ListedRows(w);
}

// Each query over the year: 0 the receipts, 1 the receivables, 2 the money received.
void BM_MoneyQueryOverAYear(benchmark::State& state) {
    TestDatabase t;
    FillReceiptYear(kSalesRows, kReceipts);
    for (auto _ : state) {
        std::unique_ptr<TQueryWindow> w;
        switch (state.range(0)) {
        case 0: w = std::make_unique<TQryCome_F>(); break;
        case 1: w = std::make_unique<TQryShouldGet_F>(); break;
        default: w = std::make_unique<TQrySupplierGet_F>('A', QStringLiteral("实收明细查询")); break;
        }
        QElapsedTimer timer;
        timer.start();
        const int rows = runOverTheYear(*w);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["rows"] = rows;
        if (rows == 0) state.SkipWithError("the year listed nothing");
    }
}

// The receivables query over the year at two sizes of the shop, to its first rows and its
// footer, beside the floor of reading the rows of the statement it ran.
void BM_ReceivablesAgainstFloor(benchmark::State& state) {
    const int salesRows = int(state.range(0));
    TestDatabase t;
    FillReceiptYear(salesRows, salesRows / 50);
    QueryOverMonth<TQryShouldGet_F>(state, "receivables over a year", salesRows, QDate(2023, 1, 1), QDate(2023, 12, 31));
}
}  // namespace

BENCHMARK(BM_ReceivablesAgainstFloor)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MoneyQueryOverAYear)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
