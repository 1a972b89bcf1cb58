#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;
class QSpinBox;
struct SupplierWarnMode;
struct WindowRole;

// 供应商查询: the suppliers of the current unit by any combination of conditions; suppliers are
// deleted, suspended and reactivated from here.  Opened in the role of a certificate warning
// (by its registration name) it lists the suppliers whose certificate ends within a number of
// days instead, filled at once.
class TQrycSupplierCom_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQrycSupplierCom_F(const WindowRole& role, QWidget* parent = nullptr);
    explicit TQrycSupplierCom_F(QWidget* parent = nullptr);

    QPushButton *btnSupHis, *btnEdit, *btnDel, *btnAudit, *btnSetAuditState;
    QAction *NSupHis, *NSetCodeStatus, *N5;
    QPushButton* btnOK = nullptr;   // 查询 of the warning panel

    void btnDelClick();
    // 修改 ('E') and 审核 ('V') of the focused supplier in its card.
    void EditFocused(char mode);
    void NSetCodeStatusClick();
    void btnSupHisClick();
    // 更新简码: every supplier of the unit gets the abbreviation of its name again.
    void N5Click();
    void btnSetAuditStateClick();
    // 查询 of the warning panel: keeps the day count for the next login and lists the suppliers.
    void btnOKClick();
    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;

private:
    void buildWarnPanel(int days);

    const SupplierWarnMode* mode_ = nullptr;
    QString warnCondition_;
};
