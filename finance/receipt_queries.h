#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;

// 来款录入查询: the customer receipts, money received or prepayment offsets; from a receipt
// its receivable rows and its modify in the receipt entry.
class TQryCome_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQryCome_F(QWidget* parent = nullptr);

    QPushButton *btnBizMemo, *btnEdit, *btnSupplyStat, *btnComSun;
    QAction *NBizMemo, *N5;

    // The receipts of one kind: "经营收入" or "预收款".
    bool OpenQuery(const QString& typeName);
    void NBizMemoClick();
    void btnEditClick();
    void ApplyColumnOptions() override;
    void UpdateActions() override;
    SqlPart FormConditions() const override;

private:
    QString typeName_ = QStringLiteral("经营收入");
};

// 应收款查询: the sales-out documents with their due, paid and owing amounts, and under the
// focused one the receivable rows that settled it.
class TQryShouldGet_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQryShouldGet_F(QWidget* parent = nullptr);

    QPushButton *btnSupplyStat, *btnComSun;
    QAction *NViewOut, *NOutModify;

    void LoadDetail() override;
    void ApplyColumnOptions() override;
    void UpdateActions() override;
    void ReopenOut(char mode);
};
