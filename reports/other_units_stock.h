#pragma once
#include "common/query_window.h"

class QAction;

// 其他单位库存查询: the stock per goods that the current unit reported through the exchange
// files, rows with stock only, services never.
class TQryRemainNum_F : public TQueryWindow {
public:
    explicit TQryRemainNum_F(QWidget* parent = nullptr);

    QAction* NMaterial;

    void NMaterialClick();
    void UpdateActions() override;
    SqlPart FormConditions() const override;
};
