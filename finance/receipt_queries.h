#pragma once
#include "common/query_window.h"

#include <QStringList>

class QAction;
class QPushButton;

// What differs between the customer receipt query and the supplier payment query.
struct AllotQuerySide {
    const char* number;         // ComeNo / GoNo
    const char* moneyKind;      // the type of money received or paid: 经营收入 / 经营支出
    const char* offsetKind;     // 预收款 / 预付款
    const char* linkOpener;     // the rows of one receipt or payment
    const char* reopener;       // ReopenSupplyIn / ReopenGoAmt
    const char* modifyCaption;
};

// The receipts or payments of one kind, money or prepayment offsets; from one its rows and its
// modify in the entry window.
class TAllotQry : public TQueryWindow {
    Q_OBJECT
public:
    QPushButton *btnBizMemo, *btnEdit;
    QAction *NBizMemo, *N5;

    bool OpenQuery(const QString& typeName);
    // 查询 lists the money rows by the gathered conditions.
    bool RunGatheredQuery() override;
    void NBizMemoClick();
    void btnEditClick();
    void UpdateActions() override;
    SqlPart FormConditions() const override;

protected:
    TAllotQry(const QueryWindowSpec& spec, const AllotQuerySide& side, QWidget* parent);

private:
    const AllotQuerySide& side_;
    QString typeName_;
};

// 来款录入查询: the customer receipts.
class TQryCome_F : public TAllotQry {
    Q_OBJECT
public:
    explicit TQryCome_F(QWidget* parent = nullptr);
    QPushButton *btnSupplyStat, *btnComSun;
    void ApplyColumnOptions() override;
};

// 付款录入查询: the supplier payments.
class TQryGoAmt_F : public TAllotQry {
    Q_OBJECT
public:
    explicit TQryGoAmt_F(QWidget* parent = nullptr);
};

struct DocumentKind;

// What differs between the receivables and payables queries.
struct DocDebtSide {
    const char* docNo;          // OutBase_No / InWare_No
    const char* detailSql;      // the rows of a document, its number and unit bound
    QStringList detailFields, detailCaptions;
    const char* countField;
    const DocumentKind* kind;
};

// The documents of one side with their due, paid and owing amounts, and under the focused
// one the rows that settled it; each document reopens in its entry window.
class TDocDebtQry : public TQueryWindow {
    Q_OBJECT
public:
    QAction *NViewDoc, *NModifyDoc;
    void LoadDetail() override;
    void UpdateActions() override;

protected:
    TDocDebtQry(const QueryWindowSpec& spec, const DocDebtSide& side, QWidget* parent);

private:
    const DocDebtSide& side_;
};

// 应收款查询: the sales-out documents and their receivable rows.
class TQryShouldGet_F : public TDocDebtQry {
    Q_OBJECT
public:
    explicit TQryShouldGet_F(QWidget* parent = nullptr);
    QPushButton *btnSupplyStat, *btnComSun;
    void ApplyColumnOptions() override;
};

// 应付款查询: the stock-in documents and their payment rows.
class TQryNeedPay_F : public TDocDebtQry {
    Q_OBJECT
public:
    explicit TQryNeedPay_F(QWidget* parent = nullptr);
};
