// Suppliers entered in bulk: 1,000 typed rows over ten new supplier types and provinces saved
// through the batch entry in one transaction, beside its floor (the same suppliers inserted
// bound in one transaction, numbers given).
#include "bench/floor_growth.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/supplier_batch.h"
#include "tests/support/test_database.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <benchmark/benchmark.h>

// Times the batch entry's save of 1,000 supplier rows against a plain bound insert of as many
// rows. Each round fills a new form, clicks OK in code, counts what was saved, then runs the floor
// in a transaction of its own. One database serves all rounds, so names and floor keys carry the
// round number. Only the form's save is reported as the iteration's time; the floor's time is
// summed for the closing comparison.
static void BM_SupplierBatchSaveOf1000(benchmark::State& state) {
    TestDatabase t;
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.OperatorName = QStringLiteral("bench");
    DBVarObj->CurComUnitID = QStringLiteral("01");
    SysPara.UseSupplyType = QStringLiteral("Y");
    double programSeconds = 0, floorSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        TSupplierBat_F form;
        // Typed rows run from 1 to 1000, so rows 0 and 1001 get no supplier.
        form.StringGrid1->SetRowCount(1002);
        for (int r = 1; r <= 1000; ++r) {
            form.setCell(TSupplierBat_F::cName, r, QStringLiteral("供应商%1-%2").arg(round).arg(r));
            // The remainder gives ten names, 0 to 9: rows 10 and 20 both get 类别0.
            form.setCell(TSupplierBat_F::cType, r, QStringLiteral("类别%1").arg(r % 10));
            form.setCell(TSupplierBat_F::cProvince, r, QStringLiteral("省份%1").arg(r % 10));
            form.setCell(12, r, QStringLiteral("人民路%1号").arg(r));
        }
        form.btnOK->setEnabled(true);
        t.dialogs.answers = {IDYES};
        QElapsedTimer timer;
        timer.start();
        form.btnOKClick();
        // Read before the count below, so that checking the result is not timed.
        const double program = timer.nsecsElapsed() / 1e9;
        // The dash ends the round number, so round 1's prefix cannot match a name of round 10.
        if (SqlValue(QStringLiteral("select count(*) from cSupplierCom where SupplierCom_Name starting with ?"),
                            {QStringLiteral("供应商%1-").arg(round)})
                .toInt() != 1000)
            state.SkipWithError("not every supplier saved");
        timer.restart();
        RunSave([round](SqlTransaction& tx) {
            // Round 2, row 5 gets the key F20005; rounds cannot collide while rows stay under
            // 10,000.
            for (int r = 1; r <= 1000; ++r)
                tx.RepeatValue(QStringLiteral("insert into cSupplierCom (ComUnit_ID, SupplierCom_ID, SupplierCom_Name, S_Abbr, Post_Addr, "
                                              "SupplyType_ID, Province_ID, SupplySelf_ID, Supplier_Level, Code_Status, Input_Man) "
                                              "values ('02', ?, ?, 'GYS', ?, '01', '01', ?, '03', '使用', 'bench')"),
                               {QStringLiteral("F%1").arg(round * 10000 + r), QStringLiteral("底%1-%2").arg(round).arg(r),
                                QStringLiteral("人民路%1号").arg(r), QStringLiteral("0101%1").arg(round * 10000 + r)});
        });
        floorSeconds += timer.nsecsElapsed() / 1e9;
        programSeconds += program;
        state.SetIterationTime(program);
    }
    ReportAgainstFloor(state, "supplier batch save", 1000, programSeconds, floorSeconds);
}
BENCHMARK(BM_SupplierBatchSaveOf1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
