#pragma once
#include "purchase/purchase_order_window.h"

class QLabel;

// The supplier receipt: the purchase order's window over aReceipt, with the receipt's grid,
// its number and date, the order it is filled from (采购订单&J in the print button's place and
// the order panel) and its stock-in mode ('1') that takes a receipt's rows into stock.
class TReceipt_F : public TInDent_F {
    Q_OBJECT
public:
    explicit TReceipt_F(QWidget* parent = nullptr);

    QPushButton* btnGetInDent;   // 采购订单&J
    QWidget* pPaper;
    QLabel* lPaper_No;
    TComboSMEdit* ePaper_No;

    // Fills the window with a saved receipt: 'E' modify, '1' stock-in, any other letter browse.
    bool LoadReceipt(char mode, const QString& receiptNo);
    bool LoadPaper(char mode, const QString& number) override { return LoadReceipt(mode, number); }
    // 采购订单&J: an order picked in the order query fills the receipt.
    void btnGetInDentClick();
    // The rows and header of a purchase order; false when it has no rows.
    bool FillFromOrder(const QString& inDentNo);
    // The order the receipt came from, browsed.
    void ePaper_NoBtnClick();

    void NewDocument() override;
    void btnCancelClick() override;

protected:
    TOrderHead head() const override;
    void PrintDocument(char mode) override;
    void ClearEntries() override;
    void gridEnter() override;

private:
    void showPaper(const QString& inDentNo);
};
