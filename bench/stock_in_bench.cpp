// Stock-in on a shop of 50,000 goods (20,000 in use), 500,000 batches and 1,000,000 sales
// rows, against their floors: a new document of 100, 300 and 1,000 rows beside the same
// inserts and payable as plain bound statements prepared once in one transaction; a saved
// document of 100 rows modified while 100,000 of the sales rows point at its batches;
// opening stock filled with every goods in use (全部); and an out document of 200 rows
// deleted by its procedure, whole or one row.
#include "bench/floor_growth.h"
#include "bench/plain_stock_in.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "purchase/stock_in_save.h"
#include "purchase/stock_in_window.h"
#include "shell/main_window.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <benchmark/benchmark.h>
#include <random>

namespace {
constexpr int kGoods = 50000, kGoodsInUse = 20000, kBatchesPerGoods = 10, kOtherSales = 900000;

struct Shop {
    TestDatabase* t = new TestDatabase;   // lives as long as the benchmarks
    std::mt19937 random{7};
    QString modified;                     // the 100-row document the sales rows point at
    int nextPlain = 0;

    Shop() {
        DBVarObj->CurComUnitID = QStringLiteral("1");
        // Goods cards carry their prices: every goods has been taken in before.
        SqlTransaction tx;
        tx.Exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER; DECLARE n INTEGER = 0; BEGIN "
                    "WHILE (i < %1) DO BEGIN "
                    "INSERT INTO aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, MidType_ID, "
                    "Use_Flag, Cost_Price, First_Price, Lowest_Amt) VALUES (LPAD(:i, 8, '0'), 'goods ' || :i, '01', '01', '-', "
                    "IIF(:i < %3, 'Y', 'N'), 5, 5, 5); "
                    "i = i + 1; END "
                    "d = 0; WHILE (d < %2) DO BEGIN i = 0; WHILE (i < %1) DO BEGIN n = n + 1; "
                    "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, "
                    "Back_Num, Unit_Price, StorePos_ID, iBillType_ID, Audit_State, Supplier_Com) VALUES ('1', :n, "
                    "'H' || LPAD(:d, 6, '0') || '-' || (:i / 1000), MOD(:i, 1000) + 1, DATEADD(:d DAY TO DATE '2015-01-01'), "
                    "LPAD(:i, 8, '0'), 100, 0, 0, 5, 1, 1, 'V', 'S1'); i = i + 1; END d = d + 1; END END")
                    .arg(kGoods)
                    .arg(kBatchesPerGoods)
                    .arg(kGoodsInUse));
        tx.Commit();
        // The sales of the years behind: five-row documents over all batches.
        for (int part = 0; part < kOtherSales / 100000; ++part) {
            SqlTransaction old;
            old.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE o INTEGER = %1; BEGIN WHILE (o < %2) DO BEGIN "
                                    "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, outList_No, OutInWare_No, "
                                    "Material_ID, PerOut_Num, Unit_Price, Out_UnitPrice, PerOut_Date) VALUES ('1', 'X' || (:o / 5), "
                                    "1000000 + :o, MOD(:o, 5) + 1, MOD(:o, %3) + 1, 'H' || LPAD(MOD(:o, %3) / %4, 6, '0') || '-' "
                                    "|| (MOD(MOD(:o, %3), %4) / 1000), LPAD(MOD(MOD(:o, %3), %4), 8, '0'), 1, 5, 8, "
                                    "DATEADD(MOD(:o, 3000) DAY TO DATE '2016-01-01')); o = o + 1; END END")
                         .arg(part * 100000)
                         .arg((part + 1) * 100000)
                         .arg(kGoods * kBatchesPerGoods)
                         .arg(kGoods));
            old.Commit();
        }
        modified = SaveNewStockIn(MainDatabase(), head(), lines(100, 0));
        // 1,000 sales rows on each of its batches.
        SqlTransaction sales;
        sales.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE o INTEGER = 0; DECLARE l INTEGER; DECLARE g VARCHAR(15); DECLARE k INTEGER; "
                                  "BEGIN FOR SELECT List_No, Material_ID FROM aAuditor WHERE InWare_No = '%1' INTO :l, :g DO BEGIN "
                                  "k = 0; WHILE (k < 1000) DO BEGIN o = o + 1; "
                                  "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, outList_No, OutInWare_No, "
                                  "Material_ID, PerOut_Num, Unit_Price) VALUES ('1', 'S' || (:o / 100), :o, MOD(:o, 100) + 1, "
                                  ":l, '%1', :g, 0.001, 5); k = k + 1; END END END")
                       .arg(modified));
        sales.Commit();
    }

    static TStockInHead head() {
        TStockInHead h;
        h.unit = QStringLiteral("1");
        h.inDate = QDate(2024, 3, 5);
        h.supplier = QStringLiteral("S1");
        h.inputMan = QStringLiteral("bench");
        h.entryDate = QStringLiteral("2024-03-05");
        h.should = h.real = 100;
        return h;
    }
    QList<TStockInLine> lines(int rows, int from) {
        std::uniform_int_distribution<int> goods(0, kGoods - 1);
        QList<TStockInLine> out;
        for (int i = 0; i < rows; ++i) {
            TStockInLine l;
            l.goods = QStringLiteral("%1").arg(from < 0 ? goods(random) : from + i, 8, 10, QLatin1Char('0'));
            l.num = l.oldNum = 3;
            l.price = l.oldPrice = 5;
            l.storeID = QStringLiteral("1");
            out << l;
        }
        return out;
    }

    // The floor: the same rows and payable as plain bound inserts prepared once, keys already known.
    void SavePlain(const QList<TStockInLine>& ls) {
        const QString no = QStringLiteral("P%1").arg(++nextPlain, 8, 10, QLatin1Char('0'));
        SqlTransaction tx;
        InsertPlainStockIn(tx, head(), no, ls, -nextPlain * 1000);
        tx.Commit();
    }
};

Shop& shop() {
    static Shop* s = new Shop;
    return *s;
}

// Argument: the rows of the document.  "grew x": how much ten times the rows took longer
// (linear: 10).
void NewStockInAgainstPlainInserts(benchmark::State& state) {
    Shop& s = shop();
    double saveSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const QList<TStockInLine> ls = s.lines(int(state.range(0)), -1);
        QElapsedTimer t;
        t.start();
        SaveNewStockIn(MainDatabase(), Shop::head(), ls);
        const double save = t.nsecsElapsed() / 1e9;
        t.restart();
        s.SavePlain(ls);
        plainSeconds += t.nsecsElapsed() / 1e9;
        saveSeconds += save;
        state.SetIterationTime(save);
    }
    ReportAgainstFloor(state, "stock-in", state.range(0), saveSeconds, plainSeconds);
}

// Argument 1: every row's price changes, so every sales row that took from the document is
// rewritten; 0: only the quantities change, and the sales rows stay.
void ModifyRowsTheSalesTookFrom(benchmark::State& state) {
    Shop& s = shop();
    double price = 5, qty = 3, floor = 0;
    for (auto _ : state) {
        qty += 1;
        QList<TStockInLine> ls;
        QSqlQuery q = SqlExec(MainDatabase(), "select List_No, Material_ID from aAuditor where InWare_No=? order by aOrder_ID",
                              {s.modified});
        if (state.range(0)) price += 0.5;
        while (q.next()) {
            TStockInLine l = s.lines(1, q.value(1).toString().toInt()).first();
            l.listNo = q.value(0).toString();
            l.oldPrice = state.range(0) ? price - 0.5 : price;
            l.price = price;
            l.oldNum = qty - 1;
            l.num = qty;
            ls << l;
        }
        TStockInHead h = Shop::head();
        h.no = s.modified;
        QElapsedTimer t;
        t.start();
        SaveModifiedStockIn(MainDatabase(), h, ls);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!state.range(0)) continue;
        // The floor: the same sales rows given the new price by one plain statement.
        SqlTransaction tx;
        QSqlQuery keys = tx.Exec(QStringLiteral("select min(List_No), max(List_No) from aAuditor where InWare_No=?"), {s.modified});
        keys.next();
        t.restart();
        tx.Exec(QStringLiteral("update aOutMemo set Unit_Price=? where ComUnit_ID='1' and outList_No between ? and ? and "
                               "OutInWare_No=?"),
                {price + 0.25, keys.value(0), keys.value(1), s.modified});
        tx.Commit();
        floor += t.nsecsElapsed() / 1e9;
    }
    if (state.range(0)) state.counters["floor ms"] = floor * 1000 / double(state.iterations());
}

// The operator's 全部 of opening stock: every goods in use into the grid, each row's last
// stock-in price and preset retail price looked up, under the main window's progress bar.
void OpeningStockAllGoods(benchmark::State& state) {
    shop();
    static TMain_F* mainWindow = new TMain_F;
    mainWindow->show();
    CurOperator = TsOperator{};
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    CurOperator.P1 = CurOperator.P2 = true;
    SysPara.GoodsTitle = QStringLiteral("药品");
    SysPara.InUnitPriceType = QStringLiteral("上次的入库单价");
    SysPara.ViewPreRetailPrice = QStringLiteral("Y");
    SysPara.PreRetailType = QStringLiteral("上次的预定零售价");
    int rows = 0;
    for (auto _ : state) {
        TInMemo_F w('I');
        w.show();
        QElapsedTimer t;
        t.start();
        w.btnAllIniClick();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        rows = w.LastDataRow();
    }
    state.counters["rows"] = rows;
}

// An out document of 200 rows, each on a batch of its own, deleted by P_aOutMemo_D: argument
// 0 the whole document, 1 its first row (the others renumbered and the totals recomputed).
void DeleteOutDocument(benchmark::State& state) {
    shop();
    static int doc = 0;
    const bool oneRow = state.range(0) == 1;
    for (auto _ : state) {
        const QString no = QStringLiteral("D%1").arg(++doc);
        SqlTransaction tx;
        tx.Exec(QStringLiteral("EXECUTE BLOCK (DOC VARCHAR(15) = ?, BASE INTEGER = ?) AS DECLARE r INTEGER = 0; BEGIN "
                               "WHILE (r < 200) DO BEGIN r = r + 1; "
                               "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, outList_No, OutInWare_No, "
                               "Material_ID, PerOut_Num, Out_UnitPrice, OShould_Amt, OReal_Amt) SELECT '1', :DOC, 200000 + :BASE + :r, "
                               ":r, List_No, InWare_No, Material_ID, 1, 8, IIF(:r = 1, 1600, 0), IIF(:r = 1, 1600, 0) FROM aAuditor "
                               "WHERE ComUnit_ID = '1' AND List_No = :BASE + :r; "
                               "UPDATE aAuditor SET Out_Num = Out_Num + 1 WHERE ComUnit_ID = '1' AND List_No = :BASE + :r; END "
                               "INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, sGet_Amt, sReal_Amt, EarnType_ID, OutListNo) "
                               "VALUES ('1', :BASE, 1600, 1600, 1, :DOC); END"),
                {no, doc * 200});
        tx.Commit();
        QElapsedTimer t;
        t.start();
        RunSave([&](SqlTransaction& d) {
            d.Exec("execute procedure P_AOUTMEMO_D('1',?,'1',?,?)",
                   {oneRow ? QStringLiteral("L") : QStringLiteral("D"), oneRow ? 200000 + doc * 200 + 1 : 0, no});
        });
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}
}  // namespace

BENCHMARK(NewStockInAgainstPlainInserts)->Arg(100)->Arg(300)->Arg(1000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ModifyRowsTheSalesTookFrom)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpeningStockAllGoods)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteOutDocument)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
