// The money reports of the launcher: the cash day report fills this workstation's day rows of
// money in and out, then opens the daily money window of the finance subsystem by name; the
// monthly summary fills the year's months and previews them with the running totals.
#include "reports/report_dispatch.h"

#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_transaction.h"
#include "layouts/money_stat_layouts.h"
#include "reports/stat_preview.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
const QString kMoneyDayWindow = QStringLiteral("TQryMoneyDay_F");

// The day of a row's date, and the day a work row holds as its text.
QString dayOf(const QString& column) {
    return AppSetup.IsFirebird() ? QStringLiteral("cast(") + column + QStringLiteral(" as date)") : QStringLiteral("convert(char(10),") + column + QStringLiteral(",23)");
}
QString workDay() {
    return AppSetup.IsFirebird() ? QStringLiteral("cast(substring(r_ShouldGet.Get_ComName from 1 for 10) as date)")
                                 : QStringLiteral("r_ShouldGet.Get_ComName");
}
}  // namespace

void FillMoneyDays(SqlTransaction& tx, const QString& unit, const QDate& start, const QDate& end) {
    const QVariantList range{unit, QDateTime(start, QTime(0, 0)), QDateTime(end.addDays(1), QTime(0, 0))};
    const QString get = QStringLiteral(" and a.ComUnit_ID=? and a.sGet_Date>=? and a.sGet_Date<? ");
    const QString pay = QStringLiteral(" and a.ComUnit_ID=? and a.sPay_Date>=? and a.sPay_Date<? ");
    const QString getDay = QStringLiteral(" where ") + dayOf(QStringLiteral("a.sGet_Date")) + '=' + workDay();
    const QString payDay = QStringLiteral(" where ") + dayOf(QStringLiteral("a.sPay_Date")) + '=' + workDay();
    tx.Exec(QStringLiteral("delete from r_ShouldGet"));
    tx.Exec(QStringLiteral("insert into r_ShouldGet(Get_ComName) select ") + dayOf(QStringLiteral("a.sGet_Date")) +
                QStringLiteral(" from aShouldGet a where 1=1 ") + get + QStringLiteral(" union select ") + dayOf(QStringLiteral("a.sPay_Date")) +
                QStringLiteral(" from aSupplierPay a where 1=1 ") + pay,
            range + range);
    tx.Exec(QStringLiteral("update r_ShouldGet set sShouldGet_Amt=(select sum(a.sReal_Amt) from aShouldGet a") + getDay + get +
                QStringLiteral(" and a.RidMark<>'Y')"),
            range);
    tx.Exec(QStringLiteral("update r_ShouldGet set sGet_Amt=(select sum(a.pReal_Amt) from aSupplierPay a") + payDay + pay + ')', range);
    tx.Exec(QStringLiteral("update r_ShouldGet set sSurplusGet_Amt=(select count(*) from aShouldGet a") + getDay + get +
                QStringLiteral(" and a.RidMark<>'Y' and a.sReal_Amt<>0)+(select count(*) from aSupplierPay a") + payDay + pay +
                QStringLiteral(" and a.pReal_Amt<>0)"),
            range + range);
    tx.Exec(QStringLiteral("update r_ShouldGet set sShouldGet_Amt=0 where sShouldGet_Amt is null"));
    tx.Exec(QStringLiteral("update r_ShouldGet set sGet_Amt=0 where sGet_Amt is null"));
}

void RunMoneyDay(TReportRun& r) {
    // Nothing is filled for a window that is not there to show it.
    if (!HasWindow(kMoneyDayWindow)) {
        HideProgress();
        ShowNotProvided(r.in.name);
        return;
    }
    try {
        RunSave(MainDatabase(), [&](SqlTransaction& tx) { FillMoneyDays(tx, DBVarObj->CurComUnitID, r.in.start, r.in.end); });
    } catch (const SqlError& e) {
        HideProgress();
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    WindowRole role;
    role.title = r.in.name;
    MVars->FormCaption = r.in.name;
    QWidget* w = MakeWindow(kMoneyDayWindow, role);
    HideProgress();
    if (!w || !Main_F) return;
    w->setWindowTitle(r.in.name);
    for (TResultGrid* grid : w->findChildren<TResultGrid*>()) MVars->LoadGridLayout(grid);
    MVars->PrepareForm(w);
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
QString yearOf(const QString& column) {
    QString year;
    DBVarObj->SqlDatePart(QStringLiteral("yyyy"), column, year);
    return year;
}
}  // namespace

void FillMoneyMonths(SqlTransaction& tx, const QString& unit, int year) {
    const QVariantList of{unit, year};
    const QString get = QStringLiteral(" and a.ComUnit_ID=? and ") + yearOf(QStringLiteral("a.sGet_Date")) + QStringLiteral("=? ");
    const QString pay = QStringLiteral(" and a.ComUnit_ID=? and ") + yearOf(QStringLiteral("a.sPay_Date")) + QStringLiteral("=? ");
    tx.Exec(QStringLiteral("delete from r_ShouldGet"));
    tx.Exec(QStringLiteral("insert into r_ShouldGet(Get_ComName) select ") + monthOf(QStringLiteral("a.sGet_Date")) +
                QStringLiteral(" from aShouldGet a where 1=1 ") + get + QStringLiteral(" union select ") + monthOf(QStringLiteral("a.sPay_Date")) +
                QStringLiteral(" from aSupplierPay a where 1=1 ") + pay,
            of + of);
    tx.Exec(QStringLiteral("update r_ShouldGet set sShouldGet_Amt=(select sum(a.sReal_Amt) from aShouldGet a where ") +
                monthOf(QStringLiteral("a.sGet_Date")) + QStringLiteral("=r_ShouldGet.Get_ComName ") + get + QStringLiteral(" and a.RidMark<>'Y')"),
            of);
    tx.Exec(QStringLiteral("update r_ShouldGet set sGet_Amt=(select sum(a.pReal_Amt) from aSupplierPay a where ") +
                monthOf(QStringLiteral("a.sPay_Date")) + QStringLiteral("=r_ShouldGet.Get_ComName ") + pay + ')',
            of);
    tx.Exec(QStringLiteral("update r_ShouldGet set sShouldGet_Amt=0 where sShouldGet_Amt is null"));
    tx.Exec(QStringLiteral("update r_ShouldGet set sGet_Amt=0 where sGet_Amt is null"));
}

void RunMoneyMonth(TReportRun& r) {
    const QString unit = DBVarObj->CurComUnitID;
    // From the beginning up to the end of the year.
    const QDateTime after(QDate(r.in.year + 1, 1, 1), QTime(0, 0));
    const double received =
        MVars->SqlValue(QStringLiteral("select sum(sReal_Amt) from aShouldGet where RidMark<>'Y' and ComUnit_ID=? and sGet_Date<?"), {unit, after})
            .toDouble();
    const double paid =
        MVars->SqlValue(QStringLiteral("select sum(pReal_Amt) from aSupplierPay where ComUnit_ID=? and sPay_Date<?"), {unit, after}).toDouble();
    StepProgress(5);
    try {
        RunSave(MainDatabase(), [&](SqlTransaction& tx) { FillMoneyMonths(tx, unit, r.in.year); });
    } catch (const SqlError& e) {
        HideProgress();
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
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
