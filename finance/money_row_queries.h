#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;

// The income and expense queries: the rows of the receivables or payables table, in mode 'A'
// the money received or paid against documents, in mode 'B' every other type.  A window given
// a filter by its opener (the rows of one receipt or payment) shows those rows of any type.
class TMoneyRowsQry : public TQueryWindow {
    Q_OBJECT
public:
    char Mode = 'A';
    bool Linked = false;   // opened on a caller's filter

    SqlPart FormConditions() const override;
    void UpdateActions() override;

    struct Kind {
        const char* typeField;     // EarnType_ID / PayType_ID
        const char* realField;     // sReal_Amt / pReal_Amt
        const char* documentField; // OutListNo / InListNo
        const char* reopener;      // ReopenOutMemo / ReopenInMemo
        const char* browseRight;
        const char* modifyRight;
        const char* browseText;
        const char* modifyText;
    };

protected:
    TMoneyRowsQry(const QueryWindowSpec& spec, const Kind& kind, QWidget* parent);
    void Reopen(char mode);
    void ShowOddColumn();
    QAction *NView, *NModify;

private:
    Kind kind_;
};

// 实收明细查询, 其它款项查询, 关联业务明细 over the receivables.
class TQrySupplierGet_F : public TMoneyRowsQry {
    Q_OBJECT
public:
    TQrySupplierGet_F(char mode, const QString& title, QWidget* parent = nullptr);
    QPushButton *btnSupplyStat, *btnComSun;
    void ApplyColumnOptions() override;
};

// 实付明细查询, 其它支出款项查询, 关联实付业务明细 over the payables.
class TQrySupplierPay_F : public TMoneyRowsQry {
    Q_OBJECT
public:
    TQrySupplierPay_F(char mode, const QString& title, QWidget* parent = nullptr);
    void ApplyColumnOptions() override;
};
