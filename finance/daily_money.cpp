// 现金收支日报: the money of each day of a period, and the report of one day's receipts and
// payments.
#include "finance/daily_money.h"

#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "finance/finance_services.h"
#include "finance/money_row_queries.h"
#include "layouts/money_stat_layouts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace {
// A receivable row counts unless it was set against a prepayment ('Y'); rows written before
// the mark existed have none and count.
const char kNotOffset[] = "coalesce(a.RidMark,'')<>'Y'";

// Describes the grid that shows the rows RefillDailyMoney left behind. The five fields name
// columns of V_r_ShouldGet, and MoneyDay serves as both key and count field because the refill
// groups to a single row per day. btnRptDayClick reads the focused day back through the same name,
// so renaming it here means renaming it there.
QueryWindowSpec moneyDaySpec() {
    return {.designSql = QStringLiteral("select * from V_r_ShouldGet\nwhere 1=1 and 1=1 "),
            .fields = {{"MoneyDay", "日期", QueryFieldKind::Date},
                       {"Get_Amt", "当日收入", QueryFieldKind::Real},
                       {"Pay_Amt", "当日支出", QueryFieldKind::Real},
                       {"Remain_Amt", "收支净额", QueryFieldKind::Real},
                       {"BussCount", "业务笔数", QueryFieldKind::Real}},
            .keyField = QStringLiteral("MoneyDay"),
            .countField = QStringLiteral("MoneyDay")};
}
}  // namespace

void RefillDailyMoney(SqlTransaction& tx, const QString& unit, const QDate& from, const QDate& to) {
    // Whole days, whether the columns hold dates or times; one pass over each table.
    const QDateTime begin(from, QTime(0, 0)), end(to.addDays(1), QTime(0, 0));
    // The table holds one unit's period at a time, so it is emptied before the new rows go in.
    // Both statements run on the caller's transaction.
    tx.Exec(QStringLiteral("delete from r_ShouldGet"));
    // The column names do not tell what they hold here: Get_ComName takes the day as text,
    // sShouldGet_Amt the money received, sGet_Amt the money paid and sSurplusGet_Amt the number of
    // movements. A day with receipts of 100 and 50, the 50 marked 'Y', and a payment of 30 gives
    // 100, 30 and 2. Offset rows are zeroed, not filtered out, so a day holding nothing else still
    // gets its row.
    tx.Exec(QStringLiteral("insert into r_ShouldGet(Get_ComName,sShouldGet_Amt,sGet_Amt,sSurplusGet_Amt) "
                           "select cast(u.MoneyDay as varchar(10)),sum(u.Came),sum(u.Went),sum(u.Moved) from ("
                           "select cast(a.sGet_Date as date),case when %1 then coalesce(a.sReal_Amt,0) else 0 end,0,"
                           "case when %1 and coalesce(a.sReal_Amt,0)<>0 then 1 else 0 end "
                           "from aShouldGet a where a.ComUnit_ID=? and a.sGet_Date>=? and a.sGet_Date<? "
                           "union all select cast(p.sPay_Date as date),0,coalesce(p.pReal_Amt,0),"
                           "case when coalesce(p.pReal_Amt,0)<>0 then 1 else 0 end "
                           "from aSupplierPay p where p.ComUnit_ID=? and p.sPay_Date>=? and p.sPay_Date<?"
                           ") u (MoneyDay,Came,Went,Moved) group by u.MoneyDay")
                .arg(QLatin1String(kNotOffset)),
            {unit, begin, end, unit, begin, end});
}

// Keeps to the rules of the refill: offset receivables are left out, and an amount of zero or null
// fails the <>0 test. An SqlError is not caught here but left to btnRptDayClick.
TRowSet DayReportRows(const QString& unit, const QDate& day) {
    const QDateTime begin(day, QTime(0, 0)), end(day.addDays(1), QTime(0, 0));
    // The column names come from the first select, so payments line up by position and carry 0 in
    // the receipt column. The unit is bound last in each half, unlike in RefillDailyMoney, so the
    // value list must follow the order of the question marks.
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral(" select a.EarnType_Name,a.Client_Name,a.sReal_Amt,0 as pReal_Amt,a.HandleMan,a.GetRemark "
                                         " from V_aShouldGet a where a.sGet_Date>=? and a.sGet_Date<? and a.sReal_Amt<>0 and %1 "
                                         " and a.ComUnit_ID=? union all "
                                         " select p.PayType_Name,p.SupplierCom_Name,0,p.pReal_Amt,p.HandleMan,p.SupRemark "
                                         " from V_aSupplierPay p where p.sPay_Date>=? and p.sPay_Date<? and p.pReal_Amt<>0 and p.ComUnit_ID=? ")
                                  .arg(QLatin1String(kNotOffset)),
                          {begin, end, unit, begin, end, unit});
    TRowSet rows;
    rows.fill(q);
    return rows;
}

// The query runs during construction, so RefillDailyMoney has to be finished before the window is
// created.
TQryMoneyDay_F::TQryMoneyDay_F(QWidget* parent) : TQueryWindow(moneyDaySpec(), parent) {
    setObjectName(QStringLiteral("QryMoneyDay_F"));
    // The rows are one unit's period as just refilled: no condition is ever added, and only the
    // buttons stay of the condition panel.
    for (QWidget* w : std::initializer_list<QWidget*>{lField, eField, lTypeHInt, lCondition, eCondition, lValue, eString->parentWidget(),
                                                      lRelation, eRelation, bAppend, bBack, eSql})
        w->hide();
    btnRptDay = new QPushButton(QStringLiteral("日报明细&R"), pButtons);
    btnRptDay->setObjectName(QStringLiteral("btnRptDay"));
    if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(btnRptDay);
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    ShowGroups(*dxDBGrid1, "MoneyDay", "(记录数=0)", {"Get_Amt", "Pay_Amt", "Remain_Amt", "BussCount"});
    connect(btnRptDay, &QPushButton::clicked, this, &TQryMoneyDay_F::btnRptDayClick);
    // Double-clicking a row goes through the button's own click, so a disabled button blocks both
    // ways in.
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, btnRptDay, &QPushButton::click);
    RunQuery();
}

bool TQryMoneyDay_F::btnRptDayClick() {
    // Only the first ten characters are parsed, so "2024-03-05 00:00:00" gives 2024-03-05. Empty
    // text gives an invalid date, which skips the query and ends in the no-records message below.
    const QDate day = QDate::fromString(dxDBGrid1->FocusedText(QStringLiteral("MoneyDay")).left(10), QStringLiteral("yyyy-MM-dd"));
    TRowSet rows;
    if (day.isValid()) {
        UserPrompts().StepProgress(20);
        try {
            rows = DayReportRows(DBVarObj->CurComUnitID, day);
        } catch (const SqlError& e) {
            // The progress display is taken down before the error box opens, since this return
            // skips the common call further down.
            UserPrompts().HideProgress();
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            return false;
        }
        UserPrompts().StepProgress(50);
    }
    UserPrompts().HideProgress();
    if (rows.count() == 0) {
        ShowInfo(QStringLiteral("没有满足条件的记录！"));
        return false;
    }
    // The maker and the date the report launcher set; without it, whoever prints it today.
    const QString maker = MVars->RptMaker.isEmpty() ? CurOperator.OperatorName : MVars->RptMaker;
    const QString date = MVars->RptDate.isEmpty() ? MVars->LogDateText : MVars->RptDate;
    // The rows are moved into the layout, so the emptiness test has to come before this and rows
    // must not be read afterwards.
    auto layout = TRptStatMoney_F::DayReport(std::move(rows), windowTitle(), DBVarObj->CurComUnitName, maker, date,
                                             day.toString(QStringLiteral("yyyy-MM-dd")));
    // The layout is passed a second time as a shared_ptr<void>, which lets the preview hold on to
    // the object the report belongs to after this method has returned.
    RunCommand<void(TReport&, const QString&, std::shared_ptr<void>)>(QStringLiteral("PreviewReport"), layout->report, QStringLiteral("A4"),
                                                                      layout);
    return true;
}

namespace {
// The constant exists for its initialiser, which registers the window during static
// initialisation. The factory ignores the role, so the title is left to the opener.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryMoneyDay_F"), [](const WindowRole&) -> QWidget* { return new TQryMoneyDay_F; });
    return true;
}();
}  // namespace
