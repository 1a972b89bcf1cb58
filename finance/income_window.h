#pragma once
#include "common/record_window.h"
#include "core/text_limits.h"

class QKeyEvent;
class TEntryGrid;
class TStringGrid;
class QLabel;

// 收入管理: the receipts of one income type from one counterparty, one grid row each; for
// operating income (type 1) those of one sales-out document, whose received amount and
// payment state follow.  The counterparty's open advances are shown, never changed.
class TSupplierGet_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TSupplierGet_F(QWidget* parent = nullptr);

    enum { cOrder = 1, cDate, cDue, cReal, cRid, cOdd, cInvoice, cHandle, cRemark, cRidMark, kCols };

    QWidget *pPreAmt, *pFoot;
    TStringGrid *StringGrid1, *StringGridPreAmt;
    QLineEdit *ePre_Amt, *eRid_Amt, *eOdd_Amt;                              // advances
    QLineEdit *eReal_Amt, *eRemain_Amt, *eRid_Amt2, *eOdd_Amt2, *esGet_Sum;  // footer
    QPushButton *btnInsert, *btnDelete, *btnSupplyIn, *btnBill, *btnGetQry, *btnOther, *btnCacu;
    TEntryGrid* Entry;

    void btnAddClick() override;
    void SetOprHint(const QString& word) override;
    bool Validate() override;

    // The rows of the type and counterparty as they stand (of one document for type 1).
    void StartClientEntry();
    void ChooseDocument(const QString& no, const QString& date, double due);
    void LoadRows(const QString& document);
    void CalcTotals();
    bool IsReceivableType() const;
    QString Type() const;
    // Offsets and balances are never selected; on a saved row that received money the date
    // and the amount are closed to operators restricted from changing them.
    bool CanSelectCell(int col, int row) const;
    void GotoNextRow();

protected:
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void ToIdle() override;
    void AfterSave(char action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanels();
    void typeLayout();
    void loadAdvances();
    void resetGrid(int rows);
    void deleteRow();
    double cell(int col, int row) const;
    void gridKeyPress(QKeyEvent* e);
    bool keyRefused(int col, int row, const QKeyEvent* e) const;
    void gridEnter();
    bool savedWithMoney(int row) const;
    bool amountFits(const QString& text) const;
    void roundAmount(int col, int row);
    QList<SavedText> rowTexts(int row) const;
    int columnOfText(const QString& column) const;
    QString lastType_, lastClient_;
    bool restart_ = false;
};
