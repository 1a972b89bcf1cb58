// The stock-in window's checks before a save: the header, every row, and what they complete.
#include "core/sql_exec.h"
#include "purchase/stock_in_window.h"
#include "purchase/purchase_roles.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/stock_in_save.h"
#include "goods/goods_services.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace {
// Header amounts pass through VarToNumText before conversion; compare them through this helper so
// both sides are read alike.
double amount(const QLineEdit* e) { return StrToFloatSafe(VarToNumText(e->text())); }
}  // namespace

// Returns true when the save must stop and false when it may go on, the reverse of what the name
// suggests. The header is checked first and the rows last, and both passes also write completed
// values back into the window, so a refused save can leave fields already changed.
bool TInMemo_F::Validate() {
    const QString unit = DBVarObj->CurComUnitID;
    const QString goods = GoodsWord();
    // The dates are compared as text, which gives date order only while both sides share one
    // fixed-width, year-first form. Equal dates ask nothing.
    if (DateToYMD(eIn_Date->date()) > MVars->LogDateText &&
        AskWarning(QStringLiteral("入库日期 大于 系统日期") + MVars->LogDateText + QStringLiteral("，保存吗？")) != IDYES)
        return true;
    // Returns true so that a check can end Validate in one statement. The focus moves before the
    // box opens, leaving the cursor on the field once it closes.
    const auto refuseAt = [](QWidget* w, const QString& msg, void (*box)(const QString&)) {
        w->setFocus();
        box(msg);
        return true;
    };
    // isVisibleTo asks whether the field would show if the window did, so the check also works
    // while the window itself is hidden.
    if (eStorePos_ID->isVisibleTo(this) && eStorePos_ID->text().trimmed().isEmpty())
        return refuseAt(eStorePos_ID, QStringLiteral("仓库不能为空！"), &ShowInfo);
    if (eInWare_No->text().trimmed().isEmpty())
        return refuseAt(eInWare_No, QStringLiteral("入库单号不能为空！"), &ShowInfo);
    if (eAmtMode_ID->text().trimmed().isEmpty())
        return refuseAt(eAmtMode_ID, QStringLiteral("付款方式不能为空！"), &ShowInfo);
    // A code without a name beside it counts as a wrong code, so the cursor goes to the code
    // field.
    if (eAmtMode_Name->text().trimmed().isEmpty())
        return refuseAt(eAmtMode_ID, QStringLiteral("付款方式输入错误！"), &ShowError);
    // Model 0 needs a goods ID in the first row, while model 1 below accepts a name alone.
    if (SysPara.SysModel == 0 && (cell(iID, 1).trimmed().isEmpty() || !HasGoodsRow())) {
        focusCell(col(iID), 1);
        ShowWarning(QStringLiteral("请双击光标所在处选择") + goods + QStringLiteral("！"));
        return true;
    }
    if (SysPara.SysModel == 1 && cell(iName, 1).trimmed().isEmpty()) {
        focusCell(col(iName), 1);
        ShowWarning(QStringLiteral("第一行必须输入") + goods + QStringLiteral("！"));
        return true;
    }
    // An empty supplier skips the lookup and is dealt with further down, where it depends on the
    // window's mode whether this field is required.
    const QString supplier = eSupplier_Com->text().trimmed();
    if (!supplier.isEmpty()) {
        QVariant n;
        // A supplier that cannot be looked up is not taken on trust.
        if (!ReadValueReported(QStringLiteral("select count(*) from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"),
                               {supplier, unit}, n))
            return true;
        if (n.toInt() == 0) {
            eSupplier_Com->selectAll();
            return refuseAt(eSupplier_Com, QStringLiteral("供应商输入错误！"), &ShowError);
        }
    }
    if (eStorePos_ID->isVisibleTo(this) && eStorePos_Name->text().trimmed().isEmpty())
        return refuseAt(eStorePos_ID, QStringLiteral("仓库输入错误！"), &ShowError);
    // In concise mode, kinds other than 'I' take the supplier from mSupplier_Com, which is only
    // checked for being filled in; otherwise eSupplier_Com is required.
    if (Concise() && Kind != 'I') {
        if (mSupplier_Com->text().trimmed().isEmpty())
            return refuseAt(mSupplier_Com, QStringLiteral("供应商不能为空！"), &ShowInfo);
    } else if (supplier.isEmpty()) {
        return refuseAt(eSupplier_Com, QStringLiteral("供应商不能为空！"), &ShowInfo);
    }
    // The zero-total question is put only when the window is on screen; a save run from a hidden
    // window passes without it.
    if (isVisible() && StrToFloatSafe(eNumSum->text()) == 0 &&
        AskYesNo(QStringLiteral("数量合计为零，确实要保存吗？")) != IDYES) {
        focusCell(col(iNum), 1);
        return true;
    }
    if (SysPara.Need_InAudit.on() && eAudit_State->currentIndex() < 0)
        return refuseAt(eAudit_State, QStringLiteral("请设置审核状态！"), &ShowInfo);

    // The payment mode follows what was paid.
    if (amount(eOwe_Amt) != 0) eAmtMode_ID->setText(QStringLiteral("0"));
    // Runs after the owed-amount rule and overrides it. With 100 owed and 0 paid the code becomes
    // 0, then 5; if the name shown is then not 未付款, the code is looked up by that name, with 1 as
    // the fallback when no such mode is found.
    if (amount(eReal_Amt) == 0) {
        eAmtMode_ID->setText(QStringLiteral("5"));
        if (eAmtMode_Name->text() != QStringLiteral("未付款")) {
            const QString unpaid = SqlValue(QStringLiteral("select AmtMode_ID from cAmtMode where AmtMode_Name=?"),
                                                   {QStringLiteral("未付款")});
            eAmtMode_ID->setText(unpaid.isEmpty() ? QStringLiteral("1") : unpaid);
        }
    }
    // The limit is tested on the text as entered, before the lines below rewrite it.
    try {
        CheckNumLimit(eReal_Amt->text());
    } catch (const InputError&) {
        eReal_Amt->selectAll();
        return refuseAt(eReal_Amt, QStringLiteral("金额录入错误！"), &ShowWarning);
    }
    // Rewrites the header numbers in their checked form. This must precede validateRows, which may
    // copy the tax rate from here into the rows.
    eShould_Amt->setText(CheckNumText(VarToNumText(eShould_Amt->text())));
    eReal_Amt->setText(CheckNumText(VarToNumText(eReal_Amt->text())));
    esPay_EndDays->setText(CheckNumText(esPay_EndDays->text()));
    eTax_Rate->setEditText(CheckNumText(eTax_Rate->currentText()));
    if (eIn_Name->text().trimmed().isEmpty()) eIn_Name->setText(CurOperator.OperatorName);
    // Asked only when the paid amount is on view and AccDefAmt is off; any answer but yes returns
    // the operator to the amount.
    if (eReal_Amt->isVisibleTo(this) && !SysPara.AccDefAmt.on() && amount(eShould_Amt) != amount(eReal_Amt) &&
        AskYesNo(QStringLiteral("应付金额与实付金额不相等，确实要保存吗？")) != IDYES) {
        eReal_Amt->selectAll();
        eReal_Amt->setFocus();
        return true;
    }
    return validateRows();
}

// Checks the rows from top to bottom and returns true at the first refusal, with the same meaning
// as in Validate. Cells are normalised along the way, so rows above the refused one keep their
// rewritten values.
bool TInMemo_F::validateRows() {
    const QString goods = GoodsWord();
    const auto refuse = [&](GridRole role, int r, const QString& msg, bool warning = true) {
        focusCell(col(role), r);
        if (warning) ShowWarning(msg);
        else ShowInfo(msg);
        return true;
    };
    // Declared outside the loop so that one "all" answer covers the later rows of this pass; the
    // next save asks again.
    bool allExpired = false;
    for (int r = 1; r <= LastDataRow(); ++r) {
        // A row without a name counts as blank and is skipped, so gaps between rows are allowed.
        if (cell(iName, r).trimmed().isEmpty()) continue;
        const QString name = cell(iName, r) + cell(iPattern, r);
        const QList<std::pair<GridRole, const char*>> numbers{{iNum, "数量录入错误！"},
                                                              {iUnitPrice, "价格录入错误！"},
                                                              {iPre_RetailPrice, "预定零售价录入错误！"},
                                                              {iPre_JobPrice, "预定批发价录入错误！"}};
        // Empty cells pass, and the two planned prices are tested only while their columns are
        // shown, since the operator could not be led to a hidden cell.
        for (auto [role, msg] : numbers) {
            if (cell(role, r).isEmpty() || ((role == iPre_RetailPrice || role == iPre_JobPrice) && !Visible(role))) continue;
            try {
                CheckNumLimit(cell(role, r));
            } catch (const InputError&) {
                return refuse(role, r, QString::fromUtf8(msg));
            }
        }
        // With the tax column switched off, the header's rate replaces whatever the row held.
        if (!SysPara.ViewTax.on()) setCell(iTax_Rate, r, eTax_Rate->currentText());
        // Thousands commas are dropped first, so 1,250.5 reaches CheckNumText as 1250.5. The
        // quantities read below rely on this having been done.
        for (GridRole role : {iNum, iUnitPrice, iTax_Rate, iPre_RetailPrice, iPre_JobPrice, iFirst_Price, iAmt, iLowest_BuyPrice})
            setCell(role, r, CheckNumText(cell(role, r).remove(',')));
        // A visible header warehouse overrides every row's own; otherwise each row must name one.
        if (eStorePos_ID->isVisibleTo(this)) setCell(iStorePos_ID, r, eStorePos_ID->text());
        else if (cell(iStorePos_Name, r).trimmed().isEmpty()) return refuse(iStorePos_Name, r, QStringLiteral("仓库不能为空！"));
        if (Visible(iBatch_No) && cell(iBatch_No, r).trimmed().isEmpty())
            return refuse(iBatch_No, r, QStringLiteral("批号不能为空！"));

        const double qty = cellNum(iNum, r), oldQty = cellNum(iOldNum, r);
        // Lowering a saved row may not go below what has already been issued from it. With 8
        // issued, changing 10 to 5 is refused and changing it to 8 passes. The cells are compared
        // as text, so 10 against 10.00 merely costs a lookup.
        if (!isReturn() && !SysPara.PermitOut.on() && modifying() && cell(iNum, r) != cell(iOldNum, r)) {
            QString issued;
            GetInRowOutNum(cell(iID, r), cell(iList_No, r), eInWare_No->text().trimmed(), issued);
            if (StrToFloatSafe(issued) > qty)
                return refuse(iNum, r,
                              name + QStringLiteral("的入库数量 ") + cell(iNum, r) + QStringLiteral(" 小于已出库数量 ") +
                                  FormatQty(StrToFloatSafe(issued)) +
                                  QStringLiteral(" ，会产生负库存,请修改数量后再保存！"),
                              false);
        }
        // Returns are stored as negative quantities, which is why the stock checks below work on
        // absolute values.
        if (isReturn()) {
            if (qty > 0) return refuse(iNum, r, QStringLiteral("退货时数量只能录入负数或0！"), false);
            if (!SysPara.PermitOut.on()) {
                // Remaining stock is read per batch when the batch column is shown, otherwise per
                // goods and warehouse.
                const bool batches = Visible(iBatch_No);
                QString left;
                if (batches) GetBatchRemainNum(cell(iID, r), cell(iStorePos_ID, r), cell(iBatch_No, r), left);
                else GetRemainNum(cell(iID, r), cell(iStorePos_ID, r), left);
                const double remain = StrToFloatSafe(left);
                const QString remainText = FormatQty(CheckNumText(left));
                const QString batchPart = QStringLiteral(",批号(") + cell(iBatch_No, r).trimmed() + QStringLiteral(")，剩余数量");
                // Only the extra part of a changed return needs stock, as the old quantity has
                // already left it. Going from -3 to -5 gives 2, and going from -3 to -2 gives -1,
                // which needs no check.
                const double increase = std::fabs(qty) - std::fabs(oldQty);
                // A new return has taken nothing yet, so its whole quantity is measured against
                // the stock.
                if (ActionCode == 'A' && std::fabs(qty) > remain)
                    return refuse(iNum, r,
                                  name + (batches ? batchPart : QStringLiteral("剩余数量")) + remainText +
                                      QStringLiteral("，不能退") + FormatQty(std::fabs(qty)),
                                  false);
                if (modifying() && increase > 0 && increase > remain)
                    return refuse(iNum, r,
                                  name + (batches ? batchPart + remainText + QStringLiteral("，不能退") +
                                                        FormatQty(std::fabs(qty))
                                                  : QStringLiteral("剩余数量") + remainText + QStringLiteral("，不能再退") +
                                                        FormatQty(increase)),
                                  false);
            }
            if (!cell(iID, r).trimmed().isEmpty()) {
                const bool batches = Visible(iBatch_No);
                // Each row is measured against the stock on its own: with 10 left, two rows of -6
                // would both pass though together they need 12. So the same goods, or the same
                // goods and batch when batches are shown, may appear only once, even for different
                // warehouses. Looking only at later rows meets each pair once.
                for (int later = r + 1; later <= LastDataRow(); ++later) {
                    if (cell(iID, later) != cell(iID, r) || (batches && cell(iBatch_No, later) != cell(iBatch_No, r))) continue;
                    StringGrid1->setFocus();
                    // A new document puts the cursor on the later duplicate, a saved one on the
                    // earlier row.
                    focusCell(SysPara.SysModel == 1 ? col(iName) : col(iID), ActionCode == 'A' ? later : r);
                    ShowInfo(QStringLiteral("第") + QString::number(r) + QStringLiteral("行和") + QString::number(later) +
                             QStringLiteral("行的") + goods + QStringLiteral("重复，\r\n均为") + name +
                             (batches ? QStringLiteral(" 批号：") + cell(iBatch_No, r) : QString()) +
                             QStringLiteral("，请手工合并为一行"));
                    return true;
                }
            }
        }
        // These lengths are checked in concise mode only, and are measured with GbkLength rather
        // than by counting QString characters.
        if (Concise()) {
            const QString addr = SysPara.CreateAddrTitle;
            for (auto [role, limit, msg] : {std::tuple{iName, 120, goods + QStringLiteral("名称超长，最长120位！")},
                                            {iUnit, 12, QStringLiteral("单位超长，最长12位！")},
                                            {iPattern, 60, QStringLiteral("规格超长，最长60位！")},
                                            {iCreate_Addr, 60, addr + QStringLiteral("超长，最长60位！")}})
                if (GbkLength(cell(role, r)) > limit) return refuse(role, r, msg);
        }
        if (Visible(iBatch_No) && GbkLength(cell(iBatch_No, r)) > 15)
            return refuse(iBatch_No, r, QStringLiteral("批号超长，最长15位！"));
        if (Visible(iValid_Date)) {
            QString valid = cell(iValid_Date, r).trimmed();
            // A year and month become the first of that month, 200506 turning into 20050601,
            // unless ValidDayNot01 keeps the six digits in the cell.
            if (valid.size() == 6 && !SysPara.ValidDayNot01.on()) {
                valid += QStringLiteral("01");
                setCell(iValid_Date, r, valid);
            }
            if (!valid.isEmpty() && valid.size() != 6 && valid.size() != 8) {
                QString msg = QStringLiteral("有效期至必须6位或8位，4位年2位月，如：200506，或4位年2位月2位日，如：20050611\r\n");
                if (!SysPara.ValidDayNot01.on()) msg += QStringLiteral(" 不输入日默认为1日，如：200506默认为20050601");
                return refuse(iValid_Date, r, msg);
            }
            if (!valid.isEmpty()) {
                // The dashed form, such as 2005-06-11, exists only for the date check; a six-digit
                // value borrows day 01 here without the cell changing.
                QString d = valid.size() == 6 ? valid + QStringLiteral("01") : valid;
                d = d.left(4) + '-' + d.mid(4, 2) + '-' + d.mid(6, 2);
                if (!CheckDateText(d))
                    return refuse(iValid_Date, r, QStringLiteral("有效期至的日期格式不正确，不是有效的日期范围"));
                // The warning reaches InWarnMonth months past the log date: from 2005-03-15 with 3
                // months, the last day that warns is 20050615.
                const QString warnDay = MVars->LogDate.addMonths(SysPara.InWarnMonth.toInt())
                                            .toString(QStringLiteral("yyyyMMdd"));
                // Digits in year, month, day order compare correctly as text. A six-digit value
                // sorts before every day of its month, so 200506 warns against 20050615, while
                // 20050616 does not.
                if (!allExpired && valid <= warnDay) {
                    const int answer = MsgBox3(QStringLiteral("警告"),
                                               cell(iName, r) + ' ' + cell(iPattern, r) +
                                                          QStringLiteral("将要过期或已过期，保存吗？"),
                                               QStringLiteral("是&Y"), QStringLiteral("全是&A"), QStringLiteral("否&N"));
                    // Answer 1 accepts this row, 2 accepts the later ones as well, and anything
                    // else stops the save on this cell.
                    if (answer == 2) allExpired = true;
                    else if (answer != 1) {
                        focusCell(col(iValid_Date), r);
                        return true;
                    }
                }
            }
        }
        // The text is checked in a copy and written back only once it has passed.
        if (Visible(iCreate_Date) && !cell(iCreate_Date, r).trimmed().isEmpty()) {
            QString d = cell(iCreate_Date, r).trimmed();
            if (!CheckDateText(d)) {
                focusCell(col(iCreate_Date), r);
                ShowError(MVars->DateErrorMsg);
                return true;
            }
            setCell(iCreate_Date, r, d);
            // An expiry date the operator typed is kept; only an empty one is filled in, from the
            // production date and the goods.
            if (Visible(iValid_Date) && cell(iValid_Date, r).trimmed().isEmpty()) {
                QString valid;
                if (ValidDateOf(d, cell(iID, r), valid)) setCell(iValid_Date, r, valid);
            }
        }
        // Hidden columns are not measured, as the operator could not shorten their text.
        for (auto [role, limit, msg] : {std::tuple{iFace_Quali, 20, "外观质量超长，最长20位！"},
                                        {iChk_Conclu, 20, "验收结论超长，最长20位！"},
                                        {iRow_Remark, 100, "备注超长，最长100位！"}})
            if (Visible(role) && GbkLength(cell(role, r)) > limit) return refuse(role, r, QString::fromUtf8(msg));
    }
    // Reached only when no row was refused, which lets the save go on.
    return false;
}

// The changes of a saved document, line by line, for the operation log.
void TInMemo_F::writeModificationLog(TStockInHead& h) const {
    // A reference into the caller's header: lines are appended to those already there, and the
    // window itself stays unchanged.
    QStringList& log = h.logLines;
    const QString date = DateToYMD(eIn_Date->date());
    if (date != LoadedInDate) log << QStringLiteral("入库日期") + LoadedInDate + QStringLiteral("->") + date;
    for (int r = 1; r <= LastDataRow(); ++r) {
        // Stricter than the row check: a row with a name but no goods ID is not logged.
        if (cell(iID, r).trimmed().isEmpty() || cell(iName, r).trimmed().isEmpty()) continue;
        const QString name = cell(iName, r) + cell(iPattern, r);
        // An empty cell is written as 0, so a newly filled quantity reads 0->5 rather than
        // starting with a blank.
        const auto text = [](const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("0") : s.trimmed(); };
        // Values are compared as numbers, so 10 against 10.00 logs nothing, while 10 changed to 12
        // logs 10->12 after the goods name. The price below follows the same rule.
        if (StrToFloatSafe(cell(iNum, r)) != StrToFloatSafe(cell(iOldNum, r)))
            log << name + QStringLiteral("数量") + text(cell(iOldNum, r)) + QStringLiteral("->") + text(cell(iNum, r));
        if (StrToFloatSafe(cell(iUnitPrice, r)) != StrToFloatSafe(cell(iOldPrice, r)))
            log << name + QStringLiteral("单价") + text(cell(iOldPrice, r)) + QStringLiteral("->") + text(cell(iUnitPrice, r));
    }
}
