// Batch creation, the workbook import, bulk prices, the code change and the stock column over
// a shop of 50,000 goods, 500,000 stock batches and 1,000,000 sales rows; each beside its floor.
#include "bench/bench_sql.h"
#include "bench/shop_administrator.h"
#include "common/excel_export.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "goods/goods_batch_creation.h"
#include "goods/goods_code_change.h"
#include "goods/goods_commands.h"
#include "goods/price_setting.h"
#include "platform/workbook_reader.h"
#include "tests/support/test_database.h"
#include "goods/goods_services.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {
// Goods G0000000 … G0049999 in two classes (G0/00 holds the first 20,000), their batches and sales.
TestDatabase* shop() {
    // The shop is built once, on the first call, and is then kept for the rest of the process. The
    // benchmarks all work on the same tables, so rows or prices that one leaves behind are what
    // the next one finds.
    static TestDatabase* db = [] {
        auto* t = new TestDatabase;
        exec(QStringLiteral("insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('05', '西药')"));
        exec(QStringLiteral("insert into cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name) "
                            "values ('05', '-', '03', '针剂')"));
        // The 50,000 goods go into classes G0 and G1 and none into 05, so a later delete on class
        // 05 takes only rows that a benchmark has added. Item 7 gets the code G0000007, which
        // BM_CodeChange relies on.
        exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 50000) do begin "
                            "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Cost_Price, Retail_Price, Job_Price, Use_Flag, "
                            "Material_BigType, MidType_ID, Material_TinyType) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, "
                            "'AMXL' || :i, 10, 13, 11, 'Y', iif(:i < 20000, 'G0', 'G1'), '-', '00'); i = i + 1; end end"));
        FillBatchesAndSales();
        return t;
    }();
    // Outside the initialiser, so it runs at every call and not just when the shop is built.
    ActAsShopAdministrator();
    return db;
}

GoodsBatch newGoods(int count) {
    GoodsBatch b{QStringLiteral("05"), QStringLiteral("-"), QStringLiteral("03"), false, {}};
    for (int i = 0; i < count; ++i) {
        // One null string per column, so the column constants can index the row directly; the
        // columns not set below stay null.
        QStringList row(TWareBat_F::kColCount);
        row[TWareBat_F::cName] = QStringLiteral("新药%1").arg(i);
        row[TWareBat_F::cUnit] = i % 2 ? QStringLiteral("盒") : QStringLiteral("瓶");
        row[TWareBat_F::cCost_Price] = QStringLiteral("10");
        row[TWareBat_F::cRetail_Price] = QStringLiteral("13");
        b.rows << row;
    }
    return b;
}

void BM_SaveCreatedGoods4000(benchmark::State& state) {
    shop();
    // Built before the loop: filling the rows in memory is not timed, and each pass saves the same
    // batch.
    const GoodsBatch b = newGoods(4000);
    for (auto _ : state) {
        SaveGoodsBatch(MainDatabase(), b);
        state.PauseTiming();
        // Removes this pass's goods with the clock stopped, so the next pass again saves into a
        // table without class 05 goods.
        exec(QStringLiteral("delete from aMaterial where Material_BigType='05'"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveCreatedGoods4000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: 4,000 bound inserts in one transaction.
void BM_Floor4000BoundInserts(benchmark::State& state) {
    shop();
    for (auto _ : state) {
        RunSave(MainDatabase(), [](SqlTransaction& tx) {
            // Codes are the class codes 05 and 03 plus four digits: i = 7 gives 05030007 and the
            // last is 05033999, so 4,000 goods fit without a repeat.
            for (int i = 0; i < 4000; ++i)
                tx.RepeatValue(QStringLiteral("insert into aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType) values (?,?,'05','03')"),
                               {QStringLiteral("0503%1").arg(i, 4, 10, QChar('0')), QStringLiteral("新药%1").arg(i)});
        });
        state.PauseTiming();
        // The next pass starts again at 05030000, so the same codes have to be gone by then.
        exec(QStringLiteral("delete from aMaterial where Material_BigType='05'"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Floor4000BoundInserts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportWorkbook4000(benchmark::State& state) {
    TestDatabase* t = shop();
    TWareBat_F form;
    form.SetClass(QStringLiteral("05"), QStringLiteral("-"), QStringLiteral("03"));
    const QString file = t->home() + QStringLiteral("/import.xlsx");
    TSheetReport sheet;
    sheet.tableRow = 1;
    // The headings come from the form's own row 0, shown columns only, so the workbook follows the
    // form's layout instead of a fixed list.
    for (int c = 1; c < form.StringGrid1->ColCount(); ++c)
        if (form.Shown(c)) sheet.captions << form.cell(c, 0);
    sheet.rows = 4000;
    // Column 0 is a text that differs by row, the others are numbers: column 4 holds 6.0.
    sheet.cell = [](int r, int c) -> QVariant { return c == 0 ? QVariant(QStringLiteral("感冒灵(10袋)%1").arg(r)) : QVariant(c * 1.5); };
    QString error;
    // The workbook is written once, ahead of the loop; only reading and importing it are timed.
    if (!WriteSheetXlsx(sheet, file, &error)) qFatal("%s", qPrintable(error));
    for (auto _ : state) {
        QList<QStringList> rows;
        if (!ReadFirstSheet(file, TWareBat_F::kImportRows + 6, TWareBat_F::kColCount - 1, rows, error)) qFatal("%s", qPrintable(error));
        benchmark::DoNotOptimize(form.ImportSheetRows(rows));
    }
}
BENCHMARK(BM_ImportWorkbook4000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PriceSetLoad20000(benchmark::State& state) {
    shop();
    TPriceSet_F form('M');
    for (auto _ : state) form.LoadGoods(QStringLiteral(" and Material_BigType=? "), {QStringLiteral("G0")});
    state.counters["rows"] = form.LastDataRow();
}
BENCHMARK(BM_PriceSetLoad20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One changed column for all 20,000 goods, through the window's save.
void BM_PriceSetSaveOneColumn20000(benchmark::State& state) {
    TestDatabase* t = shop();
    TPriceSet_F form('M');
    // Purchase prices below the wholesale and retail prices: no row is asked about.
    double price = 5;
    for (auto _ : state) {
        state.PauseTiming();
        form.ActionCode = 'A';
        // Loading again makes each pass start from the prices now stored, not from the cells
        // edited in the pass before.
        form.LoadGoods(QStringLiteral(" and Material_BigType=? "), {QStringLiteral("G0")});
        // The passes use 5.5, 6 and 6.5, so the cells differ from what was just loaded. With 12
        // passes the price would reach the Job_Price of 11 and no longer lie below it.
        price += 0.5;
        for (int r = 1; r <= form.LastDataRow(); ++r) form.setCell(TPriceSet_F::cCost_Price, r, QString::number(price));
        t->dialogs.answers.clear();
        state.ResumeTiming();
        form.btnOKClick();
    }
}
BENCHMARK(BM_PriceSetSaveOneColumn20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: 20,000 bound updates in one transaction.
void BM_Floor20000BoundUpdates(benchmark::State& state) {
    shop();
    // The passes write 21, 22 and 23, none of them a price the shop or the save benchmark uses, so
    // every update changes its row.
    double price = 20;
    for (auto _ : state) {
        price += 1;
        RunSave(MainDatabase(), [&](SqlTransaction& tx) {
            // G0000000 to G0019999 are exactly the goods of class G0, the same rows the window's
            // save covers.
            for (int i = 0; i < 20000; ++i)
                tx.RepeatValue(QStringLiteral("update aMaterial set Cost_Price=? where Material_ID=?"), {price, QStringLiteral("G%1").arg(i, 7, 10, QChar('0'))});
        });
    }
}
BENCHMARK(BM_Floor20000BoundUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CodeChange(benchmark::State& state) {
    shop();
    bool forth = true;
    for (auto _ : state) {
        // Odd passes move G0000007 to G0009999X, even passes move it back. The trailing X keeps
        // the new code apart from all generated ones.
        ChangeGoodsCode(MainDatabase(), forth ? QStringLiteral("G0000007") : QStringLiteral("G0009999X"),
                        forth ? QStringLiteral("G0009999X") : QStringLiteral("G0000007"), QStringLiteral("G0"), QString(), QStringLiteral("00"));
        forth = !forth;
    }
}
// Keep the count even: the last pass then restores G0000007, which allCodes() lists for the stock
// benchmarks.
BENCHMARK(BM_CodeChange)->Unit(benchmark::kMillisecond)->Iterations(4);

QStringList allCodes() {
    QStringList codes;
    for (int i = 0; i < 50000; ++i) codes << QStringLiteral("G%1").arg(i, 7, 10, QChar('0'));
    return codes;
}

void BM_ShowStock50000(benchmark::State& state) {
    shop();
    const QStringList codes = allCodes();
    for (auto _ : state) WriteGoodsStockColumn(MainDatabase(), codes, QStringLiteral("01"));
}
BENCHMARK(BM_ShowStock50000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The row-by-row way: the stock asked for each goods item, then one statement each.
void BM_ShowStock50000RowByRow(benchmark::State& state) {
    shop();
    const QStringList codes = allCodes();
    for (auto _ : state) {
        for (const QString& code : codes) {
            QString qty;
            GetRemainNum(code, QString(), qty);
            SqlExec(MainDatabase(), QStringLiteral("update aMaterial set mRemain_Num=? where Material_ID=?"), {qty.toDouble(), code});
        }
    }
}
// One pass already makes 100,000 calls, two for each of the 50,000 goods, hence the single
// iteration.
BENCHMARK(BM_ShowStock50000RowByRow)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace
