// Clients on a shop of realistic size: 100,000 clients of unit '01' (and 1,000,000 sales rows
// where a measure lists clients).  The next client ID as the client grows from 10,000 to
// 100,000 clients, a 10,000-row workbook imported and saved through the batch entry beside its
// floor (the same inserts bound in one transaction), 更新简码 over 20,000 clients and each
// reminder of the client query.
#include "bench/bench_sql.h"
#include "bench/floor_growth.h"
#include "clients/client_batch.h"
#include "clients/client_query.h"
#include "common/excel_export.h"
#include "common/query_window.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <functional>
#include <map>
#include <benchmark/benchmark.h>

namespace {
// Clients 01000000 … of type 01: every fifth with a stale abbreviation, birthdays over the
// year, membership and licence ends over two years.
void fillClients(int count, int from = 0) {
    exec(QStringLiteral(
             "execute block as declare i integer = %1; begin while (i < %2) do begin "
             "insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name, C_Abbr, Code_Status, Birth_Cal, "
             "BirthDay, Cn_Birth, EnrollmentEnd_Date, LicenseEnd_Date, PermitEnd_Date, GSPEnd_Date, Input_Man1, Mobile) "
             "values ('01', '01' || lpad(:i, 6, '0'), '01', '张三' || :i, iif(mod(:i, 5) = 0, 'X', 'ZS' || :i), '使用', "
             "iif(mod(:i, 4) = 0, '阴历', '阳历'), dateadd(mod(:i, 365) day to date '1970-01-01') + mod(:i, 30) * 365, "
             "date '1900-01-01', dateadd(mod(:i, 730) day to date '2024-01-01'), dateadd(mod(:i * 7, 730) day to date '2024-01-01'), "
             "dateadd(mod(:i * 3, 730) day to date '2024-01-01'), dateadd(mod(:i * 11, 730) day to date '2024-01-01'), "
             "'bench', '139' || lpad(:i, 8, '0')); i = i + 1; end end")
             .arg(from)
             .arg(from + count));
}

void logIn() {
    CurOperator = TsOperator{};
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    CurOperator.P1 = CurOperator.P2 = CurOperator.P3 = CurOperator.P4 = true;
    DBVarObj->CurComUnitID = QStringLiteral("01");
    MVars->LogDate = QDate(2024, 6, 20);
    MVars->LogDateText = MVars->InputDateText = QStringLiteral("2024-06-20");
}

}  // namespace

// Takes the next number of `proc` over the unit's clients, each take rolled back so that
// every round takes the same number; `floorSql` reads the highest one from its key.
static void benchNextNumber(benchmark::State& state, const QString& proc, const QVariantList& params, const QString& floorSql,
                            const char* label) {
    // The unit's first new number made the counter row.
    RunSave([&](SqlTransaction& tx) { DBVarObj->TakeNumber(tx, proc, params); });
    double program = 0, floor = 0;
    for (auto _ : state) {
        const double p = RolledBackSeconds([&](SqlTransaction& tx) { benchmark::DoNotOptimize(DBVarObj->TakeNumber(tx, proc, params)); });
        floor += RolledBackSeconds([&](SqlTransaction& tx) { benchmark::DoNotOptimize(tx.Value(floorSql)); });
        program += p;
        state.SetIterationTime(p);
    }
    ReportAgainstFloor(state, label, int(state.range(0)), program, floor);
}

// Argument: the unit's clients.
static void BM_NextClientID(benchmark::State& state) {
    TestDatabase t;
    logIn();
    fillClients(int(state.range(0)));
    benchNextNumber(state, QStringLiteral("P_GetMaxNo_Client"), {QStringLiteral("01"), QStringLiteral("01")},
                    QStringLiteral("select first 1 Client_ID from aClient where ComUnit_ID = '01' and Client_ID "
                                   "starting with '01' order by ComUnit_ID desc, Client_ID desc"),
                    "next client ID");
}
BENCHMARK(BM_NextClientID)->Arg(10000)->Arg(100000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

namespace {
QString gWorkbook;

// A workbook of the batch entry's shown columns: name, address, mobile, birthday, province
// and city names (a few new ones), 10,000 rows.
QString writeWorkbook(const TestDatabase& t, TClientBat_F& form, int rows) {
    const QString file = t.home() + QStringLiteral("/clients.xlsx");
    TSheetReport sheet;
    sheet.tableRow = 1;
    QList<int> columns;
    for (int c = 1; c < TClientBat_F::kColCount; ++c)
        if (form.Shown(c)) {
            sheet.captions << form.cell(c, 0);
            columns << c;
        }
    sheet.rows = rows;
    sheet.cell = [columns](int r, int c) -> QVariant {
        switch (columns.value(c)) {
        case TClientBat_F::cName: return QStringLiteral("新会员%1").arg(r);
        case TClientBat_F::cProvince: return QStringLiteral("省%1").arg(r % 5);
        case TClientBat_F::cCity: return QStringLiteral("市%1").arg(r % 20);
        case 13: return QStringLiteral("1980-%1-%2").arg(r % 12 + 1, 2, 10, QChar('0')).arg(r % 28 + 1, 2, 10, QChar('0'));
        default: return QVariant();
        }
    };
    QString error;
    if (!WriteSheetXlsx(sheet, file, &error)) qFatal("%s", qPrintable(error));
    return file;
}
}  // namespace

// The workbook read into the grid, checked and saved in one transaction (through the window).
static void BM_ImportAndSave10000Clients(benchmark::State& state) {
    TestDatabase t;
    logIn();
    fillClients(100000);
    FillBatchesAndSales();
    const auto ask = TClientBat_F::AskImportFile;
    for (auto _ : state) {
        state.PauseTiming();
        TClientBat_F form(QStringLiteral("01"));
        gWorkbook = writeWorkbook(t, form, 10000);
        TClientBat_F::AskImportFile = [](QWidget*) { return gWorkbook; };
        t.dialogs.answers = {IDYES, IDYES, IDYES};
        state.ResumeTiming();
        form.btnXLSIn->click();
        form.btnOKClick();
        state.PauseTiming();
        if (SqlValue(QStringLiteral("select count(*) from aClient where Client_Name starting with '新会员'")).toInt() != 10000)
            state.SkipWithError("not every row saved");
        exec(QStringLiteral("delete from aClient where Client_Name starting with '新会员'"));
        state.ResumeTiming();
    }
    TClientBat_F::AskImportFile = ask;
}
BENCHMARK(BM_ImportAndSave10000Clients)->Unit(benchmark::kMillisecond)->Iterations(2);

// The floor: 10,000 bound inserts of the same clients in one transaction.
static void BM_Floor10000ClientInserts(benchmark::State& state) {
    TestDatabase t;
    logIn();
    fillClients(100000);
    for (auto _ : state) {
        RunSave([](SqlTransaction& tx) {
            for (int i = 0; i < 10000; ++i)
                tx.RepeatValue(QStringLiteral("insert into aClient (ComUnit_ID, Client_ID, ClientType_ID, Client_Name, C_Abbr, BirthDay) "
                                              "values ('01', ?, '01', ?, ?, ?)"),
                               {QStringLiteral("01%1").arg(100000 + i, 6, 10, QChar('0')), QStringLiteral("新会员%1").arg(i),
                                QStringLiteral("XHY%1").arg(i), QDate(1980, i % 12 + 1, i % 28 + 1)});
        });
        state.PauseTiming();
        exec(QStringLiteral("delete from aClient where Client_Name starting with '新会员'"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Floor10000ClientInserts)->Unit(benchmark::kMillisecond)->Iterations(2);

// 更新简码 of 20,000 clients, a fifth of them stale; each round makes them stale again.
static void BM_UpdateAbbreviations20000(benchmark::State& state) {
    TestDatabase t;
    logIn();
    fillClients(20000);
    for (auto _ : state) {
        t.dialogs.answers = {IDYES};
        TQueryWindow::UpdateAbbreviations(QStringLiteral("确实要更新客户简码吗？"), QStringLiteral("aClient"), QStringLiteral("Client_ID"),
                                          QStringLiteral("Client_Name"), QStringLiteral("C_Abbr"));
        state.PauseTiming();
        exec(QStringLiteral("update aClient set C_Abbr = 'X' where mod(cast(right(Client_ID, 6) as integer), 5) = 0"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpdateAbbreviations20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each reminder as it opens: the window made and its list filled (the lunar birthdays with
// their solar dates written), beside its floor: the first page of the same statement read
// straight from the database.  The time is the slowest reminder's; each one's and its ratio to
// its floor stand in the counters (the slowest round of each).  Argument: the unit's clients
// (1,000,000 sales rows beside them), so that 10,000 and 100,000 show whether it stays flat.
static void BM_ClientReminders(benchmark::State& state) {
    static const char* const kRoles[] = {"QryClientBirth_F", "QryClientEnd_F", "QryClientCertWarn_F", "QryClientPermitWarn_F",
                                         "QryClientGSPWarn_F"};
    TestDatabase t;
    logIn();
    fillClients(int(state.range(0)));
    FillBatchesAndSales();
    {
        // The program's first window pays for what every later one finds ready (fonts, styles).
        WindowRole role;
        role.regName = QLatin1String(kRoles[0]);
        TQryClient_F first(role);
    }
    std::map<std::string, std::pair<double, double>> slowest;   // program and floor ms
    for (auto _ : state) {
        double worst = 0;
        for (int which = 0; which <= 5; ++which) {
            const bool lunar = which == 5;
            QElapsedTimer clock;
            clock.start();
            WindowRole role;
            role.regName = QLatin1String(kRoles[lunar ? 0 : which]);
            role.warnDays = 15;
            TQryClient_F w(role);
            if (lunar) {
                clock.restart();
                w.eBirth_Cal->setCurrentText(QStringLiteral("阴历"));
                w.btnOK->click();
            }
            const double ms = clock.nsecsElapsed() / 1e6;
            clock.restart();
            benchmark::DoNotOptimize(SqlRows(MainDatabase(), w.dxDBGrid1->CurrentSql(), w.dxDBGrid1->CurrentValues(), 500));
            const double floor = clock.nsecsElapsed() / 1e6;
            const std::string name = std::string(kRoles[lunar ? 0 : which]) + (lunar ? " lunar" : "");
            auto& [program, floorMs] = slowest[name + " (" + std::to_string(w.dxDBGrid1->RecordCount()) + " rows)"];
            if (ms > program) {
                program = ms;
                floorMs = floor;
            }
            worst = std::max(worst, ms);
        }
        state.SetIterationTime(worst / 1e3);
    }
    for (const auto& [name, times] : slowest) {
        state.counters[name + " ms"] = times.first;
        state.counters[name + " x floor"] = times.first / times.second;
    }
}
BENCHMARK(BM_ClientReminders)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Argument: the unit's clients, each with a card of six digits and no card prefix.
static void BM_NextCardNoWithoutPrefix(benchmark::State& state) {
    TestDatabase t;
    logIn();
    fillClients(int(state.range(0)));
    exec(QStringLiteral("update aClient set Leaguer_Card = right(Client_ID, 6)"));
    benchNextNumber(state, QStringLiteral("P_GetMaxNo_Card"), {QStringLiteral("01"), QString()},
                    QStringLiteral("select first 1 Leaguer_Card from aClient where ComUnit_ID = '01' "
                                   "order by ComUnit_ID desc, Leaguer_Card desc"),
                    "next card number");
}
BENCHMARK(BM_NextCardNoWithoutPrefix)->Arg(10000)->Arg(100000)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);
