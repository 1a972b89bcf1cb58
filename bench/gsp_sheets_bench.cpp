// The GSP record sheets on a drugstore of realistic size: 20,000 goods and 300,000 stock-in
// rows over a year of two units.  A month's purchase record from the launcher's call to its
// preview's first page; a week's stock-in record (about 5,000 rows) until every page is laid
// out; and the floor: the month's statement alone, read to its end.
#include "bench/bench_sql.h"
#include "bench/opened_files.h"
#include "bench/preview_clock.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "gsp/gsp_record_print.h"
#include "platform/dialog_host.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
struct GspSheetsShop {
    TestDatabase t;
    OpenedFiles opened;
    GspSheetsShop() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.Need_InAudit = QStringLiteral("N");
        MVars->LogDateText = QStringLiteral("2024-12-31");
        DBVarObj->CurComUnitID = "01";
        DBVarObj->CurComUnitName = "总店";
        CurOperator.OperatorName = "王店长";
        CurOperator.P1 = CurOperator.P3 = true;
        exec("execute block as declare i integer = 0; begin while (i < 50) do begin "
             "insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name) values ('01', 'S' || :i, "
             "'康达医药有限公司' || :i); i = i + 1; end end");
        exec("execute block as declare i integer = 0; begin while (i < 20000) do begin "
             "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Create_Addr, Use_Flag, Material_BigType, "
             "Authorize_No) values ('G' || lpad(:i, 7, '0'), '药品名称' || :i, '0.25g*24片', '华北制药股份有限公司', 'Y', '01', "
             "'国药准字H' || :i); i = i + 1; end end");
        // Row i: goods i mod 20,000, day i mod 366 of 2024; one row in six belongs to unit 02.
        for (int part = 0; part < 3; ++part)
            exec(QStringLiteral("execute block as declare i integer = %1; begin while (i < %2) do begin "
                                "insert into aAuditor (ComUnit_ID, List_No, aOrder_ID, InWare_No, Material_ID, StorePos_ID, "
                                "In_Num, Out_Num, Unit_Price, In_Date, Audit_State, Supplier_Com, Batch_No, Valid_Date, "
                                "Chk_Man, Chk_Conclu) values (iif(mod(:i, 6) = 0, '02', '01'), :i, 1 + mod(:i, 20), "
                                "'RK' || lpad(:i / 20, 6, '0'), 'G' || lpad(mod(:i, 20000), 7, '0'), 1, 10, 0, 2.5, "
                                "dateadd(mod(:i, 366) day to date '2024-01-01'), 'V', 'S' || mod(:i, 50), 'B' || :i, "
                                "'2027-06-30', '李验收', '合格'); i = i + 1; end end")
                     .arg(part * 100000)
                     .arg((part + 1) * 100000));
    }
};

GspSheetsShop& Shop() {
    static GspSheetsShop shop;
    return shop;
}

TGspRecordRequest request(int sheet, const QDate& start, const QDate& end) {
    TGspRecordRequest r;
    r.sheetName = GspSheetName(sheet, SysPara.GoodsTitle);
    r.filter.start = start;
    r.filter.end = end;
    r.dateText = QStringLiteral("统计日期：") + start.toString(Qt::ISODate) + QStringLiteral(" 至 ") + end.toString(Qt::ISODate);
    r.rptMan = QStringLiteral("王店长");
    r.rptDate = QStringLiteral("2024-12-31");
    r.acceptMan = QStringLiteral("赵验收");
    return r;
}

// Sheet 1 (purchase record) of March: about 21,000 rows of unit 01, printed rather than
// shown as a grid.
void MonthsPurchaseRecordToFirstPreviewPage(benchmark::State& state) {
    GspSheetsShop& shop = Shop();
    const TGspRecordRequest r = request(1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    int pages = 0;
    for (auto _ : state) {
        shop.t.dialogs.answers = {IDNO};
        state.SetIterationTime(SecondsToPreview([&] { PrintGspRecord(r); }, pages));
    }
    state.counters["pages"] = pages;
}
BENCHMARK(MonthsPurchaseRecordToFirstPreviewPage)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Sheet 3 (stock-in record) of one week, about 5,000 rows: every page laid out.
void WeeksStockInRecordAllPages(benchmark::State& state) {
    Shop();
    const TGspRecordRequest r = request(3, QDate(2024, 3, 4), QDate(2024, 3, 10));
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double seconds = 0;
        QTimer::singleShot(0, [&] {
            auto* preview = qobject_cast<TPreview_F*>(QApplication::activeModalWidget());
            if (!preview) return;
            preview->pages.layOutAll();
            seconds = clock.nsecsElapsed() / 1e9;
            pages = preview->pages.pageCount();
            preview->reject();
        });
        clock.start();
        PrintGspRecord(r);
        state.SetIterationTime(seconds);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(WeeksStockInRecordAllPages)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: March's purchase-record statement alone, every row read.
void FloorMonthsStatementRead(benchmark::State& state) {
    Shop();
    const TGspRecordRequest r = request(1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    const TGspStatement st = GspSheetStatement(1, r.filter, false, QStringLiteral("01"));
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = SqlExec(MainDatabase(), st.sql, st.values);
        rows = 0;
        while (q.next()) ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(FloorMonthsStatementRead)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
