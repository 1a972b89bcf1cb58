#pragma once
#include <QObject>
#include <QString>

// The stock-and-printing object: stock-out allocation, stock warnings, bill printing and
// POS devices.  One instance, global VxVarObj.
class TVxVar : public QObject {
    Q_OBJECT
public:
    explicit TVxVar(QObject* owner = nullptr);

    // --- Schema upgrade: Firebird procedure steps
    bool ReplaceMainProcsFB();
    bool ReplaceStockInProcsFB();
    bool ReplaceSaleOutProcsFB();

    // --- Stock-out allocation (goods/stock_out.cpp): T-SQL of one document line for the SQL
    // Server save batch, which declares StockOutDeclareSql() once and @NewNo with the number.
    static QString StockOutDeclareSql();
    void StockOutFifoSql(const QString& MaterialID, const QString& OutDate, const QString& OutRemark,
                         const QString& OutUnitPrice, const QString& ClientTypeID, const QString& ClientID2,
                         const QString& RetailPrice, const QString& OutAgio, const QString& InputMan,
                         const QString& OutName, const QString& InvoiceNo, const QString& StorePosID,
                         double Quantity, const QString& OBatNo, const QString& RowRemark, const QString& OutTax,
                         const QString& ProtectMonth, const QString& ScoreAmt, QString& Result);
    void StockOutBatchSql(const QString& MaterialID, const QString& OutDate, const QString& OutRemark,
                          const QString& OutUnitPrice, const QString& ClientTypeID, const QString& ClientID2,
                          const QString& RetailPrice, const QString& OutAgio, const QString& InputMan,
                          const QString& OutName, const QString& InvoiceNo, const QString& StorePosID,
                          double Quantity, const QString& RowRemark, const QString& BatchNo,
                          const QString& CreateDate, const QString& OutTax, const QString& ProtectMonth,
                          const QString& ScoreAmt, QString& Result);
    void StockOutFifoEditSql(const QString& ListNo, const QString& InWareNo, const QString& MaterialID,
                             const QString& OutDate, const QString& OrderID, const QString& OutRemark,
                             const QString& OutUnitPrice, const QString& ClientTypeID, const QString& ClientID2,
                             const QString& RetailPrice, const QString& OutAgio, const QString& OutName,
                             const QString& InvoiceNo, const QString& StorePosID, double Quantity,
                             const QString& OBatNo, const QString& RowRemark, const QString& OutTax,
                             const QString& ProtectMonth, const QString& ScoreAmt, const QString& AuditState,
                             QString& Result);
    void StockOutBatchEditSql(const QString& ListNo, const QString& InWareNo, const QString& MaterialID,
                              const QString& OutDate, const QString& OrderID, const QString& OutRemark,
                              const QString& OutUnitPrice, const QString& ClientTypeID, const QString& ClientID2,
                              const QString& RetailPrice, const QString& OutAgio, const QString& OutName,
                              const QString& InvoiceNo, const QString& StorePosID, double Quantity,
                              const QString& RowRemark, const QString& BatchNo, const QString& CreateDate,
                              const QString& OutTax, const QString& ProtectMonth, const QString& ScoreAmt,
                              const QString& AuditState, QString& Result);

    // --- Stock and validity warnings (goods)
    void StockWarning(const QString& storeName, const QString& reportMan, const QString& reportDate,
                      const QString& condition, char mode);
    void ValidDateWarning(const QString& storePosID, const QString& storeName, const QString& reportMan,
                          const QString& reportDate, const QString& condition, const QString& limitDate, char mode);
};

extern TVxVar* VxVarObj;
