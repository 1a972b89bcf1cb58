// The writers of the receivables and payables tables share these: the row with its key from
// the unit's counter, a document's paid amount and payment state, and the use of prepayments.
#include "finance/money_rows.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

namespace {
QVariant dateValue(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QVariant(d) : QVariant(QDate(1900, 1, 1));
}

// " from <rows> where ComUnit_ID=? and <type>=<prepayment> and <party>=?"
QString prepayRows(const MoneySide& s) {
    return QStringLiteral(" from %1 where ComUnit_ID=? and %2=%3 and %4=?").arg(s.Col(s.rows), s.Col(s.rowType)).arg(s.prepaymentType).arg(s.Col(s.rowParty));
}

// " where <docNo>=? and ComUnit_ID=? and <first row>"
QString firstRow(const MoneySide& s) { return QStringLiteral(" where %1=? and ComUnit_ID=? and %2").arg(s.Col(s.docNo), s.Col(s.docFirstRow)); }
}  // namespace

qint64 NextRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table, const QString& column) {
    if (AppSetup.IsFirebird()) return DBVarObj->TakeRowKey(tx, unit, kind, table, column);
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(table).hasMatch() || !name.match(column).hasMatch()) throw SqlError(table + '.' + column, QStringLiteral("表名或列名不正确"));
    return tx.Value(QStringLiteral("select isnull(max(%1),0)+1 from %2 with(UPDLOCK,HOLDLOCK) where ComUnit_ID=?").arg(column, table), {unit})
        .toLongLong();
}

qint64 InsertMoneyRow(SqlTransaction& tx, const MoneySide& s, const QString& unit, const MoneyRow& r) {
    const qint64 key = NextRowKey(tx, unit, s.Col(s.rowKeyKind), s.Col(s.rows), s.Col(s.rowKey));
    const QString inputDate =
        MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
    QStringList columns{QStringLiteral("ComUnit_ID"), s.Col(s.rowKey), s.Col(s.rowParty), s.Col(s.rowCheque), s.Col(s.rowDate),
                        s.Col(s.rowDue), s.Col(s.rowRemark), s.Col(s.rowType), s.Col(s.rowReal), QStringLiteral("HandleMan"),
                        QStringLiteral("Input_Man"), QStringLiteral("Input_Date"), s.Col(s.rowDocument), s.Col(s.rowRidMark),
                        s.Col(s.rowRid), s.Col(s.number)};
    QVariantList values{unit, key, r.party.trimmed(), r.cheque.left(15), dateValue(r.date), r.due, r.remark, r.type, r.real,
                        r.handleMan, CurOperator.OperatorName, inputDate, r.document, r.ridMark, r.rid,
                        r.number.isNull() ? QVariant(-1) : r.number};
    if (s.HasSeller()) {
        columns << s.Col(s.rowSeller);
        values << r.seller;
    }
    tx.Exec(QStringLiteral("insert into %1(%2) values(%3)").arg(s.Col(s.rows), columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(',')),
            values);
    return key;
}

double DocumentOwing(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& no) {
    return tx.Value(QStringLiteral("select coalesce(%1,0)-coalesce(%2,0) from %3").arg(s.Col(s.docDue), s.Col(s.docPaid), s.Col(s.documents)) +
                        firstRow(s),
                    {no, unit})
        .toDouble();
}

namespace {
// After a change of a document's paid amount: its payment state by what it has been paid in
// all, and its due amount on its first row of the side's table only.
double documentFollows(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& no) {
    QSqlQuery q = tx.Exec(QStringLiteral("select coalesce(%1,0),coalesce(%2,0) from %3").arg(s.Col(s.docDue), s.Col(s.docPaid), s.Col(s.documents)) +
                              firstRow(s),
                          {no, unit});
    if (!q.next()) return 0;
    const double due = q.value(0).toDouble(), paid = q.value(1).toDouble();
    const int mode = PaymentState(due, paid);
    // A paid document keeps a payment mode of its own (cash, card); only owing ones become paid.
    tx.Exec(QStringLiteral("update %1 set AmtMode_ID=? where %2=? and ComUnit_ID=? and (?<>1 or AmtMode_ID=0 or AmtMode_ID=5)")
                .arg(s.Col(s.documents), s.Col(s.docNo)),
            {mode, no, unit, mode});
    const QString rows = QStringLiteral(" from %1 where %2=1 and ComUnit_ID=? and %3=?").arg(s.Col(s.rows), s.Col(s.rowType), s.Col(s.rowDocument));
    tx.Exec(QStringLiteral("update %1 set %2=0").arg(s.Col(s.rows), s.Col(s.rowDue)) + rows.mid(rows.indexOf(QStringLiteral(" where"))), {unit, no});
    tx.Exec(QStringLiteral("update %1 set %2=?").arg(s.Col(s.rows), s.Col(s.rowDue)) + rows.mid(rows.indexOf(QStringLiteral(" where"))) +
                QStringLiteral(" and %1=(select min(%1)").arg(s.Col(s.rowKey)) + rows + ')',
            {due, unit, no, unit, no});
    return due - paid;
}
}  // namespace

double AddPaidToDocument(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& no, double amount) {
    tx.Exec(QStringLiteral("update %1 set %2=coalesce(%2,0)+?").arg(s.Col(s.documents), s.Col(s.docPaid)) + firstRow(s), {amount, no, unit});
    return documentFollows(tx, s, unit, no);
}

double SetDocumentPaid(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& no, double total) {
    tx.Exec(QStringLiteral("update %1 set %2=?").arg(s.Col(s.documents), s.Col(s.docPaid)) + firstRow(s), {total, no, unit});
    return documentFollows(tx, s, unit, no);
}

double PrepaymentBalance(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& party) {
    return tx.Value(QStringLiteral("select coalesce(sum(%1-coalesce(%2,0)),0)").arg(s.Col(s.rowReal), s.Col(s.rowRid)) + prepayRows(s), {unit, party})
        .toDouble();
}

namespace {
// Raises (consume) or lowers what has been set against the party's prepayments by `amount`,
// oldest row first when consuming and newest first when giving back; returns what was left.
double movePrepayment(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& party, double amount, bool consume) {
    const QString rid = QStringLiteral("coalesce(%1,0)").arg(s.Col(s.rowRid));
    const QString room = consume ? s.Col(s.rowReal) + '-' + rid : rid;
    QSqlQuery q = tx.Exec(QStringLiteral("select %1,").arg(s.Col(s.rowKey)) + room + prepayRows(s) + QStringLiteral(" and ") + room +
                              QStringLiteral(">0 order by ") + s.Col(s.rowKey) + (consume ? QString() : QStringLiteral(" desc")),
                          {unit, party});
    QList<std::pair<qint64, double>> rows;
    while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toDouble()});
    for (const auto& [key, free] : rows) {
        if (IsZeroAmount(amount)) break;
        const double part = std::min(amount, free);
        tx.Exec(QStringLiteral("update %1 set %2=%3+? where ComUnit_ID=? and %4=?").arg(s.Col(s.rows), s.Col(s.rowRid), rid, s.Col(s.rowKey)),
                {consume ? part : -part, unit, key});
        amount -= part;
    }
    return IsZeroAmount(amount) ? 0 : amount;
}
}  // namespace

double ConsumePrepayment(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& party, double amount) {
    return movePrepayment(tx, s, unit, party, amount, true);
}

void GiveBackPrepayment(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& party, double amount) {
    movePrepayment(tx, s, unit, party, amount, false);
}
