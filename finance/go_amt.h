#pragma once
#include "finance/allot_window.h"

// The supplier payment entry (付款录入): money paid to a supplier, or his prepayment, set
// against his open stock-in documents.  A second instance modifies a saved payment.
class TGoAmt_F : public TAllotWindow {
    Q_OBJECT
public:
    explicit TGoAmt_F(QWidget* parent = nullptr);

    QPushButton *btnPayQry, *btnOther, *btnBill, *btnCacu, *btnSupHis;
    void btnQryClick() override;

protected:
    bool PickParty() override;
    bool HistoryShownFor(const QString& code) const override;
};
