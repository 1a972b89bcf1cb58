// Row prices and document totals of the sales grid: the unit price by business type, the
// last sale price, re-pricing on a new business type, points and discount of a row, the
// totals, and the dictionary prices a new sale fills in.
#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/goods_score_rules.h"
#include "sales/sale_amounts.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "sales/sales_services.h"
#include "sales/pos_devices.h"
#include "common/picker_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Works out what each sales row costs and what the document adds up to, writing the results into
// grid cells and total boxes. The business type, its name and the JobPriceSale setting choose
// between wholesale, lowest and retail price; a newly picked type that changes the unit price
// heading re-prices the rows. Points come from unit price, discount and quantity, and CalcTotals
// then adds them up with amounts, tax and profit. The grid itself is the shared state: one step
// stores text that the next reads back, so order matters. Row 0 is the heading, and rows without a
// name are skipped.
TOutMemo_F::PriceRule TOutMemo_F::BizPriceRule() const {
    const QString id = eoBizType_ID->text().trimmed(), name = eoBizType_Name->text();
    if (id == QLatin1String("1") || name.contains(QStringLiteral("优惠")) || SysPara.JobPriceSale.on()) return PriceRule::Wholesale;
    if (SysPara.JobPriceSale.text == QLatin1String("L") || name.contains(QStringLiteral("直销")) || name.contains(QStringLiteral("最低")))
        return PriceRule::Lowest;
    return PriceRule::Retail;
}

// The caller passes all three prices and the rule picks one: with job 8, lowest 7 and retail 10,
// Wholesale gives 8, Lowest gives 7 and Retail gives 10, formatted as amount text.
QString TOutMemo_F::priceOf(PriceRule rule, const QVariant& job, const QVariant& lowest, const QVariant& retail) const {
    return FormatAmt(rule == PriceRule::Wholesale ? job : rule == PriceRule::Lowest ? lowest : retail);
}

// Two settings act apart here: a visible last-price column shows the price, while PriorPriceGet
// also makes it the unit price. With neither, no lookup is made.
void TOutMemo_F::setLastSalePrice(int r) {
    const QString client = eClient_ID2->text().trimmed(), goods = cell(iID, r).trimmed();
    QString last;
    if (Visible(iLastPrice)) {
        if (GetLastSalePrice(client, goods, last)) setCell(iLastPrice, r, last);
        // Read back from the cell, so when the lookup fails the price already shown there is the
        // one used below.
        last = cell(iLastPrice, r);
    } else if (SysPara.PriorPriceGet.on()) {
        GetLastSalePrice(client, goods, last);
    }
    // A client who has not bought these goods before leaves the unit price as it was, rather than
    // blanking it.
    if (SysPara.PriorPriceGet.on() && !last.trimmed().isEmpty()) setCell(iUnitPrice, r, last);
}

// Looks up the last prices again for the client now in the box. Rows whose unit price changes get
// new points straight away, but the totals wait until the loop is done, so they are reckoned once.
void TOutMemo_F::RefreshLastPrices() {
    if (!Visible(iLastPrice)) return;
    const QString client = eClient_ID2->text().trimmed();
    bool repriced = false;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        QString last;
        // A failed lookup ends the loop instead of being repeated for the remaining rows. Rows
        // already re-priced keep their new price and are still totalled below.
        if (!GetLastSalePrice(client, cell(iID, r).trimmed(), last)) break;
        setCell(iLastPrice, r, last);
        if (SysPara.PriorPriceGet.on() && !last.isEmpty() && last != cell(iUnitPrice, r)) {
            setCell(iUnitPrice, r, last);
            CalcRowPoints(r);
            repriced = true;
        }
    }
    // The amounts and points follow the client's prices at once, not at the next keystroke.
    if (repriced) CalcTotals(true);
}

// Offers type 5 alone when OutKind is 'Y' and the other types otherwise. ensureOwnKind comes first
// because OutKind decides that filter.
void TOutMemo_F::eoBizType_IDBtnClick() {
    ensureOwnKind();
    PickBizType(eoBizType_ID->text(), OutKind == 'Y' ? QStringLiteral(" and oBizType_ID='5' ")
                                                               : QStringLiteral(" and oBizType_ID<>'5' "));
    const QString chosen = CodeResult.Field(QStringLiteral("oBizType_ID"));
    if (chosen.isEmpty()) return;
    // The heading names the kind of price in use, so comparing it before and after the type is set
    // tells whether the prices need to change. Two types that both sell at retail leave the rows
    // alone.
    const QString before = StringGrid1->Cells(col(iUnitPrice), 0);
    eoBizType_ID->setText(chosen);
    if (StringGrid1->Cells(col(iUnitPrice), 0) != before) RepriceAllRows(chosen);
    FocusFirstCell();
}

// Looks up the type's name and sets the unit price heading from it. An id without a name leaves
// the heading untouched, so a half-typed number does not change the price kind.
void TOutMemo_F::eoBizType_IDChange() {
    const QString id = eoBizType_ID->text().trimmed();
    if (SysPara.JobPriceSale.on() && CurOperator.P2 && !SysPara.JobHideRetail.on()) StringGrid1->SetColWidths(col(iRefPrice), 60);
    eoBizType_Name->setText(id.isEmpty() ? QString()
                                         : SqlValue(QStringLiteral("select oBizType_Name from coBizType where oBizType_ID=?"), {id}));
    if (eoBizType_Name->text().isEmpty()) return;
    const QString name = eoBizType_Name->text();
    QString title = QStringLiteral("零售价");
    if (id == QLatin1String("1") || name.contains(QStringLiteral("优惠")) || SysPara.JobPriceSale.on()) title = QStringLiteral("批发价");
    else if (name.contains(QStringLiteral("直销")) || name.contains(QStringLiteral("最低"))) title = QStringLiteral("最低售价");
    StringGrid1->SetCells(col(iUnitPrice), 0, title);
}

// Puts the price of the new type into each named row after asking the user. It relies on
// eoBizType_Name and the heading already belonging to that type.
void TOutMemo_F::RepriceAllRows(const QString& bizTypeID) {
    double sum = 0;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) sum += cellNum(iUnitPrice, r);
    // With no prices entered yet there is nothing to overwrite, so the user is not asked.
    if (sum == 0) return;
    if (AskWarning(QStringLiteral("所有记录都将被更新为") + StringGrid1->Cells(col(iUnitPrice), 0) + QStringLiteral("，继续吗？")) != IDYES)
        return;
    const QString name = eoBizType_Name->text();
    // A column name cannot be a bound parameter, so it is joined into the SQL, but only from these
    // three literals. The goods key is bound.
    QString column = QStringLiteral("Job_Price");
    if (bizTypeID != QLatin1String("1") && !name.contains(QStringLiteral("优惠")) && !SysPara.JobPriceSale.on())
        column = name.contains(QStringLiteral("直销")) || name.contains(QStringLiteral("最低")) ? QStringLiteral("Lowest_Amt")
                                                                                                : QStringLiteral("Retail_Price");
    // In SysModel 1 goods are found by name, otherwise by number; the where clause and the key in
    // the loop must follow the same choice.
    const bool concise = SysPara.SysModel == 1;
    const QString sql = QStringLiteral("select ") + column + QStringLiteral(" from aMaterial where ") +
                        (concise ? QStringLiteral("Material_Name=?") : QStringLiteral("Material_ID=?"));
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        const QString key = concise ? cell(iName, r).trimmed() : cell(iID, r).trimmed();
        setCell(iUnitPrice, r, FormatAmt(StrToFloatSafe(SqlValue(sql, {key}))));
    }
    // The points depend on the unit price, so they are renewed before the totals add them.
    CalcAllRowPoints();
    CalcTotals(true);
}

void TOutMemo_F::CalcRowPoints(int r) { calcPoints(r, r); }

void TOutMemo_F::CalcAllRowPoints() { calcPoints(1, LastDataRow()); }

// Clamps the range to the data rows, fills in a blank discount and tax rate from the document's
// defaults, then has the points written. The defaults go in first because writePoints multiplies
// by the discount.
void TOutMemo_F::calcPoints(int first, int last) {
    first = qMax(first, 1);
    last = qMin(last, LastDataRow());
    // A row without goods has no points to show.
    QList<int> rows;
    for (int r = first; r <= last; ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        if (cell(iAgio, r).trimmed().isEmpty()) setCell(iAgio, r, totalAgio());
        if (cell(iTax_Rate, r).trimmed().isEmpty() && !eOut_Tax->text().trimmed().isEmpty()) setCell(iTax_Rate, r, eOut_Tax->text().trimmed());
        rows << r;
    }
    writePoints(rows);
}

// Renews the points without filling in defaults, for CalcTotals when it has just derived the
// discount itself.
void TOutMemo_F::FollowRowPoints(int r) {
    if (!cell(iName, r).trimmed().isEmpty()) writePoints({r});
}

void TOutMemo_F::writePoints(const QList<int>& rows) {
    if (rows.isEmpty()) return;
    // The goods' own rules of all the rows in one read.
    QHash<QString, GoodsScoreRule> rules;
    if (SysPara.EverySRate.on()) {
        QStringList goods;
        for (int r : rows) goods << cell(iID, r).trimmed();
        try {
            rules = ReadGoodsScoreRules(goods);
        } catch (const SqlError& e) {
            ShowError(e.message);
        }
    }
    const double rate = SysPara.ScoreRate.toDouble();
    for (int r : rows) {
        const double q = cellNum(iNum, r), agio = cellNum(iAgio, r);
        const double amount = SalePointsAmount(cellNum(iUnitPrice, r), agio, q);
        // The goods' own rate wins over its fixed points, and both win over the general rate. For
        // an amount of 200, a ScoreRate of 10 gives 20 points and an own rate of 5 gives 40; fixed
        // points of 3 at discount 0.9 for 10 pieces give 27.
        double points = rate > 0 ? amount / rate : amount;
        const GoodsScoreRule rule = rules.value(cell(iID, r).trimmed());
        if (rule.rate > 0) points = amount / rule.rate;
        else if (rule.fixed > 0) points = rule.fixed * agio * q;
        setCell(iScore, r, FormatAmt(points));
    }
}

void TOutMemo_F::ApplyRowDiscount(int r) {
    if (CacuAgio) {
        // Runs before the price is set because it fills a blank discount, which the next line
        // multiplies: list price 50 at 0.9 gives 45.
        CalcRowPoints(r);
        setCell(iOutPrice, r, FormatAmt(SaleListPrice(cellNum(iUnitPrice, r)) * cellNum(iAgio, r)));
    }
    // Comes last so that it overrides the price and discount written just above.
    if (BillType == QLatin1String("3")) {
        // A loss report carries no prices.
        setCell(iUnitPrice, r, QString());
        setCell(iOutPrice, r, QString());
        setCell(iAgio, r, QStringLiteral("1.0"));
        setCell(iTax_Rate, r, QString());
    }
}

// Goes through the rows once, bringing discount or price, amount and profit into line, then fills
// the total boxes. With recalcRows, prices and missing points are reckoned anew; without it, the
// stored figures are mostly just added up.
void TOutMemo_F::CalcTotals(bool recalcRows) {
    // The money handed over belonged to the old total; ShowChange shows no change while this box
    // is empty.
    eAmt->clear();
    btnLoc->setEnabled(true);
    const bool tax = SysPara.ViewOutTax.on() || SysPara.OutMemoTax.on();
    double total = 0, points = 0, qty = 0, fit = 0, profit = 0;
    QList<int> unscored;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        // An invalid quantity stops here: the rows above are already updated, but the total boxes
        // keep their former figures.
        if (!quantityValid(r)) return;
        // A tax rate of 13 gives a factor of 1.13; without the tax settings it is 1.
        const double price = SaleListPrice(cellNum(iUnitPrice, r)), taxFactor = tax ? cellNum(iTax_Rate, r) * 0.01 + 1 : 1;
        if (CacuAgio) {
            const double out = cellNum(iOutPrice, r), agio = cellNum(iAgio, r);
            // Here the out price leads and the discount follows: 101.7 on a list price of 100 with
            // 13% tax gives 0.9. A zero on either side keeps the discount and avoids dividing by
            // zero.
            if (price != 0 && out != 0) setCell(iAgio, r, FormatShort(out / (taxFactor * price)));
            setCell(iAgio, r, FormatShort(cellNum(iAgio, r)));
            // The points were counted on the discount the row had before the price set it.
            if (recalcRows && cellNum(iAgio, r) != agio) FollowRowPoints(r);
        } else if (recalcRows || ActionCode == 'A') {
            // The opposite way round: discount 0.9 on 100 with 13% tax gives an out price of
            // 101.7.
            setCell(iOutPrice, r, FormatAmt(cellNum(iAgio, r) * price * taxFactor));
        }
        const double q = cellNum(iNum, r);
        if (SysPara.CacuFitPrice.on()) {
            setCell(iFitPrice, r, FormatQty(SaleLineDiscount(price, cellNum(iOutPrice, r), q)));
            fit += cellNum(iFitPrice, r);
        }
        const double amount = cellNum(iOutPrice, r) * q;
        setCell(iAmt, r, FormatAmt(amount));
        total += amount;
        // Rows still lacking points are set aside so that writePoints can read their rules
        // together after the loop.
        if (recalcRows && cell(iScore, r).trimmed().isEmpty()) unscored << r;
        else points += cellNum(iScore, r);
        qty += q;
        if (Visible(iProfit)) {
            setCell(iProfit, r, FormatAmt(cellNum(iAmt, r) - cellNum(iCost_Price, r) * q));
            profit += cellNum(iProfit, r);
        }
    }
    // However a row came into the grid (typed, picked, brought from a contract, quotation or
    // reservation), it has its points before they are added up and saved.
    writePoints(unscored);
    for (int r : unscored) points += cellNum(iScore, r);
    eIndividual_Integral->setText(FormatAmt(points));
    eOShould_Amt->setText(FormatAmt(total));
    eNumSum->setText(FormatQty(qty));
    eOPreShould_Amt->setText(shown(eClient_Prize) ? FormatAmt(total + StrToFloatSafe(eClient_Prize->text()))
                                                  : eOShould_Amt->text());
    // The received amount follows the total, except while saving, in mode 'E' or under settings
    // that leave it to the user.
    if (!Saving && !SysPara.AccDefAmt.on() && ActionCode != 'E' && !SysPara.OutRealAmtNULL.on()) eOReal_Amt->setText(eOShould_Amt->text());
    if (SysPara.CacuFitPrice.on()) eFitPrice->setText(FormatAmtSep(fit));
    if (shown(eSaleProfit)) eSaleProfit->setText(FormatAmtSep(profit));
    int rows = 0;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).isEmpty()) ++rows;
    lSelID->setText(QStringLiteral("共计：") + QString::number(rows) + QStringLiteral(" 行"));
    lSelID->show();
    // The customer sees each new total (a missing display program warns once per new total).
    if (eOShould_Amt->text() != DisplayedTotal) {
        DisplayedTotal = eOShould_Amt->text();
        CustomerDisplay(QStringLiteral("ZJ"), DisplayedTotal);
    }
}

// Has to run after CalcTotals, which may put the total back into the received amount.
void TOutMemo_F::ClearRealAmtIfUnpaid() {
    if (eAmtMode_ID->text().trimmed() == QLatin1String("5")) eOReal_Amt->clear();
}

// Total minus received: 100 due and 80 received leaves 20 owed. A negative result means more was
// received than due.
void TOutMemo_F::ShowOweAmount() {
    eOwe_Amt->setText(FormatAmt(StrToFloatSafe(VarToNumText(eOShould_Amt->text())) -
                                StrToFloatSafe(VarToNumText(eOReal_Amt->text()))));
}

// Handed over minus received: 100 given against 86.5 shows 13.5. An empty box clears the change,
// so no negative amount appears before the customer pays.
void TOutMemo_F::ShowChange() {
    if (!shown(pCharge)) return;
    if (eAmt->text().trimmed().isEmpty()) {
        eChange->clear();
        return;
    }
    eChange->setText(FormatAmt(StrToFloatSafe(eAmt->text()) - StrToFloatSafe(VarToNumText(eOReal_Amt->text()))));
}
