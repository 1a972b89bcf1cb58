#pragma once
#include <QSqlDatabase>
#include <QString>

// Deleting a saved stock-in from its queries: a whole document (P_aAuditor_D 'A', with its
// payables) or one row ('L', the totals recomputed).  The refusals come in their order, then the
// question; one transaction locks the batches and checks there that none of them went out, checks
// the settlement, deletes, gives a return's or a levelling's booked quantity back to the batches
// it was taken from (P_Back_Num_U with the negative quantity), moves the document's version on
// and logs the delete.  False when refused, answered No or failed (each said to the operator).
bool DeleteStockInDocument(const QString& inWareNo);
bool DeleteStockInRow(const QString& inWareNo, const QString& listNo);

// The delete itself, in one transaction of db after the refusals and the question: the unit's
// document, or its row listNo when not 0.  Throws StockInRefused (a batch went out, the document
// is settled) or SqlError.
struct StockInRemoval {
    QString unit, inWareNo;
    int listNo = 0;
    bool givesBack = false;   // a return or a levelling: its quantities go back to their batches
    QString logLine, action;  // the operation log's line and action ("删除单据 入库单号:")
};
void RemoveStockIn(QSqlDatabase db, const StockInRemoval& removal);
