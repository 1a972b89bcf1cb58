/*
 * Times the migration of an older sales database, alone and within the whole structure upgrade.
 * Each iteration builds a fresh test database, turns it into the older shape and fills it while
 * the clock is stopped, then starts the clock for the one call being measured. Both benchmarks
 * share the filling, so their times at the same argument can be compared.
 */
#include "core/sys_para.h"
#include "core/data_module.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <benchmark/benchmark.h>

namespace {
// Each statement commits on its own because Firebird applies a schema change at commit: the
// columns are gone before the filling starts.
void run(const QString& sql) {
    SqlTransaction tx(MainDatabase());
    tx.Exec(sql);
    tx.Commit();
}

// An older database: header fields only in aIntegral, the sales rows without them; the rows
// draw on 5,000 stock batches and belong to 5,000 clients in 300 cities.
void fillOlderSales(int documents) {
    run("alter table aIntegral drop isToMemo");
    run("alter table aIntegral drop isFromIn");
    // Batches are numbered i + 1, so 1 to 5000, while clients run from 0 to 4999. Client 301 gets
    // city 1, inserted 300 rounds earlier.
    run("execute block as declare i integer = 0; begin while (i < 5000) do begin "
        "if (i < 300) then insert into cCity(Province_ID, City_ID, City_Name) "
        "values(mod(:i, 30), :i, '城市' || :i); "
        "insert into aClient(ComUnit_ID, Client_ID, Client_Name, City_ID, Tel, Mobile, Leaguer_Card) "
        "values('01', '01' || lpad(:i, 6, '0'), '客户' || :i, mod(:i, 300), '0571-' || :i, '', 'K' || :i); "
        "insert into aAuditor(ComUnit_ID, List_No, InWare_No, Material_ID, Unit_Price, Batch_No, Valid_Date, "
        "Supplier_Com) values('01', :i + 1, 'RK' || (:i + 1), 'M' || (:i + 1), 2.5, 'B' || :i, '2027-12', "
        "'S' || mod(:i, 50)); "
        "i = i + 1; end end");
    // The header takes the Order_ID of its document's first row. For d = 2 that is 9, the rows
    // have 9 to 12 and k runs from 10 to 13; k stays within 1 to 5000, so every row matches a
    // batch.
    run(QStringLiteral(
            "execute block as declare d integer = 0; declare r integer; declare k integer; begin "
            "while (d < %1) do begin "
            "insert into aIntegral(ComUnit_ID, Order_ID, ScoreOutBase_No, Co_Seller, Chk_Man, AmtMode_ID, "
            "oBillType_ID, oBizType_ID, Individual_Integral, Traffic_Fee, Get_Days, Audit_Man, Audit_State, "
            "Input_DateTime) values('01', :d * 4 + 1, 'XS' || :d, '李四', '王五', 1, 1, 2, 10, 0, 30, '赵六', 'Y', "
            "current_timestamp); "
            "r = 1; while (r <= 4) do begin k = mod(:d * 4 + :r, 5000) + 1; "
            "insert into aOutMemo(ComUnit_ID, Order_ID, OutBase_No, RowNo, Material_ID, outList_No, OutInWare_No, "
            "Client_ID2, PerOut_Date, PerOut_Num) values('01', :d * 4 + :r, 'XS' || :d, :r, 'M' || :k, :k, 'RK' || :k, "
            "'01' || lpad(mod(:d, 5000), 6, '0'), current_timestamp, 1); "
            "r = r + 1; end d = d + 1; end end")
            .arg(documents));
}
}  // namespace

// Four sales rows per document: the argument 50000 gives 200,000 sales rows.
static void BM_SalesRowMigration(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Made anew each time, since the columns can be dropped only once per database.
        TestDatabase t;
        SysPara.ViewSeller = SysPara.ViewChkMan = SysPara.NeedAudit = SysPara.ViewGetDays = "Y";
        fillOlderSales(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        if (!DM_F->MigrateSalesRowsFB()) state.SkipWithError("migration failed");
    }
}
BENCHMARK(BM_SalesRowMigration)->Arg(2500)->Arg(50000)->Unit(benchmark::kSecond)->Iterations(1);

// The whole login upgrade of such a database: tables, repairs, migration, views, procedures.
static void BM_UpgradeOlderSalesDatabase(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TestDatabase t;
        fillOlderSales(static_cast<int>(state.range(0)));
        // At 50000 documents the filling inserts 250,000 headers and rows, which would otherwise
        // count as upgrade time.
        state.ResumeTiming();
        if (!DM_F->CheckDBStruct()) state.SkipWithError("upgrade failed");
    }
}
BENCHMARK(BM_UpgradeOlderSalesDatabase)->Arg(50000)->Unit(benchmark::kSecond)->Iterations(1);
