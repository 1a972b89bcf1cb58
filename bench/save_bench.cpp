// Saves of one shop: the next document number taken inside the saving transaction as the
// month fills, and what the retry costs when two workstations sell the same goods at once.
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "goods/stock_out.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <atomic>
#include <thread>

namespace {
const QDate kJan15(2024, 1, 15);

// A month that holds the given out documents, numbered through the counter as saves number
// them.
void fillMonth(int documents) {
    ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001')");
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    ExecSqlPlain(QStringLiteral("execute block as declare i int = 1; begin while (i <= %1) do begin "
                                       "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo) "
                                       "values ('1', 'P2401-' || lpad(:i, 5, '0'), :i, 1); i = i + 1; end end")
                            .arg(documents));
    RunSave([](SqlTransaction& tx) { DBVarObj->TakeNumber(tx, "P_GetMaxNo_Out", {"1", kJan15}); });
}
}  // namespace

// The next out-document number taken in a save's transaction (rolled back, so the month
// stays as it is), against the floor: the first row of the number index.  Argument: the
// documents of the month.
static void BM_TakeNumberInASave(benchmark::State& state) {
    TestDatabase t;
    const int documents = int(state.range(0));
    fillMonth(documents);
    const QString expected = QStringLiteral("P2401-%1").arg(documents + 2, 5, 10, QLatin1Char('0'));
    double takeSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        SqlTransaction tx;
        QElapsedTimer timer;
        timer.start();
        const QString no = DBVarObj->TakeNumber(tx, "P_GetMaxNo_Out", {"1", kJan15});
        const double take = timer.nsecsElapsed() / 1e9;
        timer.restart();
        tx.Value("select first 1 OutBase_No from aOutMemo where ComUnit_ID = ? and OutBase_No starting with ? "
                 "order by ComUnit_ID desc, OutBase_No desc",
                 {"1", "P2401-"});
        floorSeconds += timer.nsecsElapsed() / 1e9;
        takeSeconds += take;
        state.SetIterationTime(take);
        if (no != expected) state.SkipWithError(qPrintable("wrong number " + no));
    }
    state.counters["floor us"] = floorSeconds * 1e6 / double(state.iterations());
    state.counters["x floor"] = takeSeconds / floorSeconds;
}
BENCHMARK(BM_TakeNumberInASave)->Arg(1000)->Arg(99990)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Two workstations (connections of their own) selling one-unit sales of the same goods at
// once, each sale numbered and saved through the retrying save, against one workstation
// alone.  Counters: documents per second of both together and of one alone, their ratio and
// the saves that had to run again.
static void BM_TwoStationsSellingTheSameGoods(benchmark::State& state) {
    TestDatabase t;
    ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001')");
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    ExecSqlPlain("insert into aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, MidType_ID, "
                        "Use_Flag) values ('01030001', '云南白药', '01', '01', '-', 'Y')");
    ExecSqlPlain("insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, "
                        "Out_Num, Back_Num, Unit_Price, StorePos_ID, iBillType_ID, Audit_State, Pre_RetailPrice) "
                        "values ('1', 1, 'IN1', 1, '2024-01-01', '01030001', 1000000, 0, 0, 5, 1, 1, 'V', 0)");
    TStockOutLine line;
    line.MaterialID = QStringLiteral("01030001");
    line.Quantity = 1;
    line.OutDate = QStringLiteral("2024-03-05");
    line.OutUnitPrice = line.RetailPrice = 12.5;
    line.InputMan = line.OutName = QStringLiteral("bench");
    const QString file = FirebirdDbFile();
    constexpr int kSales = 200;
    const auto sell = [&](int station, int sales) {
        TConnection c(QStringLiteral("bench_station%1").arg(station));
        QString error;
        if (!c.OpenFirebird(QString(), file, QString(), QString(), &error)) qFatal("%s", qPrintable(error));
        for (int i = 0; i < sales; ++i)
            RunSave(c.Database(), [&](SqlTransaction& tx) { StockOutLineFb(tx, 'F', QStringLiteral("1"), QString(), line); });
    };
    double alone = 0, together = 0;
    int retries = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        sell(0, kSales);
        alone += kSales / (timer.nsecsElapsed() / 1e9);
        const int before = SaveRetryCount();
        timer.restart();
        std::thread a(sell, 1, kSales), b(sell, 2, kSales);
        a.join();
        b.join();
        const double seconds = timer.nsecsElapsed() / 1e9;
        together += 2 * kSales / seconds;
        retries += SaveRetryCount() - before;
        state.SetIterationTime(seconds);
    }
    const double n = double(state.iterations());
    state.counters["docs/s alone"] = alone / n;
    state.counters["docs/s two"] = together / n;
    state.counters["two/alone"] = together / alone;
    state.counters["retries"] = retries / n;
}
BENCHMARK(BM_TwoStationsSellingTheSameGoods)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
