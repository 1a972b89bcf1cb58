// The next document number of a month that already holds 10,000 and 100,000 out rows (five
// to a document), on a database whose numbers came without counter rows: as it was (every
// take reads all numbers of the month) and once the upgrade has made the rows, beside the
// floor, the first row of the head read from the index and its counter row updated.  Each
// take is rolled back, so every round takes the same number.
#include "bench/bench_sql.h"
#include "bench/floor_growth.h"
#include "core/dbvar.h"
#include "core/numbering.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <vector>

namespace {
const QDate kDay(2024, 1, 15);

void fillMonth(int rows) {
    ExecSqlPlain("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001') "
                        "matching (ComUnit_ID)");
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    ExecSqlPlain(QStringLiteral("execute block as declare r integer = 0; begin while (r < %1) do begin "
                                       "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num) "
                                       "values ('1', 'P2401-' || lpad(:r / 5 + 1, 5, '0'), :r + 1, mod(:r, 5) + 1, 'G1', 1); "
                                       "r = r + 1; end end")
                            .arg(rows));
}

}  // namespace

// Argument: the out rows of the month.  "without rows ms": a take before the upgrade.
static void BM_NextNumberOfAFullMonth(benchmark::State& state) {
    TestDatabase t;
    const int rows = int(state.range(0));
    fillMonth(rows);
    const auto take = [](SqlTransaction& tx) { benchmark::DoNotOptimize(DBVarObj->TakeNumber(tx, "P_GetMaxNo_Out", {"1", kDay})); };
    double without = 0;
    for (int i = 0; i < 20; ++i) without += RolledBackSeconds(take);
    RunSave([](SqlTransaction& tx) { CreateNumberCounters(tx); });
    double program = 0, floor = 0;
    std::vector<double> programTimes, floorTimes;
    const auto floorTake = [](SqlTransaction& tx) {
        benchmark::DoNotOptimize(tx.Value("select first 1 OutBase_No from aOutMemo where ComUnit_ID = '1' and OutBase_No "
                                          "starting with 'P2401-' and char_length(OutBase_No) = 11 "
                                          "order by ComUnit_ID desc, OutBase_No desc"));
        tx.Exec("update sNoCounter set Last_Counter = Last_Counter + 1 where ComUnit_ID = '1' and Kind = 'Out' "
                "and Head = 'P2401-'");
    };
    for (auto _ : state) {
        // Taking turns at going first.
        double p = 0, f = 0;
        if (programTimes.size() % 2 == 0) {
            p = RolledBackSeconds(take);
            f = RolledBackSeconds(floorTake);
        } else {
            f = RolledBackSeconds(floorTake);
            p = RolledBackSeconds(take);
        }
        program += p;
        floor += f;
        programTimes.push_back(p);
        floorTimes.push_back(f);
        state.SetIterationTime(p);
    }
    ReportAgainstFloor(state, "next number", rows, program, floor);
    ReportMediansAgainstFloor(state, programTimes, floorTimes);
    state.counters["without rows ms"] = without * 1e3 / 20;
}
BENCHMARK(BM_NextNumberOfAFullMonth)->Arg(10000)->Arg(100000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
