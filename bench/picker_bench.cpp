#include "common/code_picker.h"
#include "common/excel_export.h"
#include "core/code_result.h"
#include "common/result_grid.h"
#include "core/sys_para.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "core/index_statistics.h"
#include "tests/support/test_database.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
// 300,000 goods with names, abbreviations, models and prices, as a large drugstore has.
void makeGoods() {
    QSqlQuery q(MainDatabase());
    q.exec(QStringLiteral(
        "execute block as declare i integer = 0; begin while (i < 300000) do begin "
        "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_Pattern, Material_Unit, Retail_Price, Use_Flag) "
        "values ('B' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, 'AMXLJN' || :i, '0.25g*' || mod(:i, 50), '盒', "
        "mod(:i, 500) / 10.0, 'Y'); i = i + 1; end end"));
}

const QString kGoodsSql = QStringLiteral(
    " select Material_ID,Material_Name,M_Abbr,Material_Pattern,Material_Unit,Retail_Price from aMaterial "
    "where 1=1  order by Material_ID");
const QStringList kGoodsFields = {"Material_ID", "Material_Name", "M_Abbr", "Material_Pattern", "Material_Unit", "Retail_Price"};
const QStringList kGoodsCaptions = {"药品编号", "药品名称", "简码", "规格", "单位", "零售价"};

// The goods saved, then what the login does on a shop that holds them: the statistics of the
// name-piece indexes, made while the database was empty, worked out.
void prepareShop() {
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.P2 = true;
    SysPara.CnAbbrLook = QStringLiteral("Y");
    makeGoods();
    CountUncountedSearchIndexes();
}
}  // namespace

// Opening the goods picker over 300,000 goods: query, first rows in memory, columns laid out.
// Both picker benchmarks run once with fixed iterations: a second shop in one process would meet
// the globals the first one left (the tests reset them between tests, the benchmarks do not).
static void BM_PickerOpens300000Goods(benchmark::State& state) {
    TestDatabase t;
    prepareShop();
    for (auto _ : state) {
        CodeResult.crSource = QStringLiteral("aMaterial");
        TPopCode_F f(false);
        f.Prepare(kGoodsSql, kGoodsFields, kGoodsCaptions, 6, 3, QString());
        benchmark::DoNotOptimize(f.DBGrid_Code->RecordCount());
    }
}
BENCHMARK(BM_PickerOpens300000Goods)->Unit(benchmark::kMillisecond)->Iterations(5);

// One keystroke of the live filter: the abbreviation or the name is searched anew.
static void BM_PickerKeystrokeOver300000Goods(benchmark::State& state) {
    TestDatabase t;
    prepareShop();
    CodeResult.crSource = QStringLiteral("aMaterial");
    TPopCode_F f(false);
    // A picker that did not open would time keystrokes that do nothing.
    if (!f.Prepare(kGoodsSql, kGoodsFields, kGoodsCaptions, 6, 3, QString())) {
        state.SkipWithError(("the picker did not open: " + t.dialogs.texts().join('|')).toStdString().c_str());
        return;
    }
    const QStringList typed = {"AMX", "AMXLJN12", "阿莫西林胶囊4999", "X"};
    int i = 0;
    for (auto _ : state) {
        f.Edit_Code->setText(typed[i++ % typed.size()]);
        benchmark::DoNotOptimize(f.DBGrid_Code->RecordCount());
    }
}
BENCHMARK(BM_PickerKeystrokeOver300000Goods)->Unit(benchmark::kMillisecond)->Iterations(20);

// Export of a 20,000 x 20 grid to an .xlsx workbook.
static void BM_Export20000By20(benchmark::State& state) {
    TestDatabase t;
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    QString cols = QStringLiteral("Row_ID integer, Material_Name varchar(20), Out_Amt numeric(18,2)");
    QString values = QStringLiteral(":i, 'G' || :i, :i / 100.0");
    for (int c = 0; c < 17; ++c) {
        cols += QStringLiteral(", Q%1 integer").arg(c);
        values += QStringLiteral(", mod(:i, %1)").arg(c + 2);
    }
    {
        QSqlQuery q(MainDatabase());
        q.exec(QStringLiteral("create table tExport (") + cols + ')');
    }
    {
        QSqlQuery q(MainDatabase());
        q.exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 20000) do begin "
                              "insert into tExport values (%1); i = i + 1; end end")
                   .arg(values));
    }
    TResultGrid grid;
    grid.Open(QStringLiteral("select * from tExport order by Row_ID"));
    const QString file = t.home() + QStringLiteral("export.xlsx");
    for (auto _ : state) ExportGridToExcel(&grid, file, QStringLiteral("销售明细"), {}, {}, {});
    state.counters["rows"] = grid.RecordCount();
}
BENCHMARK(BM_Export20000By20)->Unit(benchmark::kMillisecond);
