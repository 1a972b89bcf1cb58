// The statements that run again and again, each beside its floor: the same statement prepared
// once by hand and run with new values.  "x floor" is the program's time over the floor's.
#include "bench/floor_growth.h"
#include "bench/line30.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"
#include "goods/goods_services.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
// Rows of one document, each written by the way given.
enum class Way { Repeated, Anew, Floor };
double writeDocument(Way way, const QString& listNo, int rows) {
    QElapsedTimer t;
    t.start();
    SqlTransaction tx;
    QSqlQuery floor(tx.Database());
    if (way == Way::Floor) floor.prepare(kInsert30);
    for (int i = 1; i <= rows; ++i) {
        const QVariantList values = Row30(listNo, i);
        if (way == Way::Repeated) {
            tx.RepeatValue(kInsert30, values);
        } else if (way == Way::Anew) {
            tx.Exec(kInsert30, values);
        } else {
            for (int v = 0; v < values.size(); ++v) floor.bindValue(v, values[v]);
            if (!floor.exec()) qFatal("floor: %s", qPrintable(floor.lastError().text()));
        }
    }
    tx.Commit();
    return t.nsecsElapsed() / 1e9;
}
}  // namespace

// Documents of 10, 100 and 1,000 lines of 30 columns, each in its own transaction, written by
// the transaction's Exec (the time and "x floor"); "repeated x floor": by RepeatValue.
static void BM_Insert30ColumnsAgainstTheFloor(benchmark::State& state) {
    TestDatabase t;
    ExecSqlPlain(kCreate30);
    const int rows = int(state.range(0));
    int doc = 0;
    double repeated = 0, anew = 0, floor = 0;
    for (auto _ : state) {
        const auto no = [&] { return QStringLiteral("XS%1").arg(++doc, 8, 10, QLatin1Char('0')); };
        repeated += writeDocument(Way::Repeated, no(), rows);
        const double a = writeDocument(Way::Anew, no(), rows);
        floor += writeDocument(Way::Floor, no(), rows);
        anew += a;
        state.SetIterationTime(a);
    }
    ReportAgainstFloor(state, "insert", rows, anew, floor);
    state.counters["repeated x floor"] = repeated / floor;
}
BENCHMARK(BM_Insert30ColumnsAgainstTheFloor)->Arg(10)->Arg(100)->Arg(1000)->Iterations(20)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The stock of one goods item among 500,000 batches of 20,000 goods, asked as a document
// window asks it line after line, against the same select prepared once and run again.
static void BM_StockQueryAgainstTheFloor(benchmark::State& state) {
    TestDatabase t;
    ExecSqlPlain("execute block as declare i int = 1; begin while (i <= 500000) do begin "
                        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, "
                        "Unit_Price, Audit_State) values ('1', :i, 'R' || (:i / 20), mod(:i, 20), 'M' || lpad(mod(:i, 20000), 6, '0'), "
                        "1 + mod(:i, 3), 10, mod(:i, 7), 2.5, 'V'); i = i + 1; end end");
    DBVarObj->CurComUnitID = "1";
    const QString sql = QStringLiteral(" select sum(In_Num-Out_Num) from aAuditor where Material_ID=? and ComUnit_ID=? ");
    QSqlQuery floorQuery(t.db());
    floorQuery.setForwardOnly(true);
    floorQuery.prepare(sql);
    int item = 0;
    double program = 0, read = 0, anew = 0, floor = 0;
    for (auto _ : state) {
        const QString goods = QStringLiteral("M%1").arg(++item * 37 % 20000, 6, 10, QLatin1Char('0'));
        // Each way reads the item's pages from the cache: the first read of it is not timed.
        benchmark::DoNotOptimize(SqlRows(t.db(), sql, {goods, QStringLiteral("1")}, 1));
        QElapsedTimer timer;
        timer.start();
        QString qty;
        GetRemainNum(goods, "", qty);
        const double p = timer.nsecsElapsed() / 1e9;
        if (qty.isEmpty() || qty == "0") state.SkipWithError("no stock");
        timer.restart();
        benchmark::DoNotOptimize(SqlRows(t.db(), sql, {goods, QStringLiteral("1")}, 1));
        read += timer.nsecsElapsed() / 1e9;
        timer.restart();
        QSqlQuery q = SqlExec(t.db(), sql, {goods, QStringLiteral("1")});
        q.next();
        benchmark::DoNotOptimize(q.value(0));
        anew += timer.nsecsElapsed() / 1e9;
        timer.restart();
        floorQuery.bindValue(0, goods);
        floorQuery.bindValue(1, QStringLiteral("1"));
        floorQuery.exec();
        floorQuery.next();
        benchmark::DoNotOptimize(floorQuery.value(0));
        floor += timer.nsecsElapsed() / 1e9;
        program += p;
        state.SetIterationTime(p);
    }
    state.counters["floor us"] = floor * 1e6 / double(state.iterations());
    state.counters["x floor"] = program / floor;
    state.counters["read x floor"] = read / floor;
    state.counters["anew x floor"] = anew / floor;
}
BENCHMARK(BM_StockQueryAgainstTheFloor)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
