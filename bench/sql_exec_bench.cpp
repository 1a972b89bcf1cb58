#include "bench/line30.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
constexpr int kRows = 10000;

// A document line as the entry forms save it.
const char* kCreate = "create table tBenchLine (List_No varchar(20) not null, RowNo integer not null, "
                      "Material_ID varchar(15), Bat_No varchar(30), Num numeric(18,4), Price numeric(18,4), "
                      "Amt numeric(18,2), Remark varchar(100), Opr_Date date, primary key (List_No, RowNo))";
const char* kInsert = "insert into tBenchLine (List_No, RowNo, Material_ID, Bat_No, Num, Price, Amt, Remark, Opr_Date) "
                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
}  // namespace

// 10,000 rows written through the execution layer in one transaction, then read back.
static void BM_WriteAndRead10000RowsInOneTransaction(benchmark::State& state) {
    TestDatabase t;
    ExecSqlPlain(kCreate);
    int round = 0;
    for (auto _ : state) {
        const QString listNo = QStringLiteral("XS2401%1").arg(++round, 5, 10, QLatin1Char('0'));
        {
            SqlTransaction tx;
            for (int i = 1; i <= kRows; ++i)
                tx.Exec(kInsert, {listNo, i, QStringLiteral("M%1").arg(i % 5000, 6, 10, QLatin1Char('0')),
                                  QStringLiteral("B2401%1").arg(i % 97), 1.5 + i % 10, 12.35, (1.5 + i % 10) * 12.35,
                                  QStringLiteral("备注 a'b;c"), QDate(2024, 1, 20)});
            tx.Commit();
        }
        QSqlQuery q(t.db());
        q.setForwardOnly(true);
        q.prepare("select RowNo, Material_ID, Num, Amt, Remark from tBenchLine where List_No = ? order by RowNo");
        q.addBindValue(listNo);
        q.exec();
        double sum = 0;
        int read = 0;
        while (q.next()) {
            sum += q.value(3).toDouble();
            ++read;
        }
        if (read != kRows) state.SkipWithError("rows lost");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WriteAndRead10000RowsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {
const char* kRead30 = "select Material_Name, Num, Amt, Input_Date from tBench30 where List_No = ? and RowNo = ?";

// The ways a statement runs again and again with new values: through SqlExec; as the driver
// runs a one-off statement (prepared anew each time, what SqlExec did before it kept them);
// and the floor, one driver statement prepared once and run again.
enum class OneOff { SqlExec, DriverAnew, Floor };

void runOneOff(OneOff way, QSqlQuery& floor, const char* sql, const QVariantList& values, bool read) {
    QSqlQuery q;
    if (way == OneOff::SqlExec) {
        q = SqlExec(MainDatabase(), sql, values);
    } else if (way == OneOff::DriverAnew) {
        q = QSqlQuery(MainDatabase());
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
    } else {
        for (int i = 0; i < values.size(); ++i) floor.bindValue(i, values[i]);
        if (!floor.exec()) qFatal("%s", qPrintable(floor.lastError().text()));
    }
    QSqlQuery& rows = way == OneOff::Floor ? floor : q;
    if (read) {
        if (!rows.next()) qFatal("row missing");
        benchmark::DoNotOptimize(rows.value(2));
        rows.finish();   // the floor's own transaction ends as a one-off read's does
    }
}

// Seconds for `count` rows written (each committed at once, or all in one transaction) and
// then read back by key, each way in turn; the iteration's time is SqlExec's.
void oneOffRound(benchmark::State& state, bool inTransaction, int count, int& doc, double seconds[3][2]) {
    const double before = seconds[0][0] + seconds[0][1];
    for (OneOff way : {OneOff::SqlExec, OneOff::DriverAnew, OneOff::Floor}) {
        const QString listNo = QStringLiteral("XS%1").arg(++doc, 8, 10, QLatin1Char('0'));
        std::unique_ptr<SqlTransaction> tx;
        if (inTransaction) tx = std::make_unique<SqlTransaction>();
        QSqlQuery floorInsert(MainDatabase()), floorRead(MainDatabase());
        for (QSqlQuery* q : {&floorInsert, &floorRead}) q->setForwardOnly(true);
        floorInsert.prepare(kInsert30);
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= count; ++i) runOneOff(way, floorInsert, kInsert30, Row30(listNo, i), false);
        if (tx) tx->Commit();
        seconds[int(way)][0] += timer.nsecsElapsed() / 1e9;
        floorRead.prepare(kRead30);   // after the rows are in: its transaction sees them
        timer.restart();
        for (int i = 1; i <= count; ++i) runOneOff(way, floorRead, kRead30, {listNo, i}, true);
        seconds[int(way)][1] += timer.nsecsElapsed() / 1e9;
    }
    state.SetIterationTime(seconds[0][0] + seconds[0][1] - before);
}

void reportOneOff(benchmark::State& state, int count, const double seconds[3][2]) {
    const double n = double(state.iterations());
    for (int kind = 0; kind < 2; ++kind) {
        const std::string what = kind ? "read" : "insert";
        state.counters[what + " ms"] = seconds[0][kind] * 1e3 / n;
        state.counters[what + " floor ms"] = seconds[2][kind] * 1e3 / n;
        state.counters[what + " x floor"] = seconds[0][kind] / seconds[2][kind];
        state.counters[what + " anew x floor"] = seconds[1][kind] / seconds[2][kind];
    }
    state.SetItemsProcessed(state.iterations() * count);
}
}  // namespace

// 1,000 rows of 30 columns, each inserted by its own SqlExec and then read back by its key by
// another: "x floor" is SqlExec's time over the floor's, "anew x floor" the driver's one-off
// way's (how SqlExec ran before it kept its statements). Arg 0: each statement committed at
// once; 1: all inside one transaction.
static void BM_SqlExecAgainstTheFloor(benchmark::State& state) {
    TestDatabase t;
    ExecSqlPlain(kCreate30);
    const bool inTransaction = state.range(0) == 1;
    constexpr int kCount = 1000;
    int doc = 0;
    double seconds[3][2] = {};
    for (auto _ : state) oneOffRound(state, inTransaction, kCount, doc, seconds);
    reportOneOff(state, kCount, seconds);
}
BENCHMARK(BM_SqlExecAgainstTheFloor)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
