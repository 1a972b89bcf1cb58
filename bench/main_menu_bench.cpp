/*
 * Times the main window's menu rules and its operation log query, each benchmark on a TestDatabase
 * of its own. Filling the log and opening the main window happen before the timed loops.
 * OpenMainWindow and Close work on the globals Main_F and CurOperator, so each benchmark has to
 * pair them, and the log query is reached through Main_F.
 */
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/main_window.h"
#include "shell/operation_log_query.h"
#include "tests/support/test_database.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {
// A shop's operation log of some years: 500,000 lines by 20 operators over 1,000 days.
void FillLog() {
    // Day and operator both follow from i, and 20 divides 1000, so one operator's lines fall on
    // every twentieth day, 500 lines on each.
    ExecSqlPlain(
        "execute block as declare i int = 1; begin while (i <= 500000) do begin "
        "insert into sLog (LogID, Opr_Date, Operator_Name, Opr_Text) values (:i, "
        "dateadd(-mod(:i, 1000) day to date '2026-12-01'), '操作员' || mod(:i, 20), "
        "'保存销售出库单 XS' || lpad(:i, 9, '0') || ' 金额 ' || mod(:i, 977)); i = i + 1; end end");
}

void OpenMainWindow() {
    DBVarObj->LoadOperator("ADMIN");
    DBVarObj->CurComUnitID = "01";
    SysPara.SeriesNo = "1";
    SysPara.GoodsTitle = "药品";
    // The result is not kept because the constructor itself sets Main_F, which the next lines and
    // Close rely on.
    new TMain_F;
    Main_F->resize(1200, 800);
    Main_F->show();
}

void Close() {
    delete Main_F;
    CurOperator = TsOperator();
}

TsLogQry_F* OpenLogQuery() { return static_cast<TsLogQry_F*>(Main_F->NVQClick()); }

void Condition(TsLogQry_F* q, const QString& field, const QString& condition) {
    // Setting the index is followed by an explicit eFieldClick, and the condition is looked up
    // only after that. findText matches the whole text exactly, so the space in " =" counts; an
    // unknown text gives -1 and clears the selection.
    q->eField->setCurrentIndex(q->eField->findText(field));
    q->eFieldClick();
    q->eCondition->setCurrentIndex(q->eCondition->findText(condition));
}

int PlainRows(const QString& sql, const QVariantList& values) {
    QSqlQuery query = SqlExec(MainDatabase(), sql, values);
    int n = 0;
    while (query.next()) ++n;
    return n;
}
}  // namespace

// The rules of the menu after a login: every item's visibility and caption.
static void BM_SetupMainMenu(benchmark::State& state) {
    TestDatabase t;
    OpenMainWindow();
    for (auto _ : state) SetupMainMenu();
    Close();
}
BENCHMARK(BM_SetupMainMenu)->Unit(benchmark::kMicrosecond);

// 日志查询 from the menu to its shown window, over a log of 500,000 lines.
static void BM_OperationLogQueryOpens(benchmark::State& state) {
    TestDatabase t;
    FillLog();
    OpenMainWindow();
    for (auto _ : state) {
        if (!OpenLogQuery()) {
            state.SkipWithError(qPrintable(t.dialogs.texts().join('|')));
            break;
        }
        QApplication::processEvents();
        state.PauseTiming();
        // Removing the windows is left untimed, so each round measures an opening with no earlier
        // query window left behind.
        qDeleteAll(Main_F->MdiArea->subWindowList());
        QApplication::processEvents();
        state.ResumeTiming();
    }
    Close();
}
BENCHMARK(BM_OperationLogQueryOpens)->Unit(benchmark::kMillisecond);

// A month of one operator, and 包含 over every line, through the window; each beside the
// same select run plainly, its floor.
static void BM_OperationLogQueries(benchmark::State& state) {
    const bool month = state.range(0) == 0;
    const bool plain = state.range(1) == 1;
    TestDatabase t;
    FillLog();
    OpenMainWindow();
    TsLogQry_F* q = OpenLogQuery();
    if (month) {
        q->cbDate->setChecked(true);
        q->eBeginDate->setDate(QDate(2024, 3, 1));
        q->eEndDate->setDate(QDate(2024, 3, 31));
        Condition(q, "操作员名称", " =");
        q->pCode_Name->setText("操作员7");
    } else {
        Condition(q, "内容", "包含");
        // No log text holds a percent sign, so this finds nothing and every line has to be tested.
        q->eString->setText("50%'");
    }
    q->AddCondition();
    // Written out by hand, so a change to the statement the window builds has to be repeated here.
    const QString sql = month ? " select * from sLog where 1=1  and (Opr_Date between ? and ?) and (Operator_Name = ?)"
                              : " select * from sLog where 1=1  and (Opr_Text like cast(? as varchar(8191)) escape '\\')";
    // The upper bound is the midnight after 31 March, which keeps times during that last day in
    // range.
    const QVariantList values = month ? QVariantList{QDate(2024, 3, 1), QDate(2024, 4, 1), QString("操作员7")}
                                      : QVariantList{QString("%50\\%'%")};
    for (auto _ : state) {
        if (plain) benchmark::DoNotOptimize(PlainRows(sql, values));
        else if (!q->RunQuery()) {
            state.SkipWithError(qPrintable(t.dialogs.texts().join('|')));
            break;
        }
    }
    Close();
}
// The first argument is 0 for the month and 1 for the text search; the second is 1 for the plain
// select.
BENCHMARK(BM_OperationLogQueries)
    ->ArgNames({"contains", "plain"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
