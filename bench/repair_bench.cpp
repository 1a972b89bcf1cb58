/*
 * Times the repair side of the program through its own windows and save functions: finding, saving
 * and numbering repair orders, settling them, showing a client's debts and summing repairmen's
 * commission. The benches share one database that is built on first use and then kept, and the
 * settlement benches add their own rows to it later. Rows saved by one bench therefore stay for
 * those that run after it. The settlement, debt and ledger benches also time a floor, plain SQL
 * doing comparable work, and report how many times longer the program takes.
 */
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/schema_catalogue.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "repair/repair_order_query.h"
#include "repair/repair_orders.h"
#include "repair/commission_ledger.h"
#include "repair/settlements.h"
#include "bench/cached_shop.h"
#include "bench/bench_sql.h"
#include "common/string_grid.h"
#include "common/result_grid.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "sales/client_debts_panel.h"
#include "sales/sale_save.h"
#include "tests/support/test_database.h"

#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// A repair shop of 100,000 orders over two years, 3 service rows each, 2,000 cars coming back.
TestDatabase& repairShop() {
    // Built by whichever bench asks first and kept for the rest of the run, so the 100,000 orders
    // are loaded once and not charged to each bench.
    static std::unique_ptr<TestDatabase> shop;
    if (shop) return *shop;
    shop = std::make_unique<TestDatabase>(QStringLiteral("orvofix"));
    CloseWithTheApplication(shop);
    // The procedures and views are taken from the program's own schema catalogue, so the benches
    // run the same SQL as the program does. They have to be in place before the first order is
    // saved or queried.
    for (const char* name : {"P_GetMaxNo_Fix", "P_GetMaxNo_YearFix"})
        ExecSqlPlain(ReplacingFbText(ProgramSchema(true).procedure(QLatin1String(name))->text));
    for (const char* view : {"V_bCarFix", "V_bCarSubFix"}) ExecSqlPlain(ProgramSchema(true).view(QLatin1String(view))->text);
    // The number format goes into the unit's row before LoadNumberFormats is called, so that the
    // load finds it. "update or insert" works whether or not the new database already has a unit
    // '1'.
    ExecSqlPlain("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, Fix_Fmt) values ('1', 'A', 'WX;YYMMDD001') matching (ComUnit_ID)");
    DBVarObj->CurComUnitID = "1";
    DBVarObj->LoadNumberFormats();
    ExecSqlPlain("update or insert into cClientType (ClientType_ID, ClientType_Name) values ('01', 'P') matching (ClientType_ID)");
    // Order i comes in mod(i, 700) days after 2023-01-01, so the last day used is 2024-11-30. The
    // plate is mod(i, 2000), which gives each car 50 orders. Order 6042, for example, has plate
    // B00042 and day 442, which is 2024-03-18. The three service rows of an order share its Fix_ID
    // and are told apart by RowNo.
    ExecSqlPlain(
        "execute block as declare i int = 1; declare d date; begin while (i <= 100000) do begin "
        "d = dateadd(mod(i, 700) day to date '2023-01-01'); "
        "insert into bCarFix (ComUnit_ID, Fix_ID, Fix_No, FixYear_No, Car_No, Car_Type, SendCar_Man, UpCar_Date, GoCar_Date, "
        "Return_Date, ClientType_ID, CurState, IsCareWarn) values ('1', :i, 'WX' || lpad(:i, 9, '0'), "
        "lpad(mod(:i, 99), 2, '0') || '-' || lpad(:i, 6, '0'), 'B' || lpad(mod(:i, 2000), 5, '0'), 'T', 'O' || mod(:i, 2000), "
        ":d, :d, dateadd(90 day to :d), '01', 'I', 'Y'); "
        "insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID, Work_Item, Work_Fee) values ('1', :i, 1, 'FW000001', 'a', 50); "
        "insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID, Work_Item, Work_Fee) values ('1', :i, 2, 'FW000002', 'b', 60); "
        "insert into bCarSubFix (ComUnit_ID, Fix_ID, RowNo, Material_ID, Work_Item, Work_Fee) values ('1', :i, 3, 'FW000003', 'c', 70); "
        "i = i + 1; end end");
    // The day after the last order loaded above, so the whole stock of orders lies in the past.
    MVars->LogDate = QDate(2024, 12, 1);
    return *shop;
}
}  // namespace

// 报修单查询 by a plate over a quarter: the window's statement and its grid filled.
static void BM_RepairOrdersByPlateAndDates(benchmark::State& state) {
    TestDatabase& t = repairShop();
    // One window serves every iteration: building it is left out of the time, and only running the
    // query and filling the grid are measured.
    TCarFixQry_F q;
    // The conditions are handed over directly as SQL fragments with their bound values, in the
    // order of the question marks, without going through the window's input fields. Of the 50
    // orders loaded for B00042, seven fall in this quarter, all on 2024-03-18, so an empty grid
    // means that something failed.
    q.SqlParts = {{QStringLiteral(" and (UpCar_Date between ? and ?)"), {QDate(2024, 1, 1), QDate(2024, 3, 31)}},
                  {QStringLiteral(" and Car_No = ?"), {QStringLiteral("B00042")}}};
    for (auto _ : state) {
        // A failed query and an empty result both end the bench. The texts of the dialogs shown
        // meanwhile go into the message, since a refusal may have been told only there.
        if (!q.RunQuery() || q.dxDBGrid1->RecordCount() == 0) {
            state.SkipWithError(qPrintable(QStringLiteral("no orders found ") + t.dialogs.texts().join('|')));
            break;
        }
    }
}
BENCHMARK(BM_RepairOrdersByPlateAndDates)->Unit(benchmark::kMillisecond);

// A new order of three service rows saved: numbers, key, header and rows in one transaction.
static void BM_RepairOrderSave(benchmark::State& state) {
    repairShop();
    TRepairOrder o;
    o.sendCarMan = QStringLiteral("张三"), o.carNo = QStringLiteral("苏B1"), o.clientTypeID = QStringLiteral("01");
    o.upCarDate = QDate(2024, 12, 1);
    // Values are given by position; the empty braces leave the fields between the item's name and
    // its fee at their defaults. The fees 50, 60 and 70 match those of the loaded orders.
    o.lines = {{1, QStringLiteral("FW000001"), QStringLiteral("a"), {}, {}, {}, {}, {}, 50},
               {2, QStringLiteral("FW000002"), QStringLiteral("b"), {}, {}, {}, {}, {}, 60},
               {3, QStringLiteral("FW000003"), QStringLiteral("c"), {}, {}, {}, {}, {}, 70}};
    for (auto _ : state) {
        // The save writes the new number into the order it is given. A fresh copy starts each
        // round with an empty fixNo, so the check below proves that this round's save assigned
        // one; with a reused order, the number of an earlier round would satisfy it.
        TRepairOrder copy = o;
        SaveNewRepairOrder(copy, QStringLiteral("P"), QDate(2024, 12, 1), QStringLiteral("bench"));
        if (copy.fixNo.isEmpty()) state.SkipWithError("no number");
    }
}
BENCHMARK(BM_RepairOrderSave)->Unit(benchmark::kMillisecond);

// The next order number and yearly number the window previews at 新建.
static void BM_RepairOrderNextNumbers(benchmark::State& state) {
    repairShop();
    for (auto _ : state) {
        // Asked for the day after the one on which the save bench enters its orders. Both numbers
        // are needed for a pass; if the first comes back empty, the second is not asked for.
        if (PreviewFixNo(QStringLiteral("P"), QDate(2024, 12, 2)).isEmpty() || PreviewFixYearNo(QDate(2024, 12, 2)).isEmpty())
            state.SkipWithError("no number");
    }
}
BENCHMARK(BM_RepairOrderNextNumbers)->Unit(benchmark::kMillisecond);

namespace {
// The loads below cut kSalesRows into ten equal blocks, so it should stay a multiple of 10. kGoods
// also bounds the goods numbers in the sales rows and in the parts drawn by orderToSettle, so
// these refer to goods that exist.
constexpr int kSettlements = 100000, kSettleLines = 5, kSalesRows = 1000000, kGoods = 50000;

// The repair shop with what settlements need: 50,000 parts in 500,000 batches, 60 service
// items, 1,000,000 earlier sales rows of 100,000 documents (a tenth of them owing, over 1,000
// clients), and 100,000 settlements of five lines each by 20 repairmen over two years.
TestDatabase& settleShop() {
    // A flag of its own is needed because the repair shop may already have been built by an
    // earlier bench without any of the settlement rows.
    static bool filled = false;
    TestDatabase& t = repairShop();
    if (filled) return t;
    filled = true;
    for (const char* view : {"V_bSettle", "V_bSettleMemo"}) ExecSqlPlain(ProgramSchema(true).view(QLatin1String(view))->text);
    for (const char* name : {"P_bSettle", "P_bSettle_D"})
        ExecSqlPlain(ReplacingFbText(ProgramSchema(true).procedure(QLatin1String(name))->text));
    CurOperator.OperatorName = QStringLiteral("bench");
    MVars->InputDateText = QStringLiteral("2024-12-01");
    // repairShop loaded the formats before this one was set, so they are registered and loaded
    // again once the sales number format is in the unit's row.
    ExecSqlPlain("update cComUnit set OutBase_Fmt='XS;YYMM-00001' where ComUnit_ID='1'");
    RunSave([](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    DBVarObj->LoadNumberFormats();
    SysPara.PermitOut = QStringLiteral("N");
    SysPara.NeedAudit = QStringLiteral("N");
    SysPara.OutArith = QStringLiteral("F");
    SysPara.Store_Fix = QStringLiteral("Y");
    // Store 1 and client C7 are the ones orderToSettle draws from and sells to, so both must exist
    // before its first save.
    ExecSqlPlain("insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 1, 'S1')");
    ExecSqlPlain("insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) values ('1', 'C7', 'client 7', '01')");
    // Each part gets ten batches: the ten one-row selects from rdb$database supply n = 1 to 10,
    // and List_No = i * 10 + n stays unique, part 0 having 1 to 10 and part 1 having 11 to 20. A
    // batch holds 1000 less 20 taken out, so 9,800 of each part remain and the requisitions cannot
    // run short. The second loop adds the services FW900000 to FW900059.
    exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                        "insert into aMaterial (Material_ID, Material_Name, Material_BigType, Use_Flag, Retail_Price) values "
                        "('G' || lpad(:i, 7, '0'), 'part ' || :i, '01', 'Y', 12); "
                        "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, "
                        "Back_Num, Unit_Price, StorePos_ID, iBillType_ID, Audit_State) select '1', :i * 10 + n, 'IN' || n, :i + 1, "
                        "dateadd(n day to date '2023-01-01'), 'G' || lpad(:i, 7, '0'), 1000, 20, 0, 5, 1, 1, 'V' from "
                        "(select 1 as n from rdb$database union all select 2 from rdb$database union all select 3 from rdb$database "
                        "union all select 4 from rdb$database union all select 5 from rdb$database union all select 6 from rdb$database "
                        "union all select 7 from rdb$database union all select 8 from rdb$database union all select 9 from rdb$database "
                        "union all select 10 from rdb$database); i = i + 1; end "
                        "i = 0; while (i < 60) do begin insert into aMaterial (Material_ID, Material_Name, Material_BigType, Use_Flag) "
                        "values ('FW9' || lpad(:i, 5, '0'), 'service ' || :i, 'FW', 'Y'); i = i + 1; end end")
             .arg(kGoods));
    // Ten rows make a document, and its amounts stand on the first row only: 10 rows of 2 at 8
    // give 160. Where r is a multiple of 100 only 100 is paid, so every tenth document owes 60. As
    // the client is the document number modulo 1000, the debts fall on C0, C10, C20 and so on, 100
    // documents each, while C7 owes nothing. The million rows go in as ten statements of 100,000.
    for (int part = 0; part < 10; ++part)
        exec(QStringLiteral("execute block as declare r integer = %1; begin while (r < %2) do begin "
                            "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, PerOut_Date, "
                            "Out_UnitPrice, outList_No, OutInWare_No, OStorePos_ID, Client_ID2, OShould_Amt, OReal_Amt, oBillType_ID) "
                            "values ('1', 'P' || lpad(:r / 10, 7, '0'), :r + 1, mod(:r, 10) + 1, 'G' || lpad(mod(:r * 7, %3), 7, '0'), "
                            "2, dateadd(mod(:r / 10, 700) day to date '2023-01-01'), 8, 1, 'IN1', 1, 'C' || mod(:r / 10, 1000), "
                            "iif(mod(:r, 10) = 0, 160, 0), iif(mod(:r, 100) = 0, 100, iif(mod(:r, 10) = 0, 160, 0)), 1); "
                            "r = r + 1; end end")
                 .arg(part * kSalesRows / 10)
                 .arg((part + 1) * kSalesRows / 10)
                 .arg(kGoods));
    // Settlement s belongs to repair order s + 1, whose number is built the same way as in
    // repairShop. The repairman is mod(s + l, 20), which spreads the 500,000 lines evenly: 25,000
    // for each of M0 to M19. A line is worth 50 at 10 percent, so it earns 5.
    exec(QStringLiteral("execute block as declare s integer = 0; declare l integer; begin while (s < %1) do begin l = 1; "
                        "while (l <= %2) do begin "
                        "insert into bSettle (ComUnit_ID, Settle_No, RowNo, Material_ID, Settle_Num, UnitPrice, Work_Time, Fix_Man, "
                        "Fix_Per, Settle_Date, Client_ID, Fix_No) values ('1', 'S' || lpad(:s, 7, '0'), :l, 'FW9' || lpad(:l, 5, '0'), "
                        "1, 50, 2, 'M' || mod(:s + :l, 20), 10, dateadd(mod(:s, 700) day to date '2023-01-01'), "
                        "'C' || mod(:s, 1000), 'WX' || lpad(:s + 1, 9, '0')); l = l + 1; end s = s + 1; end end")
             .arg(kSettlements)
             .arg(kSettleLines));
    // Firebird doesn't refresh an index's selectivity as rows are inserted. Without this the
    // optimizer would plan the queries from figures taken before the bulk load.
    for (const char* index : {"IDX_AOUTMEMO_CLIENT", "IDX_AOUTMEMO_NO", "IDX_BSETTLE1"})
        exec(QStringLiteral("set statistics index ") + QLatin1String(index));
    return t;
}

// A new repair order with 100 parts drawn for it by a requisition: the settlement's parts.
TSettlement orderToSettle(int n) {
    // The order has to be saved first: its new number, written into o.fixNo, is what ties both the
    // requisition and the settlement to it.
    TRepairOrder o;
    o.sendCarMan = QStringLiteral("client 7"), o.clientID = QStringLiteral("C7"), o.carNo = QStringLiteral("苏B1");
    o.clientTypeID = QStringLiteral("01"), o.upCarDate = QDate(2024, 12, 1);
    o.lines = {{1, QStringLiteral("FW900000"), QStringLiteral("service 0"), {}, {}, {}, {}, {}, 50}};
    SaveNewRepairOrder(o, QStringLiteral("P"), QDate(2024, 12, 1), QStringLiteral("bench"));
    TSaleDoc d;
    d.unit = QStringLiteral("1"), d.client = QStringLiteral("C7"), d.clientType = QStringLiteral("01"), d.storeID = QStringLiteral("1");
    d.outDate = QStringLiteral("2024-12-01"), d.outName = QStringLiteral("bench"), d.fixNo = o.fixNo;
    for (int i = 0; i < 100; ++i) {
        TSaleLine l;
        // 37 has no factor in common with 50,000, so the 100 goods of a requisition all differ,
        // and successive values of n draw different ones. For n = 0 the second part is G0000037;
        // for n = 1 the first is G0003700.
        l.goods = QStringLiteral("G%1").arg((n * 100 + i) * 37 % kGoods, 7, 10, QLatin1Char('0'));
        l.name = QStringLiteral("part");
        l.qty = QStringLiteral("1"), l.price = l.unitPrice = QStringLiteral("12"), l.agio = QStringLiteral("1"), l.storeID = QStringLiteral("1");
        d.lines << l;
    }
    // Worked out once all the lines are in, since the sum is taken from the document. The same
    // amount is entered as received, so the requisition leaves no debt.
    d.shouldAmt = d.realAmt = QString::number(SaleShouldAmt(d));
    const QString req = SaveSale(MainDatabase(), d);
    TSettlement s;
    // The settlement carries the requisition's number, not one of its own. Its parts are the sales
    // rows already saved under that number.
    s.no = req, s.fixNo = o.fixNo, s.clientID = QStringLiteral("C7"), s.clientName = QStringLiteral("client 7");
    s.clientTypeID = QStringLiteral("01"), s.workMan = s.signMan = QStringLiteral("bench"), s.settleDate = QDate(2024, 12, 1);
    // The keys of the parts' rows are assigned during the save, so they are read back here;
    // without them the settlement could not point to the rows it reprices.
    QSqlQuery parts = SqlExec(MainDatabase(), "select Order_ID, Material_ID from aOutMemo where OutBase_No=? and ComUnit_ID='1' order by RowNo",
                              {req});
    while (parts.next()) {
        TSettleLine p;
        p.orderID = parts.value(0).toInt(), p.materialID = parts.value(1).toString(), p.name = QStringLiteral("part");
        // The requisition sold the parts at 12. Settling at 13 makes every part row a real price
        // change.
        p.unitPrice = p.retailPrice = 13;
        s.parts << p;
    }
    // Sixty services over twenty repairmen, three for each of M0 to M19.
    for (int i = 0; i < 60; ++i) {
        TSettleLine w;
        w.materialID = QStringLiteral("FW9%1").arg(i, 5, 10, QLatin1Char('0'));
        w.name = QStringLiteral("service %1").arg(i);
        w.unitPrice = w.retailPrice = 40, w.workTime = 2, w.fixMan = QStringLiteral("M%1").arg(i % 20), w.fixPer = 10;
        s.services << w;
    }
    // 60 services at 40 and 100 parts at 13 make 3,700, all of it received. The work time does not
    // enter into the sum.
    s.due = s.received = 60 * 40 + 100 * 13;
    return s;
}

// The floor of a settlement: its sales rows, repricings, settlement rows, header, receivable
// and state as bound statements in one transaction, rolled back.
double settlementFloor(const TSettlement& s) {
    // Everything is rolled back, so the real save that follows finds the order and the requisition
    // as they were, and both do their work on the same starting state.
    return RolledBackSeconds([&](SqlTransaction& tx) {
        // New keys continue from the highest one in use. Values in a braced list are evaluated
        // from left to right, so ++row takes effect before 1000 + row is read: the first service
        // gets key + 1 and RowNo 1001. Starting above 1000 keeps the services clear of the
        // requisition's own rows.
        const int key = tx.Value(QStringLiteral("select max(Order_ID) from aOutMemo where ComUnit_ID='1'")).toInt();
        int row = 0;
        for (const TSettleLine& l : s.services)
            tx.RepeatValue(QStringLiteral("insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, "
                                          "Out_UnitPrice, PerOut_Date, OStorePos_ID, Client_ID2, Fix_No) values ('1', ?, ?, ?, ?, 1, ?, ?, 1, ?, ?)"),
                           {s.no, key + ++row, 1000 + row, l.materialID, l.unitPrice, s.settleDate, s.clientID, s.fixNo});
        for (const TSettleLine& l : s.parts)
            tx.RepeatValue(QStringLiteral("update aOutMemo set Out_UnitPrice=?, Retail_Price=? where Order_ID=? and OutBase_No=? and ComUnit_ID='1'"),
                           {l.unitPrice, l.retailPrice, l.orderID, s.no});
        // The settlement's rows are counted afresh from 1, parts before services: parts take 1 to
        // 100 and services 101 to 160.
        row = 0;
        for (const QList<TSettleLine>* lines : {&s.parts, &s.services})
            for (const TSettleLine& l : *lines)
                tx.RepeatValue(QStringLiteral("insert into bSettle (ComUnit_ID, Settle_No, RowNo, Material_ID, Settle_Num, UnitPrice, "
                                              "Work_Time, Fix_Man, Fix_Per, Settle_Date, Client_ID, Fix_No) values ('1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               {s.no, ++row, l.materialID, l.qty, l.unitPrice, l.workTime, l.fixMan, l.fixPer, s.settleDate, s.clientID, s.fixNo});
        // Only the row with RowNo 1 carries the document's amounts, which is also where the debt
        // query further down looks for them.
        tx.Exec(QStringLiteral("update aOutMemo set OShould_Amt=?, OReal_Amt=?, Fix_No=?, Settle_Date=? where OutBase_No=? and ComUnit_ID='1' and RowNo=1"),
                {s.due, s.received, s.fixNo, s.settleDate, s.no});
        tx.Exec(QStringLiteral("update aShouldGet set sGet_Amt=?, sReal_Amt=? where OutListNo=? and ComUnit_ID='1'"), {s.due, s.received, s.no});
        tx.Exec(QStringLiteral("update bCarFix set CurState='S' where Fix_No=? and ComUnit_ID='1'"), {s.fixNo});
        // Comes after the inserts so that the new service rows, which already bear this Fix_No,
        // are marked too.
        tx.Exec(QStringLiteral("update aOutMemo set CurState='S' where Fix_No=? and ComUnit_ID='1'"), {s.fixNo});
    });
}
}  // namespace

// A settlement of 60 service and 100 parts rows saved, against its floor.
static void BM_SettlementSaveOf160Rows(benchmark::State& state) {
    settleShop();
    double saveSeconds = 0, floorSeconds = 0;
    int n = 0;
    for (auto _ : state) {
        // Each round settles an order of its own, because the save is kept. Preparing the order
        // and running the floor happen outside the timer, and with manual time only the seconds
        // passed to SetIterationTime count.
        const TSettlement s = orderToSettle(n++);
        const double floor = settlementFloor(s);
        QElapsedTimer timer;
        timer.start();
        const QString no = SaveSettlement(s);
        const double save = timer.nsecsElapsed() / 1e9;
        // The save must return the requisition's number; any other answer counts as a failure.
        if (no != s.no) state.SkipWithError("not saved");
        saveSeconds += save, floorSeconds += floor;
        state.SetIterationTime(save);
    }
    // The floor is shown as an average per round, while the ratio is taken from the two totals.
    // Five rounds with 0.3 s of saving and 0.2 s of floor give 40 ms and 1.5.
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = saveSeconds / floorSeconds;
}
BENCHMARK(BM_SettlementSaveOf160Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The debt panel of a client with 100 owing documents among 1,000,000 sales rows, against its
// floor: the same rows read by a bare statement.
static void BM_SettlementDebtPanel(benchmark::State& state) {
    settleShop();
    TClientDebtsPanel panel;
    double floorSeconds = 0, panelSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // C10 is one of the clients with debts: its documents 10, 1010, 2010 and so on are all
        // multiples of ten. A client such as C7 would leave the panel empty.
        panel.ShowClientDebts(QStringLiteral("C10"));
        const double shown = timer.nsecsElapsed() / 1e9;
        if (panel.DBGridClientOwe->RecordCount() == 0) state.SkipWithError("no debts");
        timer.restart();
        // The same condition that makes a document owing in the loaded data: a first row whose
        // amount due differs from the amount received. For C10 that is 100 rows of 60 each, shown
        // in the "rows" counter.
        const auto rows = SqlRows(MainDatabase(), QStringLiteral("select OutBase_No, OShould_Amt-OReal_Amt from aOutMemo where Client_ID2=? and RowNo=1 "
                                                                 "and OShould_Amt-OReal_Amt<>0 and ComUnit_ID='1'"),
                                  {QStringLiteral("C10")});
        floorSeconds += timer.nsecsElapsed() / 1e9, panelSeconds += shown;
        state.counters["rows"] = double(rows.size());
        state.SetIterationTime(shown);
    }
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = panelSeconds / floorSeconds;
}
BENCHMARK(BM_SettlementDebtPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 维修提成台帐 over two years (500,000 lines), against its floor: the same sums over the table.
static void BM_CommissionLedgerOverTwoYears(benchmark::State& state) {
    settleShop();
    TFixPrize_F w;
    // The range takes in all 700 days of the loaded settlements as well as 2024-12-01, the date of
    // those saved by the settlement bench, so the ledger has to go through every line.
    w.eStartDate->setDate(QDate(2023, 1, 1));
    w.eEndDate->setDate(QDate(2024, 12, 31));
    double floorSeconds = 0, ledgerSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        w.CalcLedger();
        const double ledger = timer.nsecsElapsed() / 1e9;
        // The data has twenty repairmen, so a grid with fewer than twenty rows has lost some.
        if (w.StringGrid1->RowCount() < 20) state.SkipWithError("no repairmen");
        timer.restart();
        // Each line's commission is rounded to two decimals before it is added, so the total is a
        // sum of rounded amounts. Lines with no repairman or no percentage are left out, among
        // them the parts of the settlements saved by the bench above. The dates are the same as in
        // the window, so both read the same span.
        SqlRows(MainDatabase(), QStringLiteral("select Fix_Man, sum(Settle_Num*UnitPrice), sum(cast(Settle_Num*UnitPrice*Fix_Per/100 as numeric(15,2))) "
                                               "from bSettle where Fix_Per<>0 and Fix_Man<>'' and Settle_Date between ? and ? and "
                                               "ComUnit_ID='1' group by Fix_Man"),
                {QDate(2023, 1, 1), QDate(2024, 12, 31)});
        floorSeconds += timer.nsecsElapsed() / 1e9, ledgerSeconds += ledger;
        state.SetIterationTime(ledger);
    }
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = ledgerSeconds / floorSeconds;
}
BENCHMARK(BM_CommissionLedgerOverTwoYears)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
