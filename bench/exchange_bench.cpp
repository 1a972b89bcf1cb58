// Backups, restores and exchange files over a shop of 50,000 goods, 500,000 stock batches and
// 1,000,000 sales rows, each beside its floor: gbak on the same closed file for the backup
// and the restore with validation; the same deletes and inserts as plain bound statements in
// one transaction for an import of 100,000 stock rows.  The mode 'C' export of everything is
// measured alone (its bar: under a minute).
#include "bench/bench_sql.h"
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "config/exchange_format.h"
#include "config/exchange_import.h"
#include "config/exchange_writer.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "platform/fb_services.h"
#include "tests/support/test_database.h"
#include "config/config_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
struct Shop {
    TestDatabase* t = new TestDatabase;   // lives as long as the benchmarks
    QTemporaryDir scratch;
    QString database;

    Shop() {
        DBVarObj->CurComUnitID = QStringLiteral("01");
        DBVarObj->LoadOperator(QStringLiteral("ADMIN"));
        exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 50000) do begin "
                            "insert into aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, MidType_ID, "
                            "Use_Flag, Retail_Price, Cost_Price) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, '01', "
                            "'01', '-', 'Y', 12.5, 6); i = i + 1; end end"));
        FillBatchesAndSales();
        database = SqlValue(QStringLiteral("select mon$database_name from mon$database"));
    }
    QString file(const QString& name) const { return scratch.path() + '/' + name; }
};

Shop& shop() {
    static Shop* s = new Shop;
    return *s;
}

// gbak in a process of its own on the closed database file.
void gbak(benchmark::State& state, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) state.SkipWithError(p.readAllStandardError().constData());
}

void BM_Backup(benchmark::State& state) {
    Shop& s = shop();
    for (auto _ : state) {
        QFile::remove(s.file("bench.datf"));
        if (!BackupDatabase(s.file("bench.datf"), false)) state.SkipWithError("backup failed");
    }
}

void BM_BackupFloor_GbakOnClosedFile(benchmark::State& state) {
    Shop& s = shop();
    SharedDb.Connection->Close();
    for (auto _ : state) {
        QFile::remove(s.file("floor.fbk"));
        gbak(state, {QStringLiteral("-b"), s.database, s.file("floor.fbk")});
    }
    ConnectDatabase(AppSetup.DBName);
}

// What a restore does before it takes the database's place: the engine's restore into a new
// file and the validation of that file.
void BM_RestoreWithValidation(benchmark::State& state) {
    Shop& s = shop();
    if (!QFile::exists(s.file("bench.datf"))) BackupDatabase(s.file("bench.datf"), false);
    for (auto _ : state) {
        QFile::remove(s.file("restored.fdb"));
        const QString why = FirebirdRestoreFile(FbServiceLogin{}, s.file("bench.datf"), s.file("restored.fdb"));
        if (!why.isEmpty() || ValidateFirebirdFile(s.file("restored.fdb")).result != FbFileCheck::Sound)
            state.SkipWithError("restore failed");
    }
}

void BM_RestoreFloor_GbakCreate(benchmark::State& state) {
    Shop& s = shop();
    if (!QFile::exists(s.file("floor.fbk"))) {
        SharedDb.Connection->Close();
        gbak(state, {QStringLiteral("-b"), s.database, s.file("floor.fbk")});
        ConnectDatabase(AppSetup.DBName);
    }
    for (auto _ : state) {
        QFile::remove(s.file("floor.fdb"));
        gbak(state, {QStringLiteral("-c"), s.file("floor.fbk"), s.file("floor.fdb")});
    }
}

void BM_ExportModeC_Everything(benchmark::State& state) {
    Shop& s = shop();
    ExportRun run;
    run.file = s.file("branch.eptf");
    run.headerUnit = run.currentUnit = QStringLiteral("01");
    run.operatorName = QStringLiteral("bench");
    run.choice.kind = ExchangeKind::Data;
    for (const ExportBox& b : ExportBoxes()) run.choice.ticked << QString::fromLatin1(b.table);
    run.choice.series = QStringLiteral("2");
    for (auto _ : state) ExportAll(MainDatabase(), run);
    state.counters["MB"] = double(QFileInfo(run.file).size()) / 1e6;
}

// 100,000 stock rows of unit '02' as a data file holds them: a delete and an insert a row.
QList<ExchangeAction> stockRows() {
    QList<ExchangeAction> actions;
    ReadTableRows(MainDatabase(), QStringLiteral("aAuditor"), QStringLiteral(" where List_No < 100000 "), QString(),
                  [&](const TableText& t, QStringList row) {
                      row[0] = QStringLiteral("02");
                      actions << ExchangeAction{ExchangeAction::Delete, QStringLiteral("aAuditor"),
                                                {t.columns[0], t.columns[1], t.columns[2]}, {row[0], row[1], row[2]}};
                      actions << ExchangeAction{ExchangeAction::Insert, QStringLiteral("aAuditor"), t.columns, row};
                  });
    return actions;
}

void BM_Import100kStockRows(benchmark::State& state) {
    shop();
    const QList<ExchangeAction> actions = stockRows();
    for (auto _ : state) RunSave([&](SqlTransaction& tx) { RunExchangeActions(tx, actions); });
    state.counters["rows"] = double(actions.size() / 2);
}

// The floor: the same deletes and inserts, bound, in one transaction, nothing read or checked.
void BM_Import100kStockRowsFloor_PlainBound(benchmark::State& state) {
    shop();
    QList<QVariantList> rows;
    QSqlQuery read(MainDatabase());
    read.setForwardOnly(true);
    read.exec(QStringLiteral("select * from aAuditor where List_No < 100000"));
    const QSqlRecord record = read.record();
    QStringList all;
    for (int i = 0; i < record.count(); ++i) all << record.fieldName(i);
    while (read.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i) row << read.value(i);
        row[0] = QStringLiteral("02");
        rows << row;
    }
    read.finish();
    const QString insert = QStringLiteral("insert into aAuditor(") + all.join(',') + QStringLiteral(") values(") +
                           QStringList(all.size(), QStringLiteral("?")).join(',') + ')';
    for (auto _ : state) {
        RunSave([&](SqlTransaction& tx) {
            for (const QVariantList& row : rows) {
                tx.RepeatValue(QStringLiteral("delete from aAuditor where ComUnit_ID=? and List_No=? and InWare_No=?"),
                               {row[0], row[1], row[2]});
                tx.RepeatValue(insert, row);
            }
        });
    }
}
}  // namespace

BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BackupFloor_GbakOnClosedFile)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RestoreWithValidation)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RestoreFloor_GbakCreate)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportModeC_Everything)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import100kStockRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Import100kStockRowsFloor_PlainBound)->Unit(benchmark::kMillisecond)->Iterations(2);
