// The stock-in grid's own menu items: package splitting of a row's quantity, voiding the bill
// by zeroing every quantity, and changing a saved row's warehouse.
#include "core/sql_exec.h"
#include "purchase/stock_in_window.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/purchase_roles.h"
#include "purchase/split_num_dialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSqlQuery>

// Adds three actions to the stock-in grid's context menu and carries them out: splitting packages,
// zeroing the bill and moving a row to another warehouse. Construction places the actions, calls
// buildMenuTools for the rest of the menu, and then hooks the menu's opening, where the actions
// are shown or enabled for the current row and bill state. The handlers read and write grid cells
// and leave the database unchanged, so their effect depends on a later save. The two that touch
// quantities finish with CalcTotals, because the totals would otherwise still describe the old
// quantities.
void TInMemo_F::buildGridTools() {
    NSplitNum = new QAction(QStringLiteral("拆零入库"), this);
    NZero = new QAction(QStringLiteral("单据清零/作废"), this);
    NChangeStore = new QAction(QStringLiteral("修改仓库"), this);
    PopupMenu1->insertAction(NDelete, NSplitNum);
    PopupMenu1->insertAction(NDelete, NChangeStore);
    PopupMenu1->insertAction(NCopyToBoard, NZero);
    NSplitNum->setVisible(SysPara.BreakToTiny.on() && Kind != 'Y');
    NChangeStore->setVisible(SysPara.MutiStoreIn.on());
    connect(NSplitNum, &QAction::triggered, this, &TInMemo_F::NSplitNumClick);
    connect(NZero, &QAction::triggered, this, &TInMemo_F::NZeroClick);
    connect(NChangeStore, &QAction::triggered, this, &TInMemo_F::NChangeStoreClick);
    buildMenuTools();
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        const int r = StringGrid1->Row();
        if (Kind == 'Y') NSplitNum->setVisible(false);
        NSplitNum->setEnabled(!cell(iID, r).trimmed().isEmpty());
        // Voiding is for a saved bill that may go below zero; once hidden it stays hidden.
        if (NZero->isVisible() && !(ActionCode == 'E' && SysPara.PermitOut.on())) NZero->setVisible(false);
        NChangeStore->setEnabled(ActionCode == 'E');
    });
}

// Replaces the row's quantity with the count of small units worked out in the dialog. The row's
// unit and price stay as they are.
void TInMemo_F::NSplitNumClick() {
    if (!NSplitNum->isVisible()) return;
    const int r = StringGrid1->Row();
    const QString code = cell(iID, r).trimmed();
    if (code.isEmpty()) return;
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Pack_Num,Mid_Unit,Tiny_Unit from aMaterial where Material_ID=?"), {code});
    const bool found = q.next();
    const double pack = found ? q.value(0).toDouble() : 0;
    // Goods without a card leave pack at 0 and both units empty, which leads to the
    // incomplete-card question below instead of an early return.
    const QString mid = found ? q.value(1).toString().trimmed() : QString();
    const QString tiny = found ? q.value(2).toString().trimmed() : QString();
    // A row already counted in its middle unit is refused before the dialog opens. An empty middle
    // unit must not match an empty unit cell, hence the first test.
    if (!mid.isEmpty() && mid == cell(iUnit, r).trimmed()) {
        ShowInfo(QStringLiteral("以中单位为计量单位进行核算时，只能进行出库拆零！"));
        return;
    }
    const QString goods = SysPara.GoodsTitle;
    if ((pack == 0 || mid.isEmpty() || tiny.isEmpty()) &&
        AskWarning(goods + QStringLiteral("字典里该") + goods + QStringLiteral("的中单位、小单位、包装数量信息不完整，继续吗？")) != IDYES)
        return;
    TSplitNum_F dialog(this);
    dialog.setWindowTitle(NSplitNum->text());
    dialog.Direction = 'I';
    dialog.lUnit1->setText(mid + QStringLiteral(" (中单位)"));
    dialog.lUnit2->setText(cell(iUnit, r).trimmed() + QStringLiteral(" (小单位)"));
    dialog.ePack_Num->setText(found ? FormatQty(q.value(0)) : QString());
    const QString q1 = QStringLiteral("\""), tinyQ = q1 + tiny + q1;
    dialog.eMemoHint->setPlainText(QStringLiteral("1、将中单位") + q1 + mid + q1 + QStringLiteral("拆成小单位") + tinyQ +
                                   QStringLiteral("入库，便于将来按") + tinyQ + QStringLiteral("出库，按") + tinyQ +
                                   QStringLiteral("计算库存和利润。\n2、同一") + goods +
                                   QStringLiteral("要么入库拆零，要么出库拆零，不能出入库都拆零。"
                                                  "入库拆零表示以小单位为计量单位进行核算，出库拆零表示以中单位为计量单位进行核算。"));
    dialog.exec();
    if (!dialog.Confirmed) return;
    // Reached after Confirmed only; closing the dialog in another way leaves the row as it was.
    setCell(iNum, r, dialog.eNum2->text());
    CalcTotals();
}

// Row 0 holds the captions, so zeroing starts at 1: with a RowCount of 4, rows 1, 2 and 3 are set.
// The stored bill keeps its quantities until the operator saves.
void TInMemo_F::NZeroClick() {
    if (AskWarning(QStringLiteral("确实要将当前单据清零吗？\r\n当前单据的数量都将被设置为0，即作废当前单据！")) != IDYES) return;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) setCell(iNum, r, QStringLiteral("0"));
    CalcTotals();
    ShowInfo(QStringLiteral("清零完毕，请点击保存按钮进行最后的保存！"));
}

// The refusals run from the cheap ones to the database query, and the picker opens after all of
// them have passed.
void TInMemo_F::NChangeStoreClick() {
    // Only a saved bill has rows in a warehouse (a new one shows its next number already).
    const QString bill = LoadedNo.trimmed();
    if (ActionCode == 'A' || bill.isEmpty()) return;
    const int r = StringGrid1->Row();
    const QString code = cell(iID, r).trimmed();
    const QString goods = SysPara.GoodsTitle;
    if (code.isEmpty()) {
        ShowWarning(QStringLiteral("请选择有'") + goods + QStringLiteral("'的行"));
        return;
    }
    const QString unit = DBVarObj->CurComUnitID;
    // Any row of the goods in the bill that went out keeps every row of it in its warehouse.
    if (StrToIntSafe(SqlValue(QStringLiteral("select count(*) from aAuditor where ComUnit_ID=? and InWare_No=? "
                                                           "and Material_ID=? and Out_Num>0"),
                                            {unit, bill, code})) > 0) {
        ShowWarning(QStringLiteral("此") + goods + QStringLiteral("已出库，不能修改仓库！\r\n提示：清除其相关出库信息后方可修改"));
        return;
    }
    // With AccDefAmt on, a paid amount in the header means the bill has been settled, and its rows
    // stay where they are.
    if (SysPara.AccDefAmt.on() && !eReal_Amt->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("此单据已被财务结算，不能修改"));
        return;
    }
    // The picker leaves its choice in the shared CodeResult. The unit goes in through QuotedStr
    // because this condition is SQL text, not a bound parameter.
    PickStorePos(cell(iStorePos_ID, r), QStringLiteral(" and ComUnit_ID=") + QuotedStr(unit) + ' ');
    const QString store = CodeResult.Field(QStringLiteral("StorePos_ID"));
    // An empty ID means that no warehouse was chosen, so row and header keep theirs.
    if (store.isEmpty()) return;
    setCell(iStorePos_ID, r, store);
    eStorePos_ID->setText(store);
    setCell(iStorePos_Name, r, CodeResult.Field(QStringLiteral("StorePos_Name")));
}
