// The stock-in window's save: what the window hands the save, and what it does after.
#include "core/sql_exec.h"
#include "purchase/stock_in_window.h"
#include "purchase/purchase_roles.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/stock_in_save.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

namespace {
// Gathers the stock-in window's fields and rows into a head and a list of lines and saves them as
// a new or changed document. btnOKClick drives it: after the checks it recomputes the amount due,
// then ActionCode 'A' leads to SaveNewDocument and other codes lead to SaveModifiedDocument. Both
// read head() and lines() afresh and either run one SQL text or, on Firebird, call a save function
// under reported(). A new document ends in afterNewSave, which clears the window; a changed one
// closes it.
double amount(const QLineEdit* e) { return StrToFloatSafe(VarToNumText(e->text())); }

// Runs a save; a refusal of the document's own rules or a database failure is shown, and false.
bool reported(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const StockInRefused& e) {
        // A refusal brings its own wording, so it is shown without the save-failed prefix that a
        // database error gets.
        ShowInfo(e.message);
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("保存入库单失败："));
    }
    return false;
}
}  // namespace

// Also called by afterNewSave, so a saved document can be followed by a fresh one without a click.
void TInMemo_F::btnAddClick() {
    SetOprHint(Kind == 'I' ? QStringLiteral("单个录入期初库存") : QStringLiteral("新建"));
    ClearGrid(StringGrid1);
    BulkEntry = 'N';
    NoRowReminder = false;
    NewDocument();
    initInGrid();
}

// Reads the controls at the moment of the call, so btnOKClick must put the recomputed sum into
// eShould_Amt before it starts a save.
TStockInHead TInMemo_F::head() const {
    TStockInHead h;
    h.unit = DBVarObj->CurComUnitID;
    // A new document goes out without a number; the save assigns it and SaveNewDocument hands it
    // back.
    h.no = ActionCode == 'A' ? QString() : eInWare_No->text().trimmed();
    h.billType = BillType;
    h.inDate = eIn_Date->date();
    h.supplier = eSupplier_Com->text().trimmed();
    h.invoiceNo = eInvoice_No->text();
    h.remark = eInRemark->toPlainText();
    h.inName = eIn_Name->text();
    h.chkMan = eChk_Man->text();
    h.keepMan = eKeep_Man->text();
    h.accMan = eAcc_Man->text();
    h.buyMan = eBuy_Man->text();
    h.payEndDays = esPay_EndDays->text();
    h.shouldPayDate = eShouldPay_Date->text().trimmed();
    h.amtMode = StrToIntSafe(eAmtMode_ID->text());
    h.should = amount(eShould_Amt);
    h.real = amount(eReal_Amt);
    h.inputMan = CurOperator.OperatorName;
    h.entryDate = MVars->InputDateText;
    h.hour = StrToIntSafe(HourText());
    h.needInAudit = SysPara.Need_InAudit.on();
    h.loadedVersion = LoadedVersion;
    if (h.needInAudit && ActionCode != 'A' && eAudit_Man->isVisibleTo(this)) {
        const int i = eAudit_State->currentIndex();
        // The order of the combo's entries fixes the letter: index 0 is V, 1 is U, and anything
        // else, including -1 for no selection, is I.
        h.auditState = i == 0 ? QLatin1Char('V') : i == 1 ? QLatin1Char('U') : QLatin1Char('I');
        h.auditMan = eAudit_Man->text();
        h.auditDate = eAudit_Date->text().trimmed();
    }
    h.priceAdjust = priceAdjusting();
    h.batchShown = Visible(iBatch_No);
    h.accDefAmt = SysPara.AccDefAmt.on();
    h.permitOut = SysPara.PermitOut.on();
    if (Concise() && Kind != 'I') h.typedSupplier = mSupplier_Com->text().trimmed();
    // One box serves two fields: the label's caption decides between receiptNo and orderNo, so
    // rewording that label would change where the number goes.
    if (!ePaper_No->text().trimmed().isEmpty())
        (lPaper_No->text() == QStringLiteral("供应商回执单") ? h.receiptNo : h.orderNo) = ePaper_No->text().trimmed();
    return h;
}

// Skipped rows make list positions and grid rows differ, so gridRow keeps the origin: with row 2
// blank and rows 1 and 3 filled, the second line has gridRow 3.
QList<TStockInLine> TInMemo_F::lines() const {
    QList<TStockInLine> out;
    for (int r = 1; r <= LastDataRow(); ++r) {
        // A row needs a name, and also a goods code unless Concise() holds, where goods may be
        // typed without one.
        if (cell(iName, r).trimmed().isEmpty() || (cell(iID, r).trimmed().isEmpty() && !Concise())) continue;
        TStockInLine l;
        l.gridRow = r;
        l.listNo = cell(iList_No, r).trimmed();
        l.goods = cell(iID, r).trimmed();
        l.name = cell(iName, r) + cell(iPattern, r);
        l.num = cellNum(iNum, r);
        l.oldNum = cellNum(iOldNum, r);
        l.price = cellNum(iUnitPrice, r);
        l.oldPrice = cellNum(iOldPrice, r);
        l.taxRate = cellNum(iTax_Rate, r);
        l.storeID = cell(iStorePos_ID, r).trimmed();
        l.batchNo = cell(iBatch_No, r).trimmed();
        l.validDate = cell(iValid_Date, r).trimmed();
        l.createDate = cell(iCreate_Date, r).trimmed();
        l.faceQuali = cell(iFace_Quali, r);
        l.chkConclu = cell(iChk_Conclu, r);
        l.rowRemark = cell(iRow_Remark, r);
        l.preRetail = cellNum(iPre_RetailPrice, r);
        l.preJob = cellNum(iPre_JobPrice, r);
        l.paperListNo = cell(iPaper_List, r).trimmed();
        // Months are worked out just for a valid date of exactly eight characters; otherwise
        // validMonths keeps its default.
        if (SysPara.ViewValid_Date.on() && Visible(iCreate_Date) && l.validDate.size() == 8)
            l.validMonths = ValidMonths(l.createDate, l.validDate);
        if (Concise()) {
            l.isTyped = true;
            l.typed = TypedGoods{l.goods, cell(iName, r).trimmed(), cell(iPattern, r).trimmed(), cell(iUnit, r).trimmed(),
                                 cell(iColor, r).trimmed(), cell(iCreate_Addr, r).trimmed(), l.price};
        }
        out << l;
    }
    return out;
}

// savedNo is assigned after a successful save and stays untouched on failure.
bool TInMemo_F::SaveNewDocument(QString& savedNo) {
    const TStockInHead h = head();
    const QList<TStockInLine> ls = lines();
    if (!AppSetup.IsFirebird()) {
        if (!ExecSqlNo(NewStockInMsText(h, ls))) return false;
        savedNo = CodeResult.crNewNo;
        return true;
    }
    return reported([&] { savedNo = SaveNewStockIn(MainDatabase(), h, ls); });
}

bool TInMemo_F::SaveModifiedDocument() {
    TStockInHead h = head();
    writeModificationLog(h);
    const QList<TStockInLine> ls = lines();
    if (!AppSetup.IsFirebird()) {
        // The server's batch cannot carry the log rows: they go first, as the log of an attempt.
        MVars->LogList = h.logLines;
        // With nothing to log the write is skipped; if the log cannot be written, the document is
        // not saved either.
        if (!h.logLines.isEmpty() && !DBVarObj->WriteOpLog(QStringLiteral("入库单号:") + h.no)) return false;
        return ExecSqlNo(ModifiedStockInMsText(h, ls));
    }
    return reported([&] { SaveModifiedStockIn(MainDatabase(), h, ls); });
}

void TInMemo_F::btnOKClick() {
    Saving = true;
    btnOK->setEnabled(false);
    // Each way out of the handler must pass through here, or Saving would stay set. True gives the
    // button back for another try.
    const auto done = [this](bool keepButton) {
        if (keepButton) btnOK->setEnabled(true);
        Saving = false;
        HideProgress();
    };
    if (ActionCode == 'A' && !ePaper_No->text().trimmed().isEmpty()) {
        // A document taken from an order or a receipt must take something of it.
        double taken = 0;
        // The quantities are summed, so rows can cancel out: 5 and -5 come to 0 and are refused.
        for (int r = 1; r <= LastDataRow(); ++r) taken += cellNum(iNum, r);
        if (taken <= 0) {
            focusCell(col(iNum), 1);
            ShowInfo(QStringLiteral("请输入本次入库数量！"));
            return done(true);
        }
    }
    // Validate answers true when the save must stop.
    if (Validate()) return done(true);
    StepProgress(10);
    // The amount due is what the rows come to, whatever the footer showed.
    double should = 0;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) should += cellNum(iNum, r) * cellNum(iUnitPrice, r);
    // Written back to the box because head() takes the amount from there; rows of 10 at 2.5 and 4
    // at 3 give 37.
    eShould_Amt->setText(CheckNumText(FormatAmt(should)));

    if (ActionCode == 'A') {
        QString no;
        if (!SaveNewDocument(no)) return done(true);   // the document stays as typed
        LastInDate = eIn_Date->date();
        LastStorePosID = eStorePos_ID->text();
        LastSupplierID = eSupplier_Com->text().trimmed();
        LastSupplierName = mSupplier_Com->text().trimmed();
        // Must be set before afterNewSave, which enables printing by it.
        SavedNo = no;
        afterNewSave();
        return done(false);
    }

    // This asks for the stored state, not the combo's. The query runs just when auditing is on and
    // no price is being adjusted, and the warning follows only on a stored V.
    if (!priceAdjusting() && SysPara.Need_InAudit.on() &&
        SqlValue(QStringLiteral("select Audit_State from aAuditor where InWare_No=? and ComUnit_ID=? and aOrder_ID=1"),
                        {eInWare_No->text().trimmed(), DBVarObj->CurComUnitID}) == QLatin1String("V") &&
        AskWarning(QStringLiteral("警告！此单据已被审核，确实要修改吗？\r\n注：当前情况下不能修改数量，否则库存会出错！")) != IDYES) {
        // Any answer but yes drops the edits and closes the window.
        DBVarObj->DataChanged = true;
        ClearGrid(StringGrid1);
        clearDocument();
        done(false);
        close();
        return;
    }
    const TStockInHead h = head();
    if (h.needInAudit && eAudit_Man->isVisibleTo(this)) {
        if (h.auditState == QLatin1Char('I') && windowTitle().contains(QStringLiteral("审核"))) {
            ShowInfo(QStringLiteral("请选择审核状态！"));
            eAudit_State->setFocus();
            return done(true);
        }
        if (h.auditState == QLatin1Char('V') && !priceAdjusting() &&
            AskYesNo(QStringLiteral("确认要审核通过吗？\r\n提示：审核通过后的单据将不能再审核和修改！\r\n"
                                           "如需更正审核通过后的单据，可新建一个相反数量的单据进行冲回！")) != IDYES)
            return done(true);
    }
    if (!SaveModifiedDocument()) return done(true);
    DBVarObj->DataChanged = true;
    done(false);
    btnOK->setEnabled(false);
    close();
}

void TInMemo_F::afterNewSave() {
    btnPrint->setEnabled(!SavedNo.isEmpty());
    // The names are remembered while the boxes still hold them, before clearDocument runs.
    for (QLineEdit* e : QList<QLineEdit*>{eIn_Name, eChk_Man, eKeep_Man, eAcc_Man, eBuy_Man}) SaveInputHistory(e);
    ClearGrid(StringGrid1);
    clearDocument();
    SetEditState(true);
    btnAdd->setFocus();
    SetOprHint(QString());
    if (Kind != 'I' && !NoAutoNew) btnAddClick();
}
