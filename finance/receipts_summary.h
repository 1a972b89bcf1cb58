#pragma once
#include <QDate>
#include <QString>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class TComboSMEdit;
class TResultGrid;

// The filters of the customer receipts summary; an empty field filters nothing.
struct ReceiptsFilter {
    QString unit;
    QDate from, to;
    QString seller, property, clientType, client;
};
// The receipt rows of the filter (" and ..."), values quoted: the summary groups them and the
// income query lists them.  The operator's own-data restrictions stay in it.
QString ReceiptsWhere(const ReceiptsFilter& f);

// 客户收款汇总表: the money received from each client of the unit over a period.
class TQryComeSum_F : public QWidget {
    Q_OBJECT
public:
    explicit TQryComeSum_F(QWidget* parent = nullptr);

    TComboSMEdit *eClient_ID, *eCo_Seller, *eClient_Property, *eClientType_ID;
    QLabel *eClient_Name, *eClientType_Name;
    QDateEdit *eStartDate, *eEndDate;
    QPushButton *btnOK, *btnSave, *btnLink, *btnExit;
    QAction* NLink;
    TResultGrid* dxDBGrid1;

    void ApplyColumnOptions();
    // 统计: false when the dates were refused or the query failed.
    bool RunStatistics();
    // 关联收款明细: the receipt rows behind the focused client's sum.
    void OpenReceipts();
    // 存成EXCEL: the grid's export; a window over other rows writes its own sheet.
    virtual void SaveToExcel();

protected:
    void closeEvent(QCloseEvent* e) override;
    // The statement 统计 opens; a window over other rows of the same filters gives its own.
    virtual QString StatisticsSql() const;
    virtual void showRows(bool rows);

private:
    ReceiptsFilter filter() const;
};
