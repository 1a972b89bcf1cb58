// The administrator's tools: a group saved with every permission code; the clearing of old
// paid sales over a shop of 1,000,000 sales rows, 600,000 of them paid in the range across
// 5,000 clients, beside the plain delete of the same rows; an analyzer select of 50,000 rows.
#include "shell/data_clearing.h"
#include "shell/group_rights.h"
#include "shell/query_analyzer.h"
#include "common/result_grid.h"
#include "core/operator.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/permission_codes.h"
#include "tests/support/test_database.h"

#include <QPlainTextEdit>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
void exec(const QString& sql) {
    QSqlQuery q(MainDatabase());
    if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}

QStringList allCodes() {
    QStringList codes;
    for (const PermissionCode& c : PermissionCodes())
        if (!codes.contains(QLatin1String(c.code))) codes << QLatin1String(c.code);
    return codes;
}
}  // namespace

// A group saved with all 216 codes: from none, and again over the same codes.
static void BM_SaveGroupWithEveryCode(benchmark::State& state) {
    TestDatabase t;
    const QStringList codes = allCodes();
    const bool fromNone = state.range(0) != 0;
    RunSave([&](SqlTransaction& tx) { SaveGroupRights(tx, "G", codes); });
    for (auto _ : state) {
        if (fromNone) {
            state.PauseTiming();
            exec("delete from sGroupPower");
            state.ResumeTiming();
        }
        RunSave([&](SqlTransaction& tx) { SaveGroupRights(tx, "G", codes); });
    }
}
BENCHMARK(BM_SaveGroupWithEveryCode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

namespace {
// 1,000,000 sales rows of unit "1" dated 2020 to 2022 over 5,000 clients: 600,000 paid, the
// rest owing.
void fillSales() {
    for (int part = 0; part < 10; ++part)
        exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                            "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Date, "
                            "Client_ID2, Client_Name, ClientType_ID, AmtMode_ID, Product_AddCent, Balance_Integral, "
                            "oBillType_ID) values ('1', 'O' || (:i / 5), :i, mod(:i, 5) + 1, 'G1', "
                            "dateadd(mod(:i, 1000) day to date '2020-01-01'), 'C' || mod(:i / 10, 5000), '客户', '03', "
                            "iif(mod(:i, 10) < 6, 1, 0), 1, 1, 1); i = i + 1; end end")
                 .arg(part * 100000)
                 .arg((part + 1) * 100000));
    exec("set statistics index IDX_AOUTMEMO_STORE");
}
}  // namespace

// Argument 1: 清理出库表 with the points kept; 0: the delete alone (the floor).  Each run is
// rolled back, so every iteration clears the same rows.
static void BM_CleanOutRows(benchmark::State& state) {
    TestDatabase t;
    fillSales();
    MVars->LogDate = QDate(2024, 6, 1);
    const bool keepScore = state.range(0) != 0;
    for (auto _ : state) {
        SqlTransaction tx;
        if (keepScore) {
            if (CleanOutRows(tx, "1", QDate(2020, 1, 1), QDate(2022, 12, 31), true) != 5000)
                state.SkipWithError("clients missing");
        } else {
            tx.Exec("delete from aOutMemo where ComUnit_ID=? and PerOut_Date between ? and ? and AmtMode_ID<>0 and "
                    "AmtMode_ID<>5",
                    {"1", QDate(2020, 1, 1), QDate(2022, 12, 31)});
        }
        tx.Rollback();
    }
}
BENCHMARK(BM_CleanOutRows)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

// An analyzer select of 50,000 rows shown in the grid and as text.
static void BM_AnalyzerSelect(benchmark::State& state) {
    TestDatabase t;
    exec("execute block as declare i integer = 1; begin while (i <= 50000) do begin "
         "insert into aStuff (Stuff_ID, Stuff_Name, Stuff_Abbr, Stuff_No, Duty, Tel) values "
         "(:i, '员工' || :i, 'YG', 'G' || :i, '店员', '0571-' || :i); i = i + 1; end end");
    CurOperator.OperatorID = "ADMIN";
    TSqlFix_F analyzer;
    analyzer.mSql->setPlainText("select * from aStuff");
    for (auto _ : state) {
        analyzer.sbOpenClick();
        if (analyzer.dxDBGrid1->RecordCount() != 50000) state.SkipWithError("rows missing");
        t.dialogs.shown.clear();
    }
}
BENCHMARK(BM_AnalyzerSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
