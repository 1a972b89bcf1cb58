#pragma once
#include "goods/stock_check_save.h"
#include "common/grid_document_window.h"

class QDateEdit;
class QLabel;
class QLineEdit;

// The stock-check entry window: the grid document window over aCheck, started five ways
// (goods one by one, a warehouse, a category, the agent-sale goods, a counter group), with the
// book stock now or as of a past check date, profit and loss per row and in total, and the
// levelling of the book stock to the count written with the check's save.
class TChkIn_F : public TGridDocWindow {
    Q_OBJECT
public:
    explicit TChkIn_F(QWidget* parent = nullptr);

    // Header
    QDateEdit* eChk_Date = nullptr;
    QLineEdit* eChk_No = nullptr;
    TComboSMEdit* eStorePos_ID = nullptr;
    QLabel* eStorePos_Name = nullptr;
    TComboSMEdit* eChk_Man = nullptr;
    QLabel *lHisKC = nullptr, *lBigType = nullptr;
    // Footer
    QLineEdit *eSRemain_Num = nullptr, *eSChk_Num = nullptr, *eSOdd_Num = nullptr, *eSRemain_Amt = nullptr,
              *eSOdd_Amt = nullptr, *eCostAmt = nullptr;
    QLabel* lSRemain_Amt = nullptr;
    // Tool bar
    QPushButton *btnAddBat = nullptr, *btnAddBig = nullptr, *btnAgentSale = nullptr, *btnAddWarePos = nullptr,
                *btnAutoEqua = nullptr, *btnAutoInChkNum = nullptr, *btnMateBad = nullptr, *btnAutoEquaQry = nullptr;
    QAction *NAutoEqual = nullptr, *NChkHis = nullptr;

    char ListLoaded = 'N';      // 'Y': the rows were loaded as a list
    QString SavedChkNo;         // the check this window saved last
    // What levelling did in the last save.
    QList<TLevelled> Levelled;

    // The five starts: the warehouse first, then each start's own choices.
    void btnAddClick() override;
    void btnAddBatClick();
    void btnAddBigClick();
    void btnAgentSaleClick();
    void btnAddWarePosClick();
    void LoadStoreGoods(const QString& filter, const QVariantList& values);
    // Fills the window with a saved check for the reopener; false when it has no rows.
    bool LoadCheck(char mode, const QString& chkNo);

    void btnAutoEquaClick();      // 找平库存
    void NAutoEqualClick();       // 找平当前行库存
    void btnAutoInChkNumClick();
    void btnMateBadClick();
    // True when the row's book stock is out of date (modify mode): the row then shows the
    // current stock, its count cell is selected and its number marked "●".
    bool CheckLatestStock(int row, bool warn);

    void SetEditState(bool idle) override;
    void InitGrid() override;
    void FocusFirstCell() override;
    void GotoNextRow() override;
    void ChooseMaterial() override;
    void FindMaterialByCode() override;
    void CalcTotals() override;
    bool Validate() override;
    bool CanSelectCell(int col, int row) const override;
    void btnOKClick() override;
    void btnCancelClick() override;
    // 打印清单 of the check saved last here, or of the check shown.
    void PrintDocument(char mode) override;

protected:
    void gridKeyPress(QKeyEvent* e) override;
    void gridEnter() override;
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int) override { return false; }
    // A saved check keeps its rows.
    QString SavedRowRefusal(int) const override { return QStringLiteral("已保存过，不能删除！"); }
    // Shown by InitGrid by the settings, once the columns are fitted.
    void HideDocumentColumns() override;
    QString HelpText() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildCheck();
    bool startCheck();
    void finishStart(const QString& way);
    void readBookStock(int row);
    // The row's stock now: of the goods, or counting by batch, of the row's batches.
    bool currentStock(int row, QString& qty) const;
    QString bookStockText(int row, QString* amount) const;
    TCheckHead head() const;
    QList<TCheckLine> lines() const;
    bool saveCheck(bool isNew, QString& savedNo);
    // Count − book stock of a row as the quantity format gives it.
    double difference(int row) const;
    void markLevel(int row, double level);
    bool levelling_ = false;    // the save of 找平库存: the rows carry their levelling
};
