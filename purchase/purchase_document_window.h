#pragma once
#include "common/grid_document_window.h"

#include <QSqlRecord>
#include <functional>

// A tax rate as the purchase documents show it: a rate keeps its own digits (0.13, 0.005),
// whatever the quantities' digits; nothing for 0.
QString TaxRateText(const QVariant& rate);

// What the purchase documents (the order and the stock-in) add to the grid document window:
// the supplier typed by name in the concise mode with the picked supplier's name, the amount
// total, and the tax rate that new rows take and 设置 gives every row.  Each document places
// these fields in its own header and footer.
class TPurchaseDocWindow : public TGridDocWindow {
    Q_OBJECT
public:
    TPurchaseDocWindow(const GridDocSpec& spec, QWidget* parent = nullptr);
    ~TPurchaseDocWindow() override;

    TComboSMEdit* mSupplier_Com;   // the counterparty typed by name in the concise mode
    QLabel* eSupplierCom_Name;
    // 设置 refusing a tax rate that is no number.
    QString TaxRateNotNumber = QStringLiteral("数字格式输入错误！");
    QLineEdit* eShould_Amt;
    QComboBox* eTax_Rate;
    QPushButton* btnTax;

    QString LastSupplierID, LastSupplierName;
    // A reopened document's version as loaded (-1 for a new one): its save is refused when
    // another station saved the document since.
    int LoadedVersion = -1;

    void InitGrid() override;
    void FocusFirstCell() override;
    void CalcTotals() override;
    void SetAllTaxRates();
    // A saved document's average tax rate in the rate box (`table`'s rows under the number), so
    // that a save which gives every row the box's rate keeps the rate the rows were saved with.
    void ShowAverageTaxRate(const QString& table, const QString& numberColumn, const QString& number);
    // The order's stock-in mode: the rows take what this stock-in receives.
    bool StockInMode() const { return ActionCode == '1'; }

protected:
    // The sums of the rows with goods.
    struct Totals {
        double num = 0, received = 0, amount = 0, taxed = 0, thisIn = 0;
        int rows = 0;
    };
    virtual void ShowTotals(const Totals& t);
    // The visibility of the fields by the settings and rights, once they are placed.
    virtual void ApplyFieldRules();
    // The supplier whose lowest earlier price a row shows ("" for any).
    virtual QString SupplierCode() const { return QString(); }
    // The lowest earlier price of a row's goods ("" none), among the rows of priceTable_.
    QString RowLowestPrice(const QString& goodsID) const;
    QString priceTable_ = QStringLiteral("aIndent");
    // The rows of an order or a receipt read by the statement fill the grid with the cells every
    // document takes from them (goods, warehouse, remark, rate, price), `more` adds its own; the
    // handling person and the average rate come from the paper.  Gives the first row ("" none).
    QSqlRecord FillPaperRows(const QString& sql, const QVariantList& values,
                             const std::function<void(int row, const QSqlRecord& rec)>& more);
    void HideDocumentColumns() override;
    void SizeDocumentColumns() override;
    // Once a paper's rows are in: every column as wide as its title and rows need, all within
    // the screen's width as far as the columns wider than they need allow.
    void FitLoadedColumns();
    // A filled row takes the tax rate of new rows and the lowest earlier price of its goods.
    void GoodsFilled(int row) override;
    void ClearEntries() override;
};
