// Stock and held quantities of a goods item in the current company unit, as display text.
// A failed query is reported as an error and answers nothing, never a stock of "0".
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "goods/goods_services.h"

#include <cmath>

namespace {
// A goods code that starts with FW is a service and carries no stock. The callers answer "0" for
// it without asking the database. The test is case-sensitive and does not trim the code.
bool isServiceItem(const QString& goods) { return goods.startsWith(QLatin1String("FW")); }

// The stock-in audit filter, with an optional table alias.
QString inAuditFilter(const QString& alias = QString()) {
    // The alias is passed with its dot ("a."). The text brings its own " and ", so it can only
    // follow an existing where condition, and it is empty when the parameter is off.
    return SysPara.Need_InAudit.on() ? QStringLiteral(" and ") + alias + QStringLiteral("Audit_State='V' ")
                                                      : QString();
}

// The first row of a bound select, or false after reporting the failure.  The stock is asked
// for line after line: the statement stays prepared on the connection.
bool firstRow(const QString& sql, const QVariantList& values, QVariantList& row) {
    // Clearing first keeps two outcomes apart: true with an empty row means the select found
    // nothing, false means it failed and was already reported.
    row.clear();
    try {
        const QList<QVariantList> rows = SqlRows(MainDatabase(), sql, values, 1);
        if (!rows.isEmpty()) row = rows.first();
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  库存查询失败：") + e.message);
        return false;
    }
}

// A sum over no rows comes back as NULL, so a missing column, a NULL and an empty formatted text
// all read as "0". A failed query must therefore be caught before this is called.
QString qtyText(const QVariantList& row, int i) {
    const QString t = i < row.size() && !row[i].isNull() ? FormatQty(row[i]) : QString();
    return t.isEmpty() ? QStringLiteral("0") : t;
}
QString amtText(const QVariantList& row, int i) {
    const QString t = i < row.size() && !row[i].isNull() ? FormatAmt(row[i]) : QString();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// The store and batch conditions that the stock operations share, in the order of the text.
void addStoreAndBatch(const QString& store, const QString& batch, QString& sql, QVariantList& values) {
    // Each condition is appended together with its value because the placeholders are bound by
    // position. A blank store or batch means no restriction. The store is bound trimmed, the batch
    // exactly as given.
    if (!store.trimmed().isEmpty()) {
        sql += QStringLiteral(" and StorePos_ID=? ");
        values << store.trimmed();
    }
    if (!batch.trimmed().isEmpty()) {
        sql += QStringLiteral(" and Batch_No=? ");
        values << batch;
    }
}
}  // namespace

bool GetRemainNum(const QString& goods, const QString& store, QString& qty) {
    return GetRemainNumWhere(goods, store, QString(), QString(), qty);
}

bool GetBatchRemainNum(const QString& goods, const QString& store, const QString& batch, QString& qty) {
    return GetRemainNumWhere(goods, store, batch, QString(), qty);
}

namespace {
// Declared ahead because the public functions below call it before its body, which follows in a
// reopened unnamed namespace.
bool remainNum(const QString& goods, const QString& store, const QString& batch, const QString& extra, bool withAmt,
               QString& qty, QString& amt);
}  // namespace

bool GetRemainNumWhere(const QString& goods, const QString& store, const QString& batch, const QString& extra,
                               QString& qty) {
    // Needed only to satisfy the shared signature; the amount is dropped here.
    QString amt;
    return remainNum(goods, store, batch, extra, false, qty, amt);
}

bool GetRemainNumAmt(const QString& goods, const QString& store, QString& qty, QString& amt) {
    return remainNum(goods, store, QString(), QString(), true, qty, amt);
}

namespace {
bool remainNum(const QString& goods, const QString& store, const QString& batch, const QString& extra, bool withAmt,
                       QString& qty, QString& amt) {
    if (isServiceItem(goods)) {
        qty = amt = QStringLiteral("0");
        return true;
    }
    // Batches with 10 in, 4 out at 2.5 and 5 in, 5 out at 3 give a quantity of 6 and an amount of
    // 15, each batch being valued at its own price.
    QString sql = withAmt ? QStringLiteral(" select sum(In_Num-Out_Num),sum((In_Num-Out_Num)*Unit_Price) from aAuditor")
                          : QStringLiteral(" select sum(In_Num-Out_Num) from aAuditor");
    // The extra condition goes into the text as it stands, ahead of the store and batch
    // placeholders. It must begin with "and" and hold no "?" of its own, or the values below would
    // bind to the wrong places.
    sql += QStringLiteral(" where Material_ID=? and ComUnit_ID=? ") + extra + inAuditFilter();
    QVariantList values{goods, DBVarObj->CurComUnitID};
    addStoreAndBatch(store, batch, sql, values);
    QVariantList row;
    // Cleared before the query so that a failure leaves an empty text and not the previous item's
    // figure.
    qty.clear();
    if (withAmt) amt.clear();
    if (!firstRow(sql, values, row)) return false;
    qty = qtyText(row, 0);
    if (withAmt) amt = amtText(row, 1);
    return true;
}
}  // namespace

bool GetInRowOutNum(const QString& goods, const QString& row, const QString& inWareNo, QString& qty) {
    // Without a row number there is no batch to look up, so nothing has been taken from it.
    if (row.trimmed().isEmpty()) {
        qty = QStringLiteral("0");
        return true;
    }
    QVariantList r;
    qty.clear();
    if (!firstRow(QStringLiteral(" select Out_Num from aAuditor where Material_ID=? and ComUnit_ID=? and List_No=? and InWare_No=? ") +
                      inAuditFilter(),
                  {goods, DBVarObj->CurComUnitID, row.trimmed(), inWareNo}, r))
        return false;
    qty = qtyText(r, 0);
    return true;
}

bool GetInRowRemainNum(const QString& goods, const QString& row, const QString& inWareNo, QString& qty) {
    if (isServiceItem(goods)) {
        qty = QStringLiteral("0");
        return true;
    }
    QVariantList r;
    qty.clear();
    // The goods code serves only the service check above; the batch is found by List_No, InWare_No
    // and the company unit.
    if (!firstRow(QStringLiteral(" select sum(In_Num-Out_Num) from aAuditor where List_No=? and InWare_No=? and ComUnit_ID=? ") +
                      inAuditFilter(),
                  {row.trimmed(), inWareNo, DBVarObj->CurComUnitID}, r))
        return false;
    qty = qtyText(r, 0);
    return true;
}

bool GetRemainNumAtDate(bool withAmt, QString& qty, QString& amt, const QString& dateText, const QString& goods,
                                const QString& store, const QString& row, const QString& inWareNo, const QString& batch) {
    const QDate date = QDate::fromString(dateText.trimmed(), QStringLiteral("yyyy-MM-dd"));
    qty.clear();
    if (!date.isValid()) {
        ShowError(QStringLiteral("日期格式不正确：") + dateText);
        return false;
    }
    // The whole day counts: everything before the next day's start.
    const QDate next = date.addDays(1);
    // Describes one side of the balance, so that the loop below can build the stock-in and
    // stock-out selects from the same pattern. Both sides give the quantity in column 0 and the
    // amount in column 1.
    struct Side {
        QString sums, table, dateColumn, storeColumn, audit, rowFilter;
    };
    const Side in{QStringLiteral("sum(a.In_Num),sum(a.In_Num*a.Unit_Price)"), QStringLiteral("aAuditor"), QStringLiteral("In_Date"),
                  QStringLiteral("StorePos_ID"), inAuditFilter(QStringLiteral("a.")),
                  QStringLiteral(" and a.List_No=? and a.InWare_No=? ")};
    // Stock-out rows follow their own audit parameter, separate from the stock-in one.
    const Side out{QStringLiteral("sum(a.PerOut_Num),sum(a.PerOut_Num*a.Unit_Price)"), QStringLiteral("aOutMemo"),
                   QStringLiteral("PerOut_Date"), QStringLiteral("OStorePos_ID"),
                   SysPara.NeedAudit.on() ? QStringLiteral(" and a.Audit_State='V' ") : QString(),
                   QStringLiteral(" and a.OutList_No=? and a.OutInWare_No=? ")};
    QVariantList sums[2];
    for (int i = 0; i < 2; ++i) {
        const Side& s = i == 0 ? in : out;
        QString sql = QStringLiteral(" select ") + s.sums + QStringLiteral(" from ") + s.table + QStringLiteral(" a where a.") +
                      s.dateColumn + QStringLiteral("<? and a.") + s.storeColumn + QStringLiteral("=? and a.ComUnit_ID=? ") + s.audit;
        // The values must follow the order of the placeholders: date, store, unit, then row, batch
        // and goods as they are appended. The store is compared even when blank, unlike in
        // addStoreAndBatch. For 2024-03-31 the bound date is 2024-04-01, so a movement at 18:00 on
        // the 31st still counts.
        QVariantList values{next, store, DBVarObj->CurComUnitID};
        if (!row.trimmed().isEmpty()) {
            sql += s.rowFilter;
            values << row.trimmed() << inWareNo;
        }
        if (!batch.trimmed().isEmpty()) {
            sql += QStringLiteral(" and a.Batch_No=? ");
            values << batch;
        }
        sql += QStringLiteral(" and a.Material_ID=?");
        values << goods;
        if (!firstRow(sql, values, sums[i])) return false;
    }
    // A NULL sum converts to 0, so goods that never left stock simply keep their whole stock-in
    // quantity.
    const double q = sums[0].value(0).toDouble() - sums[1].value(0).toDouble();
    qty = qtyText({q}, 0);
    // In and out amounts may differ by a remainder even when the quantities cancel out. With 100
    // in and 100 out, a leftover of 0.03 is shown as "0".
    if (withAmt)
        amt = std::fabs(q) <= 0.000001 ? QStringLiteral("0")
                                       : amtText({sums[0].value(1).toDouble() - sums[1].value(1).toDouble()}, 0);
    return true;
}

bool GetHoldNum(const QString& goods, const QString& store, const QString& ownHoldNo, const QString& caption,
                        QString& qty) {
    // With the parameter off this succeeds without touching qty, so the caller's earlier text
    // stays in place.
    if (!SysPara.ViewHold.on()) return true;
    if (isServiceItem(goods)) {
        qty = QStringLiteral("0");
        return true;
    }
    QString sql = QStringLiteral(" select sum(Hold_Num-OutH_Num) from aHold where Material_ID=? and ComUnit_ID=? ");
    QVariantList values{goods, DBVarObj->CurComUnitID};
    // The reservation form leaves its own document out.
    if (caption == QStringLiteral("预留单号") && !ownHoldNo.trimmed().isEmpty()) {
        // Otherwise a reservation being edited would count its own quantity as held by someone
        // else.
        sql += QStringLiteral(" and Hold_No<>? ");
        values << ownHoldNo.trimmed();
    }
    addStoreAndBatch(store, QString(), sql, values);
    // Only holds in state N or G still tie up stock. The condition has no placeholder, so it can
    // follow the bound ones.
    sql += QStringLiteral(" and ((Hold_State='N') or (Hold_State='G')) ");
    QVariantList r;
    qty.clear();
    if (!firstRow(sql, values, r)) return false;
    qty = r.value(0).isNull() ? QStringLiteral("0") : r.value(0).toString();
    return true;
}

QString ExpireHoldsSql() {
    // Holds in state C, L or E are left alone. In Firebird a hold of 1 March for 10 days lasts
    // through 11 March and expires on the 12th; SQL Server compares with the current time of day
    // as well.
    return QStringLiteral(" update aHold set Hold_State='C' where Hold_State<>'C' and Hold_State<>'L' and Hold_State<>'E' ") +
           (AppSetup.IsFirebird() ? QStringLiteral(" and CURRENT_DATE>(Hold_Date+Hold_Days) ")
                                  : QStringLiteral(" and getdate()>dateadd(day,Hold_Days,Hold_Date) "));
}

bool ExpireHolds() {
    if (!SysPara.ViewHold.on()) return true;
    return ExecSql(ExpireHoldsSql());
}

// An empty text and an invalid date both leave the result empty, so the caller cannot tell them
// apart from it.
void CheckDateText(const QString& text, QString& result) {
    result.clear();
    if (!text.isEmpty() && QDate::fromString(text, MVars->DateFormat).isValid()) result = text;
}

namespace {
// The pickers and the login reach the stock by name.
const bool registered = [] {
    // The lambda runs during static initialisation, and the constant exists only to trigger it.
    // Callers by name have to use this same signature.
    RegisterCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("GetRemainNum"), [](const QString& goods, const QString& store, QString& qty) {
        return GetRemainNum(goods, store, qty);
    });
    RegisterCommand<bool()>(QStringLiteral("ExpireHolds"), [] { return ExpireHolds(); });
    return true;
}();
}  // namespace
