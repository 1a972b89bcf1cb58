// Supplier payments, the payables statement and the invoice statistics on a shop of realistic
// size: 2,000 suppliers and 500,000 stock-in rows (50,000 documents of ten rows), of which
// supplier S0 owes 5,000 documents; 100,000 sales invoice rows, each for a sales line of its
// own, over 10,000 combinations of salesperson, client and goods.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/allotment.h"
#include "finance/go_amt.h"
#include "finance/invoice_queries.h"
#include "finance/money_statement.h"
#include "bench/money_marking.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {
constexpr int kSuppliers = 2000, kStockInRows = 500000, kOpen = 5000, kInvoices = 100000;

void openShop() {
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    DBVarObj->CurComUnitID = QStringLiteral("1");
    MVars->InputDateText = QStringLiteral("2024-03-05");
    ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', 'A')");
}

// The suppliers, and ten rows a stock-in document, the amounts on its first row: S0's first
// 5,000 documents unpaid, every other document paid; one opening payable a supplier.
void fillStockIns() {
    openShop();
    ExecSqlPlain(QStringLiteral("EXECUTE BLOCK AS DECLARE s INTEGER = 0; BEGIN WHILE (s < %1) DO BEGIN "
                                       "INSERT INTO cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name) VALUES ('1', 'S' || :s, 'supplier ' || :s); "
                                       "INSERT INTO aSupplierPay (ComUnit_ID, ListNo, Supplier_Com, PayType_ID, InListNo, sPay_Amt, pReal_Amt, sPay_Date) "
                                       "VALUES ('1', :s + 1, 'S' || :s, 0, '-1', 50, 0, DATE '2023-01-02'); s = s + 1; END END")
                            .arg(kSuppliers));
    ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; DECLARE d INTEGER; DECLARE due DOUBLE PRECISION; BEGIN "
                            "WHILE (r < %1) DO BEGIN d = :r / 10; due = IIF(MOD(:r, 10) = 0, 100, 0); "
                            "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, Supplier_Com, In_Date, In_Num, "
                            "Unit_Price, Should_Amt, Real_Amt, AmtMode_ID) VALUES ('1', :r + 1, 'I' || LPAD(:d, 8, '0'), MOD(:r, 10) + 1, "
                            "'G' || MOD(:r, 1000), IIF(:d < %3, 'S0', 'S' || MOD(:d, %2)), DATEADD(MOD(:d, 365) DAY TO DATE '2023-01-01'), "
                            "10, 10, :due, IIF(:d < %3, 0, :due), IIF(:d < %3, 5, 1)); r = r + 1; END END")
                            .arg(kStockInRows)
                            .arg(kSuppliers)
                            .arg(kOpen));
}

// A sales line a sales invoice row: client C(r mod 1000), goods G(r / 1000 mod 10), the
// client's salesperson; lines and invoices over 2023.
void fillInvoices() {
    openShop();
    ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; DECLARE c INTEGER; BEGIN "
                            "WHILE (r < %1) DO BEGIN c = MOD(:r, 1000); "
                            "IF (:r < 1000) THEN INSERT INTO aClient (ComUnit_ID, Client_ID, Client_Name) VALUES ('1', 'C' || :c, 'client ' || :c); "
                            "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, Client_ID2, Co_Seller, oBillType_ID, "
                            "PerOut_Num, Out_UnitPrice, PerOut_Date) VALUES ('1', 'P' || LPAD(:r, 8, '0'), :r + 1, 1, "
                            "'G' || MOD(:r / 1000, 10), 'C' || :c, 'S' || MOD(:c, 10), 1, 10, 3, DATEADD(MOD(:r, 365) DAY TO DATE '2023-01-01')); "
                            "INSERT INTO aSaleInvoice (ComUnit_ID, Order_ID, RowNo, OutBase_No, Material_ID, InVoice_Date, InVoice_Num) "
                            "VALUES ('1', :r + 1, 1, 'P' || LPAD(:r, 8, '0'), 'G' || MOD(:r / 1000, 10), "
                            "DATEADD(MOD(:r, 365) DAY TO DATE '2023-01-01'), IIF(MOD(:r, 7) = 0, 4, 10)); r = r + 1; END END")
                            .arg(kInvoices));
}

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }
}  // namespace

// The payment window of S0 listing his 5,000 open documents, from choosing him to the tree.
static void BM_PaymentTreeOf5000OpenDocuments(benchmark::State& state) {
    TestDatabase t;
    fillStockIns();
    for (auto _ : state) {
        TGoAmt_F w;
        w.show();
        w.btnAddClick();
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                box->setTextValue(QStringLiteral("1000"));
                box->accept();
            }
        });
        QElapsedTimer timer;
        timer.start();
        w.ChooseParty(QStringLiteral("S0"), QStringLiteral("supplier 0"));
        state.SetIterationTime(seconds(timer));
        if (w.dxTreeList1->topLevelItemCount() != kOpen) state.SkipWithError("not every open document listed");
    }
}
BENCHMARK(BM_PaymentTreeOf5000OpenDocuments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A payment marking 200 of S0's documents, against its floor.
static void BM_PaymentMarking200Documents(benchmark::State& state) {
    TestDatabase t;
    fillStockIns();
    QStringList docs;
    for (const QVariantList& row : SqlRows(t.db(), QStringLiteral("select InWare_No from aAuditor where ComUnit_ID='1' and Supplier_Com='S0' "
                                                                  "and aOrder_ID=1 and Should_Amt<>Real_Amt order by In_Date,InWare_No"), {}))
        docs << row[0].toString().trimmed();
    BenchMarking200Documents(state, t.db(), kPaymentSide, QStringLiteral("S0"), docs);
}
BENCHMARK(BM_PaymentMarking200Documents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

namespace {
// The floor of the statement: its sources' grouped sums alone, read: the suppliers' documents,
// and with the other expenses their payables without a document besides.
double statementFloorSeconds(QSqlDatabase db, const QDate& upTo, bool otherExpenses) {
    QElapsedTimer timer;
    timer.start();
    const QDateTime end(upTo.addDays(1), QTime(0, 0));
    SqlRows(db, QStringLiteral("select Supplier_Com,sum(Should_Amt),sum(Real_Amt) from aAuditor where aOrder_ID=1 and Supplier_Com<>'' "
                               "and In_Date<? and ComUnit_ID='1' group by Supplier_Com"),
            {end});
    if (otherExpenses)
        SqlRows(db, QStringLiteral("select Supplier_Com,sum(sPay_Amt),sum(pReal_Amt) from aSupplierPay where InListNo='-1' and ComUnit_ID='1' "
                                   "group by Supplier_Com"),
                {});
    return seconds(timer);
}
}  // namespace

// 付款提示表 of every supplier up to a date: 0 their documents, 1 with the other expenses.
static void BM_PayablesStatement2000Suppliers(benchmark::State& state) {
    TestDatabase t;
    fillStockIns();
    const QDate upTo(2024, 3, 5);
    double programSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        RunSave(t.db(), [&](SqlTransaction& tx) { RefillPayablesStatement(tx, QStringLiteral("1"), upTo, QString(), state.range(0) == 1); });
        const int rows = SqlRows(t.db(), QStringLiteral("select count(*) from r_SupplierPay where sSurplus_Amt<>0"), {})[0][0].toInt();
        const double program = seconds(timer);
        programSeconds += program;
        state.SetIterationTime(program);
        if (rows == 0) state.SkipWithError("no supplier owed");
        floorSeconds += statementFloorSeconds(t.db(), upTo, state.range(0) == 1);
    }
    ReportAgainstFloor(state, state.range(0) == 1 ? "statement with other expenses" : "statement", kSuppliers, programSeconds, floorSeconds);
}
BENCHMARK(BM_PayablesStatement2000Suppliers)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {
// The floor to beat: the result rows refilled, then per row three sums read and the row
// updated, each statement bound.  Each of those sums reads every invoice row (nothing indexes
// them by goods or client), so only the first `timed` rows are worked through: the time per
// row, of as many rows as there are.
constexpr int kTimedRows = 20;
double statisticsRowByRowSeconds(QSqlDatabase db, const QDate& from, const QDate& to) {
    QElapsedTimer timer;
    timer.start();
    const QDateTime begin(from, QTime(0, 0)), end(to.addDays(1), QTime(0, 0));
    SqlTransaction tx(db);
    tx.Exec(QStringLiteral("delete from rInvoiceNum"));
    tx.Exec(QStringLiteral("insert into rInvoiceNum(Co_Seller,Client_ID,Client_Name,Client_Property,Material_ID,Material_Name,Material_Pattern,"
                           "PerOut_Num,InVoice_Num,InVoice_UnNum,InVoice_BackNum) select distinct Co_Seller,Client_ID,Client_Name,"
                           "Client_Property,Material_ID,Material_Name,Material_Pattern,0,0,0,0 from V_aSaleInvoice where ComUnit_ID='1'"));
    QSqlQuery combos(db);
    combos.exec(QStringLiteral("select Co_Seller,Client_ID,Material_ID from rInvoiceNum"));
    QList<QVariantList> keys;
    while (combos.next()) keys << QVariantList{combos.value(0), combos.value(1), combos.value(2)};
    const double refill = seconds(timer);
    timer.restart();
    const QString k = QStringLiteral(" and Co_Seller=? and Client_ID=? and Material_ID=? and InVoice_Date>=? and InVoice_Date<?");
    for (const QVariantList& key : keys.mid(0, kTimedRows)) {
        const QVariantList values = key + QVariantList{begin, end};
        const double sold = tx.RepeatValue(QStringLiteral("select first 1 PerOut_Num from V_aSaleInvoice where RowNo=1 and PerOut_Num>0") + k, values).toDouble();
        const double invoiced = tx.RepeatValue(QStringLiteral("select sum(InVoice_Num) from V_aSaleInvoice where InVoice_Num>0") + k, values).toDouble();
        const double back = tx.RepeatValue(QStringLiteral("select -1*sum(InVoice_Num) from V_aSaleInvoice where InVoice_Num<0") + k, values).toDouble();
        tx.Exec(QStringLiteral("update rInvoiceNum set PerOut_Num=?,InVoice_Num=?,InVoice_UnNum=?,InVoice_BackNum=? "
                               "where Co_Seller=? and Client_ID=? and Material_ID=?"),
                QVariantList{sold, invoiced, sold - invoiced + back, back} + key);
    }
    const double perRow = seconds(timer) / double(std::min<qsizetype>(kTimedRows, keys.size()));
    tx.Commit();
    return refill + perRow * double(keys.size());
}
}  // namespace

// The sales invoice statistics over 2023: 0 as the window runs them, 1 row by row (the floor,
// its time per row of a sample of them times the rows).
static void BM_InvoiceStatisticsOver100000Rows(benchmark::State& state) {
    TestDatabase t;
    fillInvoices();
    const QDate from(2023, 1, 1), to(2023, 12, 31);
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.SetIterationTime(statisticsRowByRowSeconds(t.db(), from, to));
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        RunSave(t.db(), [&](SqlTransaction& tx) { RefillInvoiceStatistics(tx, kSaleInvoiceStat, QStringLiteral("1"), {}, false, from, to); });
        const int rows = SqlRows(t.db(), QStringLiteral("select count(*) from rInvoiceNum where PerOut_Num>0"), {})[0][0].toInt();
        state.SetIterationTime(seconds(timer));
        if (rows != 10000) state.SkipWithError("not every combination counted");
    }
}
BENCHMARK(BM_InvoiceStatisticsOver100000Rows)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
