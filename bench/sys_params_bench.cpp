#include "config/parameter_keys.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "tests/support/test_database.h"
#include "config/config_services.h"

#include <benchmark/benchmark.h>

// The login load of a shop whose sPaEx holds every key plus other rows: 300 rows in all.
static void BM_LoadSysParams300Rows(benchmark::State& state) {
    TestDatabase t;
    int rows = 0;
    for (const ParameterKey& k : ParameterKeys()) {
        ExecBound("insert into sPaEx(Para_ID,Para_Name) values(?,?)", {k.key, k.def[0] ? k.def : "N"});
        ++rows;
    }
    while (rows < 300) {
        ExecBound("insert into sPaEx(Para_ID,Para_Name) values(?,?)", {QString("Other%1").arg(rows), "1"});
        ++rows;
    }
    for (auto _ : state) LoadSysParams();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_LoadSysParams300Rows)->Unit(benchmark::kMillisecond);
