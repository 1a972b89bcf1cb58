// Quotations, reservations and contracts on a big shop (50,000 goods, 500,000 stock batches,
// 1,000,000 sales rows, 100,000 quotation, contract and reservation rows): a 500-row quotation
// saved, a 200-row reservation saved with its stock check, and a 300-row contract brought into a
// new sale, each beside its floor (the same rows written or read by statements prepared once).
#include "bench/bench_sql.h"
#include "bench/sales_shop.h"
#include "bench/shop_administrator.h"
#include "core/command_registry.h"
#include "core/mvars.h"
#include "presales/presale_papers.h"

#include <QAction>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
void presaleShop() {
    SalesShop();
    static const bool rows = [] {
        // 33,334 rows of each kind: documents of ten lines over the goods; the reservations hold
        // stock of the main warehouse.
        const struct {
            const char *table, *doc, *columns, *values;
        } kinds[] = {{"aOutPrice", "Price", "", ""}, {"aPact", "Pact", "", ""}, {"aHold", "Hold", ", StorePos_ID, Hold_State", ", 1, 'N'"}};
        for (const auto& k : kinds)
            exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 33334) do begin "
                                "insert into %1 (ComUnit_ID, List_No, %2_No, RowNo, Material_ID, %2_Num, UnitPrice, Client_ID2%3) "
                                "values ('01', :i + 1, 'P' || (:i / 10), mod(:i, 10) + 1, 'G' || lpad(mod(:i * 7, 50000), 7, '0'), 2, 3.5, "
                                "'C' || mod(:i, 700)%4); i = i + 1; end end")
                     .arg(QLatin1String(k.table), QLatin1String(k.doc), QLatin1String(k.columns), QLatin1String(k.values)));
        // Stock of every goods in the main warehouse for the reservations.
        exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 50000) do begin "
                            "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, "
                            "Unit_Price, Audit_State, In_Date) values ('01', 800000 + :i, 'PB' || (:i / 1000), mod(:i, 1000) + 1, "
                            "'G' || lpad(:i, 7, '0'), 1, 1000, 0, 2.5, 'V', '2024-01-01'); i = i + 1; end end"));
        // The contract a sale brings back: 300 rows with nothing delivered yet.
        exec(QStringLiteral("execute block as declare i integer = 0; begin while (i < 300) do begin "
                            "insert into aPact (ComUnit_ID, List_No, Pact_No, RowNo, Material_ID, Pact_Num, Deliver_Num, UnitPrice, "
                            "Retail_Price, Out_Agio, Client_ID2, oBizType_ID, Pact_State) values ('01', 100000 + :i, 'HT300', :i + 1, "
                            "'G' || lpad(:i * 131, 7, '0'), 5, 0, 3.5, 3.5, 1, 'C9', 1, 'N'); i = i + 1; end end"));
        return true;
    }();
    (void)rows;
    ActAsShopAdministrator();
    SysPara.ViewPact = SysPara.ViewHold = SysPara.PermitOut = QStringLiteral("Y");
    MVars->LogDate = QDate(2024, 5, 20);
    MVars->LogDateText = QStringLiteral("2024-05-20");
}

TPresaleHead head(PresaleKind kind) {
    TPresaleHead h;
    h.kind = kind;
    h.unit = QStringLiteral("01");
    h.date = QDate(2024, 5, 20);
    h.client = QStringLiteral("C9");
    h.clientType = QStringLiteral("01");
    h.bizType = QStringLiteral("1");
    h.inputMan = QStringLiteral("管理员");
    h.entryDate = QStringLiteral("2024-05-20");
    h.holdDays = 5;
    h.storeID = QStringLiteral("1");
    h.checkHolds = true;
    return h;
}

// `count` lines over goods far apart, one unit each (the reservation's stock holds them).
QList<TPresaleLine> lines(int count, int seed) {
    QList<TPresaleLine> out;
    for (int i = 0; i < count; ++i) {
        TPresaleLine l;
        l.goods = QStringLiteral("G%1").arg((i * 211 + seed * 17) % 50000, 7, 10, QLatin1Char('0'));
        l.num = 1;
        l.retailPrice = l.unitPrice = 3.5;
        l.agio = 1;
        out << l;
    }
    return out;
}

void BM_QuotationSaveOf500(benchmark::State& state) {
    presaleShop();
    int round = 0;
    for (auto _ : state) SaveNewPresale(MainDatabase(), head(PresaleKind::Price), lines(500, ++round));
}
BENCHMARK(BM_QuotationSaveOf500)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: the same 500 rows inserted by one statement prepared once.
void BM_QuotationSaveOf500Floor(benchmark::State& state) {
    presaleShop();
    const QList<TPresaleLine> rows = lines(500, 1);
    for (auto _ : state) {
        const double seconds = RolledBackSeconds([&](SqlTransaction& tx) {
            QSqlQuery q(tx.Database());
            q.prepare(QStringLiteral("insert into aOutPrice (ComUnit_ID, List_No, Price_No, RowNo, Material_ID, Price_Num, Retail_Price, "
                                     "Out_Agio, UnitPrice, Client_ID2, Price_Date) values ('01', ?, 'FLOOR', ?, ?, ?, ?, ?, ?, 'C9', '2024-05-20')"));
            for (int i = 0; i < rows.size(); ++i) {
                q.addBindValue(900000 + i);
                q.addBindValue(i + 1);
                q.addBindValue(rows[i].goods);
                q.addBindValue(rows[i].num);
                q.addBindValue(rows[i].retailPrice);
                q.addBindValue(rows[i].agio);
                q.addBindValue(rows[i].unitPrice);
                q.exec();
            }
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_QuotationSaveOf500Floor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReservationSaveOf200WithStockCheck(benchmark::State& state) {
    presaleShop();
    int round = 0;
    for (auto _ : state) SaveNewPresale(MainDatabase(), head(PresaleKind::Hold), lines(200, ++round));
}
BENCHMARK(BM_ReservationSaveOf200WithStockCheck)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: the stock check as two queries a row (the warehouse's stock and the other
// reservations), prepared once.
void BM_ReservationStockCheckOf200Floor(benchmark::State& state) {
    presaleShop();
    const QList<TPresaleLine> rows = lines(200, 1);
    for (auto _ : state) {
        const double seconds = RolledBackSeconds([&](SqlTransaction& tx) {
            QSqlQuery stock(tx.Database()), held(tx.Database());
            stock.prepare(QStringLiteral("select sum(In_Num-Out_Num) from aAuditor where Material_ID=? and ComUnit_ID='01' and StorePos_ID=1"));
            held.prepare(QStringLiteral("select sum(Hold_Num-OutH_Num) from aHold where Material_ID=? and ComUnit_ID='01' and StorePos_ID=1 "
                                        "and Hold_No<>'' and Hold_State in ('N','G')"));
            for (const TPresaleLine& l : rows) {
                stock.addBindValue(l.goods);
                stock.exec();
                stock.next();
                held.addBindValue(l.goods);
                held.exec();
                held.next();
            }
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ReservationStockCheckOf200Floor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// 合同信息 of a new sale: the contract picked (the query answers at once) and its 300 rows
// filled with what is left to deliver, stock and prices.
void BM_ContractIntoSaleOf300(benchmark::State& state) {
    presaleShop();
    RegisterCommand<QString()>(QStringLiteral("PickaPact"), [] { return QStringLiteral("HT300"); });
    std::unique_ptr<TOutMemo_F> w(OpenOutMemo('N'));
    w->resize(1024, 700);
    w->show();
    w->btnAddClick();
    for (auto _ : state) w->NInforPact->trigger();
    state.counters["rows"] = w->LastDataRow();
}
BENCHMARK(BM_ContractIntoSaleOf300)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: the contract's 300 rows with what is left of each, read once.
void BM_ContractIntoSaleOf300Floor(benchmark::State& state) {
    presaleShop();
    for (auto _ : state) {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select v.*, Pact_Num-coalesce(Deliver_Num,0) as Left_Num from V_aPact v "
                                                             "where ComUnit_ID=? and Pact_No=? order by RowNo"),
                              {QStringLiteral("01"), QStringLiteral("HT300")});
        int n = 0;
        while (q.next()) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ContractIntoSaleOf300Floor)->Iterations(5)->Unit(benchmark::kMillisecond);
}  // namespace
