// Stock-in saves on a shop of 50,000 goods with 500,000 batches, against their floors: a new
// document of 300 rows beside the same inserts and payable as plain bound statements in one
// transaction; a saved document of 100 rows modified while 100,000 sales rows point at its
// batches; and an out document of 200 rows deleted by its procedure.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "purchase/stock_in_save.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <random>

namespace {
constexpr int kGoods = 50000, kBatchesPerGoods = 10;

struct Shop {
    TestDatabase* t = new TestDatabase;   // lives as long as the benchmarks
    std::mt19937 random{7};
    QString modified;                     // the 100-row document the sales rows point at
    int nextPlain = 0;

    Shop() {
        DBVarObj->CurComUnitID = QStringLiteral("1");
        SqlTransaction tx;
        tx.Exec(QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER; DECLARE n INTEGER = 0; BEGIN "
                    "WHILE (i < %1) DO BEGIN "
                    "INSERT INTO aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, MidType_ID, "
                    "Use_Flag, Cost_Price) VALUES (LPAD(:i, 8, '0'), 'goods ' || :i, '01', '01', '-', 'Y', 5); i = i + 1; END "
                    "d = 0; WHILE (d < %2) DO BEGIN i = 0; WHILE (i < %1) DO BEGIN n = n + 1; "
                    "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, "
                    "Back_Num, Unit_Price, StorePos_ID, iBillType_ID, Audit_State, Supplier_Com) VALUES ('1', :n, "
                    "'H' || LPAD(:d, 6, '0') || '-' || (:i / 1000), MOD(:i, 1000) + 1, DATEADD(:d DAY TO DATE '2015-01-01'), "
                    "LPAD(:i, 8, '0'), 100, 0, 0, 5, 1, 1, 'V', 'S1'); i = i + 1; END d = d + 1; END END")
                    .arg(kGoods)
                    .arg(kBatchesPerGoods));
        tx.Commit();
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

    // The floor: the same rows and payable as plain bound inserts, keys already known.
    void SavePlain(const QList<TStockInLine>& ls) {
        const QString no = QStringLiteral("P%1").arg(++nextPlain, 8, 10, QLatin1Char('0'));
        SqlTransaction tx;
        int order = 0;
        for (const TStockInLine& l : ls)
            tx.Exec(QStringLiteral("INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, "
                                   "In_Num, Out_Num, Back_Num, Unit_Price, StorePos_ID, iBillType_ID, Audit_State, "
                                   "Supplier_Com) VALUES ('1', ?, ?, ?, '2024-03-05', ?, ?, 0, 0, ?, 1, 1, 'I', 'S1')"),
                    {-(nextPlain * 1000 + order), no, ++order, l.goods, l.num, l.price});
        tx.Exec(QStringLiteral("INSERT INTO aSupplierPay (ComUnit_ID, ListNo, Supplier_Com, sPay_Amt, PayType_ID, pReal_Amt, "
                               "InListNo) VALUES ('1', ?, 'S1', 100, 1, 100, ?)"),
                {-nextPlain, no});
        tx.Commit();
    }
};

Shop& shop() {
    static Shop* s = new Shop;
    return *s;
}

void NewStockInAgainstPlainInserts(benchmark::State& state) {
    Shop& s = shop();
    double saveSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const QList<TStockInLine> ls = s.lines(300, -1);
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
    state.counters["floor ms"] = plainSeconds * 1000 / double(state.iterations());
    state.counters["x floor"] = saveSeconds / plainSeconds;
}

// Argument 1: every row's price changes, so every sales row that took from the document is
// rewritten; 0: only the quantities change, and the sales rows stay.
void ModifyRowsTheSalesTookFrom(benchmark::State& state) {
    Shop& s = shop();
    double price = 5, qty = 3;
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
    }
}

// An out document of 200 rows, each on a batch of its own, deleted whole.
void DeleteOutDocument(benchmark::State& state) {
    shop();
    int doc = 0;
    for (auto _ : state) {
        const QString no = QStringLiteral("D%1").arg(++doc);
        SqlTransaction tx;
        tx.Exec(QStringLiteral("EXECUTE BLOCK (DOC VARCHAR(15) = ?, BASE INTEGER = ?) AS DECLARE r INTEGER = 0; BEGIN "
                               "WHILE (r < 200) DO BEGIN r = r + 1; "
                               "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, outList_No, OutInWare_No, "
                               "Material_ID, PerOut_Num, Out_UnitPrice) SELECT '1', :DOC, 200000 + :BASE + :r, :r, List_No, InWare_No, "
                               "Material_ID, 1, 8 FROM aAuditor WHERE ComUnit_ID = '1' AND List_No = :BASE + :r; "
                               "UPDATE aAuditor SET Out_Num = Out_Num + 1 WHERE ComUnit_ID = '1' AND List_No = :BASE + :r; END END"),
                {no, doc * 200});
        tx.Commit();
        QElapsedTimer t;
        t.start();
        RunSave([&](SqlTransaction& d) { d.Exec("execute procedure P_AOUTMEMO_D('1','D','1',0,?)", {no}); });
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
}
}  // namespace

BENCHMARK(NewStockInAgainstPlainInserts)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ModifyRowsTheSalesTookFrom)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteOutDocument)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
