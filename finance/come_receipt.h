#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

class SqlTransaction;

// One document the receipt pays, as the allocation grid holds it; on modify a row may be a
// prepayment of the receipt itself (document number "-1").
struct ComeRow {
    QString outNo;
    QString date;        // 收款日期; a row without one is not saved
    double due = 0;      // 应收金额: what the document owed when it was marked
    double real = 0;     // 实收金额: what the receipt sets against it
    QString invoice;
    QString handleMan;
    QString remark;
    QString seller;
    bool isPrepayment() const { return outNo == QLatin1String("-1"); }
};

// A customer receipt: money received ('A'), or a client's prepayment set against documents
// ('B').
struct ComeReceipt {
    QString unit;
    QString client;
    QString date;        // 来款日期, yyyy-MM-dd
    double amount = 0;   // 来款金额, or the prepayment offered
    QString cheque;
    QString invoice;
    QString remark;
    char type = 'A';
    QList<ComeRow> rows;
    int oldComeNo = 0;   // the receipt being modified; 0 for a new one

    double marked() const;      // what the saved rows set against documents
    double remainder() const { return amount - marked(); }
};

// Refused in the transaction: the operator's message; nothing is written.
class ComeRefused : public std::runtime_error {
public:
    explicit ComeRefused(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};

// Saves the receipt in one transaction (run again when it meets another station) and returns
// its number: the old receipt of a modify is taken back first, the header, one receivable
// row per paid document, the documents' received amounts and payment states, and the
// remainder as a prepayment (a normal receipt) or the prepayment consumed (an offset).
// Throws ComeRefused or SqlError.
int SaveComeReceipt(QSqlDatabase db, const ComeReceipt& receipt);
// The batch that saves the receipt under SQL Server, answering with its number.
QString ComeReceiptSqlServerText(const ComeReceipt& receipt);
// The same inside the caller's transaction.
int WriteComeReceipt(SqlTransaction& tx, const ComeReceipt& receipt);
