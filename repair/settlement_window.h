#pragma once
#include "common/grid_document_window.h"
#include "repair/settlements.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TClientDebtsPanel;
class TEntryGrid;

// 结算单: the grid document window over the settlement of one repair order: its service items
// in the design's grid (fees, or work hours at the work-hour price with a discount), the parts
// drawn for it in a second grid, the rebate, tax, amounts and payment below, and the client's
// open debts beside.  A new settlement loads an unsettled order; a saved one reopens to be
// modified, to collect its debt or to be browsed.
class TCarSettle_F : public TGridDocWindow {
    Q_OBJECT
public:
    // The service grid's columns after the hidden sales-out row and the item code and name.
    enum : GridRole { kOrder = kFirstDocumentRole, kWorkTime, kRetail, kAgio, kFee, kFixMan, kFixPer, kRemark };
    // The parts grid's columns.
    enum PartCol { pOrder = 1, pID, pName, pNum, pRetail, pPrice, pAmt, pFixMan, pFixPer, pRemark, kPartCols };

    explicit TCarSettle_F(QWidget* parent = nullptr);

    TComboSMEdit *eFix_No, *eCar_No, *eWork_Man, *eSettle_SignMan, *eOutFac_ChkMan, *eSettle_CashMan, *eAmtMode_ID;
    QLineEdit *eClientType_ID, *eClient_ID, *eSendCar_Man, *eCar_Type, *eCar_Color, *eTel, *eOutBase_No;
    QLabel *eClientType_Name, *lCurState, *eAmtMode_Name, *lShould, *lPreShould;
    QDateEdit* eSettle_Date;
    QComboBox *cbFix, *eOut_Tax;
    QPushButton *btnCarFixQry, *btnOut, *btnQuickPrint;
    QLineEdit *eSumFee, *eSumRetail_Price, *eSumWorkTime, *eWork_Price;
    QLineEdit *eAmt, *eOPreShould_Amt, *eClient_Prize, *eOShould_Amt, *eOReal_Amt, *eOwe_Amt;
    QWidget* pWorkHours;   // 总工时, 总工时费(优惠前), 工时定额
    TStringGrid* StringGrid2;
    TEntryGrid* PartEntry;
    TClientDebtsPanel* pClientOwe;

    bool DirectSettle = false;
    int StorePosID = 1;
    QString CarKM = QStringLiteral("0");
    QString LastSettleNo;
    bool Saving = false, LoadingTax = false, Reopened = false, Browsing = false;

    // Fills the window from the order named in 报修单号: 'A' a new settlement, 'E' a saved one.
    void LoadFixOrder(char mode);
    // The unsettled orders by number or plate; the chosen one is loaded.
    void PickFixOrder(bool byCar);
    // Opens the saved settlement of this number: 'E' modify, 'Q' collect its debt, else browse.
    bool Reopen(const QString& settleNo, char mode);
    void CalcTotals(bool recalc);
    void CalcTotals() override { CalcTotals(true); }
    void ApplyClientRebate();
    void ShowClientDebts();
    void ClientTypeChanged();
    bool Validate() override;
    bool CanSelectCell(int col, int row) const override;
    bool CanSelectPart(int col, int row) const;
    void ChooseMaterial() override;
    void ChoosePart();
    void PrintDocument(char mode) override;
    void btnAddClick() override;
    void btnCancelClick() override;
    // 操作...: the order or its requisition browsed or modified.
    void FixActionChosen(int index);
    // 报修单查询&D (the repair order query) and 出库单查询&K (the sales-out query): an order
    // brought back and loaded.
    void BringBackOrder(bool fromRequisitions);
    bool WorkHourMode() const;
    double Tax() const;

protected:
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int) override { return true; }
    QString SavedRowRefusal(int row) const override;
    void SaveInputHistories() override;
    void ClearEntries() override;
    void LeaveGrid() override;
    void HideDocumentColumns() override;
    void gridEnter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHead();
    QWidget* buildFoot();
    void initPartGrid();
    bool partKey(QKeyEvent* e);
    void partEnter();
    void nextPartRow();
    void lookUpService(int row);
    void serviceDefaults(int row);
    void nextServiceRow(int row);
    void refreshNumberPreview();
    // 返利前应收 shows exactly while a rebate is entered; the due amount's label says which it is.
    void showRebateLabels();
    void clearGrids();
    void setHeaderEditable(bool on);
    TSettlement settlement() const;
    QString num(const QString& text) const;   // the text without thousands separators
    double cellNumber(int col, int row, bool parts) const;
};
