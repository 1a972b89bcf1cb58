#pragma once
#include "common/record_window.h"
#include "finance/come_receipt.h"

class QAction;
class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TEntryGrid;
class TStringGrid;

// The customer receipt entry (来款录入): a client's money, or his prepayment, set against his
// unpaid sales-out documents in the order the operator marks them; what is left becomes a
// prepayment.  A second instance modifies a saved receipt.
class TSupplyIn_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TSupplyIn_F(QWidget* parent = nullptr);

    // Grid columns.
    enum { cOrder = 1, cOutNo, cDate, cDue, cReal, cRid, cOdd, cInvoice, cHandle, cRemark, cRidMark, cSeller, kCols };
    // List columns.
    enum { lNo = 0, lDate, lSeller, lInputMan, lOwe, lMark, lInvoices };

    QLabel* lThisSum;
    QLineEdit *eThisSum, *eHaveSum, *eRemainSum;
    QWidget *pOut, *pComeInfor;
    QTreeWidget* dxTreeList1;
    TStringGrid* StringGrid1;
    QPushButton *btnGetQry, *btnBill, *btnOther, *btnCacu, *btnBuyHis;
    QAction *NViewOut, *N2;   // the list's menu: 浏览出库单, 开票信息
    TEntryGrid* Entry;
    QString OldComeNo;

    bool IsOffset() const { return type_ == 'B'; }
    // Loads a saved receipt for modify; false when it does not exist.
    bool LoadForModify(int comeNo);
    // The loaded receipt only shown: nothing can be changed or saved.
    void ToBrowse();
    // The client chosen (by the picker, or by a caller); loads his open documents.
    void ChooseClient(const QString& code, const QString& name);
    void LoadOpenBills();
    void ToggleBill(int node, bool mark);
    void CalcRemain();
    ComeReceipt Receipt() const;
    // The focused document of the list: shown in the sales-out window, or its sales invoices.
    void NViewOutClick();
    void N2Click();
    // Only 发票号, 经手人, 备 注 and the salesperson can be selected and typed into.
    bool CanSelectCell(int col, int row) const;

    void btnAddClick() override;
    void btnQryClick() override;
    void SetOprHint(const QString& word) override;
    bool Validate() override;

protected:
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;
    void EnterIn(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLists();
    void buildButtons();
    void setKind(char type);
    void resetGrid(int rows);
    void fitOutPane();
    void gridKeyPress(QKeyEvent* e);
    void gridEnter();
    QString focusedDocument() const;
    double amount(const QLineEdit* e) const;
    void setAmount(QLineEdit* e, double x);
    char type_ = 'A';
    bool modify_ = false;
    bool filling_ = false;
    bool restart_ = false;
};
