#pragma once
#include "common/query_window.h"

class QAction;

// 已发提成查询: the salespeople's commissions of the unit that have been paid out (a payment
// date is set), queried through the condition line; the goods card of a row opens from the menu.
class TSalePrizeQry_F : public TQueryWindow {
public:
    explicit TSalePrizeQry_F(QWidget* parent = nullptr);

    QAction* NMaterial;

    SqlPart FormConditions() const override;
    void UpdateActions() override;
};
