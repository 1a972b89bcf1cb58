#pragma once
#include "common/query_window.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

// 结算单查询: the unit's settlements, one line a bill through its row 1, with the lines of the
// focused bill below; bills are modified, browsed, printed, followed to their repair order and
// requisition, and deleted whole or line by line.
class TQrybSettle_F : public TQueryWindow {
public:
    explicit TQrybSettle_F(QWidget* parent = nullptr);

    QPushButton *btnEditSettle, *btnPrintBan;
    QAction *NEditSettle, *NViewSettle, *NCarFix, *NOutInfor, *NDel, *NDelRow;
    // The goods of the focused line: 库存数量 (F3), 配件信息 and 历史 (出/入库, 入库, 出库).
    QAction *NRemainNum, *NMaterial;
    QMenu* NHistory;
    QLineEdit* eCar_No;   // 车牌号: part of the plate

    void UpdateActions() override;
    void LoadDetail() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void DeleteSettlementClick();
    void DeleteRowClick();
};

// 结算明细查询 and 维修提成明细查询: the settlement lines across bills (the commission query only
// those that earn a repairman a commission), each with its bill's header; a line's bill is
// modified, browsed, printed or followed to its repair order, and (not in the commission
// query) the line is deleted.
class TQrybSettleMemo_F : public TQueryWindow {
public:
    explicit TQrybSettleMemo_F(bool commission, QWidget* parent = nullptr);

    QPushButton *btnEditSettle = nullptr, *btnPrintBan = nullptr;
    QAction *NEditSettle, *NViewSettle, *NCarFix, *NOutInfor = nullptr, *NDelRow = nullptr;
    QAction* NMaterial;   // 配件信息: the goods card of the focused line's goods
    QLineEdit* eCar_No = nullptr;   // 车牌号: part of the plate (not in the commission query)

    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;
    void DeleteRowClick();

private:
    bool commission_;
};
