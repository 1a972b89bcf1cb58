// The in-use checks of the code and record editors and the staff query over a shop of 50,000
// goods, 500,000 stock batches and 1,000,000 sales rows; each check asked for a code in use
// and for one nobody uses.
#include "common/excel_export.h"
#include "config/record_queries.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "bench/bench_sql.h"
#include "tests/support/test_database.h"
#include "common/picker_services.h"

#include <QDir>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace {
// Goods with a unit of measure of ten; batches over three stores paid in modes 1 to 3; sales
// rows over the same stores; 20,000 staff.  Code "99" of each vocabulary is used by no row.
TestDatabase* shop() {
    static TestDatabase* db = [] {
        auto* t = new TestDatabase;
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 50000) do begin "
            "insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType, MidType_ID, Material_TinyType, "
            "Material_Unit, Color_ID) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, 'Y', "
            "lpad(mod(:i, 10), 2, '0'), '-', '01', lpad(mod(:i, 10) + 1, 2, '0'), mod(:i, 3) + 1); i = i + 1; end end"));
        for (int part = 0; part < 5; ++part)
            exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, "
                                "In_Num, Out_Num, Unit_Price, Audit_State, In_Date, AmtMode_ID) values ('1', :i, 'I' || :i, 1, "
                                "'G' || lpad(mod(:i, 49000), 7, '0'), 1 + mod(:i, 3), 10, mod(:i, 12), 2.5, 'V', "
                                "'2024-01-01', 1 + mod(:i, 3)); i = i + 1; end end")
                     .arg(part * 100000)
                     .arg((part + 1) * 100000));
        for (int part = 0; part < 10; ++part)
            exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, "
                                "Out_UnitPrice, OStorePos_ID, PerOut_Date, Client_ID2, oBillType_ID, AmtMode_ID) values ('1', "
                                "'O' || (:i / 5), :i, mod(:i, 5) + 1, 'G' || lpad(mod(:i, 49000), 7, '0'), 1, 3.5, "
                                "1 + mod(:i, 3), '2024-02-01', 'C' || mod(:i, 700), 1, 1 + mod(:i, 3)); i = i + 1; end end")
                     .arg(part * 100000)
                     .arg((part + 1) * 100000));
        exec(QStringLiteral("delete from aStuff"));
        exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 20000) do begin "
                            "insert into aStuff (Stuff_ID, Stuff_Name, Stuff_Abbr, Stuff_No, Duty, Tel) values "
                            "(:i, '员工' || :i, 'YG', 'G' || :i, '店员', '0571-' || :i); i = i + 1; end end"));
        for (const char* index : {"IDX_AAUDITOR_STORE", "IDX_AAUDITOR_AMTMODE", "IDX_AAUDITOR_GOODS", "IDX_AOUTMEMO_STORE",
                                  "IDX_AOUTMEMO_AMTMODE", "IDX_AOUTMEMO_GOODS", "IDX_AMATERIAL_UNIT"})
            exec(QStringLiteral("set statistics index ") + QLatin1String(index));
        return t;
    }();
    CurOperator = TsOperator{};
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    DBVarObj->CurComUnitID = QStringLiteral("1");
    return db;
}

// One check, asked again and again; a refusal's warning box is recorded and cleared.
void Check(benchmark::State& state, const std::function<bool()>& inUse, bool expected) {
    TestDatabase* t = shop();
    for (auto _ : state) {
        if (inUse() != expected) state.SkipWithError("unexpected answer");
        t->dialogs.shown.clear();
    }
}

void StorePos(benchmark::State& s) {
    const QString id = s.range(0) ? "2" : "99";
    Check(s, [&] { return StorePosInUse(id, QStringLiteral("1")); }, s.range(0));
}
void MaterialUnit(benchmark::State& s) {
    const QString id = s.range(0) ? "05" : "99";
    Check(s, [&] { return CodeInUse(QStringLiteral("cMaterialUnit"), id); }, s.range(0));
}
void AmtMode(benchmark::State& s) {
    const QString id = s.range(0) ? "3" : "99";
    Check(s, [&] { return CodeInUse(QStringLiteral("cAmtMode"), id); }, s.range(0));
}
void Goods(benchmark::State& s) {
    const QString id = s.range(0) ? "G0012345" : "G0049999";   // the last thousand goods are never sold
    Check(s, [&] { return MaterialInUse(id); }, s.range(0));
}
void ComUnit(benchmark::State& s) {
    const QString id = s.range(0) ? "1" : "99";
    Check(s, [&] { return ComUnitInUse(id); }, s.range(0));
}
BENCHMARK(StorePos)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(MaterialUnit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(AmtMode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(Goods)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(ComUnit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 查询 with no condition: the whole staff list in the result grid.
void StaffQuery(benchmark::State& state) {
    shop();
    TStuffQry_F q;
    for (auto _ : state) {
        q.bAppend->click();
        if (q.dxDBGrid1->RecordCount() != 20000) state.SkipWithError("staff missing");
    }
}
BENCHMARK(StaffQuery)->Unit(benchmark::kMillisecond);

// The listed staff saved as an Excel workbook.
void StaffExport(benchmark::State& state) {
    shop();
    TStuffQry_F q;
    q.bAppend->click();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("staff.xlsx"));
    for (auto _ : state) {
        ExportGridToExcel(q.dxDBGrid1, file, QStringLiteral("员工查询"), QString(), QString(),
                          QStringLiteral("    表格结束"));
        if (!QFile::exists(file)) state.SkipWithError("no workbook");
    }
}
BENCHMARK(StaffExport)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
