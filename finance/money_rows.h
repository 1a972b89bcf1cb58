#pragma once
#include "finance/money_side.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class SqlTransaction;

// One row of the receivables or payables table as a writer hands it over; its row key is
// taken inside the save.
struct MoneyRow {
    QString party;                     // the client or supplier code
    QString cheque;
    QString date;                      // yyyy-MM-dd; empty: the empty date
    double due = 0;
    QString remark;
    int type = 1;                      // income or expense type
    double real = 0;
    QString handleMan;
    QString document = QStringLiteral("-1");
    double rid = 0;
    QString ridMark;
    QVariant number;                   // the receipt or payment that wrote the row; null: none
    QString seller;                    // kept by the receivables only
};

// One above the unit's largest key of the table, taken in this transaction so that no other
// station gets it: from the unit's key counter under Firebird, under a lock held to the end of
// the transaction under SQL Server.  With a count, the first of that many keys in a row.
qint64 NextRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table, const QString& column,
                  int count = 1);

// Inserts the row under the unit's next key of the side's table and returns that key.
qint64 InsertMoneyRow(SqlTransaction& tx, const MoneySide& side, const QString& unit, const MoneyRow& row);
// The same under a key the caller took (NextRowKey with a count).
void InsertMoneyRow(SqlTransaction& tx, const MoneySide& side, const QString& unit, const MoneyRow& row, qint64 key);

// The documents a receipt or payment pays, read in one go when it starts: what each owes, and
// where its due amount stands among the side's rows.  A change of a document's paid amount then
// costs one statement: its payment state follows what it has been paid in all, and its due
// amount stays on its first row of the side's table only.
class PaidDocuments {
public:
    PaidDocuments(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QStringList& documents);
    // What the document owes now (due - paid on its first row); 0 for one that does not exist.
    double Owing(const QString& no) const;
    double Paid(const QString& no) const;
    // The due amount a new row of the document is to carry: its own while it has no row yet.
    double DueOfNewRow(const QString& no) const;
    // The paid amount changes by `amount`; `newRow` is the key of the row just inserted for it
    // with DueOfNewRow (0: none).  Returns what it still owes after the change.
    double AddPaid(const QString& no, double amount, qint64 newRow = 0);

private:
    struct Document {
        double due = 0, paid = 0;
        qint64 firstRow = 0;        // its first row of the side's table; 0: none
        bool dueInPlace = false;    // the due amount on that row and on no other
    };
    SqlTransaction& tx_;
    const MoneySide& side_;
    QString unit_;
    QHash<QString, Document> documents_;
};

// The same for one document, read when called.
double AddPaidToDocument(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& no, double amount);
// The same with the paid amount set to `total`.
double SetDocumentPaid(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& no, double total);

// The party's prepayments not yet set against anything.
double PrepaymentBalance(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& party);
// Sets `amount` against the party's prepayments, oldest row first; returns what could not be
// set because the balance ran out.
double ConsumePrepayment(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& party, double amount);
// Takes `amount` back off what has been set against the party's prepayments, newest first.
void GiveBackPrepayment(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& party, double amount);

// Amounts are compared to the cent.
inline bool IsZeroAmount(double x) { return x < 0.005 && x > -0.005; }
// The payment state of a document from its due and paid amounts: 5 nothing paid, 1 paid in
// full, 0 paid in part.
inline int PaymentState(double due, double paid) {
    if (IsZeroAmount(paid)) return 5;
    return IsZeroAmount(due - paid) || (due > 0 && paid > due) ? 1 : 0;
}
