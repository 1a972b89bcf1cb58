// The login's two stock warnings (shortage and validity) on generated shops of 30,000 goods with
// 50,000 stock batches and of ten times that (the big shop: 300,000 goods, 500,000 batches),
// each beside its floor: the same grouped sums alone, on the program's own connection.  The
// memory of the program once both previews stand and their rows are in is given beside the
// login's time.
#include "bench/cached_shop.h"
#include "bench/floor_growth.h"
#include "bench/shop_administrator.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/stock_warnings.h"
#include "goods/stock_warnings.h"
#include "printing/preview.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
// Goods G0000000… in 30 classes and 12 units, one in 20 not in use, lower limits 0…19; batches
// spread over the goods (the first two thirds of them hold two) and three stores, ten in, 0…11
// out, a fifth of them within the validity limit, seven batch numbers a goods item.
void generate(QSqlDatabase db, int goods) {
    const int batches = goods / 3 * 5;
    for (int c = 0; c < 30; ++c)
        RunOn(db, QStringLiteral("update or insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('%1', '类别%1') "
                               "matching (MaterialBigType_ID)")
                    .arg(c, 2, 10, QLatin1Char('0')));
    for (int u = 0; u < 12; ++u)
        RunOn(db, QStringLiteral("update or insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values ('%1', '单位%1') "
                               "matching (MaterialUnit_ID)")
                    .arg(u, 2, 10, QLatin1Char('0')));
    RunOn(db, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                           "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_Pattern, Create_Addr, Cost_Price, "
                           "Retail_Price, Job_Price, Use_Flag, Lowest_Num, Material_BigType, MidType_ID, Material_TinyType, "
                           "Material_Unit, Valid_Year) values ('G' || lpad(:i, 7, '0'), '阿莫西林胶囊' || :i, 'AMXLJN' || :i, "
                           "'0.25g*' || mod(:i, 50), '澜舟制药厂', mod(:i, 400) / 10.0, mod(:i, 500) / 10.0, mod(:i, 450) / 10.0, "
                           "iif(mod(:i, 20) = 19, 'S', 'Y'), mod(:i, 20), lpad(mod(:i, 30), 2, '0'), '-', '01', "
                           "lpad(mod(:i, 12), 2, '0'), 24); i = i + 1; end end")
                .arg(goods));
    for (int from = 0; from < batches; from += 100000)
        RunOn(db, QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                               "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, "
                               "Out_Num, Unit_Price, Audit_State, In_Date, Batch_No, Valid_Date, Create_Date) values ('01', :i, "
                               "'I' || :i, 1, 'G' || lpad(mod(:i, %3), 7, '0'), 1 + mod(:i, 3), 10, mod(:i, 12), 2.5, 'V', "
                               "'2024-01-01', 'B' || mod(:i, 7), iif(mod(:i, 5) = 0, '20240701', '20261231'), '2023-07-01'); "
                               "i = i + 1; end end")
                    .arg(from)
                    .arg(std::min(from + 100000, batches))
                    .arg(goods));
}

// The shop of `goods` goods, generated once per schema and copied for each run.
QString generatedShop(int goods) {
    return CachedShop(QStringLiteral("warnings"), goods, [goods](QSqlDatabase db) { generate(db, goods); });
}

// The program on the shop of `goods` goods, logged in as the administrator of unit '01'; the
// shop of another size is closed first.
void openShop(int goods) {
    static std::unique_ptr<TestDatabase> open;
    static int openGoods = (CloseWithTheApplication(open), 0);
    if (openGoods != goods) {
        open.reset();
        open = std::make_unique<TestDatabase>(QStringLiteral("orvomedi"), generatedShop(goods));
        openGoods = goods;
    }
    ActAsShopAdministrator();
    SysPara.AutoWarn = SysPara.AutoValidDateWarn = QStringLiteral("Y");
}

const QString kUnit = QStringLiteral(" and a.ComUnit_ID = '01' ");
const QString kLimit = QStringLiteral("20240820");

// The floors: the unit's stock summed per goods, and its batches within the validity limit summed
// per batch; counted in the database, or (`read`) every row read by the program.
const QString kShortageSum = QStringLiteral("select Material_ID, sum(In_Num-Out_Num) as Stock from aAuditor where ComUnit_ID='01' "
                                            "group by Material_ID");
const QString kValiditySum = QStringLiteral("select Material_ID, Batch_No, Valid_Date, Create_Date, sum(In_Num-Out_Num) as Stock "
                                            "from aAuditor where ComUnit_ID='01' and Valid_Date<='20240820' and Valid_Date>'0' "
                                            "group by Material_ID, Batch_No, Valid_Date, Create_Date");

double secondsOfSum(const QString& sum, bool read) {
    QElapsedTimer clock;
    clock.start();
    SqlTransaction tx;
    QSqlQuery q = tx.Exec(read ? sum : QStringLiteral("select count(*) from (") + sum + ')');
    int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
    return clock.nsecsElapsed() / 1e9;
}

// The program's resident and peak memory in MB (/proc/self/status); the peak is counted anew
// from `resetPeak`.
double statusMB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

bool rowsStillComing() {
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.contains(QStringLiteral("-background-"))) return true;
    return false;
}

void closePreviews() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TPreview_F*>(w)) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pages every preview to its last page, laying out each page on the way.
void pageToTheEnd() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TPreview_F*>(w)) preview->GoToPage(preview->pages.pageCount());
}

// Waits for the previews' page counts and totals, read beside their rows once asked for.
void countPreviews() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TPreview_F*>(w)) preview->pages.pageCount();
}

// Both warnings as the login runs them, until both previews stand with their first page; the
// floor is the longer of the two grouped sums alone.  Beside it the time until both previews
// have their page count and totals too ("ms counted", asked for as soon as they stand).  The
// memory is taken once the previews' rows are all in, with the previews standing over the main
// window ("MB held"), its peak since the warnings began, and what stays once they are closed;
// after the timed logins, once more what the program holds with both previews paged to their last
// page ("MB at last pages").
// The slowest iteration beside its own floor ("x floor worst") shows how far one login strays.
void LoginWarnings(benchmark::State& state) {
    const int goods = int(state.range(0));
    openShop(goods);
    secondsOfSum(kShortageSum, false);   // the shop's pages read once, as after any earlier work
    double program = 0, counted = 0, floor = 0, worst = 0, held = 0, peak = 0, before = statusMB("VmRSS:");
    for (auto _ : state) {
        const double thisFloor = std::max(secondsOfSum(kShortageSum, false), secondsOfSum(kValiditySum, false));
        floor += thisFloor;
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        LoginWarnings(CurOperator.OperatorName, QStringLiteral("2024-05-20"), kUnit, QStringLiteral("2024-08-20"));
        const double seconds = clock.nsecsElapsed() / 1e9;
        program += seconds;
        worst = std::max(worst, seconds / thisFloor);
        state.SetIterationTime(seconds);
        countPreviews();
        counted += clock.nsecsElapsed() / 1e9;
        while (rowsStillComing()) QThread::msleep(10);
        held = statusMB("VmRSS:");
        peak = statusMB("VmHWM:");
        closePreviews();
    }
    const double after = statusMB("VmRSS:");
    // Once more outside the clock, both previews paged to their end.
    LoginWarnings(CurOperator.OperatorName, QStringLiteral("2024-05-20"), kUnit, QStringLiteral("2024-08-20"));
    pageToTheEnd();
    const double paged = statusMB("VmRSS:");
    closePreviews();
    ReportAgainstFloor(state, "login warnings", goods, program, floor);
    state.counters["x floor worst"] = worst;
    state.counters["ms counted"] = counted * 1000 / double(state.iterations());
    state.counters["MB before"] = before;
    state.counters["MB held"] = held;
    state.counters["MB peak"] = peak;
    state.counters["MB at last pages"] = paged;
    state.counters["MB after"] = after;
}

// Each warning's rows on the program's connection, from the start to the last row read, beside
// its grouped sum read to the last row.
template <class Rows>
void RowsToTheLast(benchmark::State& state, const std::string& measure, const QString& sum, Rows rows) {
    const int goods = int(state.range(0));
    openShop(goods);
    double program = 0, floor = 0;
    int count = 0;
    for (auto _ : state) {
        floor += secondsOfSum(sum, true);
        QElapsedTimer clock;
        clock.start();
        const TRowSet found = rows();
        count = found.count();
        if (count > 0) benchmark::DoNotOptimize(found.value(count - 1, QStringLiteral("Material_ID")));
        const double seconds = clock.nsecsElapsed() / 1e9;
        program += seconds;
        state.SetIterationTime(seconds);
    }
    ReportAgainstFloor(state, measure, goods, program, floor);
    state.counters["rows"] = count;
}

void ShortageToTheLastRow(benchmark::State& state) {
    RowsToTheLast(state, "shortage rows", kShortageSum, [] { return StockShortageRows(MainDatabase(), QString(), kUnit); });
}

void ValidityToTheLastRow(benchmark::State& state) {
    RowsToTheLast(state, "validity rows", kValiditySum,
                  [] { return PeriodWarnRows(MainDatabase(), QStringLiteral("01"), QString(), kUnit, kLimit); });
}
}  // namespace

// All measures on the smaller shop first, then on the big one, which gives their growth.
BENCHMARK(LoginWarnings)->Arg(30000)->ArgName("goods")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ShortageToTheLastRow)->Arg(30000)->ArgName("goods")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ValidityToTheLastRow)->Arg(30000)->ArgName("goods")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoginWarnings)->Arg(300000)->ArgName("goods")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ShortageToTheLastRow)->Arg(300000)->ArgName("goods")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ValidityToTheLastRow)->Arg(300000)->ArgName("goods")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
