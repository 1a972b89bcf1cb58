// Medicine care and goods flow on a drugstore of realistic size.  The whole-store care fill:
// 5,000 batches in stock in the chosen store among 60,000 stock-in rows (used-up batches, other
// stores, another unit), from the store picked to the lines in the grid.  更新状态 of a month
// of 500 lines among a year of months of two units, from the question answered to the status
// column read again.
#include "bench/bench_sql.h"
#include "core/dbvar.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "gsp/goods_flow.h"
#include "gsp/medicine_care.h"
#include "platform/dialog_host.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {
struct CareFlowShop {
    TestDatabase t;
    CareFlowShop() {
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.Need_InAudit = QStringLiteral("N");
        MVars->LogDate = QDate(2025, 3, 5);
        MVars->LogDateText = QStringLiteral("2025-03-05");
        DBVarObj->CurComUnitID = "01";
        CurOperator.OperatorName = "王药师";
        // The care view and numbering belong to the drug series: the login's upgrade makes them.
        if (!FbCatalogue(MainDatabase()).ViewExists(QStringLiteral("V_gMediCare")))
            exec(ProgramSchema(true).view(QStringLiteral("V_gMediCare"))->text);
        exec(ReplacingFbText(ProgramSchema(true).procedure(QStringLiteral("P_GetMaxNo_MediCare"))->text));
        exec("insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 1, '主仓库')");
        exec("insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('01', 2, '门店')");
        exec("execute block as declare i integer = 0; begin while (i < 10000) do begin "
             "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Create_Addr, Use_Flag) values "
             "('G' || lpad(:i, 7, '0'), '药品名称' || :i, '0.25g*24片', '华北制药股份有限公司', 'Y'); i = i + 1; end end");
        // Row i: goods i mod 10,000; rows 0-9,999 in store 1 of unit 01, every other one in stock
        // (5,000 batches); the rest used up, in store 2 or of unit 02.
        exec("execute block as declare i integer = 0; begin while (i < 60000) do begin "
             "insert into aAuditor (ComUnit_ID, List_No, aOrder_ID, InWare_No, Material_ID, StorePos_ID, In_Num, Out_Num, "
             "Unit_Price, In_Date, Audit_State, Batch_No, Valid_Date) values (iif(:i >= 10000 and mod(:i, 5) = 4, '02', '01'), :i, 1, "
             "'RK' || :i, 'G' || lpad(mod(:i, 10000), 7, '0'), iif(:i >= 10000 and mod(:i, 3) = 2, 2, 1), 10, "
             "iif(:i < 10000 and mod(:i, 2) = 0, 4, 10), 2.5, '2024-06-01', 'V', 'B' || :i, '2027-06-30'); "
             "i = i + 1; end end");
        // Twelve months of 500 lines for each unit.
        exec("execute block as declare i integer = 0; begin while (i < 12000) do begin "
             "insert into aMateFlow (ComUnit_ID, List_No, Flow_Date, Material_ID, Duty_Man, Flow_Num, Flow_Fee) values "
             "(iif(:i < 6000, '01', '02'), :i, dateadd(mod(:i / 500, 12) month to date '2025-01-01'), "
             "'G' || lpad(mod(:i, 500) + mod(:i / 500, 3), 7, '0'), '负责人' || mod(:i, 7), 2, 1.5); i = i + 1; end end");
    }
};

// Chooses store `id` in the store picker the fill opens, once the picker's rows are in.
void PickStore(const QString& id, int tries = 500) {
    QTimer::singleShot(tries == 500 ? 0 : 10, [id, tries] {
        auto* p = qobject_cast<TPopCode_F*>(QApplication::activeModalWidget());
        TResultModel* m = p ? p->DBGrid_Code->Model() : nullptr;
        if (!m || m->rowCount() == 0) {
            if (tries == 0) qFatal("no store picker with rows");
            return PickStore(id, tries - 1);
        }
        // The picker's rows carry the store's unit first: the store is found by its own column.
        const int store = m->FieldIndex(QStringLiteral("StorePos_ID"));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, store).trimmed() == id) {
                p->DBGrid_Code->setCurrentIndex(m->index(r, 0));
                p->btnOKClick();
                return;
            }
        qFatal("no such store");
    });
}

CareFlowShop& Shop() {
    static CareFlowShop shop;
    return shop;
}

// 整库选择 of store 1: the store picked, every batch in stock in the grid.
void WholeStoreCareFill(benchmark::State& state) {
    Shop();
    int lines = 0;
    for (auto _ : state) {
        TMediCare_F w;
        w.show();
        QElapsedTimer clock;
        clock.start();
        PickStore(QStringLiteral("1"));
        w.btnAddBatClick();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        lines = w.StringGrid1->RowCount() - 1;
        w.ActionCode = '0';
        w.btnOK->setEnabled(false);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(WholeStoreCareFill)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of the fill: the store's batches in stock summed on their keys alone, every row read.
void FloorStoreBatchesRead(benchmark::State& state) {
    Shop();
    int rows = 0;
    for (auto _ : state) {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select Material_ID,Batch_No,sum(In_Num-Out_Num) from aAuditor where ComUnit_ID='01' "
                                             "and StorePos_ID=1 and Batch_No<>'' group by Material_ID,Batch_No "
                                             "having sum(In_Num-Out_Num)>0"),
                              {});
        rows = 0;
        while (q.next()) ++rows;
    }
    state.counters["rows"] = rows;
}
BENCHMARK(FloorStoreBatchesRead)->Iterations(3)->Unit(benchmark::kMillisecond);

// 更新状态 of March (500 lines) in the reopened month.
void MonthsFlowStatusUpdate(benchmark::State& state) {
    CareFlowShop& shop = Shop();
    for (auto _ : state) {
        TMateFlow_F w;
        if (!w.OpenMonth(QDate(2025, 3, 1), 'E')) qFatal("no March");
        shop.t.dialogs.answers = {IDYES};
        QElapsedTimer clock;
        clock.start();
        w.btnStatusClick();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        w.btnOK->setEnabled(false);
    }
}
BENCHMARK(MonthsFlowStatusUpdate)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// The floor of 更新状态: March's 500 rows written in one statement and their statuses read.
void FloorMonthsStatusWrite(benchmark::State& state) {
    Shop();
    for (auto _ : state) {
        RunSave([](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("update aMateFlow set Flow_Status='Y' where ComUnit_ID='01' and Flow_Date='2025-03-01'"), {});
        });
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Flow_Status from aMateFlow where ComUnit_ID='01' and "
                                                             "Flow_Date='2025-03-01' order by List_No"), {});
        while (q.next()) {
        }
    }
}
BENCHMARK(FloorMonthsStatusWrite)->Iterations(3)->Unit(benchmark::kMillisecond);
}  // namespace
