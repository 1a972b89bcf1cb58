// Customer receipts on a shop of realistic size: 10,000 clients, 1,000,000 sales rows (100,000
// documents, each with its receivable row), and 2,000 unpaid documents of one client.  The
// client's open documents as the receipt entry lists them, and a receipt marking 200 of them
// against its floor (bench/money_marking.h), on a shop where the client owes 4,000 so that
// ten rounds of save and floor find documents still unpaid.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"
#include "bench/money_marking.h"
#include "bench/receipt_shop.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
constexpr int kClients = 10000, kSalesRows = 1000000, kOpen = 2000, kOpenToMark = 4000;

void fillShop(int open) {
    OpenReceiptShop(kClients);
    MVars->InputDateText = QStringLiteral("2024-03-05");
    // Ten rows a document; the paid ones of every client, then the open ones of client C0.
    ExecSqlPlain(QStringLiteral(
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
                            .arg(open));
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
    fillShop(kOpen);
    for (auto _ : state) {
        const QStringList docs = openDocuments(t.db());
        if (docs.size() != kOpen) state.SkipWithError("not every open document listed");
    }
}
BENCHMARK(BM_OpenDocumentsOfAClient)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ReceiptMarking200Documents(benchmark::State& state) {
    TestDatabase t;
    fillShop(kOpenToMark);
    BenchMarking200Documents(state, t.db(), kReceiptSide, QStringLiteral("C0"), openDocuments(t.db()));
}
BENCHMARK(BM_ReceiptMarking200Documents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
