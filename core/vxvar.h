#pragma once
#include <QObject>
#include <QString>

class PosPort;

// What the parameter form's receipt preview shows of the receipt.
struct PosPreviewOptions {
    bool noSaleNo = false, noClient = false, noScore = false, printTel = false, noCasher = false, printAmtMode = false;
    QString title1, title2, tail1, tail2, tail3, tail4;
};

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

    // --- Stock and validity warnings (goods)
    void StockWarning(const QString& storeName, const QString& reportMan, const QString& reportDate,
                      const QString& condition, char mode);
    void ValidDateWarning(const QString& storePosID, const QString& storeName, const QString& reportMan,
                          const QString& reportDate, const QString& condition, const QString& limitDate, char mode);
    // Both warnings as the login runs them (mode 'N'), the validity rows made beside the shortage.
    void LoginWarnings(const QString& reportMan, const QString& reportDate, const QString& condition, const QString& limitDate);

    // --- POS devices and text receipts (sales)
    bool DrawerPasswordRefused();   // true: the password dialog was left without the password
    void OpenCashBox();             // throws std::runtime_error when the port cannot be written
    void PrintReceipt(const QString& target, const QString& billNo, const QString& amtModeName, const QString& totalQty,
                      const QString& realAmt, const QString& cash, const QString& change, const QString& fitAmt);
    bool CustomerDisplay(const QString& code, const QString& amount);   // false: the display program is missing
    void PosStylePreview(const PosPreviewOptions& options);   // PosStylePreviewFile(), GBK text
    static QString PosStylePreviewFile();                      // posstyleview.txt in the temporary folder
    void WriteShiftSlip(const QString& beforeAmt, const QString& handledAmt, const QString& afterAmt);   // 交班条.txt, opened

    // --- Sales-out bills with page subtotals (printing/sales_out_bills.cpp)
    void PrintOutNotice(const QString& sql, const QString& billNo, char kind);
    void PrintOutBatchNo(const QString& sql, const QString& billNo);
    void PrintOutValidDate(const QString& sql, const QString& billNo);
    void PrintOutRetailA4(const QString& sql, const QString& billNo);
    void PrintOutOTC(const QString& sql, const QString& billNo);
    void PrintInvoiceList(const QString& sql, const QString& billNo);

private:
    void kickDrawer(PosPort* receipt);
};

extern TVxVar* VxVarObj;
