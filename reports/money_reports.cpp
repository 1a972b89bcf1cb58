// The money reports of the launcher: the cash day report fills this workstation's day rows of
// money in and out, then opens the daily money window of the finance subsystem by name.
#include "reports/report_dispatch.h"

#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_transaction.h"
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
