#pragma once
#include "purchase/purchase_document_window.h"

class QCheckBox;
class QDateEdit;
struct TOrderHead;
struct TOrderLine;

// The purchase order: the grid document window over aIndent, with the order's header and
// footer, and its stock-in mode ('1') that takes an order's rows into stock.
class TInDent_F : public TPurchaseDocWindow {
    Q_OBJECT
public:
    explicit TInDent_F(QWidget* parent = nullptr);

    // Header
    TComboSMEdit* eSupplierCom_ID;
    QPushButton* btnSupHis;
    QLineEdit* eSelf_No;
    QDateEdit *eDeliver_Date, *eInDent_Date;
    TComboSMEdit* eDeliver_Addr;
    QLabel* eInDent_State;
    QCheckBox* cbAllIn;
    // Footer
    QLineEdit *eInI_Sum, *eOdd_Sum, *eInTax_Amt, *eSumThis;
    QLabel* lTax_Rate;

    QDate LastDeliverDate, LastDocDate;

    // Fills the window with a saved order for the reopeners: 'E' modify, '1' stock-in, any
    // other letter browse.  False when the order has no rows.
    bool LoadOrder(char mode, const QString& inDentNo);

    void NewDocument() override;
    bool Validate() override;
    bool CanSelectCell(int col, int row) const override;
    void PickDateCell() override;
    void RepriceForSupplier();
    void btnOKClick() override;

protected:
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int row) override;
    void RememberEntries() override;
    void SaveInputHistories() override;
    void ClearEntries() override;
    void LeaveGrid() override;
    void ShowTotals(const Totals& t) override;
    void ApplyFieldRules() override;
    QString SupplierCode() const override;
    QString SavedRowRefusal(int row) const override;
    bool StoreKept(int row) const override;
    void gridEnter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHead();
    void buildFoot();
    void pickSupplier(bool byName);
    bool saveStockIn();
    // The own checks of a modify save (number length and uniqueness); true stops.
    bool checkModifiedNumber();
    bool refuseCell(GridRole role, int row, const QString& message, bool warning);
    bool checkStockInRow(int row);
    void batchEntered(int row);
    bool createDateEntered(int row);
    TOrderHead head() const;
    QList<TOrderLine> lines() const;
    // Concise mode: the simple goods class exists, and the dialect can create what was typed.
    bool typedRecordsReady(const TOrderHead& h, const QList<TOrderLine>& ls) const;

    static inline const QString kPartyCaption = QStringLiteral("供应商");
    const QString selfNoDefault_;   // the own number's default text
    bool askedAllValid_ = false;    // 全是 answered to the valid-date question in this save
};
