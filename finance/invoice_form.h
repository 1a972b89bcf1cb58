#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;
class SqlTransaction;
class TEntryGrid;
class TStringGrid;

// What differs between the sales invoices of a sales-out line and the purchase invoices of a
// stock-in line.
struct InvoiceSide {
    const char* objectName;   // SaleInvoice_F / BuyInvoice_F
    const char* table;        // aSaleInvoice / aBuyInvoice
    const char* lineKey;      // Order_ID / List_No: the line's row key in both tables
    const char* document;     // OutBase_No / InWare_No
    const char* lineTable;    // aOutMemo / aAuditor
    const char* lineView;     // V_aOutMemo / V_aAuditor
    const char* lineQty;      // PerOut_Num / In_Num
    const char* billType;     // oBillType / iBillType: the view's _ID and _Name columns
    const char* returnType;   // the bill type of a return line: "4" / "2"
    const char* right;        // WQ / Y2
    const char* docWord;      // 出库 / 入库
    const char* moneyWord;    // 回款 / 付款
    const char* emptyDocument;
};
extern const InvoiceSide kSaleInvoiceSide;
extern const InvoiceSide kBuyInvoiceSide;

// One invoice row as the grid holds it, at its grid row.
struct InvoiceRow {
    int rowNo = 0;
    QString date, quantity, number, man, payDates, remark, type;
};

// Rewrites the invoices of one line and its invoice state in the caller's transaction: 'A'
// when the invoiced quantity is the line's, 'B' when some, 'C' when none.
void SaveLineInvoices(SqlTransaction& tx, const InvoiceSide& side, const QString& unit, const QString& lineKey,
                      const QString& document, const QString& material, const QList<InvoiceRow>& rows, double lineQty);

// The invoices registered for one saved document line: a row each with its date, quantity,
// number, invoicer, payment dates, remark and type; the totals invoiced and still to invoice
// and their worth at the line's price below.  Rows without a date are no invoices.
class TInvoiceForm : public QDialog {
    Q_OBJECT
public:
    enum { cDate = 1, cNum, cNo, cMan, cPayDates, cRemark, cAmt, cOpenAmt, cType, kCols };

    TInvoiceForm(const InvoiceSide& side, QWidget* parent = nullptr);

    QLabel *eDocument, *eMaterial_ID, *eMaterial_Name, *eMaterial_Pattern, *eLineNum, *eUnitPrice, *eLineAmt, *eInvoiceState,
        *lBillType_Name, *lDocument, *lLineNum;
    QLabel *lSumNum, *lSumUnNum, *eSumNum, *eSumUnNum, *eSumBack_Amt, *eSumUnBack_Amt;
    QWidget* pBtn;
    QPushButton *btnOK, *btnCancel, *btnInsert, *btnDelete;
    TStringGrid* StringGrid1;
    TEntryGrid* Entry;

    // Fills the form from the line and its saved invoices; false when the line is not found.
    bool Load(const QString& material, const QString& lineKey, const QString& document, const QString& unitPrice, bool editable);
    bool IsReturn() const { return returnLine_; }
    bool Editable() const { return editable_; }
    void CalcTotals();
    bool Validate();
    bool Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    bool canSelect(int col, int row) const;
    void gridKey(QKeyEvent* e);
    bool keyRefused(int col, const QKeyEvent* e) const;
    void gridEnter();
    void pickCell();
    void gotoNextRow();
    void numberRows();
    void deleteRow();
    bool refuse(int col, int row, const QString& message, bool info = false);
    QList<InvoiceRow> datedRows() const;

    const InvoiceSide& side_;
    QString lineKey_;
    double lineQty_ = 0, price_ = 0, total_ = 0;
    bool editable_ = true, returnLine_ = false;
};
