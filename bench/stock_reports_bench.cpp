// The manager's stock reports on a shop of realistic size: 50,000 goods, 10 warehouses,
// 1,000,000 stock batches over the last year and 1,000,000 out rows drawn from them.  Each
// report as the operator runs it, against its floor: the one set-based statement alone.
#include "bench/floor_growth.h"
#include "bench/opened_files.h"
#include "bench/preview_clock.h"
#include "common/button_edit.h"
#include "common/query_window.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "printing/preview.h"
#include "reports/report_launcher.h"
#include "reports/residence_days.h"
#include "reports/slow_selling.h"
#include "reports/stock_by_warehouse.h"
#include "reports/stock_list.h"
#include "reports/report_dispatch.h"
#include "reports/stock_history.h"
#include "tests/support/test_database.h"
#include "reports/report_services.h"
#include "reports/analysis_chart.h"
#include "core/schema_data_fixes.h"
#include "reports/analyses_month_sums.h"
#include "sales/sale_save.h"
#include "reports/sales_profit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {
// The shop's stock-in year ends a month before the computer's date, which is the business
// date; its out rows run up to it.
const QDate kToday = QDate::currentDate();
const QString kYearStart = kToday.addDays(-394).toString(QStringLiteral("yyyy-MM-dd"));

// REPORTS_BENCH_SHOP names a copy of a shop built before (the file is made once and kept
// there when it does not exist yet): the shop is built only once over repeated runs.
QString savedShop() { return qEnvironmentVariable("REPORTS_BENCH_SHOP"); }

const QStringList kMonthSumTables{QStringLiteral("aInMonthSum"), QStringLiteral("aOutMonthSum"), QStringLiteral("aProfitMonthSum")};

void setMonthSumTriggers(const char* state) {
    for (const char* trigger : {"TR_AAUDITOR_MONTHSUM", "TR_AOUTMEMO_MONTHSUM", "TR_AOUTMEMO_PROFITSUM"})
        SqlExec(MainDatabase(), QStringLiteral("alter trigger %1 %2").arg(QLatin1String(trigger), QLatin1String(state)));
}

struct StockReportsShop {
    std::unique_ptr<TestDatabase> t;
    OpenedFiles opened;
    StockReportsShop()
        : t(QFile::exists(savedShop()) ? std::make_unique<TestDatabase>(QStringLiteral("orvomedi"), savedShop())
                                       : std::make_unique<TestDatabase>()) {
        SysPara.GoodsTitle = QStringLiteral("药品");
        MVars->LogDate = kToday;
        MVars->LogDateText = kToday.toString(QStringLiteral("yyyy-MM-dd"));
        DBVarObj->CurComUnitID = "01";
        DBVarObj->CurComUnitName = "总店";
        CurOperator.OperatorID = "ADMIN";
        CurOperator.OperatorName = "王店长";
        CurOperator.P1 = true;
        if (QFile::exists(savedShop())) return;
        SqlTransaction tx(MainDatabase());
        tx.Exec("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 10) DO BEGIN "
                "INSERT INTO aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) VALUES ('01', :i, '仓库' || :i); i = i + 1; END END");
        tx.Exec("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 50000) DO BEGIN "
                "INSERT INTO aMaterial (Material_ID, Material_Name, Material_Pattern, Create_Addr, Use_Flag, Material_BigType) "
                "VALUES ('G' || LPAD(:i, 7, '0'), '药品名称' || :i, '0.25g*24片', '华北制药股份有限公司', 'Y', '01'); i = i + 1; END END");
        tx.Commit();
        // Batch i: goods i mod 50,000, warehouse 1 + (i / 50,000) mod 10, stocked in over a
        // year; three batches in twenty still hold stock, the others are sold out.  Out row i
        // takes what batch i gave out, up to a month after it came in, at the batch's price as
        // the sale save copies it (one batch in fifty came in free: its rows carry price 0).
        // The year's rows go in as rows saved before the month sums' triggers, which the upgrade
        // then sums: kept by the triggers row by row and merged, they would leave a million
        // deleted rows of differences for every copy of the shop to clean up first.
        setMonthSumTriggers("inactive");
        for (int part = 0; part < 10; ++part) {
            SqlTransaction fill(MainDatabase());
            fill.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = %1; DECLARE o INTEGER; BEGIN WHILE (i < %2) DO BEGIN "
                                     "o = CASE WHEN MOD(:i, 20) < 3 THEN 1 + MOD(:i, 9) ELSE 10 END; "
                                     "INSERT INTO aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, "
                                     "In_Num, Out_Num, Unit_Price, Audit_State, In_Date, Batch_No) VALUES ('01', :i, 'I' || :i, 1, "
                                     "'G' || LPAD(MOD(:i, 50000), 7, '0'), 1 + MOD(:i / 50000, 10), 10, :o, 2.5, 'V', "
                                     "DATE '%3' + MOD(:i * 7, 365), 'B' || MOD(:i, 97)); "
                                     "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, "
                                     "Out_UnitPrice, Unit_Price, OStorePos_ID, PerOut_Date, oBillType_ID, outList_No, OutInWare_No) VALUES ('01', "
                                     "'O' || (:i / 5), :i, MOD(:i, 5) + 1, 'G' || LPAD(MOD(:i, 50000), 7, '0'), :o, 3.5, "
                                     "CASE WHEN MOD(:i, 50) = 0 THEN 0 ELSE 2.5 END, "
                                     "1 + MOD(:i / 50000, 10), DATE '%3' + MOD(:i * 7, 365) + MOD(:i, 30), 1, :i, 'I' || :i); "
                                     "i = i + 1; END END")
                          .arg(part * 100000)
                          .arg((part + 1) * 100000)
                          .arg(kYearStart));
            fill.Commit();
        }
        setMonthSumTriggers("active");
        for (const SchemaDataFix& fix : SchemaDataFixes(true, QStringLiteral("orvomedi"), MVars->LogDateText))
            if (kMonthSumTables.contains(fix.needs.value(0))) SqlExec(MainDatabase(), fix.sql);
        // The statistics a shop's restored database holds: indexes made on empty tables weigh
        // nothing, and a plan chosen over them is not the one a shop meets.
        for (const char* index : {"IDX_AAUDITOR_STOCK", "IDX_AAUDITOR_GOODS", "IDX_AAUDITOR_STORE", "IDX_AAUDITOR_INDATE", "IDX_AOUTMEMO_BATCH",
                                  "IDX_AOUTMEMO_GOODS", "IDX_AOUTMEMO_STORE", "IDX_AOUTMEMO_DATE"})
            SqlExec(MainDatabase(), QStringLiteral("set statistics index ") + QString::fromLatin1(index));
        if (!savedShop().isEmpty()) {
            // A copy of the file as it stands; the embedded engine has written every committed page.
            const QString file = t->home() + QStringLiteral("Data/orvomedi.fdb");
            QFile::copy(file, savedShop());
        }
    }
};

// A floor: a select run and every row read.
int readAll(const QString& sql) {
    QSqlQuery q = SqlExec(MainDatabase(), sql);
    int rows = 0;
    while (q.next()) ++rows;
    return rows;
}

StockReportsShop& Shop() {
    static StockReportsShop shop;
    return shop;
}

// Seconds from 统计 to the filled cross table of a kind.
double crossTable(QChar kind, const QString& condition, int& rows) {
    double seconds = 0;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<TStoreNum_F*>(QApplication::activeModalWidget());
        if (!f) return;
        QElapsedTimer clock;
        clock.start();
        f->btnOKClick();
        seconds = clock.nsecsElapsed() / 1e9;
        rows = f->StringGrid1->RowCount() - 2;
        f->close();
    });
    OpenStoreNum(kind, QStringLiteral("王店长"), MVars->LogDateText, QStringLiteral(" and a.ComUnit_ID='01' ") + condition,
                 QString(), false);
    return seconds;
}

const QString kMonthOut = QStringLiteral(" and a.PerOut_Date between '%1' and '%2' ")
                             .arg(kToday.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")), kToday.toString(QStringLiteral("yyyy-MM-dd")));

void CrossTableStockOnHand(benchmark::State& state) {
    Shop();
    int rows = 0;
    for (auto _ : state) state.SetIterationTime(crossTable('D', QString(), rows));
    state.counters["goods"] = rows;
}
BENCHMARK(CrossTableStockOnHand)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void CrossTableOutOverAMonth(benchmark::State& state) {
    Shop();
    int rows = 0;
    for (auto _ : state) state.SetIterationTime(crossTable('E', kMonthOut, rows));
    state.counters["goods"] = rows;
}
BENCHMARK(CrossTableOutOverAMonth)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of kind D: the grouped select of the sums alone, every row read.
void FloorCrossTableSelect(benchmark::State& state) {
    Shop();
    QString sums;
    for (int s = 1; s <= 10; ++s) sums += QStringLiteral(",sum(case when a.StorePos_ID=%1 then a.In_Num-a.Out_Num else 0 end)").arg(s);
    const QString sql = QStringLiteral("select a.Material_ID") + sums +
                        QStringLiteral(" from aAuditor a where a.ComUnit_ID='01' group by a.Material_ID order by a.Material_ID");
    int rows = 0;
    for (auto _ : state) rows = readAll(sql);
    state.counters["goods"] = rows;
}
BENCHMARK(FloorCrossTableSelect)->Iterations(3)->Unit(benchmark::kMillisecond);

// 查询 of the slow-selling warning: the refill and the grid.
void SlowSellingRun(benchmark::State& state) {
    Shop();
    TQryUnSalable_F w;
    w.eMaxDays->setValue(30);
    w.eMinPercent->setValue(5);
    for (auto _ : state) w.btnOKClick();
    state.counters["rows"] = w.dxDBGrid1->Model()->rowCount();
}
BENCHMARK(SlowSellingRun)->Iterations(3)->Unit(benchmark::kMillisecond);

void FloorSlowSellingRefill(benchmark::State& state) {
    Shop();
    for (auto _ : state) {
        SqlTransaction tx(MainDatabase());
        RefillUnSalable(tx, QStringLiteral("01"), kToday, 30);
        tx.Commit();
    }
}
BENCHMARK(FloorSlowSellingRefill)->Iterations(3)->Unit(benchmark::kMillisecond);

// 统计 of the residence days to a date: the refill and the grid.
void residenceRun(benchmark::State& state, const QDate& end) {
    Shop();
    TQryResortDays_F w;
    w.eEndDate2->setDate(end);
    for (auto _ : state) w.RunStatistics();
    state.counters["rows"] = w.dxDBGrid1->Model()->rowCount();
}
// Today: only batches holding stock now count; back in time every batch in before the date
// does, its out rows summed up to it.
void ResidenceDaysToToday(benchmark::State& state) { residenceRun(state, kToday); }
void ResidenceDaysToAYearBack(benchmark::State& state) { residenceRun(state, kToday.addYears(-1)); }
BENCHMARK(ResidenceDaysToToday)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ResidenceDaysToAYearBack)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: the refill alone.
void FloorResidenceRefill(benchmark::State& state) {
    Shop();
    const QDate end = state.range(0) ? kToday : kToday.addYears(-1);
    for (auto _ : state) {
        SqlTransaction tx(MainDatabase());
        RefillResortDays(tx, QStringLiteral("01"), end, {}, true);
        tx.Commit();
    }
}
BENCHMARK(FloorResidenceRefill)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// The stock list of one warehouse, every goods (50,000 lines, 2,942 pages), to its first
// preview page.
void StockListToFirstPreviewPage(benchmark::State& state) {
    Shop();
    int pages = 0;
    for (auto _ : state)
        state.SetIterationTime(SecondsToPreview(
            [] {
                PrintStockNumTable(QStringLiteral("仓库1"), QStringLiteral("王店长"), MVars->LogDateText,
                                             QStringLiteral(" and a.ComUnit_ID = '01' and a.StorePos_ID = 1 "), QString(), 'Y', false);
            },
            pages));
    state.counters["pages"] = pages;
}
BENCHMARK(StockListToFirstPreviewPage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void FloorStockListSelect(benchmark::State& state) {
    Shop();
    const QString sql = StockListSql(QStringLiteral(" and a.ComUnit_ID = '01' and a.StorePos_ID = 1 "), QString());
    int rows = 0;
    for (auto _ : state) rows = readAll(sql);
    state.counters["rows"] = rows;
}
BENCHMARK(FloorStockListSelect)->Iterations(3)->Unit(benchmark::kMillisecond);
// The statistics launcher: opened with its tree and the default report's filters.
void LauncherOpening(benchmark::State& state) {
    Shop();
    for (auto _ : state) {
        TBeginRpt_F w;
        w.FillReportTree();
        w.ShowReportOptions();
    }
}
BENCHMARK(LauncherOpening)->Iterations(5)->Unit(benchmark::kMillisecond);

// A launcher report over the last month from 预览/打印 to its preview on the screen (the first
// page laid out); the preview is closed.
double launcherReport(const QString& report, int& pages) {
    TBeginRpt_F w;
    w.FillReportTree();
    w.cbRptName->setEditText(report);
    w.ShowReportOptions();
    w.eStartDate->setDate(kToday.addMonths(-1));
    w.eEndDate->setDate(kToday);
    QElapsedTimer clock;
    clock.start();
    w.btnOKClick();
    const double seconds = clock.nsecsElapsed() / 1e9;
    pages = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TPreview_F*>(top)) {
            pages = p->pages.pageCount();
            p->close();
        }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

void SalesDetailOfAMonthToPreview(benchmark::State& state) {
    Shop();
    int pages = 0;
    for (auto _ : state) state.SetIterationTime(launcherReport(QStringLiteral("销售明细表"), pages));
    state.counters["pages"] = pages;
}
BENCHMARK(SalesDetailOfAMonthToPreview)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void SalesSummaryOfAMonthToPreview(benchmark::State& state) {
    Shop();
    int pages = 0;
    for (auto _ : state) state.SetIterationTime(launcherReport(QStringLiteral("销售情况汇总表"), pages));
    state.counters["pages"] = pages;
}
BENCHMARK(SalesSummaryOfAMonthToPreview)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floors: the two reports' selects alone, every row read.
void FloorSalesDetailSelect(benchmark::State& state) {
    Shop();
    const QString sql =
        QStringLiteral("select a.ComUnit_ID,a.OStorePos_ID,f.StorePos_Name,a.Material_ID,b.Material_Name,c.MaterialBigType_Name,"
                       "e.MaterialUnit_Name,b.Material_Pattern,a.PerOut_Date,sum(a.PerOut_Num) as PerOut_Num,a.Out_UnitPrice,"
                       "sum(a.PerOut_Num*a.Out_UnitPrice) as Out_Amt,a.Client_Name from aOutMemo a"
                       " left join aMaterial b on a.Material_ID=b.Material_ID"
                       " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID"
                       " left join cMaterialUnit e on e.MaterialUnit_ID = b.Material_Unit"
                       " left join aStorePos f on f.StorePos_ID = a.OStorePos_ID and a.ComUnit_ID=f.ComUnit_ID"
                       " where a.ComUnit_ID='01' and a.PerOut_Date>='%1' and a.PerOut_Date<'%2' and b.Material_BigType<>'FW'"
                       " group by a.PerOut_Date,a.OStorePos_ID,a.Material_ID,a.ComUnit_ID,f.StorePos_Name,b.Material_Name,"
                       "c.MaterialBigType_Name,e.MaterialUnit_Name,b.Material_Pattern,a.Out_UnitPrice,a.Client_Name"
                       " order by a.PerOut_Date,a.OStorePos_ID,a.Material_ID")
            .arg(kToday.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")), kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    int rows = 0;
    for (auto _ : state) rows = readAll(sql);
    state.counters["rows"] = rows;
}
BENCHMARK(FloorSalesDetailSelect)->Iterations(3)->Unit(benchmark::kMillisecond);
// The history reports on 5,000 goods of the shop: small class 05 is the first 5,000 codes.
void MarkFiveThousandGoods() {
    static const bool marked = [] {
        SqlExec(MainDatabase(), QStringLiteral("update aMaterial set Material_TinyType='05' where Material_ID<'G0005000'"));
        // The class index weighs the classes as they now stand: one goods in ten is in 01/05.
        SqlExec(MainDatabase(), QStringLiteral("set statistics index IDX_AMATERIAL_CLASS"));
        return true;
    }();
    (void)marked;
}

TStockScope historyScope(const QString& goodsCondition) {
    TStockScope s;
    s.unit = QStringLiteral("01");
    s.goods.add(goodsCondition + QStringLiteral(" and b.Material_BigType<>'FW' "));
    return s;
}

// 库存余额明细表 of one goods over 365 days: the refill and every row read back.
void DailyStockOneGoodsYear(benchmark::State& state) {
    Shop();
    const TStockScope scope = historyScope(QStringLiteral(" and b.Material_ID='G0000001' "));
    int rows = 0;
    for (auto _ : state) {
        RunSave(MainDatabase(), [&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("delete from rKCMemo"));
            FillDailyStock(tx, scope, kToday.addDays(-364), kToday, false, QStringLiteral("G0000001"), QStringLiteral("G0000001"));
        });
        rows = readAll(QStringLiteral("select * from rKCMemo"));
    }
    state.counters["rows"] = rows;
}
BENCHMARK(DailyStockOneGoodsYear)->Iterations(3)->Unit(benchmark::kMillisecond);

// Its floor: the goods' daily movements of both tables grouped, every row read.
void FloorDailyMovementsOneGoods(benchmark::State& state) {
    Shop();
    int rows = 0;
    for (auto _ : state)
        rows = readAll(QStringLiteral("select cast(a.In_Date as date),sum(a.In_Num) from aAuditor a where a.ComUnit_ID='01' and "
                                      "a.Material_ID='G0000001' group by 1 union all select cast(a.PerOut_Date as date),"
                                      "sum(a.PerOut_Num) from aOutMemo a where a.ComUnit_ID='01' and a.Material_ID='G0000001' group by 1"));
    state.counters["rows"] = rows;
}
BENCHMARK(FloorDailyMovementsOneGoods)->Iterations(3)->Unit(benchmark::kMillisecond);

// 进销存一览表 of 5,000 goods over the last month, with a past end (0: yesterday, the closing
// stock rebuilt from the movements up to it) and an end of today (1: the stock the batches
// hold): the refill in its transaction and the report's rows read, taken in turns with its
// floor on the same file. The floor is the same sums as two plain grouped selects led from
// the 5,000 goods (their class index, then each goods' own batches and sales rows), every row
// read: of the batches the period's stock-ins and the stock at the end, of the sales rows the
// period's sales and, for a past end, the rows up to it at their cost. It leaves out the work
// table (emptied, filled and read back) and the commit.
void StockFlowFiveThousandGoods(benchmark::State& state) {
    Shop();
    MarkFiveThousandGoods();
    SysPara.SellerTitle = QStringLiteral("业务员");   // the class rules read the salesperson word
    const bool past = state.range(0) == 0;
    TReportRun r;
    r.in.name = QStringLiteral("进销存一览表");
    r.in.options = ReportOptions(r.in.name);
    r.in.bigType = QStringLiteral("01");
    r.in.tinyType = QStringLiteral("05");
    r.in.start = kToday.addMonths(-1);
    r.in.end = past ? kToday.addDays(-1) : kToday;
    r.f = BuildFragments(r.in);
    const QString from = r.in.start.toString(QStringLiteral("yyyy-MM-dd")), after = r.in.end.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString goods = QStringLiteral(" from aMaterial b join %1 a on a.Material_ID=b.Material_ID where b.Material_BigType='01' "
                                         "and b.Material_TinyType='05' ");
    const QString inPeriod = QStringLiteral("a.In_Date>='%1' and a.In_Date<'%2'").arg(from, after);
    const QString batches =
        QStringLiteral("select a.Material_ID,sum(case when %1 then a.In_Num else 0 end),sum(case when %1 then a.In_Num*a.Unit_Price else 0 end),")
            .arg(inPeriod) +
        (past ? QStringLiteral("sum(case when a.In_Date<'%1' then a.In_Num else 0 end),sum(case when a.In_Date<'%1' then a.In_Num*a.Unit_Price else 0 end)")
                    .arg(after)
              : QStringLiteral("sum(a.In_Num-a.Out_Num),sum((a.In_Num-a.Out_Num)*a.Unit_Price)")) +
        goods.arg(QStringLiteral("aAuditor")) + QStringLiteral("and a.ComUnit_ID='01' group by a.Material_ID");
    // The unit as a value, as the report compares it (its indexes would be read for every goods).
    const QString sales =
        past ? QStringLiteral("select a.Material_ID,sum(case when a.PerOut_Date>='%1' then a.PerOut_Num else 0 end),"
                              "sum(case when a.PerOut_Date>='%1' then a.PerOut_Num*a.Out_UnitPrice else 0 end),sum(a.PerOut_Num),"
                              "sum(a.PerOut_Num*a.Unit_Price)")
                       .arg(from) +
                   goods.arg(QStringLiteral("aOutMemo")) +
                   QStringLiteral("and coalesce(a.ComUnit_ID,'')='01' and a.PerOut_Date<'%1' group by a.Material_ID").arg(after)
             : QStringLiteral("select a.Material_ID,sum(a.PerOut_Num),sum(a.PerOut_Num*a.Out_UnitPrice)") + goods.arg(QStringLiteral("aOutMemo")) +
                   QStringLiteral("and coalesce(a.ComUnit_ID,'')='01' and a.PerOut_Date>='%1' and a.PerOut_Date<'%2' group by a.Material_ID")
                       .arg(from, after);
    std::vector<double> program, floorTimes;
    int rows = 0, floorRows = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        RunSave(MainDatabase(), [&](SqlTransaction& tx) { FillStockFlow(tx, r, kToday); });
        rows = readAll(QStringLiteral("select * from rStatTmp where Amt_1<>0 or Amt_3<>0 or Amt_5<>0 or Amt_7<>0"));
        program.push_back(clock.nsecsElapsed() / 1e9);
        clock.restart();
        floorRows = readAll(batches) + readAll(sales);
        floorTimes.push_back(clock.nsecsElapsed() / 1e9);
        state.SetIterationTime(program.back());
    }
    state.counters["goods"] = rows;
    state.counters["floor rows"] = floorRows;
    ReportMediansAgainstFloor(state, program, floorTimes);
}
BENCHMARK(StockFlowFiveThousandGoods)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// 月份库存表 of 5,000 goods over 12 months, in the launcher's steps.
void MonthStockFiveThousandGoodsYear(benchmark::State& state) {
    Shop();
    MarkFiveThousandGoods();
    const TStockScope scope = historyScope(QStringLiteral(" and b.Material_TinyType='05' "));
    const QList<QDate> cuts = MonthCutOffs(kToday, 26, 12);
    int rows = 0;
    for (auto _ : state) {
        RunSave(MainDatabase(), [](SqlTransaction& tx) { tx.Exec(QStringLiteral("delete from rKCMonth")); });
        const QStringList goods = ScopeGoods(scope);
        FillInSteps(goods, 20000 / 12, [&](SqlTransaction& tx, const QString& first, const QString& last) {
            FillMonthStock(tx, scope, cuts, first, last);
        }, {}, {});
        rows = readAll(QStringLiteral("select * from rKCMonth"));
    }
    state.counters["goods"] = rows;
}
BENCHMARK(MonthStockFiveThousandGoodsYear)->Iterations(3)->Unit(benchmark::kMillisecond);

// Its floor: the stock of those goods summed from both tables, grouped, once.
void FloorMonthStockSums(benchmark::State& state) {
    Shop();
    MarkFiveThousandGoods();
    int rows = 0;
    for (auto _ : state) {
        rows = readAll(QStringLiteral("select a.Material_ID,sum(a.In_Num) from aAuditor a join aMaterial b on a.Material_ID=b.Material_ID "
                                      "where a.ComUnit_ID='01' and b.Material_TinyType='05' group by a.Material_ID"));
        // The unit as a value, as the report compares it (its indexes would be read for every goods).
        rows += readAll(QStringLiteral("select a.Material_ID,sum(a.PerOut_Num) from aOutMemo a join aMaterial b on a.Material_ID=b.Material_ID "
                                       "where coalesce(a.ComUnit_ID,'')='01' and b.Material_TinyType='05' group by a.Material_ID"));
    }
    state.counters["rows"] = rows;
}
BENCHMARK(FloorMonthStockSums)->Iterations(3)->Unit(benchmark::kMillisecond);

// 销售利润表's summary page over the last month: 统计 to the filled grid.
void ProfitSummaryOfAMonth(benchmark::State& state) {
    Shop();
    TQryProfit_F w;
    w.eStartDate->setDate(kToday.addMonths(-1));
    w.eEndDate->setDate(kToday);
    for (auto _ : state) w.RunStatistics();
    state.counters["rows"] = w.grids[TQryProfit_F::Summary]->RecordCount();
}
BENCHMARK(ProfitSummaryOfAMonth)->Iterations(3)->Unit(benchmark::kMillisecond);

// Its floor: the month's sales rows summed per goods alone, every row read.
void FloorProfitSums(benchmark::State& state) {
    Shop();
    const QString sql = QStringLiteral("select a.Material_ID,sum(a.PerOut_Num),sum(a.PerOut_Num*a.Unit_Price),sum(a.PerOut_Num*a.Out_UnitPrice) "
                                       "from aOutMemo a where a.ComUnit_ID='01' and a.PerOut_Date>='%1' and a.PerOut_Date<'%2' "
                                       "group by a.Material_ID")
                            .arg(kToday.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")), kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    int rows = 0;
    for (auto _ : state) rows = readAll(sql);
    state.counters["rows"] = rows;
}
BENCHMARK(FloorProfitSums)->Iterations(3)->Unit(benchmark::kMillisecond);

// Each analysis of 分析图表 for unit 01 and this year (the goods ones for one goods item):
// choosing it in the tree to its chart and data page, against its work-table fill alone.
const TAnalysis* benchAnalysis(benchmark::State& state) {
    static const QList<TAnalysis> list = [] {
        SysPara.SellerTitle = QStringLiteral("业务员");
        return AnalysisList();
    }();
    if (state.range(0) >= list.size()) return nullptr;
    state.SetLabel(list[state.range(0)].node.toStdString());
    return &list[state.range(0)];
}
const TAnalysisInputs kAnalysisInputs{QStringLiteral("01"), QString::number(kToday.year()), QStringLiteral("G0000001")};

void AnalysisToChart(benchmark::State& state) {
    Shop();
    const TAnalysis* a = benchAnalysis(state);
    if (!a) {
        state.SkipWithError("no such analysis");
        return;
    }
    TChart1_F w;
    w.eComUnit_ID->setText(kAnalysisInputs.unit);
    w.eYear->setText(kAnalysisInputs.year);
    w.FMaterialID = kAnalysisInputs.materialID;
    const auto found = w.TreeView1->findItems(a->node, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        state.SkipWithError("not in the tree");
        return;
    }
    w.TreeView1->setCurrentItem(found[0]);
    // The work of every thread (the connections that read beside this one too): the CPU column
    // counts this thread's alone.
    const std::clock_t start = std::clock();
    for (auto _ : state) w.RunAnalysis();
    state.counters["rows"] = w.ChartRows().size();
    state.counters["cpu_all_ms"] = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations());
}
BENCHMARK(AnalysisToChart)->DenseRange(0, 19)->Iterations(3)->Unit(benchmark::kMillisecond);

void FloorAnalysisFill(benchmark::State& state) {
    Shop();
    const TAnalysis* a = benchAnalysis(state);
    if (!a) {
        state.SkipWithError("no such analysis");
        return;
    }
    for (auto _ : state) FillAnalysisTable(MainDatabase(), *a, kAnalysisInputs);
}
BENCHMARK(FloorAnalysisFill)->DenseRange(0, 19)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor of 进销存趋势 (0) and 利润额 (1): the unit's year grouped by month alone, every
// row read (the profit without the purchase-price look-up of rows without a stock-in price);
// the trend's batches (2) and sales rows (3) alone; the month sums kept by the triggers, read
// alone, of the trend (4) and of the profit (5), the statements the analyses run.
void FloorAnalysisGroupedSums(benchmark::State& state) {
    Shop();
    const auto year = [](const char* date) {
        return QStringLiteral(" and %1>='%2-01-01' and %1<'%3-01-01' group by 1").arg(QLatin1String(date)).arg(kToday.year()).arg(kToday.year() + 1);
    };
    const QString in = QStringLiteral("select extract(month from In_Date),sum(In_Num*Unit_Price),sum(Unit_Price*(In_Num-Out_Num)) from aAuditor "
                                      "where ComUnit_ID='01' and Material_ID not like 'FW%'") + year("In_Date");
    const QString sales = QStringLiteral("select extract(month from PerOut_Date),sum(PerOut_Num*Out_UnitPrice) from aOutMemo where ComUnit_ID='01'") +
                          year("PerOut_Date");
    const QString profit = QStringLiteral("select extract(month from PerOut_Date),sum(PerOut_Num*(Out_UnitPrice-Unit_Price)-coalesce(CardFee,0)"
                                          "-coalesce(InvoiceFee,0)) from aOutMemo where ComUnit_ID='01'") + year("PerOut_Date");
    struct Statement {
        QString sql;
        QVariantList values;
    };
    const TMonthSumScope year01{QStringLiteral("01"), kToday.year(), false, true};
    Statement keptIn, keptSales, keptProfit;
    keptIn.sql = MonthSumsSelect(QStringLiteral("aInMonthSum"), {QStringLiteral("In_Amt"), QStringLiteral("Stock_Amt")}, year01, keptIn.values);
    keptSales.sql = MonthSumsSelect(QStringLiteral("aOutMonthSum"), {QStringLiteral("Sale_Amt")}, {year01.unit, year01.year, false, false},
                                    keptSales.values);
    keptProfit.sql = MonthProfitSelect({year01.unit, year01.year, false, false}, keptProfit.values);
    const QList<QList<Statement>> statementsOf{{{in, {}}, {sales, {}}}, {{profit, {}}}, {{in, {}}}, {{sales, {}}}, {keptIn, keptSales}, {keptProfit}};
    const char* const labels[] = {"进销存趋势", "利润额", "进销存趋势 batches", "进销存趋势 sales rows", "进销存趋势 kept sums", "利润额 kept sums"};
    const QList<Statement> statements = statementsOf[state.range(0)];
    state.SetLabel(labels[state.range(0)]);
    int rows = 0;
    for (auto _ : state)
        for (const Statement& st : statements) {
            QSqlQuery q = SqlExec(MainDatabase(), st.sql, st.values);
            for (rows = 0; q.next();) ++rows;
        }
    state.counters["rows"] = rows;
}
BENCHMARK(FloorAnalysisGroupedSums)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond);

// 进销存趋势 (0) and 利润额 (11) after a day of sales (5,000 sales rows, each taking stock from
// its batch, one in fifty without a stock-in price) since they were last run: the run merges
// the day's rows of differences.  Each iteration adds its own day.
void AnalysisAfterADayOfSales(benchmark::State& state) {
    Shop();
    const TAnalysis* a = benchAnalysis(state);
    static int day = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++day;
        RunSave(MainDatabase(), [&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < 5000) DO BEGIN "
                                   "UPDATE aAuditor SET Out_Num = Out_Num + 1 WHERE ComUnit_ID = '01' AND List_No = :i * 97 + %1; "
                                   "INSERT INTO aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, Out_UnitPrice, "
                                   "Unit_Price, OStorePos_ID, PerOut_Date, oBillType_ID) VALUES ('01', 'D%1-' || (:i / 5), 2000000 + %1 * 5000 + :i, "
                                   "MOD(:i, 5) + 1, 'G' || LPAD(MOD(:i * 97, 50000), 7, '0'), 1, 3.5, IIF(MOD(:i, 50) = 0, 0, 2.5), 1, "
                                   "CURRENT_DATE, 1); "
                                   "i = i + 1; END END")
                        .arg(day));
        });
        state.ResumeTiming();
        FillAnalysisTable(MainDatabase(), *a, kAnalysisInputs);
    }
}
BENCHMARK(AnalysisAfterADayOfSales)->Arg(0)->Arg(11)->Iterations(3)->Unit(benchmark::kMillisecond);

// A sale of 1,000 lines saved with the month sums kept by their triggers (1) and with the
// triggers made inactive (0, the save as it stood before them), in the same run.
void SaleSaveOf1000Lines(benchmark::State& state) {
    Shop();
    static const bool ready = [] {
        SqlExec(MainDatabase(), QStringLiteral("update or insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) "
                                               "values ('01', '总店', 'P;YYMM-00001') matching (ComUnit_ID)"));
        RunSave(MainDatabase(), [](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
        SqlExec(MainDatabase(), QStringLiteral("update or insert into aClient (ComUnit_ID, Client_ID, Client_Name, ClientType_ID) "
                                               "values ('01', 'gr001', '普通个人客户', '01') matching (ComUnit_ID, Client_ID)"));
        SysPara.OutArith = QStringLiteral("F");
        return true;
    }();
    (void)ready;
    const bool kept = state.range(0) != 0;
    setMonthSumTriggers(kept ? "active" : "inactive");
    static int next = 0;   // 7,500 goods hold stock: each line of the run takes a goods of its own
    for (auto _ : state) {
        state.PauseTiming();
        TSaleDoc d;
        d.unit = QStringLiteral("01");
        d.client = QStringLiteral("gr001");
        d.clientType = QStringLiteral("01");
        d.storeID = QStringLiteral("1");
        d.outDate = MVars->LogDateText;
        d.outName = QStringLiteral("王店长");
        // Goods whose batches in warehouse 1 hold stock (three in twenty), a different one each line.
        for (int i = 0; i < 1000; ++i, ++next) {
            TSaleLine l;
            l.goods = QStringLiteral("G%1").arg(next % 2500 * 20 + next / 2500 % 3, 7, 10, QLatin1Char('0'));
            l.name = QStringLiteral("药品");
            l.qty = QStringLiteral("1");
            l.price = l.unitPrice = QStringLiteral("3.5");
            l.agio = QStringLiteral("1");
            l.storeID = QStringLiteral("1");
            d.lines << l;
        }
        d.shouldAmt = d.realAmt = QString::number(SaleShouldAmt(d));
        state.ResumeTiming();
        if (SaveSale(MainDatabase(), d).isEmpty()) state.SkipWithError("not saved");
    }
    setMonthSumTriggers("active");
}
BENCHMARK(SaleSaveOf1000Lines)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
