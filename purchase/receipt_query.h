#pragma once
#include "purchase/paper_query.h"

// 供应商回执单查询: the unit's supplier receipts with their state words, the rows of the focused
// receipt, and what the state allows (modify, delete, take into stock, bring back).
class TReceiptQry_F : public TPaperQry {
    Q_OBJECT
public:
    explicit TReceiptQry_F(QWidget* parent = nullptr);

protected:
    Allowed AllowedByState(const QString& state) const override;
    void Reopen(char mode, const QString& number) override;
    bool DeleteNumber(const QString& number) override;
    QString BringBackQuestion(const QString& number) override;
    void NewPaper() override;
};

// The receipt query as the stock-in's picker ("供应商回执单查询"): the number of the receipt
// brought back, empty when none.
QString PickReceipt();
