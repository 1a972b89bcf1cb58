// Four tills selling the same goods item through the shop's Firebird server at once, 300 sales
// each, with a cashier's short pause (0-20 ms) between two sales: how long the save keeps the
// cashier waiting (median, 99th percentile and longest save, saves over 2 s and over 5 s), how
// many saves ran again, and how many sales were given up while stock remained (none should be).
// The server is started by the benchmark on a copy of the fresh database, as the server tests
// start theirs; the stock is ample, so every sale can be saved.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "sales/sale_save.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {
constexpr int kTills = 4, kSalesEach = 300, kStock = 2000;
const QString kPassword = QStringLiteral("Till-Queue-7");

// The shop on the server: unit 1 numbering its sales "XS;YYMM-00001", one goods item with one
// batch of kStock units, the walk-in client, negative stock refused.
const QString kShop = QStringLiteral(
    "insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', '总店', 'XS;YYMM-00001');\n"
    "insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) values ('1', 'gr001', '普通个人客户', '01');\n"
    "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Use_Flag, Material_BigType, Material_TinyType, "
    "MidType_ID, Retail_Price) values ('01010001', '板蓝根颗粒', '10g*20袋', 'Y', '01', '01', '-', 9.5);\n"
    "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, Back_Num, "
    "Unit_Price, StorePos_ID, Batch_No, iBillType_ID, Audit_State) values ('1', 1, 'IN0001', 1, '2024-02-10', '01010001', "
    "%1, 0, 0, 5, 1, '', 1, 'V');\n"
    "update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'N') matching (Para_ID);\n"
    "commit;\n");

// A one-unit POS sale of the goods to the walk-in client, paid in cash.
TSaleDoc oneUnitSale() {
    TSaleLine l;
    l.goods = QStringLiteral("01010001");
    l.name = QStringLiteral("板蓝根颗粒");
    l.pattern = QStringLiteral("10g*20袋");
    l.qty = QStringLiteral("1");
    l.price = l.unitPrice = QStringLiteral("9.5");
    l.agio = QStringLiteral("1");
    l.tax = QStringLiteral("0");
    l.storeID = QStringLiteral("1");
    l.storeName = QStringLiteral("主仓库");
    TSaleDoc d;
    d.unit = QStringLiteral("1");
    d.clientType = QStringLiteral("01");
    d.client = QStringLiteral("gr001");
    d.storeID = QStringLiteral("1");
    d.storeName = QStringLiteral("主仓库");
    d.outDate = QStringLiteral("2024-03-05");
    d.outName = QStringLiteral("收银员");
    d.posPanel = true;
    d.lines = {l};
    d.shouldAmt = d.realAmt = QStringLiteral("9.5");
    return d;
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))];
}

void BM_FourTillsSellingOneGoods(benchmark::State& state) {
    TestDatabase local;   // the program's objects and parameters, as a till holds them
    CurOperator.OperatorName = QStringLiteral("收银员");
    DBVarObj->CurComUnitID = QStringLiteral("1");
    MVars->InputDateText = QStringLiteral("2024-03-05");
    SysPara.PermitOut = QStringLiteral("N");
    SysPara.NeedAudit = SysPara.AccDefAmt = QStringLiteral("N");
    SysPara.OutArith = QStringLiteral("F");
    const TSaleDoc sale = oneUnitSale();
    for (auto _ : state) {
        state.PauseTiming();
        FirebirdServer server;
        QString why = server.StartOnFreshDatabase(kPassword);
        if (why.isEmpty()) why = server.RunScript(kPassword, kShop.arg(kStock));
        if (!why.isEmpty()) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        state.ResumeTiming();
        const int retriesBefore = SaveRetryCount();
        QMutex lock;
        std::vector<double> waits;
        QStringList failures;
        why = server.RunStations(kPassword, QString(), kTills, [&](QSqlDatabase& db, int) {
            for (int i = 0; i < kSalesEach; ++i) {
                QThread::msleep(QRandomGenerator::global()->bounded(20u));   // the next customer is scanned
                QElapsedTimer clock;
                clock.start();
                try {
                    SaveSale(db, sale);
                    const double ms = double(clock.nsecsElapsed()) / 1e6;
                    QMutexLocker l(&lock);
                    waits.push_back(ms);
                } catch (const SqlError& e) {
                    QMutexLocker l(&lock);
                    failures << e.message;
                }
            }
        });
        state.PauseTiming();
        if (!why.isEmpty()) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        std::sort(waits.begin(), waits.end());
        const auto over = [&](double ms) { return double(waits.end() - std::upper_bound(waits.begin(), waits.end(), ms)); };
        state.counters["saved"] = double(waits.size());
        state.counters["given_up"] = double(failures.size());
        state.counters["retries"] = double(SaveRetryCount() - retriesBefore);
        state.counters["median_ms"] = percentile(waits, 0.5);
        state.counters["p99_ms"] = percentile(waits, 0.99);
        state.counters["longest_ms"] = waits.empty() ? 0 : waits.back();
        state.counters["over_2s"] = over(2000);
        state.counters["over_5s"] = over(5000);
        // The batch gave exactly what the saved sales took.
        state.counters["stock_taken"] =
            server.Query(kPassword, QStringLiteral("select cast(Out_Num as integer) from aAuditor where List_No = 1")).toDouble();
        if (!failures.isEmpty()) state.SetLabel(failures.first().left(120).toStdString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FourTillsSellingOneGoods)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}  // namespace
