#pragma once
#include "purchase/paper_query.h"

class QPushButton;

// 采购订单查询: the unit's purchase orders with their state words, the rows of the focused
// order, and what the state allows (modify, delete, take into stock, carry into a receipt).
class TInDentQry_F : public TPaperQry {
    Q_OBJECT
public:
    explicit TInDentQry_F(QWidget* parent = nullptr);

    QPushButton* btnPrint;

    void UpdateActions() override;

protected:
    Allowed AllowedByState(const QString& state) const override;
    void Reopen(char mode, const QString& number) override;
    bool DeleteNumber(const QString& number) override;
    QString BringBackQuestion(const QString& number) override;
    void NewPaper() override;
};

// The order query as a picker ("订货单查询") for the documents that take an order over: the
// number of the order brought back, empty when none.  The receipt hides 直接入库.
QString PickInDent(bool hideStockIn);
