// The whole sales-out save on a shop of realistic size (50,000 goods, 1,000,000 batches,
// 1,000,000 sales rows, 200,000 receivables), against its floor: the same lines as the plain
// statements of a sale, prepared once.  The same sale with the window's mark against a lost
// answer and without.  A distribution to a branch with its receiving side
// against the same sale without one.  And the text receipt of a 30-line sale.
#include "bench/cached_shop.h"
#include "bench/floor_growth.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/save_in_flight.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "sales/pos_devices.h"
#include "goods/stock_out.h"
#include "sales/sale_save.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>

namespace {
constexpr int kGoods = 50000, kBatchesPerGoods = 20, kSalesRows = 1000000, kReceivables = 200000;

// Generated in the database itself: goods, a stock-in document a day for twenty days with one
// row per goods, earlier sales of ten rows each spread over the goods, and their receivables.
void generateShop(QSqlDatabase db) {
    RunOn(db, "insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001')");
    RunOn(db, "update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'Y') matching (Para_ID)");
    RunOn(db, "insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) values ('1', 'gr001', '普通个人客户', '01')");
    RunOn(db, QStringLiteral(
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
    RunOn(db, QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE r INTEGER = 0; BEGIN WHILE (r < %1) DO BEGIN "
                  "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, PerOut_Date, "
                  "Out_UnitPrice, outList_No, OutInWare_No, OStorePos_ID, Client_ID2, OShould_Amt, OReal_Amt) VALUES "
                  "('1', 'P2301-' || LPAD(:r / 10, 7, '0'), :r + 1, MOD(:r, 10) + 1, LPAD(MOD(:r * 7, %2), 8, '0'), "
                  "2, DATE '2023-06-01', 8, MOD(:r * 7, %2) + 1, 'IN000000', 1, 'gr001', IIF(MOD(:r, 10) = 0, 160, 0), "
                  "IIF(MOD(:r, 10) = 0, 160, 0)); r = r + 1; END END")
                  .arg(kSalesRows)
                  .arg(kGoods));
    RunOn(db, QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE g INTEGER = 0; BEGIN WHILE (g < %1) DO BEGIN "
                  "INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, EarnType_ID, sReal_Amt, "
                  "OutListNo) VALUES ('1', :g + 1, 'gr001', DATE '2023-06-01', 160, 1, 160, 'P2301-' || LPAD(:g / 2, 7, '0')); "
                  "g = g + 1; END END")
                  .arg(kReceivables));
}

// A copy of the generated shop, with the program's state of a logged-in sale.
struct ShopDatabase {
    TestDatabase t{QStringLiteral("orvomedi"), CachedShop(QStringLiteral("sale-save"), kBatchesPerGoods * kGoods, generateShop)};
    ShopDatabase() {
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.OperatorName = QStringLiteral("bench");
        DBVarObj->CurComUnitID = QStringLiteral("1");
        MVars->InputDateText = QStringLiteral("2024-03-05");
        RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
        SysPara.PermitOut = QStringLiteral("Y");
        SysPara.OutArith = QStringLiteral("F");
    }
};

struct Shop {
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

namespace {
// An out row with its header's values, as a sale's rows stand when it is saved.
const QString kPlainRow = QStringLiteral(
    "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, outList_No, OutInWare_No, In_Date, iBillType_ID, "
    "Unit_Price, Batch_No, Valid_Date, Create_Date, Face_Quali, Supplier_Com, Material_ID, PerOut_Num, PerOut_Date, "
    "Out_UnitPrice, Retail_Price, Out_Agio, Out_Tax, OBat_No, Protect_Month, Score_Amt, Row_Remark, CardFee, InvoiceFee, "
    "Invoice_No, OutRemark, ClientType_ID, Client_ID2, Input_Man, Out_Name, OStorePos_ID, Input_Date, Input_Time, "
    "Input_Datetime, AmtMode_ID, oBillType_ID, oBizType_ID, TrafficMode_ID, Traffic_ToAmt, Chk_Man, Keep_Man, Acc_Man, "
    "Check_Man, Co_Seller, Audit_State, Audit_Man, Audit_Date, CurState, Car_Type, Car_No, Car_KM, Fix_No, DrawMate_Man, "
    "Price_No, Pact_No, Hold_No, AutoAgio_State, IS_InVoice, MediFlow_Code, Receive_Man, Get_Days, Client_Name, "
    "Leaguer_Card, Client_Property, Post_Addr, IDcard, Sex, Tel, Mobile, linkMan_Name, City_Name, OShould_Amt, OReal_Amt, "
    "Client_Prize, Individual_Integral, Product_AddCent, Enlist_AddCent, Halve_Enjoyment, Other_AddCent, Integral_Consume, "
    "Balance_Integral, Traffic_Fee) values ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2024-03-05', 8, 8, 1, 0, '', "
    "0, 0, '', 0, 0, '', '', '01', 'gr001', 'bench', 'bench', 1, '2024-03-05', ?, ?, 1, 1, 2, 0, '', '', '', '', '', 'S01', "
    "'D', '', '1900-01-01', 'L', '', '', 0, '', '', '', '', '', 'N', '', '', '', 90, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
    "0, 0, 0, 0, 0, 0, 0, 0)");

// The floor of a sale: the plain statements of the same lines, prepared once, in one
// transaction.  Each line reads its goods' batches that hold stock, oldest first, takes its
// quantity out of as many as it needs by an update each, and writes an out row a batch with
// the header's values and the client's snapshot (the totals on row 1); then the receivable.
// Keys and numbers below zero and apart keep clear of the program's.
double plainSaleSeconds(QSqlDatabase db, const QList<TSaleLine>& lines, int& key) {
    QElapsedTimer timer;
    timer.start();
    RunSave(db, [&](SqlTransaction& tx) {
        QSqlQuery live(tx.Database()), take(tx.Database()), row(tx.Database());
        live.setForwardOnly(true);
        live.prepare(QStringLiteral("select List_No, InWare_No, In_Num - Back_Num - Out_Num, In_Date, iBillType_ID, Unit_Price, "
                                    "Batch_No, Valid_Date, Create_Date, Face_Quali, Supplier_Com from aAuditor where "
                                    "ComUnit_ID = '1' and Material_ID = ? and StorePos_ID = 1 and In_Num - Back_Num > Out_Num "
                                    "order by In_Date, List_No"));
        take.prepare(QStringLiteral("update aAuditor set Out_Num = Out_Num + ?, Out_Date = '2024-03-05' "
                                    "where ComUnit_ID = '1' and List_No = ? and InWare_No = ?"));
        row.prepare(kPlainRow);
        const QString no = QStringLiteral("FLOOR%1").arg(-key);
        const QDateTime now = QDateTime::currentDateTime();
        const QVariant none(QMetaType::fromType<QString>());
        double due = 0;
        for (const TSaleLine& l : lines) due += l.qty.toDouble() * l.unitPrice.toDouble();
        int rowNo = 0;
        for (const TSaleLine& l : lines) {
            double left = l.qty.toDouble();
            live.bindValue(0, l.goods);
            if (!live.exec()) qFatal("floor: %s", qPrintable(live.lastError().text()));
            while (left > 0 && live.next()) {
                const double part = std::min(left, live.value(2).toDouble());
                for (const QVariant& v : {QVariant(part), live.value(0), live.value(1)}) take.addBindValue(v);
                if (!take.exec()) qFatal("floor: %s", qPrintable(take.lastError().text()));
                ++rowNo;
                const bool first = rowNo == 1;
                const QVariantList values{no, --key, rowNo, live.value(0), live.value(1), live.value(3), live.value(4),
                                          live.value(5), live.value(6), live.value(7), live.value(8), live.value(9),
                                          live.value(10), l.goods, part, now.time().hour(), now,
                                          QStringLiteral("普通个人客户"), none, none, none, none, none, none, none, none, none,
                                          first ? due : 0.0, first ? due : 0.0};
                for (const QVariant& v : values) row.addBindValue(v);
                if (!row.exec()) qFatal("floor: %s", qPrintable(row.lastError().text()));
                left -= part;
            }
            live.finish();
        }
        tx.Exec(QStringLiteral("insert into aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, GetCheQue_No, sGet_Date, sGet_Amt, "
                               "GetRemark, EarnType_ID, sReal_Amt, HandleMan, Input_Man, Input_Date, OutListNo, RidMark, Rid_Amt, "
                               "Cs_Seller) values ('1', ?, 'gr001', '', '2024-03-05', ?, '', 1, ?, 'bench', 'bench', '2024-03-05', "
                               "?, '', 0, 'S01')"),
                {--key, due, due, no});
    });
    return timer.nsecsElapsed() / 1e9;
}

// The pages the engine has fetched and changed on this connection so far: the work of a save
// beside its time, which the disk of a shared machine blurs.
struct PageWork {
    double fetches = 0, marks = 0;
};
PageWork pageWork(QSqlDatabase db) {
    QSqlQuery q = SqlExec(db, QStringLiteral("select s.MON$PAGE_FETCHES, s.MON$PAGE_MARKS from MON$ATTACHMENTS a join MON$IO_STATS s "
                                             "on s.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    return q.next() ? PageWork{q.value(0).toDouble(), q.value(1).toDouble()} : PageWork{};
}

// A sale of `lines` lines through the whole save (rows, header, snapshot, totals, receivable)
// and its floor, in turns; middle times of the iterations, and the pages both fetched and
// changed over all of them.
void saleAgainstPlainStatements(benchmark::State& state, int lines) {
    ShopDatabase t;
    Shop shop;
    std::vector<double> program, plain;
    PageWork programWork, plainWork;
    int key = 0;
    for (auto _ : state) {
        const TSaleDoc d = shop.sale(lines);
        const PageWork before = pageWork(t.t.db());
        QElapsedTimer timer;
        timer.start();
        const QString no = SaveSale(t.t.db(), d);
        program.push_back(timer.nsecsElapsed() / 1e9);
        const PageWork between = pageWork(t.t.db());
        if (no.isEmpty()) state.SkipWithError("no number");
        state.SetIterationTime(program.back());
        plain.push_back(plainSaleSeconds(t.t.db(), shop.lines(lines), key));
        const PageWork after = pageWork(t.t.db());
        programWork.fetches += between.fetches - before.fetches;
        programWork.marks += between.marks - before.marks;
        plainWork.fetches += after.fetches - between.fetches;
        plainWork.marks += after.marks - between.marks;
    }
    ReportMediansAgainstFloor(state, program, plain);
    const double n = double(state.iterations());
    state.counters["fetches"] = programWork.fetches / n;
    state.counters["floor fetches"] = plainWork.fetches / n;
    state.counters["marks"] = programWork.marks / n;
    state.counters["floor marks"] = plainWork.marks / n;
}
}  // namespace

static void BM_SaleSaveOf100Lines(benchmark::State& state) { saleAgainstPlainStatements(state, 100); }
BENCHMARK(BM_SaleSaveOf100Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
static void BM_SaleSaveOf300Lines(benchmark::State& state) { saleAgainstPlainStatements(state, 300); }
BENCHMARK(BM_SaleSaveOf300Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
static void BM_SaleSaveOf1000Lines(benchmark::State& state) { saleAgainstPlainStatements(state, 1000); }
BENCHMARK(BM_SaleSaveOf1000Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);


// The mark a sale window's save writes against a commit whose answer is lost: the same sales of
// 1, 10 and 100 lines saved in turns through the window's SaveInFlight, kept from one save to
// the next as the window keeps it, and without one.  Middle times of each.
static void BM_SaleSaveWithTheMark(benchmark::State& state) {
    ShopDatabase t;
    Shop shop;
    const int lines = int(state.range(0));
    SaveInFlight window;
    std::vector<double> marked, unmarked;
    bool markedFirst = true;   // in turns, so neither side always finds the other's pages warm
    for (auto _ : state) {
        const TSaleDoc d = shop.sale(lines), plain = shop.sale(lines);
        const auto save = [&](const TSaleDoc& doc, SaveInFlight* inFlight, std::vector<double>& times) {
            QElapsedTimer timer;
            timer.start();
            if (SaveSale(t.t.db(), doc, inFlight).isEmpty()) state.SkipWithError("no number");
            times.push_back(timer.nsecsElapsed() / 1e9);
        };
        if (markedFirst) save(d, &window, marked);
        save(plain, nullptr, unmarked);
        if (!markedFirst) save(d, &window, marked);
        markedFirst = !markedFirst;
        state.SetIterationTime(marked.back());
    }
    const double with = MedianSeconds(marked), without = MedianSeconds(unmarked);
    state.counters["with mark ms"] = with * 1e3;
    state.counters["without mark ms"] = without * 1e3;
    state.counters["mark ms"] = (with - without) * 1e3;
    state.counters["mark %"] = without > 0 ? (with / without - 1) * 100 : 0;
}
BENCHMARK(BM_SaleSaveWithTheMark)->Arg(1)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);


// A distribution to a branch saved with its receiving side (the branch's stock-in, one row per
// batch taken, and its payable), against the same sale without one; the sale against its floor
// (the same lines through the stock engine alone); and what the receiving side adds against
// its floor, the receiving rows inserted in the sale's transaction by one bare statement (the
// same lines through the stock engine with them and without).  Middle times of the iterations.
static void distribution(benchmark::State& state, int lines) {
    ShopDatabase t;
    Shop shop;
    std::vector<double> with, without, floorWith, floorWithout;
    for (auto _ : state) {
        TSaleDoc d = shop.sale(lines);
        d.billType = '5';
        d.outBillKind = 'D';
        d.client = QStringLiteral("B01");
        d.clientType = QStringLiteral("02");
        d.clientName = QStringLiteral("branch");
        QElapsedTimer timer;
        timer.start();
        if (SaveSale(t.t.db(), d).isEmpty()) state.SkipWithError("no number");
        with.push_back(timer.nsecsElapsed() / 1e9);
        state.SetIterationTime(with.back());
        const TSaleDoc plain = shop.sale(lines);
        timer.restart();
        SaveSale(t.t.db(), plain);
        without.push_back(timer.nsecsElapsed() / 1e9);
        floorWith.push_back(engineSeconds(t.t.db(), shop.lines(lines), true));
        floorWithout.push_back(engineSeconds(t.t.db(), shop.lines(lines), false));
    }
    state.counters["sale ms"] = MedianSeconds(without) * 1e3;
    state.counters["floor sale ms"] = MedianSeconds(floorWithout) * 1e3;
    state.counters["sale x floor"] = MedianSeconds(without) / MedianSeconds(floorWithout);
    state.counters["distribution ms"] = MedianSeconds(with) * 1e3;
    state.counters["x sale"] = MedianSeconds(with) / MedianSeconds(without);
    state.counters["receiving ms"] = (MedianSeconds(with) - MedianSeconds(without)) * 1e3;
    state.counters["floor receiving ms"] = (MedianSeconds(floorWith) - MedianSeconds(floorWithout)) * 1e3;
    state.counters["floor x"] = MedianSeconds(floorWith) / MedianSeconds(floorWithout);
}
static void BM_DistributionOf100Lines(benchmark::State& state) { distribution(state, 100); }
BENCHMARK(BM_DistributionOf100Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
static void BM_DistributionOf1000Lines(benchmark::State& state) { distribution(state, 1000); }
BENCHMARK(BM_DistributionOf1000Lines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The text receipt of a 30-line sale written to a file.
static void BM_ReceiptOf30Lines(benchmark::State& state) {
    ShopDatabase t;
    Shop shop;
    SysPara.LPTPort = QStringLiteral("LPT1");
    SysPara.PosCopys = QStringLiteral("1");
    SysPara.PosPageWidth = QStringLiteral("75mm");
    SysPara.PosSelStyle = QStringLiteral("5");
    SysPara.PosAmtMode = QStringLiteral("Y");
    const QString no = SaveSale(t.t.db(), shop.sale(30));
    const QString target = t.t.home() + QStringLiteral("/小票.txt");
    for (auto _ : state) PrintReceipt(target, no, QStringLiteral("现金"), QStringLiteral("90"), QStringLiteral("720"),
                                                QStringLiteral("800"), QStringLiteral("80"), QString());
}
BENCHMARK(BM_ReceiptOf30Lines)->Unit(benchmark::kMillisecond)->Iterations(50);
