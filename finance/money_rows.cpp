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
}  // namespace

qint64 NextRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table, const QString& column, int count) {
    if (AppSetup.IsFirebird()) {
        const qint64 first = DBVarObj->TakeRowKey(tx, unit, kind, table, column);
        // The unit's counter row is locked by that take: raising it to the last key reserves the rest.
        if (count > 1) tx.Value(QStringLiteral("select Counter from P_TakeCounter(?,?,'',?)"), {unit, kind, first + count - 2});
        return first;
    }
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!name.match(table).hasMatch() || !name.match(column).hasMatch()) throw SqlError(table + '.' + column, QStringLiteral("表名或列名不正确"));
    // The lock on the table is held to the end of the transaction: the keys after it are ours too.
    return tx.Value(QStringLiteral("select isnull(max(%1),0)+1 from %2 with(UPDLOCK,HOLDLOCK) where ComUnit_ID=?").arg(column, table), {unit})
        .toLongLong();
}

qint64 InsertMoneyRow(SqlTransaction& tx, const MoneySide& s, const QString& unit, const MoneyRow& r) {
    const qint64 key = NextRowKey(tx, unit, s.Col(s.rowKeyKind), s.Col(s.rows), s.Col(s.rowKey));
    InsertMoneyRow(tx, s, unit, r, key);
    return key;
}

void InsertMoneyRow(SqlTransaction& tx, const MoneySide& s, const QString& unit, const MoneyRow& r, qint64 key) {
    const QString inputDate =
        MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
    QStringList columns{QStringLiteral("ComUnit_ID"), s.Col(s.rowKey), s.Col(s.rowParty), s.Col(s.rowCheque), s.Col(s.rowDate),
                        s.Col(s.rowDue), s.Col(s.rowRemark), s.Col(s.rowType), s.Col(s.rowReal), QStringLiteral("HandleMan"),
                        QStringLiteral("Input_Man"), QStringLiteral("Input_Date"), s.Col(s.rowDocument), s.Col(s.rowRidMark),
                        s.Col(s.rowRid), s.Col(s.number)};
    // A blank text is kept as the empty text, as the SQL Server batch keeps it: a null QString
    // would be bound as NULL, and '' and NULL would then be two values of the same row.
    const auto text = [](const QString& v) { return v.isNull() ? QStringLiteral("") : v; };
    QVariantList values{unit, key, text(r.party.trimmed()), text(r.cheque.left(15)), dateValue(r.date), r.due, text(r.remark), r.type, r.real,
                        text(r.handleMan), text(CurOperator.OperatorName), inputDate, text(r.document), text(r.ridMark), r.rid,
                        r.number.isNull() ? QVariant(-1) : r.number};
    if (s.HasSeller()) {
        columns << s.Col(s.rowSeller);
        values << text(r.seller);
    }
    tx.Exec(QStringLiteral("insert into %1(%2) values(%3)").arg(s.Col(s.rows), columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(',')),
            values);
}

namespace {
constexpr qsizetype kReadAtOnce = 200;   // documents one statement reads

QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(','); }
}  // namespace

PaidDocuments::PaidDocuments(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QStringList& documents)
    : tx_(tx), side_(s), unit_(unit) {
    QStringList nos;
    for (const QString& no : documents)
        if (!no.trimmed().isEmpty()) nos << no.trimmed();
    nos.removeDuplicates();
    // Each document's first row with its rows of the side's table that carry a due amount, in
    // key order: the document found by its number, then its rows by theirs.  A list of numbers
    // on the side's table instead made the engine walk all the unit's rows while the index's
    // statistics were those of an empty table (two seconds for 200 of 100,000 receivables).
    const QString read = QStringLiteral("select d.%1,coalesce(d.%2,0),coalesce(d.%3,0),g.%4,coalesce(g.%5,0) from %6 d "
                                        "left join %7 g on g.ComUnit_ID=d.ComUnit_ID and g.%8=d.%1 and g.%9=1 "
                                        "where d.ComUnit_ID=? and d.%10 and d.%1 in (%11) order by g.%4");
    for (qsizetype i = 0; i < nos.size(); i += kReadAtOnce) {
        const QStringList part = nos.mid(i, kReadAtOnce);
        QVariantList values{unit};
        for (const QString& no : part) values << no;
        QSqlQuery q = tx.Exec(read.arg(s.Col(s.docNo), s.Col(s.docDue), s.Col(s.docPaid), s.Col(s.rowKey), s.Col(s.rowDue), s.Col(s.documents),
                                       s.Col(s.rows), s.Col(s.rowDocument), s.Col(s.rowType))
                                  .arg(s.Col(s.docFirstRow), marks(part.size())),
                              values);
        while (q.next()) {
            Document& d = documents_[q.value(0).toString().trimmed()];
            d.due = q.value(1).toDouble();
            d.paid = q.value(2).toDouble();
            if (q.value(3).isNull()) continue;
            const double due = q.value(4).toDouble();
            if (d.firstRow == 0) {
                d.firstRow = q.value(3).toLongLong();
                d.dueInPlace = IsZeroAmount(due - d.due);
            } else if (!IsZeroAmount(due)) {
                d.dueInPlace = false;
            }
        }
    }
}

double PaidDocuments::Owing(const QString& no) const {
    const auto it = documents_.find(no.trimmed());
    return it == documents_.end() ? 0 : it->due - it->paid;
}

double PaidDocuments::Paid(const QString& no) const {
    const auto it = documents_.find(no.trimmed());
    return it == documents_.end() ? 0 : it->paid;
}

double PaidDocuments::DueOfNewRow(const QString& no) const {
    const auto it = documents_.find(no.trimmed());
    return it != documents_.end() && it->firstRow == 0 ? it->due : 0;
}

double PaidDocuments::AddPaid(const QString& no, double amount, qint64 newRow) {
    const auto it = documents_.find(no.trimmed());
    if (it == documents_.end()) return 0;
    Document& d = *it;
    const MoneySide& s = side_;
    d.paid += amount;
    const int mode = PaymentState(d.due, d.paid);
    // The paid amount on the first row, the state on every row; a paid document keeps a payment
    // mode of its own (cash, card): only owing ones become paid.
    tx_.Exec(QStringLiteral("update %1 set %2=iif(%3,coalesce(%2,0)+cast(? as double precision),%2),AmtMode_ID=iif(?<>1 or AmtMode_ID=0 or AmtMode_ID=5,?,AmtMode_ID) "
                            "where %4=? and ComUnit_ID=?")
                 .arg(s.Col(s.documents), s.Col(s.docPaid), s.Col(s.docFirstRow), s.Col(s.docNo)),
             {amount, mode, mode, no.trimmed(), unit_});
    if (newRow != 0 && d.firstRow == 0) {
        d.firstRow = newRow;   // inserted with the document's due amount
        d.dueInPlace = true;
    }
    if (d.firstRow != 0 && !d.dueInPlace) {
        tx_.Exec(QStringLiteral("update %1 set %2=iif(%3=?,cast(? as double precision),0) where ComUnit_ID=? and %4=1 and %5=?")
                     .arg(s.Col(s.rows), s.Col(s.rowDue), s.Col(s.rowKey), s.Col(s.rowType), s.Col(s.rowDocument)),
                 {d.firstRow, d.due, unit_, no.trimmed()});
        d.dueInPlace = true;
    }
    return d.due - d.paid;
}

double AddPaidToDocument(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& no, double amount) {
    return PaidDocuments(tx, s, unit, {no}).AddPaid(no, amount);
}

double SetDocumentPaid(SqlTransaction& tx, const MoneySide& s, const QString& unit, const QString& no, double total) {
    PaidDocuments documents(tx, s, unit, {no});
    return documents.AddPaid(no, total - documents.Paid(no));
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
