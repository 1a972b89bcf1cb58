// Goods entry in the sales grid: the keys each column takes, where Enter goes, the code
// look-up, the goods picker, the name search and the warehouse of a new row.
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "goods/goods_groups.h"
#include "goods/goods_services.h"
#include "common/picker_services.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// The goods columns the code look-up and the name search read, in this order.
const QString kGoodsColumns = QStringLiteral(
    "Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Color_Name,Create_Addr,Retail_Price,Cost_Price,Job_Price,"
    "Lowest_Amt,Def_Num");
// These are positions in the list firstGoods returns, so the order must stay that of
// kGoodsColumns, and fDefNum must stay last because it ends the reading loop.
enum GoodsField { fID, fName, fUnit, fPattern, fColor, fAddr, fRetail, fCost, fJob, fLowest, fDefNum };

// The goods columns of the first goods the condition on aMaterial finds, or an empty list; a
// failed query is reported and gives none.  The goods table is searched alone, then the view
// read by the key: the view's joins would otherwise run for every row searched.
QVariantList firstGoods(const QString& condition, const QVariantList& values) {
    try {
        // The condition becomes part of the SQL text while the values are bound, so typed text
        // belongs in values, one for each question mark.
        QSqlQuery id = SqlExec(MainDatabase(), QStringLiteral("select ") + SQLLang.TopWord +
                                                   QStringLiteral(" 1 Material_ID from aMaterial where ") + condition,
                               values);
        // No match gives an empty list without a message; the caller decides whether the operator
        // is told.
        if (!id.next()) return {};
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select ") + kGoodsColumns + QStringLiteral(" from V_aMaterial where Material_ID=?"),
                              {id.value(0)});
        if (!q.next()) return {};
        QVariantList row;
        for (int i = 0; i <= fDefNum; ++i) row << q.value(i);
        return row;
    } catch (const SqlError& e) {
        ShowError(e.message);
        return {};
    }
}

// A typed name matches literally inside a LIKE pattern.
QString likeLiteral(const QString& text) {
    QString out;
    for (QChar c : text) {
        // The backslash is escaped too, since SearchByName names it as the escape character. A
        // typed 50%_A becomes 50\%\_A.
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}
}  // namespace

// Handles Alt+Insert, Escape and the characters typed into the quantity column; other keys go on
// to the base window.
void TOutMemo_F::gridKeyPress(QKeyEvent* e) {
    ensureOwnKind();
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (alt && e->key() == Qt::Key_Insert) return InsertRowBefore();
    if (e->key() == Qt::Key_Escape) {
        ePerOut_Date->setFocus();
        return;
    }
    const QString text = e->text();
    // Only printable characters are filtered here, so Enter, Backspace and the like still reach
    // the base class from the quantity column.
    if (c == col(iNum) && !alt && !text.isEmpty() && text.at(0).isPrint()) {
        // Returning without the base call swallows the key, so a document with ActionCode 0 or a
        // cell that cannot be selected takes no digits.
        if (ActionCode == '0' || !CanSelectCell(c, r)) return;
        // Returns, and sales where the parameter allows it, take a minus sign.
        const bool sign = OutKind == 'Y' || BillType == QLatin1String("4") || SysPara.OutNegNum.on();
        // The new character is judged together with the text it would join, since whether a sign
        // or a point fits depends on what is already there.
        const QString now = typedBase();
        if (sign ? RejectSignedKey(text.at(0), now) : RejectNumKey(text.at(0), now)) return;
        typeIntoCell(text);
        return;
    }
    TGridDocWindow::gridKeyPress(e);
}

// Decides by column where Enter leads. Columns are compared through their roles, not by fixed
// numbers, and a column not named here simply steps right.
void TOutMemo_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const QString text = StringGrid1->Cells(c, r).trimmed();
    const auto right = [this] { stepRight(); };
    const auto to = [&](GridRole role) { focusCell(col(role), r); };
    const auto is = [&](std::initializer_list<GridRole> roles) {
        for (GridRole role : roles)
            if (col(role) == c) return true;
        return false;
    };
    if (is({iBar_No})) {
        if (text.isEmpty()) return;
        // Bar codes are looked up at Enter, own numbers at each key release in gridKeyUp.
        if (!SysPara.SelfNoOnScan.on()) FindMaterialByCode();
        // Own numbers are looked up as they are typed: one still in the cell at Enter found nothing.
        else if (cell(iID, r).trimmed().isEmpty()) TellUnknownCode(text);
    } else if (is({iID})) {
        ChooseMaterial();
    } else if (is({iName})) {
        if (text.isEmpty()) ChooseMaterial();
        else {
            // The search runs before the step right, while the current row and its typed name are
            // still the ones to search by.
            SearchByName();
            right();
        }
    } else if (is({iAgio, iOutPrice, iTax_Rate})) {
        if (text.isEmpty()) return;
        if (Visible(iInvoice_Num)) to(iInvoice_Num);
        else GotoNextRow();
    } else if (is({iStorePos_Name})) {
        PickStoreCell();
        GotoNextRow();
    } else if (is({iUnit})) {
        to(Visible(iColor) ? iColor : iNum);
    } else if (is({iColor})) {
        to(iNum);
    } else if (is({iNum, iUnitPrice})) {
        if (text.isEmpty()) return;
        // On a return the cursor stays put until the quantity holds a minus sign, even when Enter
        // was pressed in the unit price.
        if (OutKind == 'Y' && !cell(iNum, r).contains('-')) {
            ShowInfo(QStringLiteral("若是退货，请输入负数！"));
            return;
        }
        // When the window works out the discount itself, the operator types the actual price. With
        // a unit price of 12.5 Enter goes to iOutPrice; with an empty price or 0 it goes from the
        // quantity to the unit price, and from the unit price to the discount.
        if (CacuAgio) {
            const QString price = cell(iUnitPrice, r).trimmed();
            if (!price.isEmpty() && price != QLatin1String("0")) to(iOutPrice);
            else to(c == col(iNum) ? iUnitPrice : iAgio);
        } else if (c == col(iNum)) {
            // The till takes the shelf price: from the quantity straight to the next code.
            if (!Visible(iUnitPrice) || CurOperator.WO || PosMode == 'Y') GotoNextRow();
            else to(iUnitPrice);
        } else if (SysPara.GotoAgio.on() && Visible(iAgio)) {
            to(iAgio);
        } else if (Visible(iInvoice_Num)) {
            to(iInvoice_Num);
        } else {
            GotoNextRow();
        }
    } else if (is({iCreate_Addr, iBatch_No, iCreate_Date, iOBat_No, iRow_Remark, iProtect_Month, iScore, iInvoice_Num})) {
        GotoNextRow();
    } else {
        right();
    }
}

// Runs after the key has changed the cell, so the checks, points and totals see the new text.
void TOutMemo_F::gridKeyUp(QKeyEvent* e) {
    const int c = StringGrid1->Col();
    // Which column identifies a row depends on the settings: the name when SysModel is 1, the code
    // while it is being erased with Backspace or the period key, otherwise the goods number.
    if (SysPara.SysModel == 1) CheckRowKey(StringGrid1, col(iName), 'A');
    else if (c == col(iBar_No) && (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Period))
        CheckRowKey(StringGrid1, col(iBar_No), 'A');
    else CheckRowKey(StringGrid1, col(iID), 'M');
    // With ActionCode 0 nothing below may run: no button is enabled and no amount recalculated.
    if (ActionCode == '0') return;
    for (QPushButton* b : {btnOK, btnAgio, btnSetTax}) b->setEnabled(true);
    if (c == col(iBar_No) && SysPara.SelfNoOnScan.on() && !cell(iBar_No, StringGrid1->Row()).trimmed().isEmpty())
        FindMaterialByCode();
    // Typed points stay; a discount being typed is not refilled under the operator's hands.
    if (c == col(iAgio)) FollowRowPoints(StringGrid1->Row());
    else if (c != col(iScore) && c != col(iTax_Rate)) CalcRowPoints(StringGrid1->Row());
    CalcTotals(true);
    ClearRealAmtIfUnpaid();
}

void TOutMemo_F::GotoNextRow() {
    int r = StringGrid1->Row();
    // Only the last row makes the grid grow. Under the X4 restriction no row is added, and the
    // cursor stays in the last row.
    if (r == LastDataRow() && !Restricted("X4")) StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    // LastDataRow is asked again because the line above may have changed it.
    if (r < LastDataRow()) ++r;
    NumberRows(StringGrid1);
    // The code column wins when it is shown; otherwise entry starts at the name or the goods
    // number, as SysModel says.
    int c = SysPara.SysModel == 1 ? col(iName) : col(iID);
    if (Visible(iBar_No)) c = col(iBar_No);
    focusCell(c, r);
}

// Expects a full row from firstGoods, indexed by GoodsField. amountFormat chooses between
// FormatAmt and the plain database text for cost, lowest and retail price.
void TOutMemo_F::fillFromGoods(int r, const QVariantList& g, bool amountFormat) {
    const auto money = [&](const QVariant& v) { return amountFormat ? FormatAmt(v) : v.toString(); };
    setCell(iID, r, g[fID].toString().trimmed());
    setCell(iName, r, g[fName].toString().trimmed());
    setCell(iUnit, r, g[fUnit].toString().trimmed());
    setCell(iPattern, r, g[fPattern].toString().trimmed());
    setCell(iColor, r, g[fColor].toString().trimmed());
    setCell(iCreate_Addr, r, g[fAddr].toString().trimmed());
    setCell(iCost_Price, r, money(g[fCost]));
    setCell(iLowest_Amt, r, money(g[fLowest]));
    setCell(iRefPrice, r, money(g[fRetail]));
    // A quantity already typed is kept: 3 stays 3. An empty cell takes the goods' own default, and
    // if that is missing or zero, the check below puts in DefaultQty.
    if (cell(iNum, r).trimmed().isEmpty() && !SysPara.HideDefOutNum.on() && BillType != QLatin1String("4"))
        setCell(iNum, r, g[fDefNum].isNull() ? QString() : g[fDefNum].toString());
    const QString q = cell(iNum, r).trimmed();
    if (q.isEmpty() || StrToFloatSafe(q) == 0) setCell(iNum, r, DefaultQty);
    // The price by rule is written first, and setLastSalePrice runs after it with the cell already
    // filled.
    setCell(iUnitPrice, r, priceOf(BizPriceRule(), g[fJob], g[fLowest], g[fRetail]));
    setLastSalePrice(r);
}

// Looks up the code in the current row and, when it is found, fills, places and prices the row and
// moves on to the next code. Every early return before the fill leaves the goods cells of the row
// as they were.
void TOutMemo_F::FindMaterialByCode() {
    ensureOwnKind();
    const int r = StringGrid1->Row();
    const QString code = cell(iBar_No, r).trimmed();
    if (!Visible(iBar_No) || code.isEmpty()) return;
    const QString field = SysPara.SelfNoOnScan.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Bar_No");
    const QVariantList g = firstGoods(field + QStringLiteral(" = ?"), {code});
    // An unknown code stays in the cell for the operator to correct.  Own numbers are looked up
    // at every key: only their Enter finds one whole.
    if (g.isEmpty() || g[fID].toString().trimmed().isEmpty()) {
        if (!SysPara.SelfNoOnScan.on()) TellUnknownCode(code);
        return;
    }
    const QString goods = g[fID].toString().trimmed();
    // When batches are in use, the row needs one with stock left (In_Num above Out_Num). It is
    // sought before the row is filled, so goods without a batch do not enter the sale.
    if (SysPara.OutArith == QLatin1String("B") && Visible(iBatch_No)) {
        QString sql = QStringLiteral("select Batch_No,Create_Date from aAuditor where Material_ID=? and In_Num>Out_Num and Batch_No<>'' "
                                     "and ComUnit_ID=?");
        QVariantList values{goods, DBVarObj->CurComUnitID};
        // Without several warehouses in one sale, the batch must come from the header warehouse,
        // so that has to be chosen first.
        if (!SysPara.MutiStoreOut.on()) {
            if (shown(eStorePos_ID) && eStorePos_ID->text().trimmed().isEmpty()) {
                ShowInfo(QStringLiteral("请先选择仓库"));
                eStorePos_ID->setFocus();
                return;
            }
            // Each condition added to the text appends its value at the same time; the question
            // marks and values must keep the same order.
            sql += QStringLiteral(" and StorePos_ID = ?");
            values << eStorePos_ID->text().trimmed();
        }
        sql += QStringLiteral(" and Material_ID not like 'FW%'");
        if (SysPara.Need_InAudit.on()) sql += QStringLiteral(" and (Audit_State='V' or Audit_State='通过')");
        // A return for a known client is narrowed to lots whose List_No is found among that
        // client's own sales.
        if (OutKind == 'Y' && SysPara.OutRidByClient.on() && !eClient_ID2->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" and List_No in (Select OutList_No from aOutMemo where Client_ID2 = ?)");
            values << eClient_ID2->text().trimmed();
        }
        QSqlQuery q;
        try {
            q = SqlExec(MainDatabase(), sql, values);
        } catch (const SqlError& e) {
            ShowError(e.message);
            return;
        }
        if (!q.next()) {
            ShowWarning(g[fName].toString().trimmed() + '(' + goods + QStringLiteral(")无批号(在当前仓库或客户下)！"));
            return;
        }
        setCell(iBatch_No, r, q.value(0).toString().trimmed());
        setCell(iCreate_Date, r, q.value(1).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    }
    fillFromGoods(r, g, true);
    // Placing needs the goods number and the quantity that fillFromGoods has just written.
    PlaceRow(r);
    // Filling the last row adds an empty one, so the next scan has a row to go to.
    if (r == LastDataRow()) {
        StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
        NumberRows(StringGrid1);
    }
    ShowGoodsRemark(goods);
    focusCell(col(iBar_No), r + 1);
    btnOK->setEnabled(true);
}

void TOutMemo_F::TellUnknownCode(const QString& code) {
    // Row 0 of the grid holds the column titles, so the warning names the code as the operator
    // sees it on screen.
    ShowWarning(QStringLiteral("没有") + StringGrid1->Cells(col(iBar_No), 0).trimmed() + QStringLiteral("为“") + code + QStringLiteral("”的") +
                GoodsWord() + QStringLiteral("！"));
    // The code stays to be read, selected: the next scan replaces it instead of adding to it.
    focusCell(col(iBar_No), StringGrid1->Row());
}

// Opens the picker that fits the settings and fills the current row from the choice. The special
// pickers are tried in a fixed order, service item, sold row, then batch, and the first that
// applies takes over completely.
void TOutMemo_F::ChooseMaterial() {
    ensureOwnKind();
    // The warning is for new documents only and comes from row 101 on, at every call, until the
    // operator switches it off for this window.
    if (ActionCode == 'A' && !RowWarningOff && LastDataRow() > 100) {
        const int answer = MsgBox3(
            QStringLiteral("警告！"),
            QStringLiteral("当前出库单的行数已超过100行，\r\n注：行数太多时，保存速度慢，且容易丢失数据。\r\n建议您将剩余的行录入到一个新的出库单中，\r\n"
                           "或者保存当前单据，然后修改此单据，修改时再补录上剩余的行。"),
            QStringLiteral("不再提醒&I"), QStringLiteral("停止录入&S"), QStringLiteral("继续录入&C"));
        // Answer 2 is the second button, which stops the entry; 1 switches the warning off and
        // goes on, and anything else just goes on.
        if (answer == 2) return;
        if (answer == 1) RowWarningOff = true;
    }
    const int r = StringGrid1->Row();
    // Service items, goods sold earlier and batches have pickers of their own.
    if (SysPara.SellPopFW.on() && !SysPara.PopFwPre.isEmpty() && cell(iID, r).toUpper() == SysPara.PopFwPre.toUpper())
        return PickServiceItem(QString(), 0);
    if (OutKind == 'Y' && SysPara.OutRidByOuted.on()) return PickSoldRow();
    if (SysPara.OutArith == QLatin1String("B")) return PickBatchRow();
    const int c = StringGrid1->Col();
    // From here on the picker opens only from the columns that describe the goods.
    if (c != col(iID) && c != col(iName) && c != col(iUnit) && c != col(iPattern) && c != col(iColor) && c != col(iCreate_Addr)) return;
    const QString service = SysPara.Store_Fix.on() ? QStringLiteral(" and Material_ID not like 'FW%' ") : QString();
    // Approval is demanded only when Need_InAudit is on and PermitOut is off.
    const QString audit = !SysPara.PermitOut.on() && SysPara.Need_InAudit.on()
                              ? QStringLiteral(" and (Audit_State='V' or Audit_State='通过') ")
                              : QString();
    const QString text = SysPara.SysModel == 1 ? cell(iName, r) : cell(iID, r);
    const bool ret = OutKind == 'Y';
    // Returns do not look at approval or stock on hand: they take the plain list with only the
    // service filter.
    if (!SysPara.OutRemainNum.on() || ret) {
        if (SysPara.PermitOut.on() || ret) PickMaterial(text, service, 'M');
        else PickMaterial(text, audit + service, SysPara.OutMateFromDic.on() ? 'M' : 'A');
    } else {
        // These filters are SQL text handed to the picker, not bound values, so field contents go
        // through QuotedStr.
        QString filter = audit + service;
        // For this kind of document the warehouse in eStorePos_ID2 is left out of the choice.
        if (BillType == QLatin1String("2")) filter += QStringLiteral(" and StorePos_ID<>") + QuotedStr(eStorePos_ID2->text().trimmed()) + ' ';
        // Unless PermitOut is on, the choice is limited to the current unit, and to the header
        // warehouse when one is shown and filled.
        if (!SysPara.PermitOut.on()) {
            if (shown(eStorePos_ID) && !eStorePos_ID->text().trimmed().isEmpty())
                filter += QStringLiteral(" and StorePos_ID=") + QuotedStr(eStorePos_ID->text().trimmed()) + ' ';
            filter += QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ';
        }
        PickMaterial(text, filter, 'K');
    }
    FillPickedRow(col(iNum));
    // A cancelled pick leaves an empty row empty, and there is nothing to finish.
    if (cell(iID, r).trimmed().isEmpty()) return;
    FinishPickedRow(r);
    ClearRealAmtIfUnpaid();
}

// Copies the chosen record from CodeResult into the current row, then prices and places it. An
// empty Material_ID means no choice, and the row is left untouched.
void TOutMemo_F::FillPickedRow(int column) {
    const QString goods = CodeResult.Field(QStringLiteral("Material_ID"));
    if (goods.isEmpty()) return;
    const int r = StringGrid1->Row();
    setCell(iBar_No, r, CodeResult.Field(QStringLiteral("Bar_No")));
    setGoodsCells(r, [](const char* field) { return CodeResult.Field(QLatin1String(field)); });
    setCell(iCost_Price, r, CodeResult.Field(QStringLiteral("Cost_Price")));
    // Pricing comes before the split below, because it may set the default quantity that
    // SplitRowByStore shares out. The cost was copied just above, so it is not asked for again.
    priceNewRow(r, goods, false);
    QString qty;
    if (!SysPara.OutRemainNum.on() || OutKind == 'Y') {
        // The stock is read after the split, which can change the warehouse of the row.
        SplitRowByStore(r);
        if (GetRemainNum(goods, cell(iStorePos_ID, r), qty)) setCell(iRemain_Num, r, qty);
    } else {
        // Here the chosen record already names its warehouse and stock, so no split or stock query
        // is needed.
        setCell(iRemain_Num, r, CodeResult.Field(QStringLiteral("Remain_Num")));
        setCell(iStorePos_ID, r, CodeResult.Field(QStringLiteral("StorePos_ID")));
        setCell(iStorePos_Name, r, CodeResult.Field(QStringLiteral("StorePos_Name")));
    }
    ShowRowHoldNum(r);
    focusCell(column, r);
}

void TOutMemo_F::priceNewRow(int r, const QString& goods, bool withCost) {
    // Five empty values stand ready, so a failed query or unknown goods still runs through the
    // steps below without reading past the list. The order is that of the select.
    QVariantList m{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    try {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Lowest_Amt,Retail_Price,Def_Num,Job_Price,Cost_Price from aMaterial where Material_ID=?"),
                              {goods});
        if (q.next()) m = {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)};
    } catch (const SqlError& e) {
        ShowError(e.message);
    }
    setCell(iLowest_Amt, r, FormatAmt(m[0]));
    setCell(iRefPrice, r, FormatAmt(m[1]));
    if (withCost) setCell(iCost_Price, r, FormatAmt(m[4]));
    if (cell(iNum, r).trimmed().isEmpty() && !SysPara.HideDefOutNum.on() && BillType != QLatin1String("4") && !m[2].isNull())
        setCell(iNum, r, FormatQty(m[2]));
    const QString n = cell(iNum, r).trimmed();
    // Zero counts as no quantity, so a default of 0 also gives way to DefaultQty.
    if (n.isEmpty() || StrToFloatSafe(n) == 0) setCell(iNum, r, DefaultQty);
    setCell(iUnitPrice, r, unitPriceByKind(goods, m[3], m[0], m[1]));
    setLastSalePrice(r);
    // The discount comes last, once the quantity and price are in the row.
    ApplyRowDiscount(r);
}

// Fills the row from goods whose name contains the typed text. gridEnter calls it only with a name
// typed; an empty one would match any goods.
void TOutMemo_F::SearchByName() {
    ensureOwnKind();
    const int r = StringGrid1->Row();
    const QString name = cell(iName, r).trimmed();
    const QVariantList g = firstGoods(QStringLiteral("Material_Name like ? escape '\\'"), {'%' + likeLiteral(name) + '%'});
    // No match keeps the typed name.
    if (g.isEmpty() || g[fName].toString().trimmed().isEmpty()) return;
    fillFromGoods(r, g, false);
    CalcRowPoints(r);
    ApplyRowDiscount(r);
}

// Shares the row's quantity among the warehouses that hold the goods, adding a row for each
// further one used. With 10 asked and stocks of 4, 3 and 5 the rows become 4, 3 and 3. With stocks
// of 4 and 3 only, they become 7 and 3, the missing 3 staying on the first row.
void TOutMemo_F::SplitRowByStore(int r) {
    const QString goods = cell(iID, r).trimmed();
    if (goods.isEmpty()) return;
    // The header warehouse is only the starting value: when the query below finds warehouses, the
    // first of them by number replaces it.
    if (cell(iStorePos_ID, r).trimmed().isEmpty()) {
        setCell(iStorePos_ID, r, eStorePos_ID->text().trimmed());
        setCell(iStorePos_Name, r, eStorePos_Name->text().trimmed());
    }
    // Without a warehouse column the split could not be seen, and goods numbers beginning with FW
    // are not divided by warehouse.
    if (!Visible(iStorePos_Name) || goods.toUpper().startsWith(QLatin1String("FW"))) return;
    QList<QVariantList> stores;
    try {
        // Unless PermitOut is on, only warehouses with stock left are listed. The fixed order
        // makes the same stock divide the same way each time.
        stores = SqlRows(MainDatabase(),
                         QStringLiteral("select distinct StorePos_ID,StorePos_Name from V_aAuditor where Material_ID=? and ComUnit_ID=?") +
                             (SysPara.PermitOut.on() ? QString() : QStringLiteral(" and In_Num>Out_Num")) + QStringLiteral(" order by StorePos_ID"),
                         {goods, DBVarObj->CurComUnitID});
    } catch (const SqlError& e) {
        ShowError(e.message);
        return;
    }
    if (stores.isEmpty()) return;
    const auto stockIn = [&](const QVariantList& store) {
        QString qty;
        GetRemainNum(goods, store.value(0).toString(), qty);
        return qty;
    };
    const auto place = [&](int row, const QVariantList& store, const QString& stock) {
        setCell(iStorePos_ID, row, store.value(0).toString().trimmed());
        setCell(iStorePos_Name, row, store.value(1).toString().trimmed());
        setCell(iRemain_Num, row, stock);
    };
    const QString firstStock = stockIn(stores.first());
    place(r, stores.first(), firstStock);
    // Each further warehouse gives what it holds of what is left, so the rows still sum to the
    // quantity the operator asked for; what no warehouse holds stays on the first row.
    double left = StrToFloatSafe(cell(iNum, r).remove(','));
    // A negative quantity, as on a return, is not divided; the row keeps it with the first
    // warehouse.
    if (left <= 0) return;
    // A negative or unreadable stock counts as 0, and the first row never takes more than was
    // asked for. Commas are removed before the conversion because the texts may carry them between
    // thousands.
    const double first = qMin(left, qMax(0.0, StrToFloatSafe(QString(firstStock).remove(','))));
    left -= first;
    int last = r;
    double moved = 0;
    // The small limit keeps a rounding remainder of the subtractions from producing a row of its
    // own.
    for (int i = 1; i < stores.size() && left > 0.000001; ++i) {
        const QString stock = stockIn(stores[i]);
        const double holds = StrToFloatSafe(QString(stock).remove(','));
        if (holds <= 0.000001) continue;
        const double takes = qMin(left, holds);
        InsertRowAt(StringGrid1, last);
        ++last;
        // The new row starts as a copy of the first, all but column 0; place and the quantity then
        // overwrite what differs.
        for (int c = 1; c < StringGrid1->ColCount(); ++c) StringGrid1->SetCells(c, last, StringGrid1->Cells(c, r));
        place(last, stores[i], stock);
        setCell(iNum, last, FormatQty(takes));
        left -= takes;
        moved += takes;
    }
    if (moved > 0) {
        // Only what has moved to other rows is taken off, not the first warehouse's share set, so
        // any shortfall remains here.
        setCell(iNum, r, FormatQty(StrToFloatSafe(cell(iNum, r).remove(',')) - moved));
        calcPoints(r, last);   // each row its own share, not the copied points of the whole
    }
}

// A goods record of the category picker fills a row as a picked goods row does.
void TOutMemo_F::FillSelectedRow(int r, const QVariantMap& g) {
    // Map keys are case-sensitive, but the spelling of the field names may differ, so they are
    // compared one by one without regard to case. A missing field gives an empty value.
    const auto value = [&g](const char* field) {
        for (auto it = g.begin(); it != g.end(); ++it)
            if (it.key().compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return it.value();
        return QVariant();
    };
    const auto text = [&](const char* field) { return value(field).toString().trimmed(); };
    setCell(iBar_No, r, text("Bar_No"));
    setGoodsCells(r, text);
    setCell(iLowest_Amt, r, FormatAmt(value("Lowest_Amt")));
    setCell(iRefPrice, r, FormatAmt(value("Retail_Price")));
    setCell(iCost_Price, r, FormatAmt(value("Cost_Price")));
    if (cell(iNum, r).trimmed().isEmpty() && !SysPara.HideDefOutNum.on() && !value("Def_Num").isNull())
        setCell(iNum, r, FormatQty(value("Def_Num")));
    const QString q = cell(iNum, r).trimmed();
    if (q.isEmpty() || StrToFloatSafe(q) == 0) setCell(iNum, r, DefaultQty);
    setCell(iUnitPrice, r, priceOf(BizPriceRule(), value("Job_Price"), value("Lowest_Amt"), value("Retail_Price")));
    setLastSalePrice(r);
    // Points, discount and warehouse depend on the quantity and price above, so placing comes
    // last.
    PlaceRow(r);
}

void TOutMemo_F::TypePickerClosed(int firstRow, int added) {
    // A goods group chosen in the picker brings its quantities to the rows it added.
    StringGrid1->SetRow(firstRow);
    // At least one row is always covered, even if the picker reports none added, because the first
    // row may have been filled in place.
    ApplyMateGroupNums(StringGrid1, col(iID), col(iName), col(iNum), qMax(1, added));
    if (!cell(iName, firstRow).trimmed().isEmpty()) focusCell(col(iNum), firstRow);
    NumberRows(StringGrid1);
    CalcTotals(true);
    btnOK->setEnabled(true);
}

void TOutMemo_F::PickRowStore() {
    // Clearing first lets an empty StorePos_ID below mean that nothing was chosen; otherwise an
    // earlier pick would be taken for this one.
    CodeResult.ClearRow();
    TGridDocWindow::PickStoreCell();
    const QString store = CodeResult.Field(QStringLiteral("StorePos_ID")).trimmed();
    if (store.isEmpty()) return;   // nothing chosen
    const int r = StringGrid1->Row();
    // The header warehouse is the one the next rows start from.
    eStorePos_ID->setText(store);
    QString qty;
    ShowRowHoldNum(r);
}

// Completes a filled row. Points and discount come before the split because the split copies the
// row's cells to the rows it adds.
void TOutMemo_F::PlaceRow(int r) {
    CalcRowPoints(r);
    ApplyRowDiscount(r);
    SplitRowByStore(r);
    const QString goods = cell(iID, r).trimmed();
    QString qty;
    // Read after the split with the warehouse the row ended up with; if there is no answer the
    // cell keeps its content.
    if (GetRemainNum(goods, cell(iStorePos_ID, r), qty)) setCell(iRemain_Num, r, qty);
    ShowRowHoldNum(r);
}

void TOutMemo_F::ShowGoodsRemark(const QString& goodsID) {
    if (!SysPara.OutPopDicRemark.on() || goodsID.trimmed().isEmpty()) return;
    const QString remark = SqlValue(QStringLiteral("select mRemark from aMaterial where Material_ID=?"), {goodsID.trimmed()});
    // A remark of blanks only is treated as none.
    if (!remark.trimmed().isEmpty()) ShowWarning(remark);
}

void TOutMemo_F::ShowRowHoldNum(int r) {
    QString qty;
    // isHidden tells whether the panel itself was hidden, so the caption is passed on even while
    // the window around it is not yet on screen.
    const QString caption = pPactHold->isHidden() ? QString() : lPaper_No->text();
    // With the column hidden the query is not made at all, and without a result the cell stays as
    // it is.
    if (Visible(iHold_Num) && GetHoldNum(cell(iID, r).trimmed(), cell(iStorePos_ID, r), ePaper_No->text().trimmed(), caption, qty))
        setCell(iHold_Num, r, qty);
}
