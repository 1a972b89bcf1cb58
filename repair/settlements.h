#pragma once
#include <QDate>
#include <QList>
#include <QString>

// Repair settlements: the settled lines of a repair order (bSettle) on the sales-out document
// that carries the stock-out of its service items and parts, with the document's header, its
// receivable and the order's settled state, all in one transaction.

// One settled line as the settlement window holds it.  Service lines (codes "FW…") go out one
// unit at their fee; parts keep their quantity and price.
struct TSettleLine {
    int orderID = 0;   // the sales-out row that carries the line; 0 when none is known
    QString materialID, name, remark, fixMan;
    double qty = 1;
    double unitPrice = 0;     // fee of a service line, unit price of a part
    double retailPrice = 0;   // fee before discount / price before tax
    double agio = 1;
    double workTime = 0;
    double fixPer = 0;
    bool written() const { return !materialID.trimmed().isEmpty() && !name.trimmed().isEmpty(); }
};

struct TSettlement {
    QString no;           // the requisition's or the saved settlement's number; empty for a direct one
    bool modify = false;  // a saved settlement written again
    QString fixNo, clientID, clientName, clientTypeID, clientTypeName, carType, carNo;
    double carKM = 0;
    QString workMan, signMan, remark, chkMan, cashMan;
    QDate settleDate;
    int amtMode = 1;
    int storePosID = 1;
    double tax = 0, workPrice = 0, rebate = 0, due = 0, received = 0;
    bool markSettled = true;   // the order and its sales-out rows become "S"
    QList<TSettleLine> services, parts;
};

inline const QString kRebateItem = QStringLiteral("客户返利");

// Writes the settlement and returns its number: new service lines go out through the sales
// stock-out (a direct settlement takes its number there), repriced rows, the settlement rows,
// the order's service items, the sales-out header with its receivable and the settled state.
// Throws SqlError (SaleRefused with the operator's message); nothing is then written.
QString SaveSettlement(const TSettlement& settlement);

// SQL Server: the same save as one batch of quoted values (the service stock-out through the
// sales stock-out's text, the rows, the order's items, the header, the receivable and the
// settled state), which takes a direct settlement's number and closes with the number.
QString SettlementSaveMsText(const TSettlement& settlement);

// The whole settlement (`rowNo` 0) or one of its rows removed through P_bSettle_D, logged with
// `logLine` in the same transaction.  Throws SqlError.
void DeleteSettlement(const QString& no, int rowNo, const QString& logLine);

// Receipts booked against the settlement's receivable (for the AccDefAmt refusals).
double SettlementReceipts(const QString& no);
