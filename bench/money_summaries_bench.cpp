// The owner's money summaries on a shop of realistic size: 10,000 clients, 1,000,000 sales rows
// over 2023 and 200,000 receivable rows (each document's own, and as many receipts and other
// income outside documents), and a till of 100,000 movements.  Each runs through its window over
// the year, the grid read with its footer, beside a floor: for the client arrears summary its
// grouped sums alone, read; for the customer receipts summary and the cash journal the rows of
// the statement the window ran, read; for the commission ledger of 500,000 lines its sales
// select, read.
#include "bench/cached_shop.h"
#include "bench/floor_growth.h"
#include "bench/receipt_shop.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "finance/arrears_table.h"
#include "finance/cash_flow.h"
#include "finance/receipts_summary.h"
#include "finance/sale_prize.h"
#include "tests/support/test_database.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <string>
#include <benchmark/benchmark.h>

namespace {
constexpr int kSalesRows = 1000000, kOutside = 100000, kMovements = 100000;

// The year's sales with half the documents paid, and 100,000 rows outside documents: income of
// the types 0 to 5 in turn, a client and a day of the year each.
void fillShop() {
    FillReceiptYear(kSalesRows, kSalesRows / 20);
    ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; BEGIN WHILE (r < %1) DO BEGIN "
                            "INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, EarnType_ID, sReal_Amt, "
                            "OutListNo, Rid_Amt, RidMark, ComeNo) VALUES ('1', 1000000 + :r, 'C' || MOD(:r, 10000), "
                            "DATEADD(MOD(:r, 365) DAY TO DATE '2023-01-01'), IIF(MOD(:r, 6) IN (0, 5), 50, 0), MOD(:r, 6), 30, '-1', 0, 'N', -1); "
                            "r = r + 1; END END")
                            .arg(kOutside));
}

void fillTill() {
    ExecSqlPlain(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE r INTEGER = 0; BEGIN WHILE (r < %1) DO BEGIN "
                            "INSERT INTO aCashFlow (ComUnit_ID, List_No, Biz_Type, Biz_Time, Add_Amt, Rid_Amt, HoldAmt, Input_Man, Remark) "
                            "VALUES ('1', :r + 1, '零售收款', DATEADD(:r * 5 MINUTE TO TIMESTAMP '2023-01-01 08:00:00'), 20, 0, "
                            "20 * (:r + 1), 'bench', ''); r = r + 1; END END")
                            .arg(kMovements));
}

// The floor of the summary: the grouped sums its refill inserts, only read.
double summaryFloorSeconds(bool otherIncome) {
    const QString documents = QStringLiteral("select Client_ID2,sum(OShould_Amt),sum(OReal_Amt),sum(OShould_Amt-OReal_Amt) from aOutMemo "
                                             "where RowNo=1 and ComUnit_ID='1' and PerOut_Date>='2023-01-01' and PerOut_Date<'2024-01-01' "
                                             "group by Client_ID2");
    const QString withOther = QStringLiteral(
        "select u.Party,sum(u.Due),sum(u.Paid) from (select Client_ID2,OShould_Amt,OReal_Amt from aOutMemo where RowNo=1 and "
        "ComUnit_ID='1' and PerOut_Date>='2023-01-01' and PerOut_Date<'2024-01-01' union all select Get_ComName,sGet_Amt,sReal_Amt "
        "from aShouldGet where OutListNo='-1' and ComUnit_ID='1') u (Party,Due,Paid) group by u.Party");
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q = SqlExec(MainDatabase(), otherIncome ? withOther : documents);
    int rows = 0;
    while (q.next()) rows += q.value(1).isValid();
    return timer.nsecsElapsed() / 1e9;
}

void overTheYear(QDateEdit* from, QDateEdit* to) {
    from->setDate(QDate(2023, 1, 1));
    to->setDate(QDate(2023, 12, 31));
}
}  // namespace

// 客户欠款汇总表 of every client over 2023: 0 the documents, 1 with the other income.
static void BM_ArrearsSummaryOverAYear(benchmark::State& state) {
    TestDatabase t;
    fillShop();
    const bool other = state.range(0) == 1;
    double program = 0, floor = 0;
    for (auto _ : state) {
        TSupplyStat_F w;
        w.PageControl1->setCurrentIndex(1);
        overTheYear(w.eStartDate2, w.eEndDate2);
        w.cbUseIniAmt->setChecked(other);
        QElapsedTimer timer;
        timer.start();
        const bool ran = w.RunStatistics();
        w.dxDBGrid2->ReadTotals();
        const double seconds = timer.nsecsElapsed() / 1e9;
        program += seconds;
        state.SetIterationTime(seconds);
        state.counters["rows"] = w.dxDBGrid2->RecordCount();
        if (!ran || w.dxDBGrid2->RecordCount() == 0) state.SkipWithError("the summary listed nothing");
        floor += summaryFloorSeconds(other);
    }
    ReportAgainstFloor(state, other ? "arrears summary with other income" : "arrears summary", kSalesRows, program, floor);
}
BENCHMARK(BM_ArrearsSummaryOverAYear)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The window's statistics over 2023, timed to its grid read with its footer, beside the floor
// of reading the rows of the statement it ran, over a shop of `size` rows; `rows` rows are
// expected in the footer's count on `countField`, any when 0.
template <class Window>
void timeOverTheYear(benchmark::State& state, const std::string& measure, long size, QDateEdit* Window::*from, QDateEdit* Window::*to,
                     bool (Window::*run)(), TResultGrid* Window::*grid, int rows = 0, const char* countField = "") {
    double program = 0, floor = 0;
    for (auto _ : state) {
        Window w;
        overTheYear(w.*from, w.*to);
        QElapsedTimer timer;
        timer.start();
        const bool ran = (w.*run)();
        (w.*grid)->ReadTotals();
        const double seconds = timer.nsecsElapsed() / 1e9;
        program += seconds;
        state.SetIterationTime(seconds);
        const int listed = (w.*grid)->RecordCount();
        state.counters["rows"] = listed;
        const TResultGrid& g = *(w.*grid);
        if (!ran || listed == 0 || (rows && g.FooterText(g.Model()->FieldIndex(QLatin1String(countField))) != QStringLiteral("记录数：%1").arg(rows)))
            state.SkipWithError("the year was not counted");
        timer.restart();
        QSqlQuery q = SqlExec(MainDatabase(), (w.*grid)->CurrentSql(), (w.*grid)->CurrentValues());
        int read = 0;
        while (q.next()) read += q.value(0).isValid();
        floor += timer.nsecsElapsed() / 1e9;
    }
    ReportAgainstFloor(state, measure, size, program, floor);
}

// 客户收款汇总表 of every client over 2023.
static void BM_ReceiptsSummaryOverAYear(benchmark::State& state) {
    TestDatabase t;
    fillShop();
    timeOverTheYear(state, "receipts summary", kSalesRows, &TQryComeSum_F::eStartDate, &TQryComeSum_F::eEndDate, &TQryComeSum_F::RunStatistics, &TQryComeSum_F::dxDBGrid1);
}
BENCHMARK(BM_ReceiptsSummaryOverAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 现金流水查询 over the year's 100,000 movements of the till.
static void BM_CashJournal100000Movements(benchmark::State& state) {
    TestDatabase t;
    OpenReceiptShop(1);
    fillTill();
    timeOverTheYear(state, "cash journal", kMovements, &TCashFlow_F::eStartDate, &TCashFlow_F::eEndDate, &TCashFlow_F::btnOKClick, &TCashFlow_F::dxDBGrid1, kMovements, "List_No");
}
BENCHMARK(BM_CashJournal100000Movements)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {
// The shop of the performance target: 10,000 clients, 1,000,000 sales lines of 2023 (ten a
// document, over 5,000 goods each sold on many days, a document a day in turn), every other document of salesperson
// S1 (500,000 lines) and the rest of four others, and 200,000 receivable rows (each document's
// own of the sale day and one payback within 60 days).  A tenth of S1's documents have their
// commission stored, every other of those paid out.  Generated once per schema.
void generateCommissionYear(QSqlDatabase db) {
    RunOn(db, QStringLiteral("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('1', 'A')"));
    RunOn(db, QStringLiteral("EXECUTE BLOCK AS DECLARE c INTEGER = 0; BEGIN WHILE (c < 10000) DO BEGIN "
                             "INSERT INTO aClient (ComUnit_ID, Client_ID, Client_Name) VALUES ('1', 'C' || :c, 'client ' || :c); "
                             "c = c + 1; END END"));
    RunOn(db, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 5000) DO BEGIN "
        "INSERT INTO aMaterial (Material_ID, Material_Name, Material_Pattern, Cost_Price, Mate_PrizeFix, mFix_Per, SellerLow_Price) "
        "VALUES ('G' || LPAD(:i, 5, '0'), '阿莫西林胶囊' || :i, '0.25g*24', MOD(:i, 50) / 10.0 + 1, 0.5, 60, 1); i = i + 1; END END"));
    RunOn(db, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE r INTEGER = 0; DECLARE d INTEGER; DECLARE sold DATE; BEGIN "
        "WHILE (r < 1000000) DO BEGIN d = :r / 10; sold = DATEADD(MOD(:d, 300) DAY TO DATE '2023-01-01'); "
        "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, PerOut_Date, Client_ID2, Client_Name, Material_ID, PerOut_Num, "
        "Out_UnitPrice, Co_Seller) VALUES ('1', 'P' || LPAD(:d, 8, '0'), :r + 1, MOD(:r, 10) + 1, :sold, 'C' || MOD(:d, 10000), "
        "'client', 'G' || LPAD(MOD(:r * 7 + :d / 300 * 1013, 5000), 5, '0'), MOD(:r, 9) + 1, MOD(:r, 40) / 4.0 + 2.35, "
        "IIF(MOD(:d, 2) = 0, 'S1', 'S' || (2 + MOD(:d / 2, 4)))); "
        "IF (MOD(:r, 10) = 0) THEN BEGIN "
        "INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, EarnType_ID, sReal_Amt, OutListNo) "
        "VALUES ('1', 2 * :d + 1, 'C' || MOD(:d, 10000), :sold, 100, 1, 0, 'P' || LPAD(:d, 8, '0')); "
        "INSERT INTO aShouldGet (ComUnit_ID, GetOrder_ID, Get_ComName, sGet_Date, sGet_Amt, EarnType_ID, sReal_Amt, OutListNo) "
        "VALUES ('1', 2 * :d + 2, 'C' || MOD(:d, 10000), DATEADD(MOD(:d, 60) DAY TO :sold), 0, 1, 100, 'P' || LPAD(:d, 8, '0')); END "
        "IF (MOD(:d, 20) = 0) THEN INSERT INTO rSalePrize (ComUnit_ID, ListNo, C_Seller, PerOut_Date, sGet_Date, "
        "Client_ID, Material_ID, Award_Amt, Forfeit_Amt, Back_Amt, Give_Date, DeDuct_Amt, Deposit_Amt, Mate_PrizePer, Mate_PrizeFix) "
        "VALUES ('1', :r + 1, 'S1', :sold, DATEADD(MOD(:d, 60) DAY TO :sold), 'C' || MOD(:d, 10000), "
        "'G' || LPAD(MOD(:r * 7 + :d / 300 * 1013, 5000), 5, '0'), 1, 0, 0, IIF(MOD(:d, 40) = 0, DATE '2023-12-31', DATE '1900-01-01'), 3, 0, 70, 0); "
        "r = r + 1; END END"));
}
}  // namespace

// 业务员销售提成台帐 of S1 over 2023, every line (全部), from choosing the salesperson to the
// grid standing with its first page and the totals of every line: 0 before any commission of
// the year is stored, 1 with a tenth of its lines stored.  Beside the floor: every line of the
// period visited once inside the database with its goods, counted (what any statement summing
// them does at least).  Also shown: the totals statement in one piece, the first 500 lines in
// ledger order read alone, and every line read (what the ledger read before it went by pages).
static void BM_CommissionLedger500000Lines(benchmark::State& state) {
    TestDatabase t(QStringLiteral("orvomedi"), CachedShop(QStringLiteral("commission-ledger"), 1000000, generateCommissionYear));
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    DBVarObj->CurComUnitID = QStringLiteral("1");
    const QDateTime from(QDate(2023, 1, 1), QTime()), to(QDate(2024, 1, 1), QTime());
    const QVariantList values{QStringLiteral("1"), from, to, QStringLiteral("S1")};
    if (state.range(0) == 0) ExecSqlPlain(QStringLiteral("delete from rSalePrize"));
    const QString visited = QStringLiteral(
        "select count(*) from aOutBackDate g left join aOutMemo a on a.ComUnit_ID=g.ComUnit_ID and a.OutBase_No=g.OutListNo "
        "left join aMaterial b on a.Material_ID=b.Material_ID where g.ComUnit_ID=? and g.Back_Date>=? and g.Back_Date<? and "
        "a.PerOut_Num<>0 and a.Co_Seller=?");
    double program = 0, floor = 0, onePiece = 0, everyLine = 0, firstPage = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        int lines = 0;
        {
            TSalePrize_F w;
            w.btnAddClick();
            w.eYear->setValue(2023);
            w.rbAll->setChecked(true);
            timer.start();
            w.ChooseSeller(QStringLiteral("S1"));
            const double seconds = timer.nsecsElapsed() / 1e9;
            program += seconds;
            state.SetIterationTime(seconds);
            if (w.StringGrid1->Cells(TSalePrize_F::cNo, TSalePrize_F::kFirstRow) != QStringLiteral("1")) state.SkipWithError("the ledger listed nothing");
            lines = w.LineCount();
            state.counters["lines"] = lines;
        }   // closed: its reading stops before the others are timed
        timer.restart();
        if (SqlRows(MainDatabase(), visited, values).value(0).value(0).toInt() != lines) state.SkipWithError("the ledger lost lines");
        floor += timer.nsecsElapsed() / 1e9;
        timer.restart();
        const PrizeRun run = PrizeRunOf({PrizeSheetStyleOf(SysPara.PrizeSheetStyle), RewardMode::ByPayback, SysPara.PercentTax.toDouble() / 100},
                                        PrizeRun::Shown::All);
        SqlRows(MainDatabase(), SalePrizeTotalsSql(run), values);
        onePiece += timer.nsecsElapsed() / 1e9;
        timer.restart();
        SqlRows(MainDatabase(), SalePrizeSalesSql(), values, TSalePrize_F::kPageLines);
        firstPage += timer.nsecsElapsed() / 1e9;
        timer.restart();
        QSqlQuery q = SqlExec(MainDatabase(), SalePrizeSalesSql(), values);
        int read = 0;
        while (q.next()) read += q.value(0).isValid();
        everyLine += timer.nsecsElapsed() / 1e9;
    }
    const double n = double(state.iterations());
    state.counters["totals in one piece ms"] = onePiece * 1e3 / n;
    state.counters["first 500 ms"] = firstPage * 1e3 / n;
    state.counters["every line read ms"] = everyLine * 1e3 / n;
    ReportAgainstFloor(state, state.range(0) == 0 ? "commission ledger" : "commission ledger with stored rows", 500000, program, floor);
}
BENCHMARK(BM_CommissionLedger500000Lines)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
