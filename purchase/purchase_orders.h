#pragma once
#include "core/sql_transaction.h"
#include "goods/stock_in_rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The purchase order as its saves see it: the header every line repeats and the lines.
struct TOrderHead {
    QString unit;
    QString no;            // the order number (modify and stock-in); empty for a new order
    QString supplier;
    QString deliverAddr;
    QString handleMan;
    QString remark;
    QString selfNo;
    QString inputMan;      // the operator
    QString entryDate;     // 'YYYY-MM-DD'
    QDate deliverDate;
    QDate indentDate;
    double amount = 0;     // the order's amount before tax, written onto line 1
    QString inDentNo;      // a supplier receipt: the order it was filled from
    // Concise mode: the supplier typed by name when no code was picked, and lines typed by
    // name; both are found or created inside the save.
    bool concise = false;
    QString supplierName;
    int loadedVersion = -1;   // a reopened paper's version as loaded; -1: not compared
};

struct TOrderLine {
    int rowNo = 0;         // the line number; 0: one above the order's largest
    QString listNo;        // a saved line's key; empty for a new line
    QString goods;
    QString name, pattern, unitName, colour, origin;   // concise mode: the goods as typed
    double num = 0;
    double price = 0;
    double taxRate = 0;
    QString storeID;
    QString remark;
    // Stock-in from the order
    double thisIn = 0;
    QString batchNo;
    QString createDate;    // 'YYYY-MM-DD' or empty
    QString validDate;
};

// A save the order's own rules refuse; the message is ready for the operator.
class OrderRefused : public SqlError {
public:
    explicit OrderRefused(const QString& message) : SqlError(QString(), message) {}
};

// Firebird: each save is one transaction, run again when another station's change meets it.
// Throws SqlError (OrderRefused for the order's own refusals) after rolling back.
QString SaveNewOrder(QSqlDatabase db, const TOrderHead& head, const QList<TOrderLine>& lines);   // the number
// head.no is the number as edited, loadedNo the one the order was reopened under.
void SaveModifiedOrder(QSqlDatabase db, const TOrderHead& head, const QString& loadedNo, const QList<TOrderLine>& lines);
// A saved line of the order reopened under head.no, deleted as a change of the order: it claims
// the loaded version first like any save (OrderRefused(kDocumentChangedElsewhere) when another
// station saved the order since), so the order's version moves on.
void DeleteOrderLine(QSqlDatabase db, const TOrderHead& head, const QString& listNo);
// A whole order; refused (OrderRefused) while a stock-in row names it.
void DeleteOrder(QSqlDatabase db, const QString& unit, const QString& no);
bool OrderUsedByStockIn(QSqlDatabase db, const QString& unit, const QString& no);
inline const QString kOrderUsedMessage = QStringLiteral("此采购订单已被入库表使用，不能删除！");
// One stock-in document per warehouse of the order (in the order of the lines' first
// appearance) from the lines with a quantity to take in; gives the stock-in numbers.
QStringList StockInFromOrder(QSqlDatabase db, const TOrderHead& head, const QList<TOrderLine>& lines, const QDate& bizDate);
// The warehouses of the lines that take something in, in the order they first appear.
QStringList StockInStores(const QList<TOrderLine>& lines);
// Previews the order `number` over the caller's select (its bound values first) on the order
// print, which checks its own right.
void PrintOrder(const QString& sql, const QString& number, const QVariantList& values = {});

// SQL Server: the same operations as one batch each, values quoted.
QString NewOrderMsText(const TOrderHead& head, const QList<TOrderLine>& lines);
QString ModifiedOrderMsText(const TOrderHead& head, const QString& loadedNo, const QList<TOrderLine>& lines);
QString DeleteOrderLineMsText(const TOrderHead& head, const QString& listNo);
QString OrderStateMsText(const QString& unit, const QString& no, double amount);
QString StockInFromOrderMsText(const TOrderHead& head, const QList<TOrderLine>& lines, const QDate& bizDate);
