#pragma once
#include "common/query_window.h"
#include "common/window_registry.h"

class QAction;
class QPushButton;

// 报修单查询: the unit's repair orders with the service rows of the focused one below.  The same
// window serves as the picker of an order for a requisition (PickMode 'O') or a settlement
// ('S'), as the linked view of one order, as 汽车保养预警 (the orders marked for care that are
// due back within the next days) and embedded in the management overview.
class TCarFixQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TCarFixQry_F(const WindowRole& role = {}, QWidget* parent = nullptr);

    QPushButton *btnPrintFix, *btnGetCarInfor, *btnDel, *btnUpdate, *btnAdd, *btnSave = nullptr;
    QAction *NOutInfor, *NSettle, *NViewFix;
    char PickMode = 0;   // 'O' sales out, 'S' settlement, 0 none
    bool Warning = false;

    void UpdateActions() override;
    void LoadDetail() override;
    SqlPart FormConditions() const override;

    void btnGetCarInforClick();
    void btnDelClick();
    void Reopen(char mode);
    void btnAddClick();
    void OpenLinked(bool settle);
    void btnPrintFixClick();
    // The warning's 查询: the day count kept, the due orders listed.
    void WarnQuery();

signals:
    // 带回报修信息: the order chosen for the caller.
    void BroughtBack(const QString& fixNo);

private:
    QString focused(const char* field) const;
    SqlPart due_;
};

// 报修单明细查询: the service rows of the unit's orders, each with its order's header.
class TCarMemoQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TCarMemoQry_F(QWidget* parent = nullptr);

    QPushButton *btnPrintFix, *btnDel, *btnUpdate, *btnAdd;
    QAction *NOutInfor, *NSettle, *NViewFix;

    void UpdateActions() override;
};
