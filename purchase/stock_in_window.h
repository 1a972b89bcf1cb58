#pragma once
#include "purchase/purchase_document_window.h"

#include <QHash>
#include <QVariant>
#include <optional>

class QGroupBox;
class QMenu;
struct TStockInHead;
struct TStockInLine;

// The stock-in document window: the grid document window over aAuditor, as 入库 ('N'),
// 采购退货 ('Y') and 期初库存 ('I'), and reopened for modify, audit, special items, price
// adjustment and browse.  Each window keeps its own kind.
class TInMemo_F : public TPurchaseDocWindow {
    Q_OBJECT
public:
    explicit TInMemo_F(char kind, QWidget* parent = nullptr);

    // Header
    TComboSMEdit *eSupplier_Com, *eStorePos_ID, *eAmtMode_ID;
    QLabel *eStorePos_Name, *eAmtMode_Name, *lRetireHint, *lBigType;
    QLabel *lIn_Date, *lInWare_No, *lAmtMode, *lInRemark;
    QDateEdit* eIn_Date;
    QLineEdit *eInWare_No, *eInvoice_No;
    QWidget* pAudit;
    QComboBox* eAudit_State;
    TComboSMEdit *eAudit_Man, *eAudit_Date;
    // Footer
    TComboSMEdit* eIn_Name;
    QLineEdit *eReal_Amt, *eOwe_Amt, *esPay_EndDays, *eShouldPay_Date, *eAmt, *eChange;
    QGroupBox* gbCharge;
    QPlainTextEdit* eInRemark;
    QWidget* pLow;
    TComboSMEdit *eChk_Man, *eKeep_Man, *eAcc_Man, *eBuy_Man;
    // The order or receipt the document was taken from, and the 功能 menu that takes one in.
    QWidget* pPaper;
    QLabel* lPaper_No;
    TComboSMEdit* ePaper_No;
    QPushButton* btnPopMenu;
    QMenu* PopupMenu_Act;
    QAction *NIndent, *NReceipt;
    // The grid menu's own items: package splitting of the row's quantity, voiding the bill by
    // zeroing every quantity, and changing a saved row's warehouse.
    QAction *NSplitNum, *NZero, *NChangeStore;
    void NSplitNumClick();
    void NZeroClick();
    void NChangeStoreClick();
    // The price items, the purchase-invoice view, the Excel template and import, 定位 and the
    // 功能 menu's supply history, price labels, calculator and help.
    QAction *NWork_Price, *NCost_Price, *N3, *NInvoiceNum, *NExcelModel, *NExcelIn, *NPosition, *NPosNext, *NGoTo;
    QAction *NSupHis, *NPrnPriceLabel, *NCacu, *NHelp;
    // 历次进价: the row's goods' earlier stock-in prices; one taken back becomes the row's price.
    QPushButton* btnHisPrice;
    void btnHisPriceClick();
    static constexpr int kImportRows = 3000;
    void NPrnPriceLabelClick();
    void NInvoiceNumClick();
    void NExcelModelClick();
    void NExcelInClick();
    // Fills the grid from the cells of a sheet (row 0 the titles): code, quantity, unit price;
    // all rows or, when a code names no goods, none.  The rows taken.
    int ImportStockInSheet(const QList<QStringList>& sheet);
    // Asked for the workbook to import (tests answer it); empty: cancelled.
    static QString (*AskImportFile)(QWidget* parent);
    // Tool bar of opening stock
    QPushButton *btnAllIni, *btnBigIni;
    // 直接打印 beside the shared 预览打印 (btnPrint): shown and enabled with it.
    QPushButton* btnQuickPrint = nullptr;

    char Kind;                  // 'N' stock-in, 'Y' purchase return, 'I' opening stock
    QString BillType;           // iBillType_ID of new rows
    char BulkEntry = 'N';       // 'Y': the grid was filled with goods by 全部 or 按类别
    bool NoRowReminder = false;
    bool Saving = false;
    QString LastStorePosID;
    QDate LastInDate;
    QString LoadedInDate;

    // Fills the window with a saved document for the reopener; false when it has no rows.
    bool LoadDocument(char mode, const QString& inWareNo);

    void btnAllIniClick();
    void btnBigIniClick();
    void PreviewNumber();
    void FillGoodsGrid(const QString& filter);
    void ChooseBatch(const QString& extraFilter);
    QString LowestBuyPrice(const QString& code) const;
    void FillLastUnitPrice(int row);
    void FillPresetPrices(int row);
    void PickDate();
    void CalcOweAmount();
    void ApplyAmtModeRule();
    void CalcChange();
    // A purchase order or a supplier receipt picked in its query fills a new document with its
    // open quantities and links it.
    void TakeInOrder();
    void TakeInReceipt();
    // The linked order or receipt, browsed.
    void BrowsePaper();

    void NewDocument() override;
    void FocusFirstCell() override;
    void GotoNextRow() override;
    void ChooseMaterial() override;
    void CalcTotals() override;
    bool Validate() override;
    void DeleteCurrentRow() override;
    void InsertRowBefore() override;
    void InsertRowAfter() override;
    void PrintDocument(char mode) override;
    bool CanSelectCell(int col, int row) const override;
    void btnAddClick() override;
    void btnOKClick() override;
    void btnCancelClick() override;

protected:
    void gridKeyPress(QKeyEvent* e) override;
    void gridEnter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString HelpText() const override;
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int) override { return false; }   // saved rows stay (their quantity may become 0)
    void closeEvent(QCloseEvent* event) override;

private:
    void buildGridTools();
    void buildMenuTools();
    void preparePriceItems();
    void takeMenuPrice(const QString& price);
    // The bill printed: the one saved last while new, else the one open.
    QString printNumber() const;
    void buildInMemo();
    void initInGrid();
    void fillGoodsRow(int row, const QString& code);
    QString lastInValue(const QString& code, const char* column) const;
    void afterNewSave();
    void clearDocument();
    QList<QWidget*> entries() const;
    bool isReturn() const { return BillType == QLatin1String("2"); }
    bool modifying() const { return ActionCode == 'E'; }
    bool specialItems() const;
    bool priceAdjusting() const;
    TStockInHead head() const;
    QList<TStockInLine> lines() const;
    bool validateRows();
    void writeModificationLog(TStockInHead& h) const;
    void onAuditStateChanged();
    void takeIn(bool receipt);
    void showPaper(const QString& label, const QString& no);
    // The paper rows of a reopened document's rows: the first unused row of its goods and warehouse.
    void matchPaperRows(const QString& label, const QString& no);

    // While the grid is filled with many goods at once: each goods' last stock-in values and
    // its lowest price from the supplier, read once for all instead of once a row.
    std::optional<QHash<QString, QVariantList>> bulkLastIn_;
    std::optional<QHash<QString, QVariantList>> bulkLowest_;
};
