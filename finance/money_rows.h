#pragma once
#include "finance/money_side.h"

#include <QString>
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
// the transaction under SQL Server.
qint64 NextRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table, const QString& column);

// Inserts the row under the unit's next key of the side's table and returns that key.
qint64 InsertMoneyRow(SqlTransaction& tx, const MoneySide& side, const QString& unit, const MoneyRow& row);

// The paid amount of a document (on its first row) changes by `amount`; its payment state
// follows what it has now been paid in all, and its due amount stands on its first row of the
// side's table only.  Returns what it still owes after the change.
double AddPaidToDocument(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& no, double amount);
// The same with the paid amount set to `total`.
double SetDocumentPaid(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& no, double total);
// What a document owes now (due - paid on its first row); 0 for a document that does not exist.
double DocumentOwing(SqlTransaction& tx, const MoneySide& side, const QString& unit, const QString& no);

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
