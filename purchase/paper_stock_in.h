#pragma once
#include "common/document_version.h"
#include "purchase/purchase_orders.h"

// A paper goods are taken into stock from straight away: the purchase order or the supplier
// receipt, with the bill type its stock-in rows carry.
struct PaperKind {
    QString table;          // "aIndent"
    QString numberColumn;   // "InDent_No"
    QString stateColumn;    // "Indent_State"
    QString stateProcedure; // "P_AINDENT_STATE"
    QString billType;       // "5"
    QString gone;           // the refusal when a row of the paper is no longer there
    QString dateColumn;     // "InDent_Date"
    QString sourceColumn;   // the paper it was filled from ("InDent_No" of a receipt); empty: none
};
extern const PaperKind kOrderPaper, kReceiptPaper;

// Where a paper keeps its version.
DocumentStamp PaperStamp(const PaperKind& kind);
// A reopened paper's save claims the version it was loaded at, under its loaded number, before
// anything else; a paper another station saved or deleted meanwhile is refused with
// OrderRefused(kDocumentChangedElsewhere).  Its last statement leaves the new version on every
// row under the number as saved.  Neither when the head carries no loaded version.
void ClaimPaperVersion(SqlTransaction& tx, const PaperKind& kind, const TOrderHead& head, const QString& loadedNo);
void StampPaperVersion(SqlTransaction& tx, const PaperKind& kind, const TOrderHead& head);
// SQL Server: the same as text of a batch.
QString ClaimPaperVersionMs(const PaperKind& kind, const TOrderHead& head, const QString& loadedNo);
QString StampPaperVersionMs(const PaperKind& kind, const TOrderHead& head);

// A row of the paper raised by what a stock-in takes (lowered when negative) after it is locked;
// a raise above its remainder is refused with "入库数量不能大于剩余数量！" (OrderRefused).
void RaisePaperRow(SqlTransaction& tx, const PaperKind& kind, const QString& unit, const QString& no, const QString& listNo,
                   double quantity);
// SQL Server: the same check and raise as text of a batch.
QString RaisePaperRowMs(const PaperKind& kind, const QString& unit, const QString& listNo, double quantity);

// One stock-in bill per warehouse of the lines that take something in (in the order the
// warehouses first appear), written by the stock-in save; each line raises the received
// quantity of its own paper row (by List_No) after the row is locked and its remainder checked
// ("入库数量不能大于剩余数量！"); then the paper's state.  All in one transaction, run again when
// another station's change meets it.  Gives the bill numbers.
QStringList StockInFromPaper(QSqlDatabase db, const PaperKind& kind, const TOrderHead& head, const QList<TOrderLine>& lines,
                             const QDate& bizDate);
// SQL Server: the same as one batch; the bills are numbered one after the other inside it.
QString StockInFromPaperMsText(const PaperKind& kind, const TOrderHead& head, const QList<TOrderLine>& lines,
                               const QDate& bizDate);
// SQL Server: the paper's state from its received quantities: 'G' while a row is short, else
// 'L' while a row is over, else 'E'; 'N' when nothing was received.  noSql is the number as
// SQL: a quoted text or a variable of the batch.
QString PaperStateRuleMs(const PaperKind& kind, const QString& unit, const QString& noSql);
