#pragma once
#include <QDateTime>
#include <QString>

class SqlError;
class SqlTransaction;

// One document line as the stock-out allocation takes it: the goods, the warehouse it leaves
// and the quantity (negative gives back), with the values every out row of the line carries.
struct TStockOutLine {
    QString MaterialID;
    int StorePosID = 1;
    double Quantity = 0;
    QString OutDate;            // YYYY-MM-DD
    QString InvoiceNo;
    double OutUnitPrice = 0;
    QString ClientTypeID;
    QString OutRemark;
    double RetailPrice = 0;
    double OutAgio = 1;
    QString InputMan;
    QString OutName;
    QString ClientID2;
    QDateTime InputDate;
    int InputTime = 0;
    QString RowRemark;
    QString OBatNo;
    double OutTax = 0;
    QString BatchNo;            // the batch kind draws only on this batch number
    QDateTime CreateDate;
    double ProtectMonth = 0;
    double ScoreAmt = 0;
    // The audit letter the document will give its rows, when it completes every row with its
    // header afterwards: new rows are written with it (and no fees yet) from the start.
    QString RowAuditState;
};

// Firebird: writes a line through P_AOUTMEMO_I inside the document's transaction and returns
// the document number (drawn when outBaseNo is empty).  Throws SqlError; the caller's
// transaction then rolls the whole document back.
QString StockOutLineFb(SqlTransaction& tx, QChar outArith, const QString& comUnitID,
                       const QString& outBaseNo, const TStockOutLine& line);

// Firebird: a saved line (its out row orderID on batch listNo/inWareNo) takes the quantity of
// line through P_AOUTMEMO_E: the increase on modify, the whole quantity in the audit pass.
void StockOutEditLineFb(SqlTransaction& tx, QChar outArith, const QString& comUnitID, int listNo,
                        const QString& inWareNo, int orderID, QChar auditState,
                        const QString& outBaseNo, const TStockOutLine& line);

// SQL Server: the same line as T-SQL text of the save batch, which declares StockOutDeclareSs()
// once and @NewNo with the document number.  The text decides at run time from the batches as
// they stand; values are quoted.
QString StockOutDeclareSs();
QString StockOutLineSs(QChar outArith, const QString& comUnitID, const TStockOutLine& line);
QString StockOutEditLineSs(QChar outArith, const QString& comUnitID, int listNo, const QString& inWareNo, int orderID,
                           QChar auditState, const TStockOutLine& line);

// The operator's message of a refused stock-out (shortage, unknown batch, missing number),
// or the empty text when the error is something else.
QString StockOutRefusal(const SqlError& error);
