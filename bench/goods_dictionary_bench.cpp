// The goods dictionary, the stock-on-hand query, the warnings and the history popup over a
// shop of 300,000 goods, 500,000 stock batches and 1,000,000 out rows; each beside its floor.
#include "bench/shop_administrator.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/stock_warnings.h"
#include "goods/goods_dictionary.h"
#include "goods/in_out_history.h"
#include "goods/stock_on_hand.h"
#include "goods/stock_warnings.h"
#include "printing/preview.h"
#include "tests/support/test_database.h"
#include "goods/goods_services.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
void exec(const QString& sql) {
    QSqlQuery q(MainDatabase());
    if (!q.exec(sql)) qFatal("%s", qPrintable(sql));
}

// Goods G0000000… in 30 classes of 10,000; abbreviations "AMXLJN<n>" with one goods in 600 also
// holding "QMS" (500 goods); three barcodes and own numbers each.  Batches over three stores
// and 40 suppliers (two of them of one name), a fifth of them with a validity date within the
// warning months; goods G0000007 has 2,000 batches and 20,000 out rows.
TestDatabase* bigShop() {
    static TestDatabase* db = [] {
        auto* t = new TestDatabase;
        for (int c = 0; c < 30; ++c) {
            exec(QStringLiteral("update or insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('%1', '类别%1') "
                                "matching (MaterialBigType_ID)")
                     .arg(c, 2, 10, QLatin1Char('0')));
            exec(QStringLiteral("update or insert into cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, "
                                "MaterialTinyType_Name) values ('%1', '-', '01', '小类%1') matching (MaterialBigType_ID, MidType_ID, "
                                "MaterialTinyType_ID)")
                     .arg(c, 2, 10, QLatin1Char('0')));
        }
        exec(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 300000) do begin "
            "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_Pattern, Retail_Price, Use_Flag, Lowest_Num, "
            "Material_BigType, MidType_ID, Material_TinyType, Bar_No, SelfDef_No) values ('G' || lpad(:i, 7, '0'), "
            "'阿莫西林胶囊' || :i, iif(mod(:i, 600) = 0, 'QMS', 'AMXLJN') || :i, '0.25g*' || mod(:i, 50), mod(:i, 500) / 10.0, 'Y', "
            "mod(:i, 20), lpad(mod(:i, 30), 2, '0'), '-', '01', '69' || :i, 'S' || :i); i = i + 1; end end"));
        for (int part = 0; part < 5; ++part)
            exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, "
                                "In_Num, Out_Num, Unit_Price, Audit_State, In_Date, Batch_No, Valid_Date, Supplier_Com) values ('01', :i, "
                                "'I' || :i, 1, iif(mod(:i, 250) = 0, 'G0000007', 'G' || lpad(mod(:i, 300000), 7, '0')), 1 + mod(:i, 3), "
                                "10, mod(:i, 12), 2.5, 'V', '2024-01-01', 'B' || mod(:i, 7), iif(mod(:i, 5) = 0, '20240701', "
                                "'20261231'), 'S' || mod(:i, 40)); "
                                "i = i + 1; end end")
                     .arg(part * 100000)
                     .arg((part + 1) * 100000));
        for (int part = 0; part < 10; ++part)
            exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, "
                                "Out_UnitPrice, OStorePos_ID, PerOut_Date, Client_ID2, oBillType_ID, OutList_No, OutInWare_No) "
                                "values ('01', 'O' || (:i / 5), :i, mod(:i, 5) + 1, iif(mod(:i, 50) = 0, 'G0000007', "
                                "'G' || lpad(mod(:i, 300000), 7, '0')), 1, 3.5, 1 + mod(:i, 3), '2024-02-01', 'C' || mod(:i, 700), 1, "
                                ":i / 2, 'I' || (:i / 2)); i = i + 1; end end")
                     .arg(part * 100000)
                     .arg((part + 1) * 100000));
        for (int store = 1; store <= 3; ++store)
            exec(QStringLiteral("update or insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', %1, '%1号库') "
                                "matching (ComUnit_ID, StorePos_ID)")
                     .arg(store));
        exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 40) do begin "
                            "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name) values ('01', 'S' || :i, "
                            "'供应商' || iif(:i = 39, 38, :i)); i = i + 1; end end"));
        for (const char* ix : {"IDX_AMATERIAL_BAR", "IDX_AMATERIAL_SELFDEF", "IDX_AMATERIAL_CLASS", "IDX_AOUTMEMO_GOODS"})
            exec(QStringLiteral("set statistics index %1").arg(QLatin1String(ix)));
        return t;
    }();
    ActAsShopAdministrator();
    return db;
}

int countRows(const QString& sql, const QVariantList& values = {}) {
    SqlTransaction tx;
    QSqlQuery q = tx.Exec(sql, values);
    int n = 0;
    while (q.next()) ++n;
    return n;
}
}  // namespace

// One 简码 keystroke until the grid shows its first screen of rows or, with `everyMatch`, until
// every match (up to the list's first 500) is read, the event loop turning between the
// screens as it does while the operator types.  500 goods over all classes hold "QMS" (arg 0;
// arg 2 also looks in the names); "AMX" (arg 1) holds nearly all of them.
static void dictionaryKeystroke(benchmark::State& state, bool everyMatch) {
    bigShop();
    SysPara.CnAbbrLook = state.range(0) == 2 ? QStringLiteral("Y") : QStringLiteral("N");
    TWareIni_F form('M');
    form.FillTree();
    const QString typed = state.range(0) == 1 ? QStringLiteral("AMX") : QStringLiteral("QMS");
    for (auto _ : state) {
        form.eM_Abbr->setText(typed);
        form.RunQuickSearch();
        while (everyMatch && form.SearchLoading()) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(form.dxDBGrid1->RecordCount());
    }
    state.counters["rows"] = form.dxDBGrid1->RecordCount();
    SysPara.CnAbbrLook.text.clear();
}
static void BM_DictionaryKeystroke(benchmark::State& state) { dictionaryKeystroke(state, false); }
BENCHMARK(BM_DictionaryKeystroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
static void BM_DictionaryKeystrokeAllMatches(benchmark::State& state) { dictionaryKeystroke(state, true); }
BENCHMARK(BM_DictionaryKeystrokeAllMatches)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The floor of the keystroke over the whole goods rows: the plain count of a contains.
static void BM_FloorCountAbbrLike(benchmark::State& state) {
    bigShop();
    for (auto _ : state)
        benchmark::DoNotOptimize(SqlValue(QStringLiteral("select count(*) from aMaterial where M_Abbr like ?"), {"%QMS%"}));
}
BENCHMARK(BM_FloorCountAbbrLike)->Unit(benchmark::kMillisecond);

// The same count over the narrow copies of the codes that the search scans instead.
static void BM_FloorCountAbbrLikeNarrow(benchmark::State& state) {
    bigShop();
    for (auto _ : state)
        benchmark::DoNotOptimize(SqlValue(QStringLiteral("select count(*) from aMateAbbr where M_Abbr like ?"), {"%QMS%"}));
}
BENCHMARK(BM_FloorCountAbbrLikeNarrow)->Unit(benchmark::kMillisecond);

// The card's checks of a typed code, barcode and own number.
static void BM_CodeBarcodeOwnNumberChecks(benchmark::State& state) {
    bigShop();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SqlValue(QStringLiteral("select count(*) from aMaterial where Material_ID=?"), {"G0123456"}));
        benchmark::DoNotOptimize(SqlValue(QStringLiteral("select count(*) from aMaterial where Bar_No=? and Material_ID<>?"),
                                                 {"69123456", "G0000001"}));
        benchmark::DoNotOptimize(SqlValue(QStringLiteral("select count(*) from aMaterial where SelfDef_No=? and Material_ID<>?"),
                                                 {"S123456", "G0000001"}));
    }
}
BENCHMARK(BM_CodeBarcodeOwnNumberChecks)->Unit(benchmark::kMillisecond);

// A class of 10,000 goods chosen in the tree.
static void BM_DictionaryClassOf10000(benchmark::State& state) {
    bigShop();
    TWareIni_F form('M');
    form.FillTree();
    QTreeWidgetItem* big = form.TreeView1->topLevelItem(0)->child(5);
    form.TreeView1->setCurrentItem(big);
    for (auto _ : state) {
        form.TreeView1Click();
        benchmark::DoNotOptimize(form.dxDBGrid1->RecordCount());
    }
}
BENCHMARK(BM_DictionaryClassOf10000)->Unit(benchmark::kMillisecond);

// Each stock page (summary, batch detail, stock-in rows, supplier summary) until its first rows
// show, and until its footer's count and sums show too.
static void BM_StockPage(benchmark::State& state) {
    bigShop();
    TQryHaveNum_F form;
    form.PageControl1->setCurrentIndex(int(state.range(0)));
    TResultGrid* grid = form.ActiveGrid();
    const int count = grid->Model()->FieldIndex(QStringLiteral("Material_ID"));
    for (auto _ : state) {
        form.RunQuery();
        if (state.range(1)) grid->ReadTotals();
        benchmark::DoNotOptimize(grid->FooterText(count));
        // The totals run beside the first rows: each round starts once the last round's are in,
        // so that its first rows meet only their own totals' statement.
        state.PauseTiming();
        grid->ReadTotals();
        state.ResumeTiming();
    }
    if (state.range(1)) state.counters["rows"] = grid->FooterText(count).section(QStringLiteral("："), 1).toDouble();
}
BENCHMARK(BM_StockPage)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"page", "totals"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The floor of each page: its grouped sum alone (the stock-in rows page: the batches' sum).
static void BM_FloorStockPageSum(benchmark::State& state) {
    bigShop();
    const QString sql[] = {
        "select StorePos_ID, Material_ID, sum(In_Num-Out_Num) from aAuditor where ComUnit_ID=? group by StorePos_ID, Material_ID",
        "select StorePos_ID, Material_ID, Batch_No, Valid_Date, sum(In_Num-Out_Num) from aAuditor where ComUnit_ID=? "
        "group by StorePos_ID, Material_ID, Batch_No, Valid_Date",
        "select count(*), sum(In_Num-Out_Num) from aAuditor where ComUnit_ID=?",
        "select StorePos_ID, Material_ID, Supplier_Com, sum(In_Num-Out_Num) from aAuditor where ComUnit_ID=? "
        "group by StorePos_ID, Material_ID, Supplier_Com",
    };
    for (auto _ : state) benchmark::DoNotOptimize(countRows(sql[state.range(0)], {"01"}));
}
BENCHMARK(BM_FloorStockPageSum)->DenseRange(0, 3)->ArgNames({"page"})->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor of both warnings: the unit's stock summed per goods, and its batches within the
// validity limit summed per batch, counted in the database without reading a row.
static void BM_FloorWarningSums(benchmark::State& state) {
    bigShop();
    for (auto _ : state) {
        benchmark::DoNotOptimize(countRows("select count(*) from (select Material_ID, sum(In_Num-Out_Num) as Stock from aAuditor "
                                           "where ComUnit_ID=? group by Material_ID)",
                                           {"01"}));
        benchmark::DoNotOptimize(countRows("select count(*) from (select Material_ID, Batch_No, Valid_Date, Create_Date, "
                                           "sum(In_Num-Out_Num) as Stock from aAuditor where ComUnit_ID=? and Valid_Date<=? and Valid_Date>'0' "
                                           "group by Material_ID, Batch_No, Valid_Date, Create_Date)",
                                           {"01", "20240820"}));
    }
}
BENCHMARK(BM_FloorWarningSums)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both warnings as the login runs them, until their previews show.
static void BM_LoginWarnings(benchmark::State& state) {
    bigShop();
    SysPara.AutoWarn = SysPara.AutoValidDateWarn = QStringLiteral("Y");
    const QString condition = QStringLiteral(" and a.ComUnit_ID = '01' ");
    for (auto _ : state) {
        LoginWarnings(CurOperator.OperatorName, QStringLiteral("2024-05-20"), condition, QStringLiteral("2024-08-20"));
        // Both previews stand with their first page (the others are laid out as they are viewed);
        // closed for the next round.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TPreview_F*>(w)) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_LoginWarnings)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each warning's rows alone, as the login asks for them: to the first row (which carries the
// count and the totals; what the preview waits for), and on to the last row (argument 1).
static int readRows(const TRowSet& rows, bool all) {
    if (all && rows.count() > 0) benchmark::DoNotOptimize(rows.value(rows.count() - 1, QStringLiteral("Material_ID")));
    return rows.count();
}

static void BM_StockShortageRows(benchmark::State& state) {
    bigShop();
    int rows = 0;
    for (auto _ : state)
        rows = readRows(StockShortageRows(MainDatabase(), QString(), QStringLiteral(" and a.ComUnit_ID = '01' ")), state.range(0));
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_StockShortageRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ValidityRows(benchmark::State& state) {
    bigShop();
    int rows = 0;
    for (auto _ : state)
        rows = readRows(PeriodWarnRows(MainDatabase(), QStringLiteral("01"), QString(), QStringLiteral(" and a.ComUnit_ID = '01' "),
                                       QStringLiteral("20240820")),
                        state.range(0));
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ValidityRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The history popup of a goods with 2,000 stock-in and 20,000 out rows, left once its first
// rows show (and its footers' totals, were they shown).
static void BM_InOutHistoryPopup(benchmark::State& state) {
    bigShop();
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (auto* w = qobject_cast<TPopInOutHis_F*>(QApplication::activeModalWidget())) {
                w->dxDBGrid1->ReadTotals();
                w->dxDBGrid2->ReadTotals();
                w->close();
            }
        });
        ShowInOutHistory(QStringLiteral("G0000007"), QStringLiteral("阿莫西林胶囊7"), QString());
    }
}
BENCHMARK(BM_InOutHistoryPopup)->Unit(benchmark::kMillisecond);

