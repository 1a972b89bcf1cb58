#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;

// 供应商查询: the suppliers of the current unit by any combination of conditions; suppliers are
// deleted, suspended and reactivated from here.
class TQrycSupplierCom_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQrycSupplierCom_F(QWidget* parent = nullptr);

    QPushButton* btnDel;
    QAction* NSetCodeStatus;

    void btnDelClick();
    void NSetCodeStatusClick();
    void UpdateActions() override;
    void ApplyColumnOptions() override;

private:
    QString focused(const QString& field) const;
    void reopenAt(const QString& code);
};
