#pragma once
#include "common/record_window.h"
#include "finance/allotment.h"

#include <functional>

class QAction;
class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TEntryGrid;
class TStringGrid;

// What differs between the customer receipt and the supplier payment windows: the side's
// tables, the party, the words and the edits' names.
struct AllotWindowSpec {
    const MoneySide* side;
    const char* objectName;       // "SupplyIn_F" / "GoAmt_F"
    const char* addWord;          // 收款 / 付款
    const char* moneyCaption;     // 来款金额 / 付款金额
    const char* partyWord;        // 客户 / 供应商
    const char* partyEdit;        // the party's code edit
    const char* nameEdit;         // its name
    const char* dateEdit;
    const char* dateWord;         // 来款日期 / 付款日期
    const char* remainderWord;    // what the remainder becomes: 预收款项 / 预付款
    const char* dateRestriction;  // the restriction that keeps the date as it is; empty: none
    bool sellers;                 // the documents' salespeople and invoices are shown
    RecordWindowSpec fields;
};

// A party's money, or his prepayment, set against his open documents in the order the
// operator marks them; what is left becomes a prepayment.  The list holds the documents to
// mark, the allocation grid one row per listed document, and the three amounts; the save is
// one transaction.  A second instance modifies or shows a saved one.
class TAllotWindow : public TRecordWindow {
    Q_OBJECT
public:
    // Grid columns; the salesperson's only where the window's configuration shows sellers.
    enum { cOrder = 1, cOutNo, cDate, cDue, cReal, cRid, cOdd, cInvoice, cHandle, cRemark, cRidMark, cSeller, kCols };
    // List columns.
    enum { lNo = 0, lDate, lSeller, lInputMan, lOwe, lMark, lInvoices };

    QLabel* lThisSum;
    QLineEdit *eThisSum, *eHaveSum, *eRemainSum;
    QWidget *pOut, *pComeInfor;
    QTreeWidget* dxTreeList1;
    TStringGrid* StringGrid1;
    TEntryGrid* Entry;
    QString OldNo;

    const AllotWindowSpec& WindowSpec() const { return spec_; }
    bool IsOffset() const { return type_ == 'B'; }
    // Loads a saved one for modify; false when it does not exist.
    bool LoadForModify(int no);
    // The loaded one only shown: nothing can be changed or saved.
    void ToBrowse();
    // The party chosen (by the picker, or by a caller); loads his open documents.
    void ChooseParty(const QString& code, const QString& name);
    void LoadOpenBills();
    void ToggleBill(int node, bool mark);
    void CalcRemain();
    Allotment Current() const;
    // Only the row's texts can be selected and typed into: 发票号, 经手人, 备 注, the salesperson.
    bool CanSelectCell(int col, int row) const;

    void btnAddClick() override;
    void SetOprHint(const QString& word) override;
    bool Validate() override;

protected:
    TAllotWindow(const AllotWindowSpec& spec, QWidget* parent);
    QString PartyCode() const;
    QString PartyName() const;
    QString FocusedDocument() const;
    // The party's picker; true when one was chosen (code and name in CodeResult).
    virtual bool PickParty() = 0;
    // The window's own buttons beside the history button, set up by each side.
    QPushButton* btnHistory;
    // Whether the history button is offered for this party code.
    virtual bool HistoryShownFor(const QString& code) const { return !code.isEmpty(); }
    QPushButton* AddBarButton(const QString& caption, const char* name);

    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;
    void EnterIn(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLists();
    void setKind(char type);
    void resetGrid(int rows);
    void fitOutPane();
    QTreeWidgetItem* addNode(const QString& no, const QString& date, const QString& seller, double owe, bool marked);
    void gridKeyPress(QKeyEvent* e);
    void gridEnter();
    double amount(const QLineEdit* e) const;
    void setAmount(QLineEdit* e, double x);
    AllotWindowSpec spec_;
    char type_ = 'A';
    bool modify_ = false;
    bool filling_ = false;
    bool restart_ = false;
};

// Registers the reopener `name` of the reopening protocol for saved receipts or payments of the
// side: the receipt opens over its caller in a second instance made by `make`, 'E' to modify,
// any other mode to browse.
void RegisterAllotmentReopener(const QString& name, const MoneySide& side, const std::function<TAllotWindow*()>& make);
