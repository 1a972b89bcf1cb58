#pragma once
#include <QString>
#include <QVariant>

class SqlTransaction;

// One row of the receivables table (aShouldGet) as a writer hands it over; its row key is
// taken inside the save.
struct ShouldGetRow {
    QString client;                  // Get_ComName: the client code
    QString cheque;                  // GetCheQue_No
    QString date;                    // sGet_Date, yyyy-MM-dd; empty: the empty date
    double due = 0;                  // sGet_Amt
    QString remark;
    int earnType = 1;
    double real = 0;                 // sReal_Amt
    QString handleMan;
    QString outListNo = QStringLiteral("-1");
    double rid = 0;                  // Rid_Amt
    QString ridMark;
    QVariant comeNo;                 // the receipt that wrote the row; null: none
    QString seller;                  // Cs_Seller
};

// One above the unit's largest key of the table, taken in this transaction so that no other
// station gets it: from the unit's key counter under Firebird, under a lock held to the end of
// the transaction under SQL Server.
qint64 NextRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table, const QString& column);

// Inserts the row under the unit's next GetOrder_ID, taken from the unit's key counter in
// this transaction, and returns that key.
qint64 InsertShouldGet(SqlTransaction& tx, const QString& unit, const ShouldGetRow& row);

// The received amount of a sales-out document (row 1) changes by `amount`; its payment state
// follows what it has now received in all, and its due amount stands on its first receivable
// row only.  Returns the amount it still owes after the change.
double AddReceivedToDocument(SqlTransaction& tx, const QString& unit, const QString& outNo, double amount);
// The same with the received amount set to `total`.
double SetDocumentReceived(SqlTransaction& tx, const QString& unit, const QString& outNo, double total);
// What a document owes now (due - received on row 1); 0 for a document that does not exist.
double DocumentOwing(SqlTransaction& tx, const QString& unit, const QString& outNo);

// The client's prepayments (income type 4) not yet set against anything.
double PrepaymentBalance(SqlTransaction& tx, const QString& unit, const QString& client);
// Sets `amount` against the client's prepayments, oldest row first; returns what could not be
// set because the balance ran out.
double ConsumePrepayment(SqlTransaction& tx, const QString& unit, const QString& client, double amount);
// Takes `amount` back off what has been set against the client's prepayments, newest first.
void GiveBackPrepayment(SqlTransaction& tx, const QString& unit, const QString& client, double amount);

// Amounts are compared to the cent.
inline bool IsZeroAmount(double x) { return x < 0.005 && x > -0.005; }
