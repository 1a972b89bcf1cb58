#pragma once
#include "finance/money_side.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

class SqlTransaction;

// One document a receipt or payment pays, as the allocation grid holds it; on modify a row may
// be a prepayment of the receipt or payment itself (document "-1").
struct AllotRow {
    QString document;
    QString date;        // the row's date; a row without one is not saved
    double due = 0;      // what the document owed when it was marked
    double real = 0;     // what is set against it
    QString invoice;
    QString handleMan;
    QString remark;
    QString seller;
    bool isPrepayment() const { return document == QLatin1String("-1"); }
};

// A customer receipt or a supplier payment: money ('A'), or the party's prepayment set against
// documents ('B').
struct Allotment {
    const MoneySide* side = &kReceiptSide;
    QString unit;
    QString party;       // the client or the supplier
    QString date;        // yyyy-MM-dd
    double amount = 0;   // the money, or the prepayment offered
    QString cheque;
    QString invoice;
    QString remark;
    char type = 'A';
    QList<AllotRow> rows;
    int oldNo = 0;       // the receipt or payment being modified; 0 for a new one

    double marked() const;      // what the saved rows set against documents
    double remainder() const { return amount - marked(); }
    double headerAmount() const { return type == 'B' && side->offsetKeepsAllotted ? marked() : amount; }
};

// Refused in the transaction: the operator's message; nothing is written.
class AllotRefused : public std::runtime_error {
public:
    explicit AllotRefused(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};

// Saves the receipt or payment in one transaction (run again when it meets another station)
// and returns its number: the old one of a modify is taken back first, then the header, one
// row per paid document, the documents' paid amounts and payment states, and the remainder as
// a prepayment (money) or the prepayment consumed (an offset).  Throws AllotRefused or SqlError.
int SaveAllotment(QSqlDatabase db, const Allotment& allotment);
// The same inside the caller's transaction.
int WriteAllotment(SqlTransaction& tx, const Allotment& allotment);
// The batch that saves it under SQL Server, answering with its number.
QString AllotmentSqlServerText(const Allotment& allotment);
