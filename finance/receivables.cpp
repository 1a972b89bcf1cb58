// The receivables table's writers share these: the row with its key from the unit's counter,
// a document's received amount and payment state, and the use of a client's prepayments.
#include "finance/receivables.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

namespace {
// Writes receivable rows and keeps the stored amounts that depend on them in step, always inside
// the caller's transaction; nothing here commits. A change of a document's received amount is
// written first and then passes through documentFollows, which reads the new total back and sets
// the payment state and the due amount from it. Using and giving back prepayments share
// movePrepayment, which differs only in direction. A date text that does not begin with a valid
// yyyy-MM-dd day is stored as 1900-01-01.
QVariant dateValue(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QVariant(d) : QVariant(QDate(1900, 1, 1));
}

// Follows a select list and leaves two values to bind, the unit and then the client; conditions
// added behind it bind after these.
const QString kPrepayRows = QStringLiteral(" from aShouldGet where ComUnit_ID=? and EarnType_ID=4 and Get_ComName=?");
}  // namespace

qint64 NextRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table, const QString& column) {
    if (AppSetup.IsFirebird()) return DBVarObj->TakeRowKey(tx, unit, kind, table, column);
    // Table and column names cannot be bound as values, so they are checked against this pattern
    // before they go into the statement text.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(table).hasMatch() || !name.match(column).hasMatch()) throw SqlError(table + '.' + column, QStringLiteral("表名或列名不正确"));
    // A unit without rows gets key 1, one whose largest key is 41 gets 42.
    return tx.Value(QStringLiteral("select isnull(max(%1),0)+1 from %2 with(UPDLOCK,HOLDLOCK) where ComUnit_ID=?").arg(column, table), {unit})
        .toLongLong();
}

qint64 InsertShouldGet(SqlTransaction& tx, const QString& unit, const ShouldGetRow& r) {
    const qint64 key = NextRowKey(tx, unit, QStringLiteral("GetOrder"), QStringLiteral("aShouldGet"), QStringLiteral("GetOrder_ID"));
    const QString inputDate =
        MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
    // The seventeen values are bound by position and must keep the order of the column list. The
    // cheque number is cut to 15 characters, and a row without a receipt gets ComeNo -1.
    tx.Exec(QStringLiteral("insert into aShouldGet(ComUnit_ID,GetOrder_ID,Get_ComName,GetCheQue_No,sGet_Date,sGet_Amt,GetRemark,"
                           "EarnType_ID,sReal_Amt,HandleMan,Input_Man,Input_Date,OutListNo,RidMark,Rid_Amt,ComeNo,Cs_Seller) "
                           "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {unit, key, r.client.trimmed(), r.cheque.left(15), dateValue(r.date), r.due, r.remark, r.earnType, r.real,
             r.handleMan, CurOperator.OperatorName, inputDate, r.outListNo, r.ridMark, r.rid,
             r.comeNo.isNull() ? QVariant(-1) : r.comeNo, r.seller});
    return key;
}

double DocumentOwing(SqlTransaction& tx, const QString& unit, const QString& outNo) {
    // Negative when more was received than was due: due 100 and received 120 gives -20.
    return tx.Value(QStringLiteral("select coalesce(OShould_Amt,0)-coalesce(OReal_Amt,0) from aOutMemo where OutBase_No=? and "
                                   "ComUnit_ID=? and RowNo=1"),
                    {outNo, unit})
        .toDouble();
}

namespace {
// After a change of a document's received amount: its payment state by what it has received in
// all (unpaid, part paid, paid) and its due amount on its first receivable row only.
double documentFollows(SqlTransaction& tx, const QString& unit, const QString& outNo) {
    QSqlQuery q = tx.Exec(QStringLiteral("select coalesce(OShould_Amt,0),coalesce(OReal_Amt,0) from aOutMemo where OutBase_No=? "
                                         "and ComUnit_ID=? and RowNo=1"),
                          {outNo, unit});
    // Without a row 1 there is nothing to follow, so state and receivable rows stay untouched.
    if (!q.next()) return 0;
    const double due = q.value(0).toDouble(), paid = q.value(1).toDouble();
    // With 100 due, nothing received gives 5, 100 gives 1 and 40 gives 0. Zero received is tested
    // first, so a document with nothing due and nothing received gets 5.
    const int mode = IsZeroAmount(paid) ? 5 : IsZeroAmount(due - paid) ? 1 : 0;
    // State 1 replaces only 0 or 5, so any other state already on the document survives full
    // payment; 0 and 5 are written over whatever stands there.
    tx.Exec(QStringLiteral("update aOutMemo set AmtMode_ID=? where OutBase_No=? and ComUnit_ID=?"
                           " and (?<>1 or AmtMode_ID=0 or AmtMode_ID=5)"),
            {mode, outNo, unit, mode});
    const QString rows = QStringLiteral(" from aShouldGet where EarnType_ID=1 and ComUnit_ID=? and OutListNo=?");
    // All rows are cleared before one is set, so the due amount counts once in a sum: of rows 7
    // and 9 with 100 due, 7 gets 100 and 9 keeps 0.
    tx.Exec(QStringLiteral("update aShouldGet set sGet_Amt=0 where EarnType_ID=1 and ComUnit_ID=? and OutListNo=?"), {unit, outNo});
    tx.Exec(QStringLiteral("update aShouldGet set sGet_Amt=? where EarnType_ID=1 and ComUnit_ID=? and OutListNo=? and "
                           "GetOrder_ID=(select min(GetOrder_ID)") + rows + ')',
            {due, unit, outNo, unit, outNo});
    return due - paid;
}
}  // namespace

double AddReceivedToDocument(SqlTransaction& tx, const QString& unit, const QString& outNo, double amount) {
    // Added within the statement, with a null counting as 0; a negative amount takes money back
    // off.
    tx.Exec(QStringLiteral("update aOutMemo set OReal_Amt=coalesce(OReal_Amt,0)+? where OutBase_No=? and ComUnit_ID=? and RowNo=1"),
            {amount, outNo, unit});
    return documentFollows(tx, unit, outNo);
}

double SetDocumentReceived(SqlTransaction& tx, const QString& unit, const QString& outNo, double total) {
    tx.Exec(QStringLiteral("update aOutMemo set OReal_Amt=? where OutBase_No=? and ComUnit_ID=? and RowNo=1"), {total, outNo, unit});
    return documentFollows(tx, unit, outNo);
}

double PrepaymentBalance(SqlTransaction& tx, const QString& unit, const QString& client) {
    return tx.Value(QStringLiteral("select coalesce(sum(sReal_Amt-coalesce(Rid_Amt,0)),0)") + kPrepayRows, {unit, client}).toDouble();
}

namespace {
// Raises (consume) or lowers what has been set against the client's prepayments by `amount`,
// oldest row first when consuming and newest first when giving back; returns what was left.
double movePrepayment(SqlTransaction& tx, const QString& unit, const QString& client, double amount, bool consume) {
    // What a row can still take when consuming, or what has been used of it when giving back. Rows
    // 5 and 8 with 100 and 50 free: consuming 120 takes 100 and 20; giving back 30 then returns 20
    // to row 8 and 10 to row 5.
    const QString room = consume ? QStringLiteral("sReal_Amt-coalesce(Rid_Amt,0)") : QStringLiteral("coalesce(Rid_Amt,0)");
    QSqlQuery q = tx.Exec(QStringLiteral("select GetOrder_ID,") + room + kPrepayRows + QStringLiteral(" and ") + room +
                              QStringLiteral(">0 order by GetOrder_ID") + (consume ? QString() : QStringLiteral(" desc")),
                          {unit, client});
    // The rows are read to the end first, so that no update runs while the query is still being
    // stepped through.
    QList<std::pair<qint64, double>> rows;
    while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toDouble()});
    for (const auto& [key, free] : rows) {
        if (IsZeroAmount(amount)) break;
        const double part = std::min(amount, free);
        tx.Exec(QStringLiteral("update aShouldGet set Rid_Amt=coalesce(Rid_Amt,0)+? where ComUnit_ID=? and GetOrder_ID=?"),
                {consume ? part : -part, unit, key});
        amount -= part;
    }
    // A remainder under half a cent comes back as exactly 0.
    return IsZeroAmount(amount) ? 0 : amount;
}
}  // namespace

double ConsumePrepayment(SqlTransaction& tx, const QString& unit, const QString& client, double amount) {
    return movePrepayment(tx, unit, client, amount, true);
}

void GiveBackPrepayment(SqlTransaction& tx, const QString& unit, const QString& client, double amount) {
    // The remainder is dropped: an amount beyond what was used changes nothing further.
    movePrepayment(tx, unit, client, amount, false);
}
