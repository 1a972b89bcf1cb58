// The money reports of the launcher: the cash day report has finance refill this workstation's
// day rows of money in and out, then opens the daily money window of the finance subsystem by name; the
// monthly summary fills the year's months and previews them with the running totals.
#include "core/sql_exec.h"
#include "reports/report_dispatch.h"

#include "common/form_preparation.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_transaction.h"
#include "finance/finance_services.h"
#include "layouts/money_stat_layouts.h"
#include "reports/stat_preview.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
const QString kMoneyDayWindow = QStringLiteral("TQryMoneyDay_F");
// A receipt counts unless it was set against a prepayment; rows from before the mark have none.
const char kNotOffset[] = "coalesce(a.RidMark,'')<>'Y'";
}  // namespace

void RunMoneyDay(TReportRun& r) {
    // Nothing is filled for a window that is not there to show it.
    if (!HasWindow(kMoneyDayWindow)) {
        HideProgress();
        ShowNotProvided(r.in.name);
        return;
    }
    try {
        RunSave(MainDatabase(), [&](SqlTransaction& tx) { RefillDailyMoney(tx, DBVarObj->CurComUnitID, r.in.start, r.in.end); });
    } catch (const SqlError& e) {
        HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    WindowRole role;
    role.title = r.in.name;
    MVars->FormCaption = r.in.name;
    QWidget* w = MakeWindow(kMoneyDayWindow, role);
    HideProgress();
    if (!w || !Main_F) return;
    w->setWindowTitle(r.in.name);
    for (TResultGrid* grid : w->findChildren<TResultGrid*>()) grid->LoadGridLayout();
    PrepareForm(w);
    // A new window at every run: each shows the days of its own run.
    QMdiSubWindow* sub = Main_F->MdiArea->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    Main_F->PlaceQueryWindow(sub);
    Main_F->BringToFront(sub);
}

namespace {
// The month of a row's date as "YYYY-MM".
QString monthOf(const QString& column) {
    return AppSetup.IsFirebird() ? QStringLiteral("substring(cast(") + column + QStringLiteral(" as varchar(24)) from 1 for 7)")
                                 : QStringLiteral("convert(char(7),") + column + QStringLiteral(",21)");
}
}  // namespace

void FillMoneyMonths(SqlTransaction& tx, const QString& unit, int year) {
    // The year as whole days, whether the columns hold dates or times; one pass over each table.
    const QDateTime begin(QDate(year, 1, 1), QTime(0, 0)), end(QDate(year + 1, 1, 1), QTime(0, 0));
    tx.Exec(QStringLiteral("delete from r_ShouldGet"));
    tx.Exec(QStringLiteral("insert into r_ShouldGet(Get_ComName,sShouldGet_Amt,sGet_Amt) select u.MoneyMonth,sum(u.Came),sum(u.Went) from ("
                           "select %1,case when %3 then coalesce(a.sReal_Amt,0) else 0 end,0 "
                           "from aShouldGet a where a.ComUnit_ID=? and a.sGet_Date>=? and a.sGet_Date<? "
                           "union all select %2,0,coalesce(a.pReal_Amt,0) "
                           "from aSupplierPay a where a.ComUnit_ID=? and a.sPay_Date>=? and a.sPay_Date<?"
                           ") u (MoneyMonth,Came,Went) group by u.MoneyMonth")
                .arg(monthOf(QStringLiteral("a.sGet_Date")), monthOf(QStringLiteral("a.sPay_Date")), QLatin1String(kNotOffset)),
            {unit, begin, end, unit, begin, end});
}

void RunMoneyMonth(TReportRun& r) {
    const QString unit = DBVarObj->CurComUnitID;
    // From the beginning up to the end of the year.
    const QDateTime after(QDate(r.in.year + 1, 1, 1), QTime(0, 0));
    const double received =
        SqlValue(QStringLiteral("select sum(a.sReal_Amt) from aShouldGet a where %1 and a.ComUnit_ID=? and a.sGet_Date<?").arg(QLatin1String(kNotOffset)),
                       {unit, after})
            .toDouble();
    const double paid =
        SqlValue(QStringLiteral("select sum(pReal_Amt) from aSupplierPay where ComUnit_ID=? and sPay_Date<?"), {unit, after}).toDouble();
    StepProgress(5);
    try {
        RunSave(MainDatabase(), [&](SqlTransaction& tx) { FillMoneyMonths(tx, unit, r.in.year); });
    } catch (const SqlError& e) {
        HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    StepProgress(20);
    TStatPreview run{&TRptStatMoney_F::QuickRepMonth(), QString(),
                     {QStringLiteral("select Get_ComName as MoneyMonth,sShouldGet_Amt as Get_Amt, sGet_Amt as Pay_Amt,"
                                     "sShouldGet_Amt-sGet_Amt as Remain_Amt from r_ShouldGet where 1=1 order by Get_ComName"),
                      {}},
                     {{"lTitle2", r.in.name},
                      {"lComName2", r.f.UnitText},
                      {"lRptMan2", r.f.MakerText},
                      {"lRptDate2", r.f.DateText},
                      {"lStatDate2", QStringLiteral("%1 年").arg(r.in.year)}},
                     {},
                     [=](TBillLayout& l) { TRptStatMoney_F::AddRunningTotals(l, received, paid); }};
    // A year without months of its own still shows what came before it.
    PreviewStatReport(run, received != 0 || paid != 0);
}
