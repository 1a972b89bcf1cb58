// Goods flow rows of the current unit: read from the goods group and the flow view, replaced a
// month at a time inside one transaction.
#include "gsp/goods_flow_rows.h"

#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"

#include <QSqlQuery>

namespace {
// Read anew at each call, so all functions here follow the unit that is current when they run.
QString unit() { return DBVarObj->CurComUnitID; }
// A null column comes back as an empty string, so the lines hold no separate null state.
QString text(const QSqlQuery& q, const char* field) { return q.value(QLatin1String(field)).toString().trimmed(); }

// What a goods group and a saved month both give a line: the goods item, the client and what
// goes with them.
FlowLine groupPart(const QSqlQuery& q) {
    // Columns are found by name, so both queries that feed this must return all seven under these
    // names. Fields not set here keep their defaults: empty text and num 0.
    FlowLine l;
    l.goods = text(q, "Material_ID");
    l.goodsName = text(q, "Material_Name");
    l.client = text(q, "Client_ID");
    l.clientName = text(q, "Client_Name");
    l.dest = text(q, "Flow_Dest");
    l.fee = q.value(QStringLiteral("Flow_Fee")).toDouble();
    l.duty = text(q, "Duty_Man");
    return l;
}
}  // namespace

QList<FlowLine> FlowLinesOfGroup(const QString& group) {
    // The group's own quantity, Mate_Num, is not selected, so each line of a new month starts with
    // num 0 and an empty status.
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select g.Material_ID,g.Material_Name,g.Client_ID,g.Client_Name,g.Flow_Dest,g.Flow_Fee,"
                                         "g.Duty_Man from V_aMateGroup g where g.MateGroup_Name=? and g.ComUnit_ID=? "
                                         "order by g.List_No"),
                          {group, unit()});
    QList<FlowLine> lines;
    while (q.next()) lines << groupPart(q);
    return lines;
}

QList<FlowLine> FlowMonthLines(const QDate& month) {
    // The view supplies the names, while the table supplies the date to filter on and the key to
    // sort by. Equality on Flow_Date means the caller must pass the first day of the month.
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select v.* from V_aMateFlow v join aMateFlow a on a.ComUnit_ID=v.ComUnit_ID and "
                                         "a.List_No=v.List_No where a.ComUnit_ID=? and a.Flow_Date=? order by a.List_No"),
                          {unit(), month});
    QList<FlowLine> lines;
    while (q.next()) {
        FlowLine l = groupPart(q);
        l.unitName = text(q, "MaterialUnit_Name");
        l.pattern = text(q, "Material_Pattern");
        l.numOfDate = text(q, "NumOfDate");
        l.num = q.value(QStringLiteral("Flow_Num")).toDouble();
        l.status = text(q, "Flow_Status");
        l.remark = text(q, "Remark");
        lines << l;
    }
    return lines;
}

QStringList FlowMonthStatuses(const QDate& month) {
    // Straight from the month's rows: the status needs none of the view's names.
    QStringList statuses;
    // The same filter and the same List_No order as FlowMonthLines let a caller match statuses to
    // lines by position; change the two queries together.
    for (const QVariantList& row : SqlRows(MainDatabase(),
                                           QStringLiteral("select Flow_Status from aMateFlow where ComUnit_ID=? and Flow_Date=? "
                                                          "order by List_No"),
                                           {unit(), month}))
        statuses << row.value(0).toString().trimmed();
    return statuses;
}

// Saving back to the opened month skips the check and replaces its rows. For a new month `opened`
// is invalid, so it differs from any real month and the check runs. Example: opened 2024-03-01 and
// saved as 2024-04-01, which already has 5 rows, gives MonthCovered and nothing is deleted or
// inserted.
FlowSaveRefusal SaveFlowMonth(const QDate& month, const QDate& opened, const QList<FlowLine>& lines) {
    FlowSaveRefusal refusal = FlowSaveRefusal::None;
    // Worked out once before the loop, so all rows of one save carry the same input date.
    const QString inputDate = MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : MVars->InputDateText;
    RunSave([&](SqlTransaction& tx) {
        // Set again inside the lambda, so a run of it never starts from an earlier run's refusal.
        refusal = FlowSaveRefusal::None;
        if (month != opened &&
            tx.Value(QStringLiteral("select count(*) from aMateFlow where Flow_Date=? and ComUnit_ID=?"), {month, unit()}).toInt() > 0) {
            refusal = opened.isValid() ? FlowSaveRefusal::MonthCovered : FlowSaveRefusal::MonthTaken;
            return;
        }
        // Must follow the check above, which counts the very rows this removes. With an empty
        // `lines` the month simply ends up without rows.
        tx.Exec(QStringLiteral("delete from aMateFlow where Flow_Date=? and ComUnit_ID=?"), {month, unit()});
        for (const FlowLine& l : lines) {
            // Keys are taken in list order, and reading sorts by List_No, so the order of the
            // lines survives as long as the keys rise. Goods, client and unit names are not
            // stored; they come back through the view.
            const qint64 key = DBVarObj->TakeRowKey(tx, unit(), QStringLiteral("MateFlow"), QStringLiteral("aMateFlow"),
                                                    QStringLiteral("List_No"));
            tx.RepeatValue(QStringLiteral("insert into aMateFlow(ComUnit_ID,List_No,Flow_Date,Client_ID,Material_ID,Flow_Dest,"
                                          "NumOfDate,Flow_Num,Flow_Fee,Duty_Man,Flow_Status,Input_Man,Input_Date,Remark) "
                                          "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                           {unit(), key, month, l.client, l.goods, l.dest, l.numOfDate, l.num, l.fee, l.duty, l.status,
                            CurOperator.OperatorName, inputDate, l.remark});
        }
    });
    return refusal;
}

// Example: a March row for item 001 and person P becomes 'Y' if April or a later month has a row
// with the same two values, else 'N'. Rows without goods or person keep their status. Only the
// given month is written, so a later month saved or deleted afterwards shows here after the next
// call.
void UpdateFlowStatus(const QDate& month) {
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("update aMateFlow a set Flow_Status = case when exists (select 1 from aMateFlow b where "
                               "b.ComUnit_ID=a.ComUnit_ID and b.Material_ID=a.Material_ID and b.Duty_Man=a.Duty_Man and "
                               "b.Flow_Date>a.Flow_Date) then 'Y' else 'N' end where a.ComUnit_ID=? and a.Flow_Date=? and "
                               "a.Material_ID<>'' and trim(a.Duty_Man)<>''"),
                {unit(), month});
    });
}

// Matches the exact date, so `month` must be a first day. A month without rows is no error.
void DeleteFlowMonth(const QDate& month) {
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from aMateFlow where Flow_Date=? and ComUnit_ID=?"), {month, unit()});
    });
}
