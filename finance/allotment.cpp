// The save of a customer receipt or a supplier payment.  Everything happens in one
// transaction: a document that another station paid meanwhile takes only what it still owes,
// the rest staying with the party as prepayment, so that no document is paid twice.
#include "finance/allotment.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/money_rows.h"

#include <QDate>
#include <algorithm>

namespace {
const QString kShortMoney = QStringLiteral("剩余金额不足，请重新标记！");

bool saved(const AllotRow& r) { return !r.date.trimmed().isEmpty() && !IsZeroAmount(r.real); }

QString inputDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}

// Takes the old one back out: its documents' paid amounts, the prepayment an offset consumed,
// and what others consumed of its own prepayment (returned so that it is consumed again from
// the rewritten one); then its rows and header go.
double takeBack(SqlTransaction& tx, const Allotment& r) {
    const MoneySide& s = *r.side;
    const QVariantList key{r.unit, r.oldNo};
    const QString mine = QStringLiteral(" where ComUnit_ID=? and %1=?").arg(s.Col(s.number));
    const QString type = tx.Value(QStringLiteral("select %1 from %2").arg(s.Col(s.type), s.Col(s.header)) + mine, key).toString().trimmed();
    QSqlQuery q = tx.Exec(QStringLiteral("select %1,%2,%3,coalesce(%4,0) from %5")
                                  .arg(s.Col(s.rowDocument), s.Col(s.rowReal), s.Col(s.rowType), s.Col(s.rowRid), s.Col(s.rows)) +
                              mine,
                          key);
    QList<std::pair<QString, double>> paid;
    double offset = 0, consumedByOthers = 0;
    while (q.next()) {
        if (q.value(2).toInt() == s.prepaymentType) consumedByOthers += q.value(3).toDouble();
        else if (q.value(0).toString() != QLatin1String("-1")) paid.append({q.value(0).toString(), q.value(1).toDouble()});
        if (q.value(2).toInt() == 1) offset += q.value(3).toDouble();
    }
    tx.Exec(QStringLiteral("delete from ") + s.Col(s.rows) + mine, key);
    tx.Exec(QStringLiteral("delete from ") + s.Col(s.header) + mine, key);
    for (const auto& [no, amount] : paid) AddPaidToDocument(tx, s, r.unit, no, -amount);
    if (type == QLatin1String("B") && !IsZeroAmount(offset)) GiveBackPrepayment(tx, s, r.unit, r.party, offset);
    return consumedByOthers;
}

void insertHeader(SqlTransaction& tx, const Allotment& r, int no) {
    const MoneySide& s = *r.side;
    tx.Exec(QStringLiteral("insert into %1(ComUnit_ID,%2,%3,%4,%5,CheQue_No,Invoice_No,Input_Man,Input_Date,Remark,%6) values(?,?,?,?,?,?,?,?,?,?,?)")
                .arg(s.Col(s.header), s.Col(s.number), s.Col(s.party), s.Col(s.date), s.Col(s.amount), s.Col(s.type)),
            {r.unit, no, r.party.trimmed(), QDate::fromString(r.date, QStringLiteral("yyyy-MM-dd")), r.headerAmount(), r.cheque, r.invoice,
             CurOperator.OperatorName, inputDate(), r.remark, QString(QLatin1Char(r.type))});
}

// A document row: never more than the document still owes now (another station may have
// paid it since it was listed); returns what the row could not take.
double payDocument(SqlTransaction& tx, const Allotment& r, const AllotRow& row, int no) {
    const MoneySide& s = *r.side;
    double real = row.real;
    const double owing = DocumentOwing(tx, s, r.unit, row.document);
    if (real > 0 && owing >= 0 && real > owing) real = std::max(owing, 0.0);
    const double left = row.real - real;
    if (IsZeroAmount(real)) return left;
    MoneyRow g;
    g.party = r.party;
    g.cheque = row.invoice;
    g.date = row.date;
    g.due = row.due;
    g.remark = row.remark;
    g.real = real;
    g.handleMan = row.handleMan;
    g.document = row.document;
    g.number = no;
    g.seller = row.seller;
    if (r.type == 'B') {
        g.rid = real;
        g.ridMark = QStringLiteral("Y");
    }
    InsertMoneyRow(tx, s, r.unit, g);
    AddPaidToDocument(tx, s, r.unit, row.document, real);
    return left;
}

void insertPrepayment(SqlTransaction& tx, const Allotment& r, int no, double amount, const AllotRow* loaded) {
    MoneyRow g;
    g.party = r.party;
    g.date = r.date;
    g.type = r.side->prepaymentType;
    g.real = amount;
    g.handleMan = CurOperator.OperatorName;
    g.ridMark = QStringLiteral("N");
    g.number = no;
    if (loaded) {
        g.cheque = loaded->invoice;
        g.date = loaded->date;
        g.remark = loaded->remark;
        g.handleMan = loaded->handleMan;
    }
    InsertMoneyRow(tx, *r.side, r.unit, g);
}

void write(SqlTransaction& tx, const Allotment& r, int& no) {
    const MoneySide& s = *r.side;
    const double consumedByOthers = r.oldNo > 0 ? takeBack(tx, r) : 0;
    no = int(DBVarObj->TakeRowKey(tx, r.unit, s.Col(s.number), s.Col(s.header), s.Col(s.number)));
    QString last;
    for (const AllotRow& row : r.rows)
        if (saved(row) && !row.isPrepayment()) last = row.document;
    // A document's rows that hold no money go, so that its due amount moves onto this row.
    if (!last.isEmpty())
        tx.Exec(QStringLiteral("delete from %1 where ComUnit_ID=? and %2=0 and %3=? and %3<>'-1'").arg(s.Col(s.rows), s.Col(s.rowReal), s.Col(s.rowDocument)),
                {r.unit, last});
    insertHeader(tx, r, no);
    double unplaced = 0, kept = 0;
    for (const AllotRow& row : r.rows) {
        if (!saved(row)) continue;
        if (row.isPrepayment()) {
            if (r.type == 'B') continue;   // an offset holds no money of its own
            insertPrepayment(tx, r, no, row.real, &row);
            kept += row.real;
        } else {
            unplaced += payDocument(tx, r, row, no);
        }
    }
    if (r.type == 'B') {
        const double offset = r.marked() - unplaced;
        if (!IsZeroAmount(ConsumePrepayment(tx, s, r.unit, r.party, offset))) throw AllotRefused(kShortMoney);
    } else {
        const double rest = r.remainder() - kept + unplaced;
        if (rest < -0.005) throw AllotRefused(kShortMoney);
        if (rest > 0.005) insertPrepayment(tx, r, no, rest, nullptr);
    }
    if (!IsZeroAmount(consumedByOthers) && !IsZeroAmount(ConsumePrepayment(tx, s, r.unit, r.party, consumedByOthers)))
        throw AllotRefused(QStringLiteral("此%1的%2已被抵消，修改后不足抵消，不能保存！").arg(QString::fromUtf8(s.money), QString::fromUtf8(s.prepayment)));
}
}  // namespace

double Allotment::marked() const {
    double sum = 0;
    for (const AllotRow& r : rows)
        if (saved(r) && !r.isPrepayment()) sum += r.real;
    return sum;
}

int WriteAllotment(SqlTransaction& tx, const Allotment& allotment) {
    if (!AppSetup.IsFirebird()) return tx.Value(AllotmentSqlServerText(allotment)).toInt();
    int no = 0;
    write(tx, allotment, no);
    return no;
}

int SaveAllotment(QSqlDatabase db, const Allotment& allotment) {
    int no = 0;
    RunSave(db, [&](SqlTransaction& tx) { no = WriteAllotment(tx, allotment); });
    return no;
}
