#pragma once
#include "common/document_version.h"
#include "core/sql_transaction.h"
#include "goods/stock_in_rows.h"
#include "purchase/typed_records.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A save the document's own rules refuse; the message is ready for the operator.
class StockInRefused : public SqlError {
public:
    explicit StockInRefused(const QString& message) : SqlError(QString(), message) {}
};

// Where a stock-in document keeps its version.
inline const DocumentStamp kStockInStamp{QStringLiteral("aAuditor"), QStringLiteral("InWare_No")};

// Firebird: the whole document in one transaction, run again when another station's change
// meets it: goods-card defaults, rows, return bookings (checked against the batches as they
// stand), the aOutMemo rewrite of saved rows, totals and payable, and the modification log.
// Throws SqlError (StockInRefused for the document's own refusals) after rolling back.
QString SaveNewStockIn(QSqlDatabase db, const TStockInHead& head, const QList<TStockInLine>& lines);   // the number
void SaveModifiedStockIn(QSqlDatabase db, const TStockInHead& head, const QList<TStockInLine>& lines);
// A new document's rows, return bookings, totals and payable inside the caller's transaction
// (documents that several make in one save); gives the number.
QString WriteNewStockIn(SqlTransaction& tx, const TStockInHead& head, const QList<TStockInLine>& lines);

// SQL Server: the same saves as one batch each, values quoted; the new document's batch
// selects its number.
QString NewStockInMsText(const TStockInHead& head, const QList<TStockInLine>& lines);
QString ModifiedStockInMsText(const TStockInHead& head, const QList<TStockInLine>& lines);
// A new document's rows for the number in @NewNo, the totals on its first row (@RowNo and
// @List_No declared before).
QString StockInRowsMsText(const TStockInHead& head, const QList<TStockInLine>& lines);
// The payable statements of a document (" @NewNo" is its number); empty when it owes nothing.
QString SupplierPaySql(const TStockInHead& head);

// Whole months from production to valid-until (YYYYMMDD), 0 when either is unusable.
int ValidMonths(const QString& createDate, const QString& validDate);
