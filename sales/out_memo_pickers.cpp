// The stock-batch picker and the picker of goods sold earlier (for returns): which batches or
// sold rows they offer, and how the one chosen fills a grid row.
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "goods/goods_services.h"
#include "common/picker_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString TOutMemo_F::unitPriceByKind(const QString& goods, const QVariant& job, const QVariant& lowest, const QVariant& retail) const {
    if (OutKind != 'K') return priceOf(BizPriceRule(), job, lowest, retail);
    // A transfer moves goods at cost, or at the unit's latest receipt price.
    return FormatAmt(
        SysPara.ViewReceipt.on()
            ? SqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                                  QStringLiteral(" 1 Unit_Price from aReceipt where Material_ID=? and ComUnit_ID=? order by List_No desc"),
                              {goods, DBVarObj->CurComUnitID})
            : SqlValue(QStringLiteral("select Cost_Price from aMaterial where Material_ID=?"), {goods}));
}

void TOutMemo_F::FinishPickedRow(int r) {
    const QString goods = cell(iID, r).trimmed();
    if (goods.isEmpty()) return;
    const QString q = cell(iNum, r).trimmed();
    if (q.isEmpty() || q == QLatin1String("0")) setCell(iNum, r, DefaultQty);
    if (goods.toUpper().startsWith(QLatin1String("FW"))) focusCell(StringGrid1->Col() + 1, r);
    CalcRowPoints(r);
    CalcTotals(true);
    for (QPushButton* b : {btnOK, btnAgio, btnSetTax}) b->setEnabled(true);
    ShowGoodsRemark(goods);
}

// The header warehouse as a condition on the given column when one document draws on one
// warehouse; false when that warehouse is still to be chosen (the operator has been told).
bool TOutMemo_F::storeCondition(const QString& column, QString& condition) {
    condition.clear();
    if (SysPara.MutiStoreOut.on()) return true;
    if (shown(eStorePos_ID) && eStorePos_ID->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请先选择仓库"));
        eStorePos_ID->setFocus();
        return false;
    }
    condition = QStringLiteral(" and ") + column + QStringLiteral(" = ") + QuotedStr(eStorePos_ID->text().trimmed()) + ' ';
    return true;
}

// What the pickers search for: the row's goods code (its name in the concise mode) when the
// operator opened them on a goods cell; nothing when the save's check opened them.  False when
// the operator's cursor stands elsewhere: then no picker opens.
bool TOutMemo_F::pickerSearchText(const QString& extraFilter, int splitRow, QString& text) const {
    text.clear();
    if (!extraFilter.isEmpty()) return true;
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    bool identity = false;
    for (GridRole role : {iID, iName, iUnit, iPattern, iColor, iCreate_Addr}) identity = identity || c == col(role);
    if (!identity) return false;
    if (splitRow == -1) text = SysPara.SysModel == 1 ? cell(iName, r) : cell(iID, r);
    return true;
}

QString TOutMemo_F::pickerCommonFilter(const QString& storeCond) const {
    QString service;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), service);
    return QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ' + storeCond + QStringLiteral(" and substring(") +
           service + QStringLiteral(")<>'FW' ");
}

void TOutMemo_F::PickBatchRow(const QString& extraFilter, int splitRow) {
    ensureOwnKind();
    QString store, text;
    if (!storeCondition(QStringLiteral("StorePos_ID"), store)) return;
    if (!pickerSearchText(extraFilter, splitRow, text)) return;
    // Audited batches only where stock-ins are audited: the picker itself asks for them.
    QString client;
    if (OutKind == 'Y' && SysPara.OutRidByClient.on() && !eClient_ID2->text().trimmed().isEmpty())
        client = QStringLiteral(" and List_No in (Select OutList_No from aOutMemo where Client_ID2 = ") +
                 QuotedStr(eClient_ID2->text().trimmed()) + QStringLiteral(") ");
    CodeResult.ClearRow();
    PickMaterialBatch(text, pickerCommonFilter(store) + extraFilter + client);
    FillBatchRow(extraFilter, splitRow, false);
}

void TOutMemo_F::PickSoldRow(const QString& extraFilter, int splitRow) {
    ensureOwnKind();
    QString store, text;
    if (!storeCondition(QStringLiteral("OStorePos_ID"), store)) return;
    const QString client = eClient_ID2->text().trimmed();
    if (client.isEmpty()) {
        ShowInfo(QStringLiteral("请先选择客户"));
        eClient_ID2->setFocus();
        return;
    }
    if (!pickerSearchText(extraFilter, splitRow, text)) return;
    const QString audit = SysPara.NeedAudit.on() ? QStringLiteral(" and Audit_State='通过' ") : QString();
    const QString ofClient = OutKind == 'Y' ? QStringLiteral(" and Client_ID2 = ") + QuotedStr(client) + ' ' : QString();
    CodeResult.ClearRow();
    PickSoldBatch(text, pickerCommonFilter(store) + audit + extraFilter + ofClient);
    FillBatchRow(extraFilter, splitRow, true);
}

// The save's check found line splitRow-1 short of its batch: that line keeps what its batch
// holds, and a line put in after it takes the rest from the batch now chosen.
void TOutMemo_F::splitShortLine(int splitRow) {
    const int shortRow = splitRow - 1;
    if (splitRow > LastDataRow()) StringGrid1->SetRowCount(splitRow + 1);
    StringGrid1->SetRow(splitRow);
    InsertRow(StringGrid1);
    const double qty = StrToFloatSafe(QString(cell(iNum, shortRow)).remove(','));
    const double stock = StrToFloatSafe(QString(cell(iRemain_Num, shortRow)).remove(','));
    setCell(iNum, splitRow, FormatQty(qty - stock));
    setCell(iNum, shortRow, FormatQty(stock));
}

void TOutMemo_F::FillBatchRow(const QString& extraFilter, int splitRow, bool sold) {
    const auto field = [](const char* name) { return CodeResult.Field(QLatin1String(name)).trimmed(); };
    const QString goods = field("Material_ID");
    if (goods.isEmpty()) return;
    if (splitRow != -1 && !extraFilter.isEmpty() && splitRow > 1) splitShortLine(splitRow);
    const int r = StringGrid1->Row();
    setCell(iBatch_No, r, field("Batch_No"));
    setCell(iCreate_Date, r, CodeResult.Field(QStringLiteral("Create_Date")).left(10));
    setCell(iStorePos_Name, r, field("StorePos_Name"));
    // A sold row names the store it left, a batch row the store that holds it.
    setCell(iStorePos_ID, r, field(sold ? "OStorePos_ID" : "StorePos_ID"));
    setGoodsCells(r, field);
    setCell(iBar_No, r, field("Bar_No"));
    QString qty;
    if (!sold) {
        setCell(iRemain_Num, r, FormatQty(CodeResult.Field(QStringLiteral("Remain_Num"))));
    } else {
        // A return row shows what is left of its batch where it goes back, not what was sold.
        HeadNo = field("OutBase_No");
        const QString batch = cell(iBatch_No, r).trimmed(), store = cell(iStorePos_ID, r);
        if (batch.isEmpty() ? GetRemainNum(goods, store, qty) : GetBatchRemainNum(goods, store, batch, qty))
            setCell(iRemain_Num, r, qty);
    }
    ShowRowHoldNum(r);
    priceNewRow(r, goods, true);
    focusCell(col(iNum), r);
    FinishPickedRow(r);
}
