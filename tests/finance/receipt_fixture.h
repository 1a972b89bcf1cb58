/*
 * Builds a filled Allotment by value for tests, so a caller need name only client, amount and
 * type.
 */
#pragma once
#include "finance/allotment.h"

// A receipt of unit "1" dated 2024-01-15.
inline Allotment UnitReceipt(const QString& client, double amount, char type, const QList<AllotRow>& rows = {}, int old = 0) {
    Allotment r;
    r.unit = "1";
    r.party = client;
    r.date = "2024-01-15";
    r.amount = amount;
    r.type = type;
    r.rows = rows;
    r.oldNo = old;
    return r;
}
