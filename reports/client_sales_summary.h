#pragma once
#include "finance/receipts_summary.h"

class QCheckBox;

// 客户销售汇总表: the amount sold to each client of the unit over a period (quantity × price of
// the rows), filtered like the receipts summary, transfers between warehouses left out on
// request; clients whose sales and returns cancel out are not listed.
class TQryClientSale_F : public TQryComeSum_F {
public:
    explicit TQryClientSale_F(QWidget* parent = nullptr);

    QCheckBox* cbKuNone;

    // " and ..." over V_aOutMemo, values quoted.
    QString BuildWhere() const;
    void ApplySellerColumn();
    void SaveToExcel() override;

protected:
    QString StatisticsSql() const override;
    void showRows(bool rows) override;
};
