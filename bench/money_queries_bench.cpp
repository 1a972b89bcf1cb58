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
#include "bench/floor_growth.h"
#include "bench/receipt_shop.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kClients = 10000, kSalesRows = 1000000, kReceipts = 20000;

void fillYear(int salesRows = kSalesRows, int receipts = kReceipts) {
    OpenReceiptShop(kClients);
    // Ten rows a document, a document a client in turn, the year's days in turn.
    MVars->ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; DECLARE d INTEGER; DECLARE due DOUBLE PRECISION; BEGIN "
                            "WHILE (r < %1) DO BEGIN d = :r / 10; due = IIF(MOD(:r, 10) = 0, 100, 0); "
                            "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, PerOut_Date, Client_ID2, Client_Name, "
                            "OShould_Amt, OReal_Amt, AmtMode_ID) VALUES ('1', 'P' || LPAD(:d, 8, '0'), :r + 1, MOD(:r, 10) + 1, "
                            "DATEADD(MOD(:d, 365) DAY TO DATE '2023-01-01'), 'C' || MOD(:d, %2), 'client', :due, "
                            "IIF(:d < %3, :due, 0), IIF(:d < %3, 1, 5)); "
                            "IF (MOD(:r, 10) = 0) THEN INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, "
                            "EarnType_ID, sReal_Amt, OutListNo, ComeNo) VALUES ('1', :d + 1, 'C' || MOD(:d, %2), "
                            "DATEADD(MOD(:d, 365) DAY TO DATE '2023-01-01'), 100, 1, IIF(:d < %3, 100, 0), 'P' || LPAD(:d, 8, '0'), "
                            "IIF(:d < %3, :d + 1, -1)); "
                            "IF (MOD(:r, 10) = 0 AND :d < %3) THEN INSERT INTO aComeAmt (ComUnit_ID, ComeNo, Client_ID, Come_Date, Come_Amt, "
                            "Input_Man, Come_Type) VALUES ('1', :d + 1, 'C' || MOD(:d, %2), DATEADD(MOD(:d, 365) DAY TO DATE '2023-01-01'), "
                            "100, 'bench', 'A'); r = r + 1; END END")
                            .arg(salesRows)
                            .arg(kClients)
                            .arg(receipts));
}

// Runs the window's query over 2023 and reads its footer; the row count it shows.
int runOverTheYear(TQueryWindow& w) {
    w.cbDate->setChecked(true);
    w.eBeginDate->setDate(QDate(2023, 1, 1));
    w.eEndDate->setDate(QDate(2023, 12, 31));
    w.RunQuery();
    w.dxDBGrid1->ReadTotals();
    return w.dxDBGrid1->RecordCount();
}

// Each query over the year: 0 the receipts, 1 the receivables, 2 the money received.
void BM_MoneyQueryOverAYear(benchmark::State& state) {
    TestDatabase t;
    fillYear();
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

// The receivables query over the year at two sizes of the shop, beside the floor of reading
// the rows of the statement it ran.
void BM_ReceivablesAgainstFloor(benchmark::State& state) {
    const int salesRows = int(state.range(0));
    TestDatabase t;
    fillYear(salesRows, salesRows / 50);
    double program = 0, floor = 0;
    for (auto _ : state) {
        TQryShouldGet_F w;
        QElapsedTimer timer;
        timer.start();
        const int rows = runOverTheYear(w);
        const double seconds = timer.nsecsElapsed() / 1e9;
        program += seconds;
        timer.restart();
        QSqlQuery q = SqlExec(MainDatabase(), w.dxDBGrid1->CurrentSql(), w.dxDBGrid1->CurrentValues());
        int read = 0;
        while (q.next()) read += q.value(0).isValid();
        floor += timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        state.counters["rows"] = rows;
        if (rows == 0 || read != rows) state.SkipWithError("the year's documents were not listed");
    }
    ReportAgainstFloor(state, "receivables over a year", salesRows, program, floor);
}
}  // namespace

BENCHMARK(BM_ReceivablesAgainstFloor)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MoneyQueryOverAYear)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
