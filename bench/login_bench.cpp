#include "common/button_edit.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "shell/login.h"
#include "shell/main_window.h"
#include "core/operator.h"
#include "shell/operator_password.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

// From the OK of the login form to a shown main window, on a database whose unit holds
// 100,000 sales rows of two years: schema check, operator, rights, main window, warnings.
static void BM_LoginToMainWindowOver100000SalesRows(benchmark::State& state) {
    TestDatabase t;
    // A shop's database is at the current schema version: the check at login is one query.
    if (!DM_F->CheckDBStruct()) {
        state.SkipWithError("schema upgrade failed");
        return;
    }
    ExecSqlPlain("insert into cComUnit (ComUnit_ID, ComUnit_Name) values ('01', '澜舟大药房总店')");
    ExecSqlPlain(
        "execute block as declare i int = 1; begin while (i <= 100000) do begin "
        "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, PerOut_Num, PerOut_Date, "
        "Out_UnitPrice, Client_ID2) values ('01', 'P' || lpad(:i / 4, 9, '0'), :i, mod(:i, 4), "
        "'M' || lpad(mod(:i, 5000), 6, '0'), 1 + mod(:i, 5), dateadd(-mod(:i, 730) day to date '2026-12-01'), "
        "12.5, 'C' || mod(:i, 300)); i = i + 1; end end");
    if (!SaveOperatorPassword("ADMIN", "abc") || !t.dialogs.shown.isEmpty()) {
        state.SkipWithError(qPrintable(t.dialogs.texts().join('|')));
        return;
    }
    for (auto _ : state) {
        Tlog_F login;
        login.show();
        login.eOperator_ID->setText("ADMIN");
        login.ePassWord->setEnabled(true);
        login.ePassWord->setText("abc");
        login.btnOKClick();
        QApplication::processEvents();
        if (!Main_F || !Main_F->isVisible()) {
            state.SkipWithError(qPrintable("no main window: " + t.dialogs.texts().join('|')));
            break;
        }
        state.PauseTiming();
        delete Main_F;
        CurOperator = TsOperator();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoginToMainWindowOver100000SalesRows)->Unit(benchmark::kMillisecond);
