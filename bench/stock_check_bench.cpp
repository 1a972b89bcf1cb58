// Stock checks on a shop of 50,000 goods, 500,000 batches and 1,000,000 out rows, whose
// warehouse 1 holds 20,000 goods: the warehouse list now and as of a past date beside its
// grouped statement alone; a check of 2,000 rows saved beside the same inserts bound in one
// transaction; and 找平库存 over 1,000 differing rows, half of them returns drawing on three
// batches, with the check's save and the progress bar.
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "goods/stock_check_lists.h"
#include "goods/stock_check_save.h"
#include "tests/support/test_database.h"
#include "shell/shell_services.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
constexpr int kGoods = 50000, kStoreGoods = 20000, kBatchesPerGoods = 10, kOutRows = 1000000;

QString goodsID(int i) { return QStringLiteral("G%1").arg(i, 7, 10, QLatin1Char('0')); }

// Rows of consecutive goods with a book stock of 100, each counted as `counted` says; a row
// counted otherwise is to be levelled when `level` is set.
QList<TCheckLine> checkLines(int rows, int firstGoods, int step, double (*counted)(int), bool level) {
    QList<TCheckLine> out;
    for (int i = 0; i < rows; ++i) {
        TCheckLine l;
        l.rowNo = i + 1;
        l.goods = goodsID(firstGoods + i * step);
        l.remain = 100;
        l.chk = counted(i);
        if (level) l.level = l.chk - l.remain;
        out << l;
    }
    return out;
}

struct Shop {
    TestDatabase* t = new TestDatabase;   // lives as long as the benchmarks
    int nextPlain = 0;
    int levelRound = 0;

    Shop() {
        DBVarObj->CurComUnitID = QStringLiteral("1");
        ExecBound("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, Chk_Fmt, InWare_Fmt) values "
                         "('1','总店','PD;YYMMDD001','RK;YYMM00001') matching (ComUnit_ID)");
        // Every adjustment row takes a stock-in number of its own: 2,000 a round need the month's five digits.
        DBVarObj->LoadNumberFormats();
        SqlTransaction tx;
        // Goods below 20,000 lie in warehouse 1, the others in warehouses 2 and 3; ten batches
        // each of 10, one a year.
        tx.Exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER; DECLARE n INTEGER = 0; BEGIN "
                    "WHILE (i < %1) DO BEGIN "
                    "INSERT INTO aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, MidType_ID, "
                    "Use_Flag, Cost_Price, Retail_Price) VALUES ('G' || LPAD(:i, 7, '0'), 'goods ' || :i, '01', '01', '-', 'Y', "
                    "5, 8); i = i + 1; END "
                    "d = 0; WHILE (d < %2) DO BEGIN i = 0; WHILE (i < %1) DO BEGIN n = n + 1; "
                    "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, "
                    "Back_Num, Unit_Price, StorePos_ID, iBillType_ID, Audit_State, Supplier_Com) VALUES ('1', :n, "
                    "'H' || LPAD(:d, 4, '0') || '-' || (:i / 1000), MOD(:i, 1000) + 1, DATEADD(:d YEAR TO DATE '2014-01-01'), "
                    "'G' || LPAD(:i, 7, '0'), 10, 0, 0, 5, IIF(:i < %3, 1, 2 + MOD(:i, 2)), 1, 'V', 'S1'); "
                    "i = i + 1; END d = d + 1; END END")
                    .arg(kGoods)
                    .arg(kBatchesPerGoods)
                    .arg(kStoreGoods));
        tx.Exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE o INTEGER = 0; BEGIN WHILE (o < %1) DO BEGIN "
                    "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, Unit_Price, "
                    "Out_UnitPrice, OStorePos_ID, PerOut_Date, oBillType_ID) VALUES ('1', 'O' || (:o / 5), :o, MOD(:o, 5) + 1, "
                    "'G' || LPAD(MOD(:o, %2), 7, '0'), 0.001, 5, 8, IIF(MOD(:o, %2) < %3, 1, 2 + MOD(:o, 2)), "
                    "DATEADD(MOD(:o, 900) DAY TO DATE '2022-01-01'), 1); o = o + 1; END END")
                    .arg(kOutRows)
                    .arg(kGoods)
                    .arg(kStoreGoods));
        tx.Commit();
        for (const char* index : {"IDX_AAUDITOR_STOCK", "IDX_AOUTMEMO_GOODS"})
            ExecSqlPlain(QStringLiteral("set statistics index ") + QLatin1String(index));
    }

    static TCheckHead head() {
        TCheckHead h;
        h.unit = QStringLiteral("1");
        h.date = QDate(2024, 5, 20);
        h.storeID = QStringLiteral("1");
        h.chkMan = QStringLiteral("bench");
        h.inputMan = QStringLiteral("bench");
        h.entryDate = QStringLiteral("2024-05-20");
        h.bizDate = QDate(2024, 5, 20);
        return h;
    }

    // The floor of a save: the same rows as plain bound inserts, keys already known.
    void SavePlain(const QList<TCheckLine>& lines) {
        const QString no = QStringLiteral("P%1").arg(++nextPlain, 8, 10, QLatin1Char('0'));
        SqlTransaction tx;
        int key = 0;
        for (const TCheckLine& l : lines)
            tx.Exec(QStringLiteral("INSERT INTO aCheck (ComUnit_ID, List_No, Chk_No, Chk_Date, StorePos_ID, Chk_Man, Input_Man, "
                                   "Input_Date, Remark, Row_No, Material_ID, Remain_Num, Chk_Num, Row_Remark, Batch_No, Valid_Date) "
                                   "VALUES ('1', ?, ?, '2024-05-20', 1, 'bench', 'bench', '2024-05-20', '', ?, ?, ?, ?, '', '', '')"),
                    {-(nextPlain * 10000 + ++key), no, l.rowNo, l.goods, l.remain, l.chk});
        tx.Commit();
    }
};

Shop& shop() {
    static Shop* s = new Shop;
    return *s;
}

TCheckListQuery storeQuery(const QDate& date) {
    TCheckListQuery q;
    q.unit = QStringLiteral("1");
    q.storeID = QStringLiteral("1");
    q.date = date;
    q.today = QDate(2024, 5, 20);
    return q;
}

// Argument 0: the check dated today; 1: dated before the last stock-ins and sales.
void WarehouseListAgainstItsStatement(benchmark::State& state) {
    shop();
    const bool past = state.range(0) == 1;
    const QDate date = past ? QDate(2022, 6, 30) : QDate(2024, 5, 20);
    double listSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QList<TCheckListRow> rows = StoreGoodsList(storeQuery(date));
        const double list = t.nsecsElapsed() / 1e9;
        if (rows.size() != kStoreGoods) state.SkipWithError("the warehouse list is incomplete");
        t.restart();
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select a.Material_ID, sum(a.In_Num-a.Out_Num) from aAuditor a where a.ComUnit_ID='1' "
                                             "and a.StorePos_ID=1 group by a.Material_ID"));
        while (q.next()) {
        }
        floorSeconds += t.nsecsElapsed() / 1e9;
        listSeconds += list;
        state.SetIterationTime(list);
    }
    state.counters["floor ms"] = floorSeconds * 1000 / double(state.iterations());
    state.counters["x floor"] = listSeconds / floorSeconds;
}

void SaveCheckAgainstPlainInserts(benchmark::State& state) {
    Shop& s = shop();
    double saveSeconds = 0, plainSeconds = 0;
    const QList<TCheckLine> lines = checkLines(2000, kStoreGoods - 1, -1, [](int) { return 99.0; }, false);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        SaveNewCheck(MainDatabase(), Shop::head(), lines);
        const double save = t.nsecsElapsed() / 1e9;
        t.restart();
        s.SavePlain(lines);
        plainSeconds += t.nsecsElapsed() / 1e9;
        saveSeconds += save;
        state.SetIterationTime(save);
    }
    state.counters["floor ms"] = plainSeconds * 1000 / double(state.iterations());
    state.counters["x floor"] = saveSeconds / plainSeconds;
}

// Each round levels goods of its own: 500 counted 3 over their book stock of 100, 500 counted
// 25 under it, which returns the oldest two batches whole and half the third.
void LevelAThousandRowsWithTheSave(benchmark::State& state) {
    Shop& s = shop();
    for (auto _ : state) {
        const QList<TCheckLine> lines =
            checkLines(1000, s.levelRound++ * 1000, 1, [](int i) { return i < 500 ? 103.0 : 75.0; }, true);
        QList<TLevelled> done;
        int steps = 0;
        QElapsedTimer t;
        t.start();
        SaveNewCheck(MainDatabase(), Shop::head(), lines, &done, [&steps](int percent) {
            SetProgress(percent);
            ++steps;
        });
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (done.size() != 1000 || steps == 0) state.SkipWithError("not every row was levelled");
    }
}
}  // namespace

BENCHMARK(WarehouseListAgainstItsStatement)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveCheckAgainstPlainInserts)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LevelAThousandRowsWithTheSave)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
