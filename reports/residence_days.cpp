/*
 * Fills the work table rResortDays from the stock-in rows and shows the result in a query window.
 * A run joins the gathered conditions, empties and refills the table inside one transaction,
 * commits, and then opens the grid on the view V_rResortDays with the same conditions. Pending
 * events are processed in the middle of a run, so running_ keeps a second run out and closed_
 * tells the first one that its window has gone. The window class is registered under its name
 * during static initialization.
 */
#include "reports/residence_days.h"

#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// Reads the SysPara switches when it is called, so a window keeps the fields that were switched on
// when it was built.
QueryWindowSpec residenceSpec() {
    using K = QueryFieldKind;
    // A field the condition list leaves out is left out of the grid as well, so these stay offered.
    const auto shownOnly = [](const char* field, const char* label, K kind = K::Text) {
        // Field names are plain ASCII, but the labels are Chinese and would come out garbled if
        // they were read as Latin-1.
        return QueryField{QString::fromLatin1(field), QString::fromUtf8(label), kind, true};
    };
    // The closing "where 1=1" lets every condition be appended with its own leading " and ", even
    // when there is none before it.
    return QueryWindowSpec{
        .designSql = QStringLiteral(" select StorePos_Name,Material_ID,Material_Name,Material_Pattern,Remain_Num,"
                                    "SupplierCom_ID,SupplierCom_Name,In_Date,Resort_Days,Batch_No,Valid_Date,Create_Date,"
                                    "MaterialBigType_Name,MidType_Name,MaterialTinyType_Name from V_rResortDays where 1=1 "),
        .fields = {{QStringLiteral("StorePos_Name"), QStringLiteral("仓库"), K::Code},
                   shownOnly("Material_ID", "商品编号"), shownOnly("Material_Name", "商品名称"),
                   shownOnly("Material_Pattern", "规格型号"), shownOnly("Remain_Num", "库存数", K::Real),
                   shownOnly("SupplierCom_ID", "供应商编号"), shownOnly("SupplierCom_Name", "供应商名称"),
                   shownOnly("In_Date", "入库日期", K::Date), shownOnly("Resort_Days", "滞留天数", K::Number),
                   {QStringLiteral("Batch_No"), QStringLiteral("批号"), K::Text, SysPara.ViewBatch_No.on()},
                   {QStringLiteral("Valid_Date"), QStringLiteral("有效期至"), K::Text, SysPara.ViewValid_Date.on()},
                   {QStringLiteral("Create_Date"), QStringLiteral("生产日期"), K::Text, SysPara.ViewCreate_Date.on()},
                   {QStringLiteral("MaterialBigType_Name"), QStringLiteral("大类"), K::Code},
                   {QStringLiteral("MidType_Name"), QStringLiteral("中类"), K::Code, SysPara.FourDir.on()},
                   {QStringLiteral("MaterialTinyType_Name"), QStringLiteral("小类"), K::Code}},
        .keyField = QStringLiteral("StorePos_Name"),
        .countField = QStringLiteral("Material_ID"),
    };
}

// One insert-select per run: each stock-in row's stock at the end date is what came in
// minus what was taken out of that row up to the end of that day.
QString refillSql(bool firebird, bool holdingNow, const QString& conditions) {
    // Both forms count calendar days from stock-in to the bound end date and ignore the time of
    // day: in on the 1st with the end on the 31st gives 30.
    const QString days = firebird ? QStringLiteral("cast(? as date)-cast(a.In_Date as date)")
                                  : QStringLiteral("datediff(day,a.In_Date,?)");
    // Goes inside the subselect, so with auditing on an unaudited issue does not lower the stock;
    // inAudit filters the stock-in rows themselves.
    const QString outAudit = SysPara.NeedAudit.on() ? QStringLiteral(" and o.Audit_State='V' ") : QString();
    const QString inAudit = SysPara.Need_InAudit.on() ? QStringLiteral(" and a.Audit_State='V' ") : QString();
    // With 100 received and 30 issued up to the end day the row gets 70. Without the coalesce a
    // row that nothing was taken from would get a null stock instead of 100.
    return QStringLiteral("insert into rResortDays(ComUnit_ID,RDList_No,RDInWare_No,Material_ID,StorePos_ID,"
                          "SupplierCom_ID,Batch_No,Valid_Date,Create_Date,In_Date,Remain_Num,Resort_Days) "
                          "select a.ComUnit_ID,a.List_No,a.InWare_No,a.Material_ID,a.StorePos_ID,a.Supplier_Com,"
                          "a.Batch_No,a.Valid_Date,a.Create_Date,a.In_Date,"
                          "a.In_Num-coalesce((select sum(o.PerOut_Num) from aOutMemo o where o.ComUnit_ID=a.ComUnit_ID "
                          "and o.OutList_No=a.List_No and o.OutInWare_No=a.InWare_No and o.PerOut_Date<?") +
           outAudit + QStringLiteral("),0),") + days +
           // The view's names matter only to the operator's conditions; the table alone is faster.
           (conditions.isEmpty() ? QStringLiteral(" from aAuditor a where 1=1 ") : QStringLiteral(" from V_aAuditor a where 1=1 ")) +
           conditions +
           (holdingNow ? QStringLiteral(" and a.In_Num>a.Out_Num ") : QString()) +
           QStringLiteral(" and a.ComUnit_ID=? and a.In_Date<? ") + inAudit;
}
}  // namespace

// Works in the caller's transaction and leaves the commit to it, so the delete and the insert take
// effect together or not at all.
void RefillResortDays(SqlTransaction& tx, const QString& unit, const QDate& end, const SqlPart& conditions, bool firebird) {
    // Midnight after the end day, compared with "<": a movement at 23:59 on that day still counts,
    // one at 00:00 the next day does not.
    const QDateTime endOfDay(end.addDays(1), QTime(0, 0));
    // Up to today only rows that still hold stock can hold any at the end date; with an end
    // date in the past, stock taken out since then still counts.
    const bool holdingNow = QDate::currentDate() <= end;
    // Rows of an earlier run go first, whatever unit they were for; otherwise the insert would add
    // to them.
    tx.Exec(QStringLiteral("delete from rResortDays"));
    // The order follows the question marks in refillSql: the limit for issues, the end date for
    // the day count, the conditions' own values, the unit, and the limit for stock-in.
    QVariantList values{endOfDay, end};
    values += conditions.values;
    values << unit << endOfDay;
    tx.Exec(refillSql(firebird, holdingNow, conditions.sql), values);
}

TQryResortDays_F::TQryResortDays_F(QWidget* parent) : TQueryWindow(residenceSpec(), parent) {
    setObjectName(QStringLiteral("QryResortDays_F"));
    bAppend->setText(QStringLiteral("统计(&Q)"));
    lValue->setText(QStringLiteral("统计值"));
    lEndDate2 = new QLabel(QStringLiteral("截至日期"), pButtons);
    eEndDate2 = new QDateEdit(pButtons);
    eEndDate2->setObjectName(QStringLiteral("eEndDate"));
    eEndDate2->setCalendarPopup(true);
    eEndDate2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The end date starts at MVars->LogDate and falls back to today when that is not valid.
    eEndDate2->setDate(MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate());
    lStating = new QLabel(pButtons);
    lStating->hide();
    btnAddCondi = new QPushButton(QStringLiteral("增加条件"), pButtons);
    btnAddCondi->setObjectName(QStringLiteral("btnAddCondi"));
    btnAddCondi->setAutoDefault(false);
    auto* box = static_cast<QBoxLayout*>(pButtons->layout());
    // Each widget goes in at position 0 and pushes the earlier ones to the right, so the list
    // reads backwards: on screen the button comes first, then the caption, the date and the status
    // text.
    for (QWidget* w : std::initializer_list<QWidget*>{lStating, eEndDate2, lEndDate2, btnAddCondi}) box->insertWidget(0, w);
    // 增加条件 gathers the condition on the line without running the statistics.
    connect(btnAddCondi, &QPushButton::clicked, this, &TQryResortDays_F::AddCondition);
    dxDBGrid1->SetSumColumns({QStringLiteral("Remain_Num")});
    ApplyColumnOptions();
}

// Sets the columns both ways, so a further call after a switch has changed shows or hides them to
// match.
void TQryResortDays_F::ApplyColumnOptions() {
    dxDBGrid1->SetColVisible(QStringLiteral("MidType_Name"), SysPara.FourDir.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Batch_No"), SysPara.ViewBatch_No.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Valid_Date"), SysPara.ViewValid_Date.on());
    dxDBGrid1->SetColVisible(QStringLiteral("Create_Date"), SysPara.ViewCreate_Date.on());
}

void TQryResortDays_F::UpdateActions() {}

// Returns true only when the refill was committed and the grid opened; a run already under way, a
// closed window or an SQL error gives false.
bool TQryResortDays_F::RunStatistics() {
    if (running_) return false;
    running_ = true;
    // Turns null if the window is destroyed while events are processed below; the refill and the
    // grid steps run only while it is still set.
    QPointer<TQryResortDays_F> self(this);
    SqlPart conditions;
    // Texts and values are joined in the same order, so each question mark keeps its own value.
    for (const SqlPart& p : SqlParts) {
        conditions.sql += p.sql;
        conditions.values += p.values;
    }
    bAppend->setEnabled(false);
    // Read, like the conditions, before events are processed, so input during the run cannot
    // change what it counts.
    const QDate end = eEndDate2->date();
    StepProgress(20);
    lStating->setText(QStringLiteral("正在统计"));
    lStating->show();
    // Lets the status text appear before the long statement blocks the window; a close click can
    // be handled here too, hence the test that follows.
    QCoreApplication::processEvents();
    bool ok = false;
    if (self && !closed_) {
        try {
            // Committed before the grid opens, so the grid reads finished rows. An SqlError skips
            // the commit and leaves ok false.
            SqlTransaction tx;
            RefillResortDays(tx, DBVarObj->CurComUnitID, end, conditions, AppSetup.IsFirebird());
            tx.Commit();
            ok = true;
        } catch (const SqlError& e) {
            // The rows of an earlier run stay after a rollback: show none of them.
            dxDBGrid1->Model()->Clear();
            ShowError(QStringLiteral("统计失败：") + e.message);
        }
    }
    if (ok && self && !closed_) {
        SetProgress(80);
        dxDBGrid1->SetBaseSql(Spec().designSql + QStringLiteral(" and Remain_Num>0 "));
        // With a past end date the refill also inserts rows that were used up by then, such as 100
        // in and 100 out; Remain_Num>0 keeps these zeros off the grid.
        ok = dxDBGrid1->Open(Spec().designSql + conditions.sql + QStringLiteral(" and Remain_Num>0 "), conditions.values);
        if (ok) dxDBGrid1->SetSummaryFormats();
    }
    HideProgress();
    if (self) {
        bAppend->setEnabled(true);
        lStating->hide();
        running_ = false;
    }
    return ok;
}

void TQryResortDays_F::closeEvent(QCloseEvent* event) {
    // Set before the base class handles the event: a closed window may still exist, and then the
    // QPointer in RunStatistics alone would not notice the close.
    closed_ = true;
    TQueryWindow::closeEvent(event);
}

namespace {
const bool registered = [] {
    // Each call of the factory makes a new window; without a title in the role it keeps the one it
    // was built with.
    RegisterWindow(QStringLiteral("TQryResortDays_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQryResortDays_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
