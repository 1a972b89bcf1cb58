#pragma once
#include "purchase/paper_stock_in.h"

// The supplier receipt as its saves see it: the order's header (the receipt's date in
// indentDate, the order it was filled from in inDentNo) and lines.
using TReceiptHead = TOrderHead;

inline const QString kReceiptUsedMessage = QStringLiteral("此回执单已被入库表使用，不能删除！");

// Firebird: each save is one transaction, run again when another station's change meets it;
// the order a receipt was filled from is marked 'R' ("已回执") in the same transaction.  Throws
// SqlError (OrderRefused for the receipt's own refusals) after rolling back.
QString SaveNewReceipt(QSqlDatabase db, const TReceiptHead& head, const QList<TOrderLine>& lines);   // the number
// head.no is the number as edited; a changed number that another receipt of the unit holds
// is refused with "此回执单号已存在！".
void SaveModifiedReceipt(QSqlDatabase db, const TReceiptHead& head, const QString& loadedNo, const QList<TOrderLine>& lines);
// A saved line deleted as the order's line is: the receipt's version moves on.
void DeleteReceiptLine(QSqlDatabase db, const TReceiptHead& head, const QString& listNo);
// A whole receipt, refused while a stock-in row names it; the order it came from gets its
// state again by its own rule unless another receipt still holds it.
void DeleteReceipt(QSqlDatabase db, const QString& unit, const QString& no);
bool ReceiptUsedByStockIn(QSqlDatabase db, const QString& unit, const QString& no);
// The warehouses of a receipt's rows in the unit.
int ReceiptStoreCount(QSqlDatabase db, const QString& unit, const QString& no);
QStringList StockInFromReceipt(QSqlDatabase db, const TReceiptHead& head, const QList<TOrderLine>& lines, const QDate& bizDate);

// SQL Server: the same operations as one batch each, values quoted.
QString NewReceiptMsText(const TReceiptHead& head, const QList<TOrderLine>& lines);
QString ModifiedReceiptMsText(const TReceiptHead& head, const QString& loadedNo, const QList<TOrderLine>& lines);
QString DeleteReceiptLineMsText(const TReceiptHead& head, const QString& listNo);
QString DeleteReceiptMsText(const QString& unit, const QString& no);
QString ReceiptStateMsText(const QString& unit, const QString& no, double amount);
QString StockInFromReceiptMsText(const TReceiptHead& head, const QList<TOrderLine>& lines, const QDate& bizDate);
