// Customer receipts on a shop of realistic size: 10,000 clients, 1,000,000 sales rows, and
// 2,000 unpaid documents of one client.  The client's open documents as the receipt entry
// lists them, and a receipt marking 200 of them against its floor: the same updates and
// inserts, bound, in one transaction.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"
#include "bench/receipt_shop.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
constexpr int kClients = 10000, kSalesRows = 1000000, kOpen = 2000;

void fillShop() {
    OpenReceiptShop(kClients);
    MVars->InputDateText = QStringLiteral("2024-03-05");
    // Ten rows a document; the paid ones of every client, then the open ones of client C0.
    MVars->ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; DECLARE d INTEGER; DECLARE due DOUBLE PRECISION; BEGIN "
                            "WHILE (r < %1) DO BEGIN d = :r / 10; due = IIF(MOD(:r, 10) = 0, 100, 0); "
                            "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, PerOut_Date, Client_ID2, Client_Name, "
                            "OShould_Amt, OReal_Amt, AmtMode_ID) VALUES ('1', 'P' || LPAD(:d, 8, '0'), :r + 1, MOD(:r, 10) + 1, "
                            "DATE '2023-06-01', IIF(:d < %3, 'C0', 'C' || MOD(:d, %2)), 'client', :due, "
                            "IIF(:d < %3, 0, :due), IIF(:d < %3, 5, 1)); "
                            "IF (MOD(:r, 10) = 0) THEN INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, "
                            "EarnType_ID, sReal_Amt, OutListNo) VALUES ('1', :d + 1, 'C0', DATE '2023-06-01', 100, 1, 0, "
                            "'P' || LPAD(:d, 8, '0')); r = r + 1; END END")
                            .arg(kSalesRows)
                            .arg(kClients)
                            .arg(kOpen));
}

const QString kOpenDocuments = QStringLiteral(
    "select a.OutBase_No,a.PerOut_Date,a.Co_Seller,a.Input_Man,(a.OShould_Amt-a.OReal_Amt) as Owe_Amt from aOutMemo a where "
    "a.RowNo=1 and a.OShould_Amt<>a.OReal_Amt and a.ComUnit_ID=? and a.Client_ID2=? order by a.PerOut_Date,a.OutBase_No");

QStringList openDocuments(QSqlDatabase db) {
    QSqlQuery q(db);
    q.prepare(kOpenDocuments);
    q.addBindValue(QStringLiteral("1"));
    q.addBindValue(QStringLiteral("C0"));
    q.exec();
    QStringList out;
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
}
}  // namespace

static void BM_OpenDocumentsOfAClient(benchmark::State& state) {
    TestDatabase t;
    fillShop();
    for (auto _ : state) {
        const QStringList docs = openDocuments(t.db());
        if (docs.size() != kOpen) state.SkipWithError("not every open document listed");
    }
}
BENCHMARK(BM_OpenDocumentsOfAClient)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ReceiptMarking200Documents(benchmark::State& state) {
    TestDatabase t;
    fillShop();
    QStringList docs = openDocuments(t.db());
    double saveSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        Allotment r;
        r.unit = QStringLiteral("1");
        r.party = QStringLiteral("C0");
        r.date = QStringLiteral("2024-03-05");
        r.amount = 200 * 100;
        const QStringList these = docs.mid(0, 200);
        docs = docs.mid(200);
        for (const QString& no : these) r.rows << AllotRow{no, QStringLiteral("2024-03-05"), 100, 100, QString(), QStringLiteral("bench"), QString(), QString()};
        QElapsedTimer timer;
        timer.start();
        SaveAllotment(t.db(), r);
        const double save = timer.nsecsElapsed() / 1e9;
        saveSeconds += save;
        state.SetIterationTime(save);
        timer.restart();
        // The floor: per document the receivable row and the document's amount, bound, in a
        // transaction that is then rolled back.
        {
            SqlTransaction tx(t.db());
            int key = 900000 + int(docs.size());
            for (const QString& no : these) {
                tx.Exec(QStringLiteral("insert into aShouldGet(ComUnit_ID,GetOrder_ID,Get_ComName,sGet_Amt,EarnType_ID,sReal_Amt,OutListNo) "
                                       "values('1',?,'C0',0,1,0,?)"),
                        {++key, no});
                tx.Exec(QStringLiteral("update aOutMemo set OReal_Amt=OReal_Amt+0 where OutBase_No=? and ComUnit_ID='1' and RowNo=1"), {no});
            }
        }
        floorSeconds += timer.nsecsElapsed() / 1e9;
    }
    state.counters["floor ms"] = floorSeconds * 1e3 / double(state.iterations());
    state.counters["x floor"] = saveSeconds / floorSeconds;
}
BENCHMARK(BM_ReceiptMarking200Documents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
