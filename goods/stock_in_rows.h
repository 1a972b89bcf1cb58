#pragma once
#include "core/sql_transaction.h"
#include "goods/typed_goods.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The stock-in document as its save sees it: the header every row repeats, and the rows.
struct TStockInHead {
    QString unit;
    QString no;                 // the document number; empty for a new document
    QString billType = QStringLiteral("1");   // iBillType_ID: "1" stock-in and opening stock, "2" purchase return
    QDate inDate;
    QString supplier;
    QString invoiceNo;
    QString remark;
    QString inName;             // 经手人
    QString chkMan, keepMan, accMan, buyMan;
    QString payEndDays;         // 付款期限 as typed (digits)
    QString shouldPayDate;      // 'YYYY-MM-DD', empty for none
    int amtMode = 1;
    QString orderNo, receiptNo; // the linked source document
    double should = 0, real = 0;
    QString inputMan;           // the operator
    QString entryDate;          // 'YYYY-MM-DD'
    int hour = 0;
    // Modify branch: the audit letter ('I', 'V', 'U') with its auditor and date.
    QChar auditState = QLatin1Char('I');
    QString auditMan;
    QString auditDate;          // 'YYYY-MM-DD', empty for none
    QString headNo;             // the source document of a stock adjustment (a check's number)
    QString headOutNo;          // the transfer or distribution this stock-in receives (HeadOutBase_No)
    bool priceAdjust = false;   // 入库调价: saved rows keep their price before the adjustment
    bool batchShown = false;    // batch numbers are entered: return refusals name the batch
    bool accDefAmt = false;     // paid amounts are entered by finance
    bool permitOut = false;     // negative stock allowed
    bool needInAudit = false;
    QStringList logLines;       // the modification log, written with the document
    QString typedSupplier;      // concise mode: the supplier's name, found or created in the save
    int loadedVersion = -1;     // a reopened document's version as loaded; -1: not compared
};

struct TStockInLine {
    int gridRow = 0;
    QString listNo;             // a saved row's key; empty for a new row
    QString goods;
    QString name;               // name and pack size, for refusals
    double num = 0;
    double oldNum = 0;          // the quantity as loaded (saved rows)
    double price = 0;
    double oldPrice = 0;        // the price as loaded, or before an earlier adjustment
    double taxRate = 0;
    QString storeID;
    QString batchNo;
    QString validDate;          // 'YYYYMMDD' text as typed
    QString createDate;         // 'YYYY-MM-DD', empty for none
    QString faceQuali, chkConclu, rowRemark;
    QString paperListNo;        // the purchase-order or receipt row it was taken from (List_No)
    double preRetail = 0, preJob = 0;
    int validMonths = 0;        // months from production to valid-until, for an empty goods card
    bool isTyped = false;       // concise mode: the goods found by name, or created, in the save
    TypedGoods typed;
};

// A row taking in `num` of a batch (number, valid-until 'YYYYMMDD', production 'YYYY-MM-DD')
// of the goods at `price` into the warehouse: what a stock-in made from another document
// (an order taken in, a shipment received) fills first.
TStockInLine StockInBatchLine(const QString& goods, double num, double price, const QString& storeID, const QString& batchNo,
                              const QString& validDate, const QString& createDate);

// (1 + rate) × price at the amount format's decimals.
double TaxedPrice(double price, double rate);

// One stock-in row through P_AAUDITOR_I inside the caller's transaction; an empty number
// takes a new one.  Gives the document number used.
QString InsertStockInRow(SqlTransaction& tx, const TStockInHead& head, const QString& no, const TStockInLine& line);
// The rows of one stock-in document at once: the number (taken when empty), the row keys and
// the positions taken with one call, then one prepared insert a row.  Gives the number used.
QString InsertStockInRows(SqlTransaction& tx, const TStockInHead& head, const QString& no, const QList<TStockInLine>& lines);
