#pragma once
#include "common/partner_query.h"

class QAction;
class QPushButton;
struct WindowRole;

// 供应商查询: the suppliers of the current unit by any combination of conditions; suppliers are
// deleted, suspended and reactivated from here.  Opened in the role of a certificate warning
// (by its registration name) it lists the suppliers whose certificate ends within a number of
// days instead, filled at once.
class TQrycSupplierCom_F : public TPartnerQuery {
    Q_OBJECT
public:
    explicit TQrycSupplierCom_F(const WindowRole& role, QWidget* parent = nullptr);
    explicit TQrycSupplierCom_F(QWidget* parent = nullptr);

    QPushButton* btnSupHis;
    // N5 更新简码: every supplier of the unit gets the abbreviation of its name again.
    QAction *NSupHis, *N5;

    void btnDelClick() override;
    void btnSupHisClick();
    // 查询 of the warning panel: keeps the day count for the next login and lists the suppliers.
    void btnOKClick() override;
    void UpdateActions() override;
    SqlPart FormConditions() const override;

private:
    QString warnCondition_;
};
