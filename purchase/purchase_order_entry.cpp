// The purchase order's entry rules: its checks, the cells it lets the operator choose, Enter
// through a row, the supplier, and the rows of its stock-in mode.
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "purchase/purchase_order_window.h"
#include "purchase/purchase_roles.h"

#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Guides the entry of a purchase order from its first defaults to the checks before saving, and
// lets the same grid take an order into stock. ActionCode selects the rules: 'A' a new order, 'E'
// an existing one being changed, '1' the stock-in mode. CanSelectCell decides which cells open,
// and gridEnter moves the cursor and completes cells. Validate and its helpers return true to
// refuse, and they also rewrite cells in checked form, so a save has to follow them. In the
// stock-in mode btnOKClick runs Validate and then saveStockIn; otherwise the base class handles
// the click.
void TInDent_F::NewDocument() {
    ActionCode = 'A';
    enableEntries(true);
    eSupplierCom_ID->setText(LastSupplierID);
    mSupplier_Com->setText(LastSupplierName);
    // RememberEntries supplies these dates; while none is remembered they are invalid and the
    // boxes keep what they show.
    if (LastDeliverDate.isValid()) eDeliver_Date->setDate(LastDeliverDate);
    if (LastDocDate.isValid()) eInDent_Date->setDate(LastDocDate);
    QString next;
    GetSqlValue(paper_.numberPreviewSql(MVars->LogDate), next);
    eInDent_No->setText(next);   // the next number, only shown
    eSelf_No->setText(selfNoDefault_);
    // Either the name kept in the local file is offered for change, or the operator's own name is
    // set and locked.
    if (!SysPara.HandleManIsOpr.on()) {
        eHandle_Man->setText(ReadLineFile(QStringLiteral("Handle_Man.emd")));
    } else {
        eHandle_Man->setText(CurOperator.OperatorName);
        eHandle_Man->setEnabled(false);
    }
    eDeliver_Addr->setText(ReadLineFile(QStringLiteral("Deliver_Addr.emd")));
    // Index 2 is 0.13 in the list the base constructor fills; reordering that list changes this
    // default.
    eTax_Rate->setCurrentIndex(2);
    // Leaves the caret behind the default text with nothing selected, so that typing adds to it
    // instead of replacing it.
    if (isVisible()) {
        eSelf_No->setFocus();
        eSelf_No->deselect();
        eSelf_No->end(false);
    }
    SetEditState(false);
}

// The lowest price depends on the supplier, so a new supplier makes the shown ones stale. Runs one
// query per goods row, and none while the column is hidden.
void TInDent_F::RepriceForSupplier() {
    if (!Visible(iLowest_BuyPrice)) return;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) setCell(iLowest_BuyPrice, r, RowLowestPrice(cell(iID, r)));
}

// The picker leaves out the unit itself and the code 'qch001'. The choice arrives through
// CodeResult; an empty code means nothing was chosen and the form stays as it was.
void TInDent_F::pickSupplier(bool byName) {
    const QString unit = DBVarObj->CurComUnitID;
    PickSupplier(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(unit) + QStringLiteral(" and SupplierCom_ID<>") +
                                          QuotedStr(unit) + QStringLiteral(" and SupplierCom_ID<>'qch001' "));
    UserPrompts().SetFunctionCaption(windowTitle());
    const QString supplier = CodeResult.Field(QStringLiteral("SupplierCom_ID"));
    if (supplier.isEmpty()) return;
    const QString name = CodeResult.Field(QStringLiteral("SupplierCom_Name"));
    eSupplierCom_ID->setText(supplier);
    eSupplierCom_Name->setText(name);
    if (byName) mSupplier_Com->setText(name);
    // Has to follow the setting of the code field, because RowLowestPrice reads the supplier
    // through SupplierCode().
    RepriceForSupplier();
    FocusFirstCell();
}

// Works on the grid's current row and only in the production date column of the stock-in mode. A
// picker closed without a date leaves the cell alone.
void TInDent_F::PickDateCell() {
    if (!StockInMode() || StringGrid1->Col() != col(iCreate_Date)) return;
    const int r = StringGrid1->Row();
    QString picked;
    PickDate(cell(iCreate_Date, r), picked);
    if (!picked.isEmpty()) setCell(iCreate_Date, r, picked);
}

// A series of refusals; a cell that none of them catches is open.
bool TInDent_F::CanSelectCell(int c, int r) const {
    // The window title decides here: a title containing 浏览 or 审核 makes the whole grid read-only,
    // so changing those captions changes this rule.
    if (windowTitle().contains(QStringLiteral("浏览")) || windowTitle().contains(QStringLiteral("审核"))) return false;
    if (c == 0) return false;
    const auto is = [&](std::initializer_list<GridRole> roles) {
        for (GridRole role : roles)
            if (col(role) == c) return true;
        return false;
    };
    // The four columns named here are not refused by any later rule, so they stay open even on
    // rows already partly received.
    if (StockInMode() && !is({iThisIn_Num, iBatch_No, iCreate_Date, iValid_Date})) return false;
    // Once something was received on a row, its goods and warehouse may no longer change.
    const bool received = StrToFloatSafe(StringGrid1->Cells(col(iInI_Num), r)) != 0;
    // With SysModel 1 goods are entered by name, unit and pattern and the code is closed;
    // otherwise the code is entered and the describing cells are closed.
    if (SysPara.SysModel == 1) {
        if (is({iID, iAmt, iInI_Num, iOdd_Num, iRemain_Num, iLowest_BuyPrice})) return false;
        if (received && is({iName, iUnit, iPattern, iColor, iCreate_Addr})) return false;
    } else {
        if (is({iName, iUnit, iPattern, iColor, iAmt, iCreate_Addr, iInI_Num, iOdd_Num, iRemain_Num, iLowest_BuyPrice})) return false;
        if (received && is({iID})) return false;
    }
    if (received && is({iStorePos_Name})) return false;
    // A row with a List_No keeps its goods and warehouse while an order is changed; rows added
    // meanwhile have none and stay open.
    if (ActionCode == 'E' && !StringGrid1->Cells(col(iList_No), r).trimmed().isEmpty() && is({iID, iBar_No, iStorePos_Name}))
        return false;
    return true;
}

// Enter completes the current cell and then chooses the next one by column. An empty quantity,
// price, rate or batch keeps the cursor where it is, while an empty code or name opens the goods
// picker.
void TInDent_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const QString text = StringGrid1->Cells(c, r).trimmed();
    const auto right = [this] { stepRight(); };
    if (c == col(iBar_No)) {
        if (!SysPara.SelfNoOnScan.on() && !text.isEmpty()) FindMaterialByCode();
    } else if (c == col(iID)) {
        if (text.isEmpty()) ChooseMaterial();
        else focusCell(col(iStorePos_Name), r);
    } else if (c == col(iName)) {
        if (text.isEmpty()) return ChooseMaterial();
        FindMaterialByName();
        Entry->stepRight();
    } else if (StockInMode() && c == col(iBatch_No)) {
        if (!text.isEmpty()) batchEntered(r);
    } else if (StockInMode() && c == col(iCreate_Date)) {
        if (createDateEntered(r)) right();
    } else if (c == col(iUnitPrice) || c == col(iTax_Rate)) {
        if (text.isEmpty()) return;
        // The remark is the last stop of a row; when it is hidden, price and rate lead straight to
        // the next row.
        if (!Visible(iRow_Remark)) GotoNextRow();
        else focusCell(col(iRow_Remark), r);
    } else if (c == col(iNum)) {
        if (!text.isEmpty()) focusCell(col(iUnitPrice), r);
    } else if (c == col(iColor)) {
        focusCell(col(iStorePos_Name), r);
    } else if (c == col(iStorePos_Name)) {
        PickStoreCell();
    } else if (c == col(iRow_Remark)) {
        GotoNextRow();
    } else if (c == col(iThisIn_Num)) {
        // Moves down instead of right, to the next row's batch number or, when that column is
        // hidden, its quantity. The last row keeps the cursor.
        if (r < LastDataRow()) focusCell(Visible(iBatch_No) ? col(iBatch_No) : c, r + 1);
    } else {
        right();
    }
}

// Fills only an empty production date: batch 20240315A7 gives 20240315, and the shorter 240315B
// gives 240315. The guess is not checked here; createDateEntered and checkStockInRow do that.
void TInDent_F::batchEntered(int r) {
    const QString batch = cell(iBatch_No, r).trimmed();
    // A batch number usually begins with its production date.
    if (cell(iCreate_Date, r).trimmed().isEmpty()) setCell(iCreate_Date, r, batch.left(batch.size() < 8 ? 6 : 8));
    if (Visible(iCreate_Date)) return focusCell(col(iCreate_Date), r);
    Entry->stepRight();
}

// Returns true when gridEnter may step on. An empty cell opens the date picker first and is read
// again afterwards; if it is still empty, or the date is wrong, the cursor stays.
bool TInDent_F::createDateEntered(int r) {
    if (cell(iCreate_Date, r).trimmed().isEmpty()) PickDateCell();
    QString date = cell(iCreate_Date, r).trimmed();
    if (date.isEmpty()) return false;
    if (!CheckDateText(date)) {
        ShowError(MVars->DateErrorMsg);
        return false;
    }
    setCell(iCreate_Date, r, date);
    QString valid;
    // An expiry date already entered is kept; only an empty one is worked out from the production
    // date and the goods.
    if (cell(iValid_Date, r).trimmed().isEmpty() && RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("ValidDateOf"), date, cell(iID, r), valid)) setCell(iValid_Date, r, valid);
    return true;
}

// Always returns true, the value for "refused", so a check can focus the cell, show the message
// and leave in one statement.
bool TInDent_F::refuseCell(GridRole role, int r, const QString& msg, bool warning) {
    focusCell(col(role), r);
    if (warning) ShowWarning(msg);
    else ShowInfo(msg);
    return true;
}

// Returns true to refuse the row. Rows with nothing to take in this time pass without any check.
bool TInDent_F::checkStockInRow(int r) {
    if (!StockInMode() || cellNum(iThisIn_Num, r) <= 0) return false;
    const QString batch = cell(iBatch_No, r).trimmed();
    if (Visible(iBatch_No) && batch.isEmpty()) return refuseCell(iBatch_No, r, QStringLiteral("批号不能为空！"), true);
    // Length counts in GBK, where a Chinese character takes two: seven of them and one digit make
    // 15 and fit, eight make 16 and are refused. This applies even while the column is hidden.
    if (GbkLength(batch) > 15) return refuseCell(iBatch_No, r, QStringLiteral("批号超长，最长15位！"), true);
    // When on, a six-digit month stays as typed; when off, 200506 is written back to the cell as
    // 20050601.
    const bool dayGiven = SysPara.ValidDayNot01.on();
    if (Visible(iValid_Date)) {
        QString valid = cell(iValid_Date, r).trimmed();
        // A month alone means its first day.
        if (!dayGiven && valid.size() == 6) valid += QStringLiteral("01");
        setCell(iValid_Date, r, valid);
        if (!valid.isEmpty() && valid.size() != 6 && valid.size() != 8)
            return refuseCell(iValid_Date, r,
                              QStringLiteral("有效期至必须6位或8位，4位年2位月，如：200506，或4位年2位月2位日，如：20050611\r\n") +
                                  (dayGiven ? QString() : QStringLiteral(" 不输入日默认为1日，如：200506默认为20050601")),
                              true);
        // A month kept without a day is tested as its first day, 202406 as 20240601; the cell
        // itself is not changed by this.
        QString date = valid.size() == 6 ? valid + QStringLiteral("01") : valid;
        if (!valid.isEmpty() && !CheckDateText(date))
            return refuseCell(iValid_Date, r, QStringLiteral("有效期至的日期格式不正确，不是有效的日期范围"), true);
        // Both sides are year-first digits, so comparing text compares dates. With a log date of
        // 2024-03-15 and 3 months the limit is 20240615: 20240601 asks, 20240701 does not. A bare
        // 202406 sorts before it and asks too.
        const QString warnUntil = MVars->LogDate.addMonths(SysPara.InWarnMonth.toInt()).toString(QStringLiteral("yyyyMMdd"));
        if (!askedAllValid_ && !valid.isEmpty() && valid <= warnUntil) {
            const int answer = MsgBox3(QStringLiteral("警告"),
                                       cell(iName, r) + ' ' + cell(iPattern, r) + QStringLiteral("将要过期或已过期，保存吗？"),
                                       QStringLiteral("是&Y"), QStringLiteral("全是&A"), QStringLiteral("否&N"));
            // "All" silences the question for the remaining rows of this pass; Validate resets the
            // flag at its start. Any answer other than yes or all refuses the save.
            if (answer == 2) askedAllValid_ = true;
            else if (answer != 1) {
                focusCell(col(iValid_Date), r);
                return true;
            }
        }
    }
    const QString made = cell(iCreate_Date, r).trimmed();
    // An empty production date is accepted; only one that was entered has to be a real date.
    if (Visible(iCreate_Date) && !made.isEmpty()) {
        QString date = made;
        if (!CheckDateText(date)) {
            focusCell(col(iCreate_Date), r);
            ShowError(MVars->DateErrorMsg);
            return true;
        }
        setCell(iCreate_Date, r, date);
        QString valid;
        if (Visible(iValid_Date) && cell(iValid_Date, r).trimmed().isEmpty() && RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("ValidDateOf"), date, cell(iID, r), valid))
            setCell(iValid_Date, r, valid);
    }
    return false;
}

// Returns true when the save must stop, with the cursor usually on the entry at fault. The head is
// checked first, then each goods row from the top, and the first refusal ends the pass; cells
// already rewritten by then stay rewritten.
bool TInDent_F::Validate() {
    askedAllValid_ = false;
    if (eInDent_Date->date() > MVars->LogDate && MVars->LogDate.isValid() &&
        AskWarning(QStringLiteral("开单日期 大于 系统日期") + MVars->LogDateText + QStringLiteral("，保存吗？")) == IDNO)
        return true;
    // A new order may have no number here, since the one shown to it is only a preview.
    if (eInDent_No->text().trimmed().isEmpty() && ActionCode != 'A') {
        eInDent_No->setFocus();
        ShowInfo(spec_.numberCaption + QStringLiteral("不能为空！"));
        return true;
    }
    // Outside the concise mode the first row needs a goods code; in the concise mode a name is
    // enough, which the next check asks for.
    if (!Concise() && (cell(iID, 1).trimmed().isEmpty() || !HasGoodsRow())) {
        focusCell(col(iID), 1);
        ShowWarning(QStringLiteral("请双击光标所在处选择") + GoodsWord() + QStringLiteral("！"));
        return true;
    }
    if (Concise() && cell(iName, 1).trimmed().isEmpty()) {
        focusCell(col(iName), 1);
        ShowWarning(QStringLiteral("第一行必须输入") + GoodsWord() + QStringLiteral("！"));
        return true;
    }
    const QString supplier = eSupplierCom_ID->text().trimmed();
    // A code that is filled in must exist for the current unit. An empty one is left to the check
    // after this.
    if (!supplier.isEmpty()) {
        QVariant n;
        if (!ReadValueReported(QStringLiteral("select count(*) from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"),
                               {supplier, DBVarObj->CurComUnitID}, n))
            return true;   // a look-up that failed refuses
        if (n.toInt() == 0) {
            eSupplierCom_ID->setFocus();
            eSupplierCom_ID->selectAll();
            ShowError(kPartyCaption + QStringLiteral("输入错误！"));
            return true;
        }
    }
    // In the concise mode a typed name is found or created with the document.
    if (supplier.isEmpty() && !(Concise() && !mSupplier_Com->text().trimmed().isEmpty())) {
        (Concise() ? static_cast<QWidget*>(mSupplier_Com) : eSupplierCom_ID)->setFocus();
        ShowInfo(kPartyCaption + QStringLiteral("不能为空！"));
        return true;
    }
    // Asked once and judged by the first row only; checkStockInRow accepts an empty expiry date on
    // the other rows.
    if (StockInMode() && cellNum(iThisIn_Num, 1) > 0 && Visible(iValid_Date) && cell(iValid_Date, 1).trimmed().isEmpty() &&
        AskWarning(QStringLiteral("有效期没有录入，继续保存吗？")) == IDNO) {
        focusCell(col(iValid_Date), 1);
        return true;
    }
    // A total of zero is allowed after a question. The sum is read from the box that the last
    // CalcTotals filled.
    if (StrToFloatSafe(eNumSum->text()) == 0 && AskYesNo(QStringLiteral("数量合计为零，确实要保存吗？")) != IDYES) {
        focusCell(col(iNum), 1);
        return true;
    }
    eShould_Amt->setText(CheckNumText(eShould_Amt->text()));
    if (eHandle_Man->text().trimmed().isEmpty()) eHandle_Man->setText(CurOperator.OperatorName);
    const auto refuse = [this](GridRole role, int r, const QString& msg, bool warning) { return refuseCell(role, r, msg, warning); };
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        // Runs on the text as typed, before CheckNumText rewrites the cells below, so that the
        // message can point at the faulty entry.
        for (auto [role, msg] : {std::pair{iNum, "数量录入错误！"}, {iUnitPrice, "价格录入错误！"}, {iTax_Rate, "税率录入错误！"}}) {
            try {
                CheckNumLimit(cell(role, r));
            } catch (const InputError&) {
                return refuse(role, r, QString::fromUtf8(msg), true);
            }
        }
        // With the rate column hidden, each goods row takes the rate box's value. It must come
        // before the loop below, which puts that text into checked form.
        if (!SysPara.ViewTax.on()) setCell(iTax_Rate, r, eTax_Rate->currentText());
        for (GridRole role : {iNum, iInI_Num, iTax_Rate, iUnitPrice, iAmt, iOdd_Num, iRemain_Num, iLowest_BuyPrice})
            setCell(role, r, CheckNumText(cell(role, r)));
        if (cell(iStorePos_Name, r).trimmed().isEmpty()) return refuse(iStorePos_Name, r, QStringLiteral("仓库不能为空！"), false);
        if (checkStockInRow(r)) return true;
        // An order cannot shrink below what has arrived: with 4 received, a quantity of 3 is
        // refused and 4 is accepted.
        if (ActionCode == 'E' && cellNum(iInI_Num, r) > cellNum(iNum, r))
            return refuse(iNum, r, StringGrid1->Cells(col(iNum), 0).trimmed() + QStringLiteral("不能小于已入库数量！"), true);
        if (Concise()) {
            // Limits in GBK length, so 120 holds 60 Chinese characters. They are tested only in
            // the concise mode.
            const struct { GridRole role; int most; QString what; } limits[] = {
                {iName, 120, GoodsWord() + QStringLiteral("名称")},
                {iUnit, 12, QStringLiteral("单位")},
                {iPattern, 60, QStringLiteral("规格")},
                {iCreate_Addr, 60, SysPara.CreateAddrTitle},
            };
            for (const auto& l : limits)
                if (GbkLength(cell(l.role, r).trimmed()) > l.most)
                    return refuse(l.role, r, l.what + QStringLiteral("超长，最长") + QString::number(l.most) + QStringLiteral("位！"), true);
        }
        if (Visible(iRow_Remark) && GbkLength(cell(iRow_Remark, r)) > 100)
            return refuse(iRow_Remark, r, QStringLiteral("备注超长，最长100位！"), true);
        // A row without a code cannot be compared with the others, so the duplicate search skips
        // it.
        if (cell(iID, r).trimmed().isEmpty()) continue;
        // Two rows clash when code, warehouse and price are all the same text; the same goods at
        // another price or in another warehouse may stand twice.
        for (int later = r + 1; later <= LastDataRow(); ++later) {
            if (cell(iID, later) != cell(iID, r) || cell(iStorePos_ID, later) != cell(iStorePos_ID, r) ||
                cell(iUnitPrice, later) != cell(iUnitPrice, r))
                continue;
            StringGrid1->setFocus();
            // In a new order the cursor goes to the later of the two rows, otherwise to the
            // earlier one.
            focusCell(SysPara.SysModel == 1 ? col(iName) : col(iID), ActionCode == 'A' ? later : r);
            ShowInfo(QStringLiteral("第") + QString::number(r) + QStringLiteral("行和") + QString::number(later) +
                     QStringLiteral("行的") + GoodsWord() + QStringLiteral("重复，\r\n均为 ") + cell(iStorePos_Name, r) + ' ' +
                     cell(iName, r) + cell(iPattern, r) + QStringLiteral(" 单价：") + cell(iUnitPrice, r) +
                     QStringLiteral("，请手工合并为一行"));
            return true;
        }
    }
    return false;
}

// Feeds the price look-up of the base class; an empty code there means any supplier.
QString TInDent_F::SupplierCode() const { return eSupplierCom_ID->text().trimmed(); }

// The date boxes are not cleared; NewDocument sets them again when it has remembered dates.
void TInDent_F::ClearEntries() {
    TPurchaseDocWindow::ClearEntries();
    for (QLineEdit* e : QList<QLineEdit*>{eSupplierCom_ID, eSelf_No, eDeliver_Addr, eInI_Sum, eOdd_Sum, eInTax_Amt, eSumThis}) e->clear();
}

// The counterpart of NewDocument: what is stored here becomes the next new order's supplier and
// dates.
void TInDent_F::RememberEntries() {
    LastDeliverDate = eDeliver_Date->date();
    LastDocDate = eInDent_Date->date();
    LastSupplierID = eSupplierCom_ID->text().trimmed();
    LastSupplierName = mSupplier_Com->text().trimmed();
}

void TInDent_F::SaveInputHistories() {
    TPurchaseDocWindow::SaveInputHistories();
    SaveInputHistory(eDeliver_Addr);
}

// The way on from the grid continues here; Enter in the delivery date then leads to the address,
// through eventFilter.
void TInDent_F::LeaveGrid() { eDeliver_Date->setFocus(); }

// The outstanding sum is ordered less received, so 10 ordered with 4 received shows 6. The box for
// this stock-in is written only in its own mode.
void TInDent_F::ShowTotals(const Totals& t) {
    TPurchaseDocWindow::ShowTotals(t);
    eInI_Sum->setText(FormatQty(t.received));
    eOdd_Sum->setText(FormatQty(t.num - t.received));
    eInTax_Amt->setText(FormatAmtSep(t.taxed));
    if (StockInMode()) eSumThis->setText(FormatQty(t.thisIn));
}

// The button is disabled before the checks so that a second click cannot start another stock-in. A
// refusal or a failed save enables it again; after a successful save it stays disabled here.
// saveStockIn runs only if Validate refused nothing.
void TInDent_F::btnOKClick() {
    if (!StockInMode()) return TPurchaseDocWindow::btnOKClick();
    btnOK->setEnabled(false);
    if (Validate() || !saveStockIn()) btnOK->setEnabled(true);
}

// Enter on the main keys or the keypad moves between the head fields. Returning true consumes the
// key, so neither the field nor the base class sees it; everything else goes to the base class.
bool TInDent_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == eSupplierCom_ID || watched == mSupplier_Com) {
                FocusFirstCell();
                return true;
            }
            if (watched == eDeliver_Date) {
                eDeliver_Addr->setFocus();
                return true;
            }
            if (watched == eDeliver_Addr || watched == eSelf_No || watched == eInDent_Date) {
                NextControl(static_cast<QWidget*>(watched));
                return true;
            }
        }
    }
    return TPurchaseDocWindow::eventFilter(watched, event);
}
