// The whole sales-out save on a shop of realistic size (50,000 goods, 500,000 batches,
// 1,000,000 sales rows, 200,000 receivables), against its floor: the same lines through the
// stock engine alone in one transaction.  A distribution to a branch with its receiving side
// against the same sale without one.  And the text receipt of a 30-line sale.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/vxvar.h"
#include "goods/stock_out.h"
#include "sales/sale_save.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {
constexpr int kGoods = 50000, kBatchesPerGoods = 10, kSalesRows = 1000000, kReceivables = 200000;

// Generated in the database itself: goods, a stock-in document a day for ten days with one row
// per goods, earlier sales of ten rows each spread over the goods, and their receivables.
void fillShop() {
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    DBVarObj->CurComUnitID = QStringLiteral("1");
    MVars->InputDateText = QStringLiteral("2024-03-05");
    MVars->ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001')");
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    MVars->ExecSqlPlain("update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'Y') matching (Para_ID)");
    SysPara.PermitOut = QStringLiteral("Y");
    SysPara.OutArith = QStringLiteral("F");
    MVars->ExecSqlPlain("insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) values ('1', 'gr001', '普通个人客户', '01')");
    MVars->ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE i INTEGER = 0; DECLARE d INTEGER; DECLARE n INTEGER = 0; BEGIN "
                            "WHILE (i < %1) DO BEGIN "
                            "INSERT INTO aMaterial (Material_ID, Material_Name, Material_BigType, Material_TinyType, MidType_ID, "
                            "Use_Flag, Retail_Price) VALUES (LPAD(:i, 8, '0'), 'goods ' || :i, '01', '01', '-', 'Y', 8); i = i + 1; END "
                            "d = 0; WHILE (d < %2) DO BEGIN i = 0; WHILE (i < %1) DO BEGIN n = n + 1; "
                            "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, "
                            "Back_Num, Unit_Price, StorePos_ID, Batch_No, iBillType_ID, Audit_State, Pre_RetailPrice) VALUES "
                            "('1', :n, 'IN' || LPAD(:d, 6, '0'), :i + 1, DATEADD(:d DAY TO DATE '2023-01-01'), LPAD(:i, 8, '0'), "
                            "1000, 20, 0, 5, 1, 'B' || :d, 1, 'V', 0); i = i + 1; END d = d + 1; END END")
                            .arg(kGoods)
                            .arg(kBatchesPerGoods));
    MVars->ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; BEGIN WHILE (r < %1) DO BEGIN "
                            "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, PerOut_Date, "
                            "Out_UnitPrice, outList_No, OutInWare_No, OStorePos_ID, Client_ID2, OShould_Amt, OReal_Amt) VALUES "
                            "('1', 'P2301-' || LPAD(:r / 10, 7, '0'), :r + 1, MOD(:r, 10) + 1, LPAD(MOD(:r * 7, %2), 8, '0'), "
                            "2, DATE '2023-06-01', 8, MOD(:r * 7, %2) + 1, 'IN000000', 1, 'gr001', IIF(MOD(:r, 10) = 0, 160, 0), "
                            "IIF(MOD(:r, 10) = 0, 160, 0)); r = r + 1; END END")
                            .arg(kSalesRows)
                            .arg(kGoods));
    MVars->ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE g INTEGER = 0; BEGIN WHILE (g < %1) DO BEGIN "
                            "INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, EarnType_ID, sReal_Amt, "
                            "OutListNo) VALUES ('1', :g + 1, 'gr001', DATE '2023-06-01', 160, 1, 160, 'P2301-' || LPAD(:g / 2, 7, '0')); "
                            "g = g + 1; END END")
                            .arg(kReceivables));
}

struct Shop {
    Shop() { fillShop(); }
    std::mt19937 random{7};
    QList<TSaleLine> lines(int n) {
        std::uniform_int_distribution<int> goods(0, kGoods - 1);
        QList<TSaleLine> out;
        for (int i = 0; i < n; ++i) {
            TSaleLine l;
            l.goods = QStringLiteral("%1").arg(goods(random), 8, 10, QLatin1Char('0'));
            l.name = QStringLiteral("goods");
            l.qty = QStringLiteral("3");
            l.price = l.unitPrice = QStringLiteral("8");
            l.agio = QStringLiteral("1");
            l.storeID = QStringLiteral("1");
            out << l;
        }
        return out;
    }
    TSaleDoc sale(int n) {
        TSaleDoc d;
        d.unit = QStringLiteral("1");
        d.client = QStringLiteral("gr001");
        d.clientType = QStringLiteral("01");
        d.storeID = QStringLiteral("1");
        d.outDate = QStringLiteral("2024-03-05");
        d.outName = QStringLiteral("bench");
        d.coSeller = QStringLiteral("S01");
        d.lines = lines(n);
        d.shouldAmt = d.realAmt = QString::number(SaleShouldAmt(d));
        return d;
    }
};

TStockOutLine engineLine(const TSaleLine& l) {
    TStockOutLine s;
    s.MaterialID = l.goods;
    s.Quantity = 3;
    s.OutDate = QStringLiteral("2024-03-05");
    s.OutUnitPrice = s.RetailPrice = 8;
    s.ClientTypeID = QStringLiteral("01");
    s.ClientID2 = QStringLiteral("gr001");
    s.InputMan = s.OutName = QStringLiteral("bench");
    return s;
}

// The floor of a receiving side: the receiving rows of a document's out rows inserted by one
// bare statement (branch "BF", keys from the out rows).
const QString kBareReceiving = QStringLiteral(
    "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, Back_Num, "
    "Unit_Price, StorePos_ID, Batch_No, Valid_Date, Create_Date, Supplier_Com, AmtMode_ID, HeadOutBase_No, iBillType_ID, "
    "Audit_State, Pre_RetailPrice) select 'BF', o.Order_ID, o.OutBase_No, o.RowNo, o.PerOut_Date, o.Material_ID, o.PerOut_Num, "
    "0, 0, o.Out_UnitPrice, 1, o.Batch_No, o.Valid_Date, o.Create_Date, '1', 1, o.OutBase_No, 4, 'I', o.Out_UnitPrice "
    "from aOutMemo o where o.ComUnit_ID = '1' and o.OutBase_No = ?");

// The lines through the stock engine alone in one transaction, with the receiving rows or not.
double engineSeconds(QSqlDatabase db, const QList<TSaleLine>& lines, bool receiving) {
    QElapsedTimer timer;
    timer.start();
    RunSave(db, [&](SqlTransaction& tx) {
        QString no;
        for (const TSaleLine& l : lines) no = StockOutLineFb(tx, 'F', QStringLiteral("1"), no, engineLine(l));
        if (receiving) tx.Exec(kBareReceiving, {no});
    });
    return timer.nsecsElapsed() / 1e9;
}
}  // namespace

// A 100-line sale through the whole save (rows, header, snapshot, totals, receivable), and the
// floor: the same lines through the stock engine alone in one transaction.
static void BM_SaleSaveOf100Lines(benchmark::State& state) {
    TestDatabase t;
    Shop shop;
    double saveSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        const TSaleDoc d = shop.sale(100);
        QElapsedTimer timer;
        timer.start();
        const QString no = SaveSale(t.db(), d);
        const double save = timer.nsecsElapsed() / 1e9;
        if (no.isEmpty()) state.SkipWithError("no number");
        floorSeconds += engineSeconds(t.db(), shop.lines(100), false);
        saveSeconds += save;
        state.SetIterationTime(save);
    }
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = saveSeconds / floorSeconds;
}
BENCHMARK(BM_SaleSaveOf100Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

namespace {
// The middle one of the times: on a shared machine a save now and then waits long for the disk,
// which a mean would count against whichever save met it.
double median(QList<double> times) {
    std::sort(times.begin(), times.end());
    const qsizetype n = times.size();
    return n == 0 ? 0 : n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}
}  // namespace

// A distribution to a branch saved with its receiving side (the branch's stock-in, one row per
// batch taken, and its payable), against the same sale without one; the sale against its floor
// (the same lines through the stock engine alone); and what the receiving side adds against
// its floor, the receiving rows inserted in the sale's transaction by one bare statement (the
// same lines through the stock engine with them and without).  Middle times of the iterations.
static void distribution(benchmark::State& state, int lines) {
    TestDatabase t;
    Shop shop;
    QList<double> with, without, floorWith, floorWithout;
    for (auto _ : state) {
        TSaleDoc d = shop.sale(lines);
        d.billType = '5';
        d.outBillKind = 'D';
        d.client = QStringLiteral("B01");
        d.clientType = QStringLiteral("02");
        d.clientName = QStringLiteral("branch");
        QElapsedTimer timer;
        timer.start();
        if (SaveSale(t.db(), d).isEmpty()) state.SkipWithError("no number");
        with << timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(with.last());
        const TSaleDoc plain = shop.sale(lines);
        timer.restart();
        SaveSale(t.db(), plain);
        without << timer.nsecsElapsed() / 1e9;
        floorWith << engineSeconds(t.db(), shop.lines(lines), true);
        floorWithout << engineSeconds(t.db(), shop.lines(lines), false);
    }
    state.counters["sale ms"] = median(without) * 1e3;
    state.counters["floor sale ms"] = median(floorWithout) * 1e3;
    state.counters["sale x floor"] = median(without) / median(floorWithout);
    state.counters["distribution ms"] = median(with) * 1e3;
    state.counters["x sale"] = median(with) / median(without);
    state.counters["receiving ms"] = (median(with) - median(without)) * 1e3;
    state.counters["floor receiving ms"] = (median(floorWith) - median(floorWithout)) * 1e3;
    state.counters["floor x"] = median(floorWith) / median(floorWithout);
}
static void BM_DistributionOf100Lines(benchmark::State& state) { distribution(state, 100); }
BENCHMARK(BM_DistributionOf100Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
static void BM_DistributionOf1000Lines(benchmark::State& state) { distribution(state, 1000); }
BENCHMARK(BM_DistributionOf1000Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The text receipt of a 30-line sale written to a file.
static void BM_ReceiptOf30Lines(benchmark::State& state) {
    TestDatabase t;
    Shop shop;
    SysPara.LPTPort = QStringLiteral("LPT1");
    SysPara.PosCopys = QStringLiteral("1");
    SysPara.PosPageWidth = QStringLiteral("75mm");
    SysPara.PosSelStyle = QStringLiteral("5");
    SysPara.PosAmtMode = QStringLiteral("Y");
    const QString no = SaveSale(t.db(), shop.sale(30));
    const QString target = t.home() + QStringLiteral("/小票.txt");
    for (auto _ : state) VxVarObj->PrintReceipt(target, no, QStringLiteral("现金"), QStringLiteral("90"), QStringLiteral("720"),
                                                QStringLiteral("800"), QStringLiteral("80"), QString());
}
BENCHMARK(BM_ReceiptOf30Lines)->Unit(benchmark::kMillisecond)->Iterations(50);
