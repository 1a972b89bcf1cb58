// The login upgrade of an older shop whose rows hold NULLs where the upgrade fills values, against
// the same repairs run plainly, and what the first reads after it (at the program's next start)
// cost beside the second: the shop's four big tables read through,
// and every thirtieth goods item (1,000) looked up by its code as a scanned barcode is.  The page writes are the
// engine's own count; with forced writes each is a write to the disk the reader waits on.
#include "bench/cached_shop.h"
#include "bench/shop_administrator.h"
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/data_module.h"
#include "core/fb_catalogue.h"
#include "core/mvars.h"
#include "core/schema_data_fixes.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/support/login_recorder.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {
// `goods` goods (30,000: 150,000 stock batches, 300,000 sales rows) and 5,000 clients, as an older
// program left them: no agent-sale mark, entry date, wholesale price of the batch, fees of the
// sales rows nor state of the clients.
void generate(QSqlDatabase db, int goods) {
    RunOn(db, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                             "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_Pattern, Retail_Price, "
                             "Use_Flag, Material_BigType, MidType_ID, Material_TinyType, Bar_No, IsAgentSale, mtInput_Date) "
                             "values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, 'AMXLJN' || :i, '0.25g*' || mod(:i, 50), "
                             "mod(:i, 500) / 10.0, 'Y', lpad(mod(:i, 10), 2, '0'), '-', '01', '69' || lpad(:i, 11, '0'), "
                             "null, null); i = i + 1; end end")
                  .arg(goods));
    for (int from = 0; from < goods * 5; from += 50000)
        RunOn(db, QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                 "insert into aAuditor (ComUnit_ID, List_No, InWare_No, Material_ID, StorePos_ID, In_Num, Out_Num, "
                                 "Unit_Price, Audit_State, In_Date, Batch_No, Valid_Date, Pre_JobPrice) values ('01', :i + 1, "
                                 "'RK' || :i, 'G' || lpad(mod(:i, %3), 7, '0'), 1 + mod(:i, 3), 10, mod(:i, 12), 2.5, 'V', "
                                 "'2024-01-01', 'B' || mod(:i, 7), '20261231', null); i = i + 1; end end")
                      .arg(from)
                      .arg(from + 50000)
                      .arg(goods));
    for (int from = 0; from < goods * 10; from += 50000)
        RunOn(db, QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                 "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, "
                                 "Out_UnitPrice, OStorePos_ID, PerOut_Date, Client_ID2, oBillType_ID, TrafficFee, CardFee, "
                                 "InvoiceFee) values ('01', 'XS' || (:i / 5), :i + 1, mod(:i, 5) + 1, "
                                 "'G' || lpad(mod(:i, %3), 7, '0'), 1, 3.5, 1 + mod(:i, 3), "
                                 "dateadd(mod(:i / 5, 365) day to date '2023-06-01'), 'C' || mod(:i, 5000), 1, null, null, null); "
                                 "i = i + 1; end end")
                      .arg(from)
                      .arg(from + 50000)
                      .arg(goods));
    RunOn(db, QStringLiteral("execute block as declare i integer = 0; begin while (i < 5000) do begin "
                             "insert into aClient (ComUnit_ID, Client_ID, Client_Name, Code_Status, Card_Status) "
                             "values ('01', 'C' || :i, '客户' || :i, null, null); i = i + 1; end end"));
}

// The pages the engine has written since it opened the database.
qint64 pageWrites() {
    SqlTransaction tx;
    return tx.Value(QStringLiteral("select MON$PAGE_WRITES from MON$IO_STATS where MON$STAT_GROUP = 0")).toLongLong();
}

struct Reads {
    double seconds = 0;
    qint64 writes = 0;
};

// Reads `work` does, each in a transaction of its own as the windows' queries run.
template <typename Work>
Reads measured(Work&& work) {
    const qint64 before = pageWrites();
    QElapsedTimer clock;
    clock.start();
    work();
    return {clock.nsecsElapsed() / 1e9, pageWrites() - before};
}

void readTables() {
    for (const char* table : {"aOutMemo", "aAuditor", "aMaterial", "aClient"}) {
        SqlTransaction tx;
        tx.Value(QStringLiteral("select count(*) from ") + QLatin1String(table));
        tx.Commit();
    }
}

// Every thirtieth goods item.
void scanGoods(int goods) {
    for (int i = 0; i < goods; i += 30) {
        SqlTransaction tx;
        tx.Value(QStringLiteral("select Material_Name from aMaterial where Material_ID=?"),
                 {QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0'))});
        tx.Commit();
    }
}
}  // namespace

static void BM_UpgradeThenFirstReads(benchmark::State& state) {
    const int goods = static_cast<int>(state.range(0));
    const QString shop = CachedShop(QStringLiteral("older"), goods, [goods](QSqlDatabase db) { generate(db, goods); });
    Reads firstScan, secondScan, firstRead, secondRead;
    double upgrade = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TestDatabase t(QStringLiteral("orvomedi"), shop);
        ActAsShopAdministrator();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (!DM_F->CheckDBStruct()) state.SkipWithError("upgrade failed");
        upgrade = clock.nsecsElapsed() / 1e9;
        // The shop's next start: no transaction of the upgrade's time holds an old version back.
        SharedDb.Connection->Close();
        ConnectDatabase(AppSetup.DBName);
        firstScan = measured([goods] { scanGoods(goods); });
        firstRead = measured(readTables);
        secondScan = measured([goods] { scanGoods(goods); });
        secondRead = measured(readTables);
    }
    state.counters["upgrade s"] = upgrade;
    state.counters["1st goods scans s"] = firstScan.seconds;
    state.counters["1st goods scans page writes"] = double(firstScan.writes);
    state.counters["2nd goods scans page writes"] = double(secondScan.writes);
    state.counters["1st table reads s"] = firstRead.seconds;
    state.counters["1st table reads page writes"] = double(firstRead.writes);
    state.counters["2nd table reads s"] = secondRead.seconds;
    state.counters["2nd table reads page writes"] = double(secondRead.writes);
}
BENCHMARK(BM_UpgradeThenFirstReads)->Arg(30000)->Unit(benchmark::kSecond)->Iterations(1);

namespace {
// `measure` on a fresh copy of the older shop of state.range(0) goods, its opening not timed.
template <typename Measure>
void onOlderShop(benchmark::State& state, Measure&& measure) {
    const int goods = static_cast<int>(state.range(0));
    const QString shop = CachedShop(QStringLiteral("older"), goods, [goods](QSqlDatabase db) { generate(db, goods); });
    for (auto _ : state) {
        state.PauseTiming();
        TestDatabase t(QStringLiteral("orvomedi"), shop);
        ActAsShopAdministrator();
        state.ResumeTiming();
        measure();
    }
}
}  // namespace

// The login upgrade of the older shop as the login form sees it: its time and page writes, how
// long the bar stood at its end, the longest time the form named no new piece of work, and how
// often a shared query of the program held its transaction open meanwhile.
static void BM_LoginUpgradeOfAnOlderShop(benchmark::State& state) {
    onOlderShop(state, [&state] {
        const qint64 before = pageWrites();
        LoginRecorder login;
        if (!DM_F->CheckDBStruct()) state.SkipWithError("upgrade failed");
        state.counters["upgrade s"] = login.Elapsed() / 1e3;
        state.counters["page writes"] = double(pageWrites() - before);
        state.counters["s at the bar's end"] = login.atEndSince < 0 ? 0 : (login.Elapsed() - login.atEndSince) / 1e3;
        QString quietest;
        state.counters["longest s unnamed"] = login.LongestQuiet(&quietest) / 1e3;
        state.SetLabel(("longest after " + quietest).toStdString());
        state.counters["held open"] = login.heldOpen;
    });
}
BENCHMARK(BM_LoginUpgradeOfAnOlderShop)->Arg(3000)->Arg(30000)->Unit(benchmark::kSecond)->Iterations(1);

// The same repairs of the same shop as plain statements in one transaction: what the upgrade's
// repairs cost at least.
static void BM_SameRepairsAsPlainStatements(benchmark::State& state) {
    onOlderShop(state, [&state] {
        FbCatalogue cat(MainDatabase());
        QStringList repairs;
        for (const SchemaDataFix& fix : SchemaDataFixes(true, AppSetup.ExeName, MVars->LogDateText))
            if (FbHasAll(cat, fix.needs)) repairs << fix.sql;
        const qint64 before = pageWrites();
        QElapsedTimer clock;
        clock.start();
        SqlTransaction tx;
        for (const QString& sql : repairs) tx.Exec(sql);
        tx.Commit();
        state.counters["repairs s"] = clock.nsecsElapsed() / 1e9;
        state.counters["page writes"] = double(pageWrites() - before);
    });
}
BENCHMARK(BM_SameRepairsAsPlainStatements)->Arg(3000)->Arg(30000)->Unit(benchmark::kSecond)->Iterations(1);
