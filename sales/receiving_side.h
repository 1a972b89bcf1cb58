#pragma once
#include "core/sql_transaction.h"
#include "sales/sale_save.h"

#include <QString>

// The receiving side of a transfer between warehouses and of a distribution to a branch: the
// stock-in the goods make where they arrive (one row per batch they left, with that batch's
// number, dates and quality notes, linked back by HeadOutBase_No) and its payable owed to the
// sender.  Written inside the sale's own transaction, records it needs included.
struct ReceivingSide {
    QString unit;        // where the goods arrive: the own unit (transfer) or the branch
    QString supplier;    // the sender: the source warehouse (transfer) or the own unit
    QString billType;    // iBillType_ID: "3" transfer, "4" distribution
    int store = 1;       // the receiving warehouse
    bool transfer = false;
};

// Whether the document has a receiving side: a new one by its bill type and the kind it was
// opened as, a saved one by its bill type (a distribution only to a branch's client types).
bool HasReceivingSide(const TSaleDoc& doc);

// A new transfer or distribution creates the branch, supplier, client and warehouse records its
// receiving side needs when they are missing, inside the sale's transaction before its rows, so
// that the rows keep the client they name (a transfer's destination) from the start.  Firebird
// runs them; SQL Server gives them as text for the head of the sale's batch.
void EnsureReceivingRecords(SqlTransaction& tx, const TSaleDoc& doc);
QString ReceivingRecordsMsText(const TSaleDoc& doc);

// Firebird, inside the sale's transaction after its rows: a new document writes the stock-in; a saved one brings the stock-in in line with the rows now sent.  The
// payable follows the sale's receivable rule.  Throws SaleRefused when a reduction would take
// back more than the receiver still holds, or SqlError.
void WriteReceivingSide(SqlTransaction& tx, const TSaleDoc& doc, const QString& no);

// SQL Server: the same as text for the end of the sale's batch (the number in @NewNo).
QString ReceivingSideMsText(const TSaleDoc& doc);
