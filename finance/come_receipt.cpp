// The save of a customer receipt.  Everything happens in one transaction: a document that
// another station paid meanwhile takes only what it still owes, the rest staying with the
// client as prepayment, so that no document is paid twice.
#include "finance/come_receipt.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/receivables.h"

#include <QDate>
#include <algorithm>

namespace {
const QString kShortMoney = QStringLiteral("剩余金额不足，请重新标记！");

bool saved(const ComeRow& r) { return !r.date.trimmed().isEmpty() && !IsZeroAmount(r.real); }

QString inputDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}

// Takes the old receipt back out: its documents' received amounts, the prepayment an offset
// receipt consumed, and what others consumed of its own prepayment (returned so that it is
// consumed again from the rewritten one); then its rows and header go.
double takeBack(SqlTransaction& tx, const ComeReceipt& r) {
    const QVariantList key{r.unit, r.oldComeNo};
    const QString type = tx.Value(QStringLiteral("select Come_Type from aComeAmt where ComUnit_ID=? and ComeNo=?"), key).toString().trimmed();
    QSqlQuery q = tx.Exec(QStringLiteral("select OutListNo,sReal_Amt,EarnType_ID,coalesce(Rid_Amt,0) from aShouldGet where "
                                         "ComUnit_ID=? and ComeNo=?"),
                          key);
    QList<std::pair<QString, double>> paid;
    double offset = 0, consumedByOthers = 0;
    while (q.next()) {
        if (q.value(2).toInt() == 4) consumedByOthers += q.value(3).toDouble();
        else if (q.value(0).toString() != QLatin1String("-1")) paid.append({q.value(0).toString(), q.value(1).toDouble()});
        if (q.value(2).toInt() == 1) offset += q.value(3).toDouble();
    }
    tx.Exec(QStringLiteral("delete from aShouldGet where ComUnit_ID=? and ComeNo=?"), key);
    tx.Exec(QStringLiteral("delete from aComeAmt where ComUnit_ID=? and ComeNo=?"), key);
    for (const auto& [no, amount] : paid) AddReceivedToDocument(tx, r.unit, no, -amount);
    if (type == QLatin1String("B") && !IsZeroAmount(offset)) GiveBackPrepayment(tx, r.unit, r.client, offset);
    return consumedByOthers;
}

void insertHeader(SqlTransaction& tx, const ComeReceipt& r, int comeNo) {
    tx.Exec(QStringLiteral("insert into aComeAmt(ComUnit_ID,ComeNo,Client_ID,Come_Date,Come_Amt,CheQue_No,Invoice_No,Input_Man,"
                           "Input_Date,Remark,Come_Type) values(?,?,?,?,?,?,?,?,?,?,?)"),
            {r.unit, comeNo, r.client.trimmed(), QDate::fromString(r.date, QStringLiteral("yyyy-MM-dd")), r.amount, r.cheque,
             r.invoice, CurOperator.OperatorName, inputDate(), r.remark, QString(QLatin1Char(r.type))});
}

// A document row: never more than the document still owes now (another station may have
// paid it since it was listed); returns what the row could not take.
double payDocument(SqlTransaction& tx, const ComeReceipt& r, const ComeRow& row, int comeNo) {
    double real = row.real;
    const double owing = DocumentOwing(tx, r.unit, row.outNo);
    if (real > 0 && owing >= 0 && real > owing) real = std::max(owing, 0.0);
    const double left = row.real - real;
    if (IsZeroAmount(real)) return left;
    ShouldGetRow g;
    g.client = r.client;
    g.cheque = row.invoice;
    g.date = row.date;
    g.due = row.due;
    g.remark = row.remark;
    g.real = real;
    g.handleMan = row.handleMan;
    g.outListNo = row.outNo;
    g.comeNo = comeNo;
    g.seller = row.seller;
    if (r.type == 'B') {
        g.rid = real;
        g.ridMark = QStringLiteral("Y");
    }
    InsertShouldGet(tx, r.unit, g);
    AddReceivedToDocument(tx, r.unit, row.outNo, real);
    return left;
}

void insertPrepayment(SqlTransaction& tx, const ComeReceipt& r, int comeNo, double amount, const ComeRow* loaded) {
    ShouldGetRow g;
    g.client = r.client;
    g.date = r.date;
    g.earnType = 4;
    g.real = amount;
    g.handleMan = CurOperator.OperatorName;
    g.ridMark = QStringLiteral("N");
    g.comeNo = comeNo;
    if (loaded) {
        g.cheque = loaded->invoice;
        g.date = loaded->date;
        g.remark = loaded->remark;
        g.handleMan = loaded->handleMan;
    }
    InsertShouldGet(tx, r.unit, g);
}

void writeReceipt(SqlTransaction& tx, const ComeReceipt& r, int& comeNo) {
    const double consumedByOthers = r.oldComeNo > 0 ? takeBack(tx, r) : 0;
    comeNo = int(DBVarObj->TakeRowKey(tx, r.unit, QStringLiteral("ComeNo"), QStringLiteral("aComeAmt"), QStringLiteral("ComeNo")));
    QString last;
    for (const ComeRow& row : r.rows)
        if (saved(row) && !row.isPrepayment()) last = row.outNo;
    // A document's receivable rows that hold no money go, so that its due amount moves onto
    // the receipt's row.
    if (!last.isEmpty())
        tx.Exec(QStringLiteral("delete from aShouldGet where ComUnit_ID=? and sReal_Amt=0 and OutListNo=? and OutListNo<>'-1'"),
                {r.unit, last});
    insertHeader(tx, r, comeNo);
    double unplaced = 0, kept = 0;
    for (const ComeRow& row : r.rows) {
        if (!saved(row)) continue;
        if (row.isPrepayment()) {
            if (r.type == 'B') continue;   // an offset receipt holds no money of its own
            insertPrepayment(tx, r, comeNo, row.real, &row);
            kept += row.real;
        } else {
            unplaced += payDocument(tx, r, row, comeNo);
        }
    }
    if (r.type == 'B') {
        const double offset = r.marked() - unplaced;
        if (!IsZeroAmount(ConsumePrepayment(tx, r.unit, r.client, offset))) throw ComeRefused(kShortMoney);
    } else {
        const double rest = r.remainder() - kept + unplaced;
        if (rest < -0.005) throw ComeRefused(kShortMoney);
        if (rest > 0.005) insertPrepayment(tx, r, comeNo, rest, nullptr);
    }
    if (!IsZeroAmount(consumedByOthers) && !IsZeroAmount(ConsumePrepayment(tx, r.unit, r.client, consumedByOthers)))
        throw ComeRefused(QStringLiteral("此来款的预收款已被抵消，修改后不足抵消，不能保存！"));
}
}  // namespace

double ComeReceipt::marked() const {
    double sum = 0;
    for (const ComeRow& r : rows)
        if (saved(r) && !r.isPrepayment()) sum += r.real;
    return sum;
}

int WriteComeReceipt(SqlTransaction& tx, const ComeReceipt& receipt) {
    if (!AppSetup.IsFirebird()) return tx.Value(ComeReceiptSqlServerText(receipt)).toInt();
    int comeNo = 0;
    writeReceipt(tx, receipt, comeNo);
    return comeNo;
}

int SaveComeReceipt(QSqlDatabase db, const ComeReceipt& receipt) {
    int comeNo = 0;
    RunSave(db, [&](SqlTransaction& tx) { comeNo = WriteComeReceipt(tx, receipt); });
    return comeNo;
}
