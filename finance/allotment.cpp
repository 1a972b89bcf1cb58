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
    QStringList nos;
    for (const auto& [no, amount] : paid) nos << no;
    PaidDocuments documents(tx, s, r.unit, nos);
    for (const auto& [no, amount] : paid) documents.AddPaid(no, -amount);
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

// A row of the receipt or payment as it is written: a document row never takes more than the
// document still owes now (another station may have paid it since it was listed).
struct PlannedRow {
    const AllotRow* row;
    double real;
};

struct Plan {
    QList<PlannedRow> rows;   // the rows to insert, in the order entered
    double unplaced = 0;      // what documents could not take
    double kept = 0;          // the prepayment rows of a modified receipt or payment
};

Plan plan(const Allotment& r, const PaidDocuments& documents) {
    Plan p;
    QHash<QString, double> owing;
    for (const AllotRow& row : r.rows) {
        if (!saved(row)) continue;
        if (row.isPrepayment()) {
            if (r.type == 'B') continue;   // an offset holds no money of its own
            p.rows.append({&row, row.real});
            p.kept += row.real;
            continue;
        }
        const QString no = row.document.trimmed();
        if (!owing.contains(no)) owing.insert(no, documents.Owing(no));
        double real = row.real;
        if (real > 0 && owing[no] >= 0 && real > owing[no]) real = std::max(owing[no], 0.0);
        p.unplaced += row.real - real;
        if (IsZeroAmount(real)) continue;
        owing[no] -= real;
        p.rows.append({&row, real});
    }
    return p;
}

void payDocument(SqlTransaction& tx, const Allotment& r, PaidDocuments& documents, const PlannedRow& planned, int no, qint64 key) {
    const AllotRow& row = *planned.row;
    MoneyRow g;
    g.party = r.party;
    g.cheque = row.invoice;
    g.date = row.date;
    g.due = documents.DueOfNewRow(row.document);
    g.remark = row.remark;
    g.real = planned.real;
    g.handleMan = row.handleMan;
    g.document = row.document;
    g.number = no;
    g.seller = row.seller;
    if (r.type == 'B') {
        g.rid = planned.real;
        g.ridMark = QStringLiteral("Y");
    }
    InsertMoneyRow(tx, *r.side, r.unit, g, key);
    documents.AddPaid(row.document, planned.real, key);
}

void insertPrepayment(SqlTransaction& tx, const Allotment& r, int no, double amount, const AllotRow* loaded, qint64 key) {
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
    InsertMoneyRow(tx, *r.side, r.unit, g, key);
}

void write(SqlTransaction& tx, const Allotment& r, int& no) {
    const MoneySide& s = *r.side;
    const double consumedByOthers = r.oldNo > 0 ? takeBack(tx, r) : 0;
    no = int(DBVarObj->TakeRowKey(tx, r.unit, s.Col(s.number), s.Col(s.header), s.Col(s.number)));
    QString last;
    QStringList paidDocuments;
    for (const AllotRow& row : r.rows)
        if (saved(row) && !row.isPrepayment()) paidDocuments << (last = row.document);
    // A document's rows that hold no money go, so that its due amount moves onto this row.
    if (!last.isEmpty())
        tx.Exec(QStringLiteral("delete from %1 where ComUnit_ID=? and %2=0 and %3=? and %3<>'-1'").arg(s.Col(s.rows), s.Col(s.rowReal), s.Col(s.rowDocument)),
                {r.unit, last});
    // What the documents owe is read once, and every row's key taken at once.
    PaidDocuments documents(tx, s, r.unit, paidDocuments);
    const Plan p = plan(r, documents);
    const double rest = r.type == 'B' ? 0 : r.remainder() - p.kept + p.unplaced;
    if (rest < -0.005) throw AllotRefused(kShortMoney);
    const int keys = int(p.rows.size()) + (rest > 0.005 ? 1 : 0);
    qint64 key = keys > 0 ? NextRowKey(tx, r.unit, s.Col(s.rowKeyKind), s.Col(s.rows), s.Col(s.rowKey), keys) : 0;
    insertHeader(tx, r, no);
    for (const PlannedRow& row : p.rows) {
        if (row.row->isPrepayment()) insertPrepayment(tx, r, no, row.real, row.row, key++);
        else payDocument(tx, r, documents, row, no, key++);
    }
    if (r.type == 'B') {
        const double offset = r.marked() - p.unplaced;
        if (!IsZeroAmount(ConsumePrepayment(tx, s, r.unit, r.party, offset))) throw AllotRefused(kShortMoney);
    } else if (rest > 0.005) {
        insertPrepayment(tx, r, no, rest, nullptr, key);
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
