#pragma once
#include "purchase/paper_query.h"

// 采购订单明细查询: one line per purchase-order row of the unit (service items left out);
// a row's order is reopened, printed, and its goods looked up.
class TInDentMemoQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TInDentMemoQry_F(QWidget* parent = nullptr);

    QPushButton *BtnInmemo, *btnPrintIn;
    QAction *NinView, *NInModify;
    GoodsRowMenu Goods;

    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    // 修改订单 only for a row whose order was not carried into a receipt.
    void CheckRowState();
    void Reopen(char mode);

private:
    QString focused(const QString& field) const;
    bool hasRows() const;
};
