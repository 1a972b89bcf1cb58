#include "config/sys_para.h"
#include "core/gscriptvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kDocuments = 50000;   // four rows each: 200,000 sales rows

void run(const QString& sql) {
    SqlTransaction tx(MainDatabase());
    tx.Exec(sql);
    tx.Commit();
}

// An older database: header fields only in aIntegral, the sales rows without them.
void fillOlderSales() {
    run("alter table aIntegral drop isToMemo");
    run("alter table aIntegral drop isFromIn");
    run(QStringLiteral(
            "execute block as declare d integer = 0; declare r integer; begin "
            "while (d < %1) do begin "
            "insert into aIntegral(ComUnit_ID, Order_ID, ScoreOutBase_No, Co_Seller, AmtMode_ID, oBillType_ID, "
            "oBizType_ID, Individual_Integral, Traffic_Fee, Input_DateTime) values('01', :d * 4 + 1, 'XS' || :d, "
            "'李四', 1, 1, 2, 10, 0, current_timestamp); "
            "r = 1; while (r <= 4) do begin "
            "insert into aOutMemo(ComUnit_ID, Order_ID, OutBase_No, RowNo, Material_ID, Client_ID2, PerOut_Date) "
            "values('01', :d * 4 + :r, 'XS' || :d, :r, 'M' || mod(:d, 5000), '01000001', current_timestamp); "
            "r = r + 1; end d = d + 1; end end")
            .arg(kDocuments));
    run("insert into aClient(ComUnit_ID, Client_ID, Client_Name, Tel) values('01', '01000001', '张三', '123')");
}
}  // namespace

static void BM_SalesRowMigration200000Rows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TestDatabase t;
        SysPara.ViewSeller = "Y";
        fillOlderSales();
        state.ResumeTiming();
        if (!GScriptVarObj->MigrateSalesRowsFB()) state.SkipWithError("migration failed");
    }
}
BENCHMARK(BM_SalesRowMigration200000Rows)->Unit(benchmark::kSecond)->Iterations(1);
