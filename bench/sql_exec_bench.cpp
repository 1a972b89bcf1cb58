#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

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
    MVars->ExecSqlPlain(kCreate);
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
