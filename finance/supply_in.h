#pragma once
#include "finance/allot_window.h"

class QAction;

// The customer receipt entry (来款录入): a client's money, or his prepayment, set against his
// unpaid sales-out documents.  A second instance modifies a saved receipt.
class TSupplyIn_F : public TAllotWindow {
    Q_OBJECT
public:
    explicit TSupplyIn_F(QWidget* parent = nullptr);

    QPushButton *btnGetQry, *btnBill, *btnOther, *btnCacu, *btnBuyHis;
    QAction *NViewOut, *N2;   // the list's menu: 浏览出库单, 开票信息

    // The focused document of the list: shown in the sales-out window, or its sales invoices.
    void NViewOutClick();
    void N2Click();
    void btnQryClick() override;

protected:
    bool PickParty() override;
};
