#pragma once
#include "finance/come_receipt.h"

// A receipt of unit "1" dated 2024-01-15.
inline ComeReceipt UnitReceipt(const QString& client, double amount, char type, const QList<ComeRow>& rows = {}, int old = 0) {
    ComeReceipt r;
    r.unit = "1";
    r.client = client;
    r.date = "2024-01-15";
    r.amount = amount;
    r.type = type;
    r.rows = rows;
    r.oldComeNo = old;
    return r;
}
