#pragma once
#include <QDate>
#include <QString>

class SqlTransaction;

// Vehicle orders (bCarPre) of the current unit: one row per order numbered YYMM-NNN within the
// unit and month, with its receivable in aShouldGet under the same number.

struct TVehicleOrder {
    QString no;   // empty for a new order
    QDate date;
    QString clientID, buyName, carType, carStatus, plateName, tel, idNo, addr, content, statement, buySignName, comName;
    double prePay = 0, num = 0, unitPrice = 0, plateFee = 0, allAmt = 0;
    QDate pickDate, buySignDate, comSignDate;   // invalid: none given
};

// number × unit price + plate fee; the deposit takes no part.
double VehicleOrderTotal(double num, double unitPrice, double plateFee);

// In the caller's transaction: a new order takes the month's next number, and it and its
// receivable (owed for the total, the deposit counted as received) are written together; a
// changed one rewrites both.  Returns the number; throws SqlError.
QString SaveVehicleOrder(SqlTransaction& tx, const TVehicleOrder& order, const QString& inputMan);
// The order and its receivable, in the caller's transaction.  Throws SqlError.
void DeleteVehicleOrder(SqlTransaction& tx, const QString& no);
// The unit's order of that number (empty `no` when there is none).
TVehicleOrder LoadVehicleOrder(const QString& no);
