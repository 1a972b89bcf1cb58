// The rows of a sale that are not typed goods: a row's quantity or price split to the middle
// unit (拆零), and the service rows the freight fee and the client rebate keep in step with
// their header fields.
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/split_num_dialog.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace {
const QString kFreight = QStringLiteral("运输费用");
const QString kRebate = QStringLiteral("客户返利");
}  // namespace

void TOutMemo_F::NSplitNumClick() {
    const int r = StringGrid1->Row();
    const QString code = cell(iID, r).trimmed();
    if (code.isEmpty()) return;
    double pack = 0;
    QString mid, tiny, packText;
    try {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Pack_Num,Mid_Unit,Tiny_Unit from aMaterial where Material_ID=?"), {code});
        if (q.next()) {
            pack = q.value(0).toDouble();
            packText = FormatQty(q.value(0));
            mid = q.value(1).toString().trimmed();
            tiny = q.value(2).toString().trimmed();
        }
    } catch (const SqlError& e) {
        ShowError(e.message);
        return;
    }
    // Goods counted in their small unit were split when they came in.
    if (!tiny.isEmpty() && tiny == cell(iUnit, r).trimmed()) {
        ShowInfo(QStringLiteral("以小单位为计量单位进行核算时，只能进行入库拆零！"));
        return;
    }
    const QString goods = GoodsWord();
    if (pack == 0 &&
        AskWarning(goods + QStringLiteral("字典里该") + goods + QStringLiteral("的中单位、小单位、包装数量信息不完整，继续吗？")) != IDYES)
        return;
    TSplitNum_F dialog(this);
    dialog.setWindowTitle(NSplitNum->text());
    dialog.Direction = 'O';
    dialog.lUnit1->setText(tiny + QStringLiteral(" (小单位)"));
    dialog.lUnit2->setText(mid + QStringLiteral(" (中单位)"));
    dialog.ePack_Num->setText(packText.isEmpty() ? QStringLiteral("0") : packText);
    dialog.eMemoHint->setPlainText(QStringLiteral("1、将小单位换算成中单位出库，例：入库1盒，出库6片，1盒含10片(小包装数=10)，则换算后出库数量为0.6，即0.6盒。\n"
                                                  "2、同一") +
                                   goods +
                                   QStringLiteral("要么入库拆零，要么出库拆零，不能出入库都拆零。"
                                                  "入库拆零表示以小单位为计量单位进行核算，出库拆零表示以中单位为计量单位进行核算。"));
    dialog.exec();
    if (!dialog.Confirmed) return;
    setCell(iNum, r, dialog.eNum2->text());
    CalcTotals(false);
}

void TOutMemo_F::NSplitPriceClick() {
    const int r = StringGrid1->Row();
    const QString code = cell(iID, r).trimmed();
    if (code.isEmpty()) return;
    CodeResult.ClearRow();
    PickMaterialSplitUnit(QString(), QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ');
    if (CodeResult.Field(QStringLiteral("Material_ID")).isEmpty()) return;
    const QString price = CodeResult.Field(QStringLiteral("Cur_Price")).trimmed();
    if (price.isEmpty()) return;
    setCell(iUnitPrice, r, FormatAmt(price));
    CalcTotals(false);
}

// The one row of a service item that a header field keeps: found by its code and name, its
// amounts emptied (a new document's row is emptied whole), and filled again while the field
// asks for it; otherwise added after the last row used.
void TOutMemo_F::syncServiceRow(const QString& name, const ServiceRowFill& fill) {
    int row = -1;
    for (int r = 1; r <= LastDataRow() && row == -1; ++r)
        if (cell(iName, r).trimmed() == name && cell(iID, r).trimmed().toUpper().startsWith(QLatin1String("FW"))) row = r;
    if (row == -1 && !fill.wanted) return;
    // The service item is made only when a row of it is to stand.
    QString code = row == -1 ? QString() : cell(iID, row).trimmed();
    if (fill.wanted && code.isEmpty() &&
        (!RunCommand<bool(const QString&, QString&)>(QStringLiteral("FindOrAddServiceItem"), name, code) || code.isEmpty()))
        return;
    const auto fillRow = [&](int r) {
        setCell(iID, r, code);
        setCell(iName, r, name);
        setCell(iStorePos_ID, r, eStorePos_ID->text().trimmed());
        setCell(iNum, r, fill.qty);
        setCell(iUnitPrice, r, fill.price);
        setCell(iAgio, r, QStringLiteral("1"));
        setCell(iOutPrice, r, fill.price);
        setCell(iAmt, r, fill.price);
        setCell(iRow_Remark, r, fill.remark);
    };
    if (row != -1) {
        if (ActionCode == 'A')
            for (GridRole role : {iID, iName, iStorePos_ID, iRow_Remark}) setCell(role, row, QString());
        for (GridRole role : {iUnitPrice, iOutPrice, iNum, iAmt}) setCell(role, row, QString());
        setCell(iAgio, row, QStringLiteral("1"));
        if (fill.wanted) fillRow(row);
    } else {
        if (!fill.wanted) return;
        row = 1;
        for (int r = LastDataRow(); r >= 1; --r)
            if (!cell(iID, r).trimmed().isEmpty() || !cell(iName, r).trimmed().isEmpty()) {
                row = r + 1;
                break;
            }
        if (row > LastDataRow()) StringGrid1->SetRowCount(row + 1);
        fillRow(row);
        NumberRows(StringGrid1);
    }
    CalcTotals(true);
}

void TOutMemo_F::SyncFreightRow() {
    const QString fee = eTraffic_Fee->text().trimmed();
    if (!shown(eTraffic_Fee) || fee.isEmpty()) return;
    const double amount = StrToFloatSafe(QString(fee).remove(','));
    syncServiceRow(kFreight, {cbTraffic_ToAmt->isChecked() && amount != 0, QStringLiteral("1"), FormatAmt(amount),
                              QStringLiteral("运费算应收")});
}

void TOutMemo_F::SyncRebateRow() {
    if (!shown(eClient_Prize)) return;
    const double rebate = StrToFloatSafe(eClient_Prize->text().trimmed().remove(','));
    // Rebates stand as a negative price; a return gives them back with its quantity of -1.
    syncServiceRow(kRebate, {rebate != 0, BillType == QLatin1String("4") ? QStringLiteral("-1") : QStringLiteral("1"),
                             FormatAmt(-rebate), QStringLiteral("返给客户的利")});
}

void TOutMemo_F::ShowRebateAmount() {
    if (!shown(eClient_Prize)) return;
    const bool rebate = StrToFloatSafe(eClient_Prize->text().trimmed().remove(',')) != 0;
    lOPreShould_Amt->setVisible(rebate);
    eOPreShould_Amt->setVisible(rebate);
    lOShould_Amt->setText(rebate ? QStringLiteral("返利后应收") : QStringLiteral("应收金额"));
}
