#pragma once
#include "common/query_window.h"

#include <QDate>

class QRadioButton;
class SqlTransaction;

// What differs between the sales and the purchase invoice statistics.
struct InvoiceStatSide {
    const char* objectName;   // SaleInvoiceStat_F / BuyInvoiceStat_F
    const char* view;         // the invoice rows with their lines: V_aSaleInvoice / V_aBuyInvoice
    const char* combos;       // the view's columns of a result row: who, goods and their names
    const char* targets;      // the work table's columns they fill
    QStringList keys;         // the view's columns that tell the rows apart
    const char* lines;        // the document lines: aOutMemo / aAuditor
    QStringList lineKeys;     // their columns matching `keys`, in order
    const char* lineQty;      // PerOut_Num / In_Num, in both the lines and the view
    const char* lineDate;     // PerOut_Date / In_Date, in both the lines and the view
    const char* dateCaption;  // 出库日期 从 / 入库日期 从
};
extern const InvoiceStatSide kSaleInvoiceStat;
extern const InvoiceStatSide kBuyInvoiceStat;

// Refills this workstation's invoice statistics with the unit's rows: per salesperson, client
// and goods (purchases: supplier and goods) that have invoices passing `conditions`, the
// quantity delivered, invoiced, refunded and still to invoice in [from, to].  With
// `byLineDate` the range is of the lines' dates (invoices count by their line's date),
// otherwise of the invoices' dates (a line counts when its first invoice is in range).
void RefillInvoiceStatistics(SqlTransaction& tx, const InvoiceStatSide& side, const QString& unit, const SqlPart& conditions,
                             bool byLineDate, const QDate& from, const QDate& to);

// 销售开票信息统计表 and 采购开票信息统计表: what was delivered against what was invoiced.
class TInvoiceStat_F : public TQueryWindow {
    Q_OBJECT
public:
    TInvoiceStat_F(const InvoiceStatSide& side, QWidget* parent = nullptr);

    QRadioButton *rbDate, *rbInvoiceDate;
    QDateEdit *eInvoiceDate1, *eInvoiceDate2;
    QPushButton* btnAddCondi;
    QLabel* lStating;

    bool RunStatistics();
    bool RunGatheredQuery() override { return RunStatistics(); }
    void ApplyColumnOptions() override;

private:
    const InvoiceStatSide& side_;
};

// What differs between the sales and the purchase invoice query.
struct InvoiceQuerySide {
    const char* objectName;    // SaleInvoiceQry_F / BuyInvoiceQry_F
    const char* menuCaption;   // the grid's first item: 修改开票信息 / 修改采购开票信息
    const char* showCaption;   // the register's caption
    const char* statOpener;    // the statistics: OpenSaleInvoiceStat / OpenBuyInvoiceStat
    const char* lineKey;       // the document line: Order_ID / List_No
    const char* document;      // OutBase_No / InWare_No
    const char* price;         // Out_UnitPrice / Unit_Price
    QueryWindowSpec (*spec)();
    const char* groupCount;    // the group footers count this column
    const char* groupFormat;
    void (*show)(const QString&, const QString&, const QString&, const QString&, const QString&, bool);
};
extern const InvoiceQuerySide kSaleInvoiceQuery;
extern const InvoiceQuerySide kBuyInvoiceQuery;

// 销售开票信息查询 and 采购开票信息查询: the invoice rows with their document lines; a line's
// invoices are changed in its register, and the statistics open from here (not from a query
// linked to one document).
class TInvoiceQry_F : public TQueryWindow {
    Q_OBJECT
public:
    TInvoiceQry_F(const InvoiceQuerySide& side, bool linked = false, QWidget* parent = nullptr);

    QAction* NInvoiceNum;
    QPushButton* btnStat;

    void UpdateActions() override;
    void ApplyColumnOptions() override;
    void NInvoiceNumClick();

private:
    const InvoiceQuerySide& side_;
};
