// The purchase documents' share of the grid document window.
#include "purchase/purchase_document_window.h"
#include "core/sql_exec.h"
#include "purchase/purchase_roles.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/sql_conditions.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"

#include <QComboBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Common behaviour of the grid windows that edit purchase documents: which fields and columns
// show, how a paper's rows are read into cells, and how the sums are worked out. FillPaperRows
// writes the rows, CalcTotals reads them back from the cells and hands its sums to the virtual
// ShowTotals, which a derived window can extend. The rate box eTax_Rate is shared state: a row
// filled with goods copies it, loading a paper sets it to the rows' average, and SetAllTaxRates
// writes it to the rows with goods. The constructor only creates the fields; a derived window
// places them before InitGrid decides their visibility.
QString TaxRateText(const QVariant& rate) { return StrToFloatSafe(rate.toString()) == 0 ? QString() : FormatFraction(rate); }

TPurchaseDocWindow::TPurchaseDocWindow(const GridDocSpec& spec, QWidget* parent) : TGridDocWindow(spec, parent) {
    eSupplierCom_Name = new QLabel;
    eSupplierCom_Name->setMinimumWidth(200);
    mSupplier_Com = new TComboSMEdit;
    mSupplier_Com->setMaxLength(60);
    mSupplier_Com->hide();
    eShould_Amt = new QLineEdit;
    eShould_Amt->setReadOnly(true);
    eShould_Amt->setAlignment(Qt::AlignRight);
    eTax_Rate = new QComboBox;
    eTax_Rate->setEditable(true);
    // The blank entry stands for no tax. The order matters: a new purchase order picks its default
    // by index, and index 2 is 0.13.
    eTax_Rate->addItems({QString(), QStringLiteral("0.17"), QStringLiteral("0.13"), QStringLiteral("0.04"), QStringLiteral("0.06")});
    btnTax = new QPushButton(QStringLiteral("设置"));
    AddGridTool(btnTax);
    entries_ << mSupplier_Com << eTax_Rate;
    for (QWidget* w : QList<QWidget*>{mSupplier_Com, eSupplierCom_Name, eShould_Amt, eTax_Rate, btnTax}) PreviewKeysOf(w);
    connect(btnTax, &QPushButton::clicked, this, &TPurchaseDocWindow::SetAllTaxRates);
    enableEntries(false);
}

TPurchaseDocWindow::~TPurchaseDocWindow() {
    // A placed field has a parent that deletes it along with its other children; one that was
    // never placed belongs to nobody and would leak.
    for (QWidget* part : QList<QWidget*>{mSupplier_Com, eSupplierCom_Name, eShould_Amt, eTax_Rate, btnTax})
        if (!part->parent()) delete part;
}

// Needs the fields to be placed already: in Qt, showing a widget that has no parent opens it as a
// window of its own.
void TPurchaseDocWindow::ApplyFieldRules() {
    eTax_Rate->setVisible(!SysPara.HideInTax.on());
    if (!SysPara.ViewTax.on()) btnTax->hide();
    if (Concise()) eSupplierCom_Name->hide();
    mSupplier_Com->setVisible(Concise());
    if (!CurOperator.P1) eShould_Amt->hide();
}

// The rules run here rather than in the constructor, where a virtual call would not reach a
// derived window's ApplyFieldRules.
void TPurchaseDocWindow::InitGrid() {
    TGridDocWindow::InitGrid();
    ApplyFieldRules();
}

void TPurchaseDocWindow::ClearEntries() {
    mSupplier_Com->clear();
    eShould_Amt->clear();
}

// The quantity of this stock-in is hidden here in every mode; SizeDocumentColumns gives it a width
// in the stock-in mode.
void TPurchaseDocWindow::HideDocumentColumns() {
    hideRole(iThisIn_Num);
    if (!StockInMode()) {
        hideRole(iBatch_No);
        hideRole(iCreate_Date);
        hideRole(iValid_Date);
    }
    if (!SysPara.ViewTax.on()) hideRole(iTax_Rate);
    // Taking a paper into stock asks for no earlier prices.
    if (StockInMode() || !(SysPara.LowestBuyPrice.on() && CurOperator.P1)) hideRole(iLowest_BuyPrice);
}

// Widths are set first and the settings applied after them, so that a column switched off has the
// last word.
void TPurchaseDocWindow::SizeDocumentColumns() {
    if (!StockInMode()) return;
    for (GridRole r : {iThisIn_Num, iBatch_No, iCreate_Date, iValid_Date}) StringGrid1->SetColWidths(col(r), 60);
    if (!SysPara.ViewBatch_No.on()) hideRole(iBatch_No);
    if (!SysPara.ViewCreate_Date.on()) hideRole(iCreate_Date);
    if (!SysPara.ViewValid_Date.on()) hideRole(iValid_Date);
    hideRole(iBar_No);
}

void TPurchaseDocWindow::FitLoadedColumns() {
    // Within the width the columns are spread over, so that nothing scrolls sideways.
    FitColumnsToText(StringGrid1, LastDataRow(), ScreenArea().width() - 70);
}

// In the stock-in mode the goods are already in the rows, so entry starts at the quantity
// received.
void TPurchaseDocWindow::FocusFirstCell() {
    if (StockInMode()) return focusCell(col(iThisIn_Num), 1);
    TGridDocWindow::FocusFirstCell();
}

// The price look-up costs one query per row, so it is skipped while its column is hidden.
void TPurchaseDocWindow::GoodsFilled(int r) {
    setCell(iTax_Rate, r, eTax_Rate->currentText());
    if (Visible(iLowest_BuyPrice)) setCell(iLowest_BuyPrice, r, RowLowestPrice(cell(iID, r)));
}

// Sorts the matching rows by price, ascending, and takes the first. The bindings are positional:
// values must be built in the order the statement uses them, goods, supplier condition, then unit.
QString TPurchaseDocWindow::RowLowestPrice(const QString& goodsID) const {
    QVariantList values{goodsID.trimmed()};
    const QString supplier = LikeCondition(QStringLiteral("SupplierCom_ID"), SupplierCode(), values);
    values << DBVarObj->CurComUnitID;
    const QString price = SqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                                              QStringLiteral(" 1 Unit_Price from ") + priceTable_ + QStringLiteral(" where Material_ID=? and ") + supplier +
                                              QStringLiteral(" and ComUnit_ID=? order by Unit_Price"),
                                          values);
    return price.isEmpty() ? QString() : FormatAmt(price);
}

// Rows are numbered from 1, below the title row. `more` runs after the shared cells of its row are
// set, so it may overwrite them. An empty record comes back both when the query fails, which is
// reported, and when it finds nothing.
QSqlRecord TPurchaseDocWindow::FillPaperRows(const QString& sql, const QVariantList& values,
                                             const std::function<void(int row, const QSqlRecord& rec)>& more) {
    QSqlQuery q(MainDatabase());
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    // Cleared before the query runs, so a failed read does not leave the previous paper's rows on
    // screen.
    ClearGrid(StringGrid1);
    if (!q.exec()) {
        ReportSqlError(q.lastQuery(), q.lastError().text());
        return {};
    }
    QSqlRecord first;
    double rates = 0;
    int r = 0;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        const auto v = [&](const char* f) { return rec.value(QLatin1String(f)).toString().trimmed(); };
        if (r == 0) first = rec;
        ++r;
        // Row r needs r + 1 grid rows because the title takes row 0.
        if (r + 1 > StringGrid1->RowCount()) StringGrid1->SetRowCount(r + 1);
        StringGrid1->SetCells(0, r, QString::number(r));
        setCell(iID, r, v("Material_ID"));
        setCell(iName, r, v("Material_Name"));
        setCell(iUnit, r, v("MaterialUnit_Name"));
        setCell(iPattern, r, v("Material_Pattern"));
        setCell(iStorePos_ID, r, v("StorePos_ID"));
        setCell(iStorePos_Name, r, v("StorePos_Name"));
        setCell(iRow_Remark, r, v("Row_Remark"));
        setCell(iTax_Rate, r, TaxRateText(rec.value(QStringLiteral("Tax_Rate"))));
        setCell(iUnitPrice, r, FormatAmt(rec.value(QStringLiteral("Unit_Price"))));
        rates += rec.value(QStringLiteral("Tax_Rate")).toDouble();
        more(r, rec);
    }
    if (r == 0) return first;
    // Cuts off rows left from a longer paper: three rows read give a count of 4, title included.
    StringGrid1->SetRowCount(r + 1);
    btnInsert->setEnabled(true);
    btnDelete->setEnabled(true);
    eHandle_Man->setText(first.value(QStringLiteral("Handle_Man")).toString().trimmed());
    eHandle_Man->setEnabled(!SysPara.HandleManIsOpr.on());
    // A plain mean over the rows, not weighted by amount: rates of 0.13 and 0 average to 0.065.
    eTax_Rate->setEditText(TaxRateText(rates / r));
    return first;
}

// Only the unit and the number are bound; table and column go into the statement as text and must
// be fixed names from the program.
void TPurchaseDocWindow::ShowAverageTaxRate(const QString& table, const QString& numberColumn, const QString& number) {
    eTax_Rate->setEditText(TaxRateText(SqlValue(QStringLiteral("select avg(Tax_Rate) from ") + table +
                                                    QStringLiteral(" where ComUnit_ID=? and ") + numberColumn + QStringLiteral("=?"),
                                                {DBVarObj->CurComUnitID, number})));
}

// Recomputes each goods row's amount and outstanding quantity before adding it to the sums. An
// invalid quantity ends the pass early, and the totals shown keep their previous values.
void TPurchaseDocWindow::CalcTotals() {
    btnLoc->setEnabled(true);
    Totals t;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        if (!quantityValid(r)) return;
        const double q = cellNum(iNum, r), in = cellNum(iInI_Num, r);
        const double amt = q * cellNum(iUnitPrice, r);
        setCell(iAmt, r, FormatAmt(amt));
        setCell(iOdd_Num, r, FormatQty(q - in));
        t.num += q;
        t.received += in;
        t.amount += amt;
        // The price is before tax: 10 at 2.5 with rate 0.13 adds 25 to the amount and 28.25 here.
        t.taxed += amt * (1 + cellNum(iTax_Rate, r));
        if (StockInMode()) t.thisIn += cellNum(iThisIn_Num, r);
        ++t.rows;
    }
    ShowTotals(t);
}

void TPurchaseDocWindow::ShowTotals(const Totals& t) {
    eShould_Amt->setText(FormatAmt(t.amount));
    eNumSum->setText(FormatQty(t.num));
    lSelID->setText(QStringLiteral("共计：") + QString::number(t.rows) + QStringLiteral(" 行"));
    lSelID->show();
}

// Checks for a number, then the range, then asks, so no cell changes until the operator agrees.
void TPurchaseDocWindow::SetAllTaxRates() {
    if (!StringGrid1->isEnabled() || eTax_Rate->currentText().trimmed().isEmpty()) return;
    const QString text = eTax_Rate->currentText().trimmed();
    try {
        CheckNumLimit(text);
    } catch (const InputError&) {
        ShowWarning(TaxRateNotNumber);
        eTax_Rate->setFocus();
        return;
    }
    const double rate = StrToFloatSafe(text);
    // Both ends are excluded: 0.13 passes, while 0, 1 and a percentage such as 13 are refused.
    if (rate <= 0 || rate >= 1) {
        ShowWarning(QStringLiteral("税率只能在0到1之间！"));
        eTax_Rate->setFocus();
        return;
    }
    if (AskWarning(QStringLiteral("当前单据的所有税率都将被设置为") + text + QStringLiteral("，继续吗？")) == IDNO) return;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) setCell(iTax_Rate, r, text);
    // The taxed sum depends on the row rates just written.
    CalcTotals();
}
