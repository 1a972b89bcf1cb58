#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;
class TCardDialog;
struct WindowRole;

// 会员管理: the unit's clients with their member cards.  Members are made (建卡), modified and
// deleted here, their cards topped up, changed, disabled and enabled, and their top-ups,
// points and purchases looked up.
class TInsiderQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TInsiderQry_F(QWidget* parent = nullptr);

    QPushButton *btnAdd, *btnEdit, *btnDel, *btnInCash, *btnChange, *btnStop, *btnCardInAmtQry, *btnScoreQry, *btnBuyHis;
    QAction *NScoreQry, *NBuyHis;

    void btnAddClick();
    // 禁用 or 启用 of the focused card, as the button says for the focused row.
    void btnStopClick();
    // 充值 and 换卡 of the focused card.
    void btnInCashClick();
    void btnChangeClick();
    // 充值查询: the top-up history, on the focused card's top-ups when a member is listed.
    void btnCardInAmtQryClick();
    void NScoreQryClick();
    void NBuyHisClick();
    // The 禁用/启用 button follows the focused card's state.
    void CheckRowState();
    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;

private:
    // The top-up or card change for the focused card, refused for a disabled card.
    void runCardDialog(TCardDialog& dialog);
};
