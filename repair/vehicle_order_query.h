#pragma once
#include "common/query_window.h"

class QPushButton;

// 车辆订购查询: the unit's vehicle orders by conditions and an order-date range; the focused
// order prints as the query found it.
class TCarPreQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TCarPreQry_F(QWidget* parent = nullptr);

    QPushButton* btnPrint;

    void UpdateActions() override;
    void btnPrintClick();
};
