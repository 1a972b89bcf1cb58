// 保存 (F5) of the sales window: the document as the window holds it goes to the sales save,
// and the window follows its outcome.
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/not_provided.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "sales/checkout.h"
#include "sales/out_memo_window.h"
#include "sales/out_memo_roles.h"
#include "sales/sale_flow.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The grid column a check names.
GridRole roleOf(const QString& column) {
    static const QHash<QString, GridRole> roles{
        {QStringLiteral("编号"), iID},         {QStringLiteral("数量"), iNum},         {QStringLiteral("单价"), iUnitPrice},
        {QStringLiteral("折后单价"), iOutPrice}, {QStringLiteral("折扣"), iAgio},        {QStringLiteral("备注"), iRow_Remark},
        {QStringLiteral("批号"), iOBat_No},     {QStringLiteral("仓库"), iStorePos_Name}, {QStringLiteral("名称"), iName},
    };
    // A column without an entry, including an empty name, sends the focus to the quantity.
    return roles.value(column, iNum);
}
}  // namespace

// Reads the window without changing it. The save uses the result as its input and
// ChangedSinceLoaded uses it for comparison, so a value that varies by itself would make an
// untouched document look changed if the equality covers it.
TSaleDoc TOutMemo_F::SaleDocument() const {
    TSaleDoc d;
    d.action = ActionCode == 'A' ? 'A' : 'E';
    d.billType = BillType.isEmpty() ? QChar('1') : BillType.at(0);
    d.outBillKind = QChar(OutKind);
    d.unit = DBVarObj->CurComUnitID;
    // A new sale has no number yet; the save hands one back through its own parameter.
    d.no = ActionCode == 'A' ? QString() : LoadedNo;
    d.clientType = eClientType_ID->text().trimmed();
    d.clientTypeShown = shown(eClientType_ID);
    d.client = eClient_ID2->text().trimmed();
    // The concise mode names its client by a typed name.
    d.clientName = SysPara.SysModel == 1 ? mClient_Name->text() : eClient_Name->text();
    d.memberCard = eLeaguer_Card->text().trimmed();
    d.amtMode = eAmtMode_ID->text().trimmed();
    d.amtModeName = eAmtMode_Name->text();
    d.storeID = eStorePos_ID->text().trimmed();
    d.storeName = eStorePos_Name->text();
    d.storeShown = shown(eStorePos_ID);
    // The vehicle fields are read only while their panel is shown; otherwise the document keeps
    // its defaults for them.
    d.repairShown = shown(pCar);
    if (d.repairShown) {
        d.fixNo = eFix_No->text().trimmed();
        d.carNo = eCar_No->text().trimmed();
        d.carType = eCar_Type->text().trimmed();
        d.carKm = eCar_KM->text().trimmed().isEmpty() ? QStringLiteral("0") : eCar_KM->text().trimmed();
        d.drawMateMan = eDrawMate_Man->text().trimmed();
    }
    d.headNo = HeadNo;
    d.recMediNo = RecMediNo;
    d.recipeCheck = PendingRecipeCheck;
    d.invoiceType = shown(eInVoice_Type) ? eInVoice_Type->text().trimmed() : QString();
    d.destStoreID = eStorePos_ID2->text().trimmed();
    d.destStoreShown = shown(eStorePos_ID2);
    if (OutKind == 'K') {
        // A transfer's client is its destination warehouse, an internal client of the unit.
        d.clientType = QStringLiteral("00");
        d.client = d.destStoreID;
        d.clientName = eStorePos_Name2->text();
    }
    d.bizType = eoBizType_ID->text().trimmed();
    d.bizTypeName = eoBizType_Name->text();
    d.bizTypeShown = shown(eoBizType_ID);
    d.outDate = ePerOut_Date->date().toString(QStringLiteral("yyyy-MM-dd"));
    d.remark = eRemark->toPlainText();
    d.outName = eHandle_Man->text().trimmed();
    d.invoiceNo = eInvoice_No->text().trimmed();
    d.chkMan = eChk_Man->text().trimmed();
    d.keepMan = eKeep_Man->text().trimmed();
    d.accMan = eAcc_Man->text().trimmed();
    d.checkMan = eCheck_Man2->text().trimmed();
    d.coSeller = eCo_Seller->text().trimmed();
    d.mediFlowCode = eMediFlow_Code->text().trimmed();
    d.receiveMan = eReceive_Man->text().trimmed();
    // A blank leaves the default that the document type gives this member.
    if (!eGet_Days->text().trimmed().isEmpty()) d.getDays = eGet_Days->text().trimmed();
    d.trafficModeShown = shown(eTrafficMode_ID);
    d.trafficMode = eTrafficMode_ID->text().trimmed();
    d.trafficModeName = eTrafficMode_Name->text();
    d.trafficFee = eTraffic_Fee->text().trimmed();
    d.trafficToAmt = cbTraffic_ToAmt->isChecked();
    d.clientPrize = eClient_Prize->text();
    // The loop below takes seven entries, so ScoreFields must return at least that many, in the
    // order in which the points are stored.
    const QList<QLineEdit*> points = ScoreFields();
    for (int i = 0; i < 7; ++i) d.points[i] = points[i]->text();
    d.shouldAmt = eOShould_Amt->text();
    d.realAmt = eOReal_Amt->text();
    d.realAmtShown = shown(eOReal_Amt);
    d.cash = eAmt->text();
    d.change = eChange->text();
    d.autoAgio = cbCacuAgio->isChecked();
    d.isInvoice = cbIS_Invoice->isChecked();
    d.otherModes = cbOtherAmtMode->isChecked();
    d.otherLines = OtherAmtLines();
    // Whether the sale is at wholesale prices is read from the caption of the price column, so
    // changing that caption changes what is saved.
    d.wholesalePrice = StringGrid1->Cells(col(iUnitPrice), 0).contains(QStringLiteral("批发价"));
    d.shown = isVisible();
    d.auditCaption = windowTitle().contains(QStringLiteral("审核"));
    // For a new sale these three stay at their defaults, as nothing was loaded to compare with.
    if (Reopened) {
        d.loadedRealAmt = LoadedRealAmt;
        d.loadedAmtMode = LoadedAmtMode;
        d.loadedVersion = LoadedVersion;
    }
    // The panel's own flag is asked because ShowReopened calls this before the window is on
    // screen, when isVisible would be false for every widget.
    if (!pPactHold->isHidden() && !ePaper_No->text().trimmed().isEmpty()) {
        d.paperCaption = lPaper_No->text();
        d.paperNo = ePaper_No->text().trimmed();
    }
    d.auditShown = !pAudit->isHidden();
    if (d.auditShown) {
        // The letter follows the list position: 0 gives V, 1 gives U and 2 gives I, in the order
        // of kAuditStates.
        d.auditChoice = QString(QLatin1Char("VUI"[qBound(0, eAudit_State->currentIndex(), 2)]));
        d.auditMan = eAudit_Man->text().trimmed();
        d.auditDate = eAudit_Date->text().trimmed();
    }
    // No row is skipped, not even one without goods, so line r - 1 always belongs to grid row r.
    // btnOKClick depends on this when it writes results back and sets the focus.
    for (int r = 1; r <= LastDataRow(); ++r) {
        TSaleLine l;
        l.goods = cell(iID, r).trimmed();
        l.name = cell(iName, r);
        l.pattern = cell(iPattern, r);
        l.unitName = cell(iUnit, r);
        l.colour = cell(iColor, r);
        l.origin = cell(iCreate_Addr, r);
        l.qty = cell(iNum, r);
        l.price = cell(iUnitPrice, r);
        l.agio = cell(iAgio, r);
        l.unitPrice = cell(iOutPrice, r);
        l.tax = cell(iTax_Rate, r);
        l.storeID = cell(iStorePos_ID, r).trimmed();
        l.storeName = cell(iStorePos_Name, r);
        l.oBatNo = cell(iOBat_No, r);
        l.rowRemark = cell(iRow_Remark, r);
        l.batchNo = cell(iBatch_No, r);
        l.createDate = cell(iCreate_Date, r);
        l.protectMonth = cell(iProtect_Month, r);
        l.score = cell(iScore, r);
        // A hidden column is passed as an empty text, whatever its cells may hold; iInvoice_Num
        // below is treated the same way.
        l.lowestPrice = Visible(iLowest_Amt) ? cell(iLowest_Amt, r) : QString();
        l.stock = cell(iRemain_Num, r);
        l.orderID = cell(iOrder_ID, r).trimmed();
        l.listNo = cell(iList_No, r).trimmed();
        l.inWareNo = cell(iInWare_No, r).trimmed();
        l.oldQty = cell(iOldNum, r);
        l.oldUnitPrice = cell(iOldPrice, r);
        l.invoiceNum = Visible(iInvoice_Num) ? cell(iInvoice_Num, r) : QString();
        d.lines << l;
    }
    return d;
}

// Brings the derived rows up to date, takes the document from the window, saves it and then
// follows one of three ends: the window closes, the entry is resumed for correction, or the sale
// is finished and the next one begins.
void TOutMemo_F::btnOKClick() {
    // The flag and the disabled button both stop a second F5 or click that arrives while the save
    // is still showing its own windows.
    if (Saving || !btnOK->isEnabled()) return;
    Saving = true;
    btnOK->setEnabled(false);
    // These three can change rows and amounts, so they must run before SaleDocument reads the grid
    // and the fields.
    SyncRebateRow();
    SyncFreightRow();
    RecalcReceivable();
    TSaleDoc d = SaleDocument();

    SaleCheckFocus focus;
    QString no;
    // The document, the focus and the number are filled in by the save, so what follows reads the
    // decided values from d and not from the window.
    const bool saved = SaveSaleDocument(this, d, PosMode == 'Y', focus, no, &SaleInFlight);
    Saving = false;
    // Asked before the result is looked at, since a window about to close needs neither corrected
    // fields nor a focus.
    if (focus.closeWindow) {
        PassOnTypedKeys(this, false);   // the window closes: nothing typed meanwhile is for it
        btnCancelClick();   // 保存 is off: the window clears without asking
        DBVarObj->DataChanged = true;
        close();
        return;
    }
    // What the checks and the checkout decided stands in the window, with the client and
    // goods that the concise mode found or created.
    eAmtMode_ID->setText(d.amtMode);
    eOReal_Amt->setText(d.realAmt);
    eHandle_Man->setText(d.outName);
    if (SysPara.SysModel == 1) {
        eClient_ID2->setText(d.client);
        for (int r = 1; r <= d.lines.size(); ++r)
            if (cell(iID, r).trimmed() != d.lines[r - 1].goods) setCell(iID, r, d.lines[r - 1].goods);
    }
    if (!saved) {
        PassOnTypedKeys(this, false);
        // The checks refreshed the stock cells and may have put a line back to its saved quantity.
        bool requantified = false;
        for (int r = 1; r <= d.lines.size(); ++r) {
            const TSaleLine& l = d.lines[r - 1];
            if (!l.stock.isEmpty()) setCell(iRemain_Num, r, l.stock);
            // The texts are compared first and then the numbers, so "5" against "5.00" is no
            // change and the cell keeps its typed form.
            if (cell(iNum, r) != l.qty && StrToFloatSafe(cell(iNum, r)) != StrToFloatSafe(l.qty)) {
                setCell(iNum, r, l.qty);
                requantified = true;
            }
        }
        // The totals are refreshed only if a quantity was really put back.
        if (requantified) CalcTotals(true);
        btnOK->setEnabled(true);
        HideProgress();
        // The checks name a field by text, and not every name equals the member's: eCash leads to
        // eAmt and sgAmtMode to StringGridAmtMode. A name that is not listed gives null and moves
        // no focus.
        const QHash<QString, QWidget*> fields{{QStringLiteral("eClient_ID2"), eClient_ID2},
                                              {QStringLiteral("eClientType_ID"), eClientType_ID},
                                              {QStringLiteral("eStorePos_ID"), eStorePos_ID},
                                              {QStringLiteral("eStorePos_ID2"), eStorePos_ID2},
                                              {QStringLiteral("eAmtMode_ID"), eAmtMode_ID},
                                              {QStringLiteral("eoBizType_ID"), eoBizType_ID},
                                              {QStringLiteral("eOReal_Amt"), eOReal_Amt},
                                              {QStringLiteral("eLeaguer_Card"), eLeaguer_Card},
                                              {QStringLiteral("eCash"), eAmt},
                                              {QStringLiteral("ePerOut_Date"), ePerOut_Date},
                                              {QStringLiteral("sgAmtMode"), StringGridAmtMode},
                                              {QStringLiteral("eFix_No"), eFix_No}};
        // A grid row takes precedence; the named field is used only if no row was given.
        if (focus.row > 0) focusCell(col(roleOf(focus.column)), focus.row);
        else if (QWidget* w = fields.value(focus.field)) w->setFocus();
        if (!focus.otherBatchFilter.isEmpty()) PickBatchRow(focus.otherBatchFilter, focus.pickFrom);
        return;
    }
    // PrintDocument uses the number and the receipt once the window has been cleared, so both are
    // kept before btnCancelClick.
    SavedNo = no;
    LastReceipt = SaleReceiptOf(d);
    // Remembered now, because the decision to start another sale falls after the window has been
    // cleared.
    const bool wasNew = ActionCode == 'A';
    if (wasNew) {
        LastClientID = d.client;
        LastStorePosID = d.storeID;
        LastBizTypeID = d.bizType;
        // The date comes from the control itself and so must be read before the clearing below.
        LastOutDate = ePerOut_Date->date();
    }
    btnCancelClick();   // 保存 is off: the window clears without asking
    DBVarObj->DataChanged = true;
    HideProgress();   // the checkout's step, and the busy cursor with it
    btnPrint->setEnabled(true);
    btnPrintPos->setEnabled(true);
    // Set for reopened documents: there is no next sale to begin, so typed keys are dropped and
    // the window closes.
    if (NoAutoNew) {
        PassOnTypedKeys(this, false);
        close();
        return;
    }
    // The new entry has to stand before the typed keys are passed on, otherwise they would reach
    // the cleared window.
    if (wasNew) btnAddClick();
    PassOnTypedKeys(this, true);   // what was typed at the result window meanwhile: the next sale's
}

void TOutMemo_F::PrintDocument(char mode) {
    QString no, cash;
    // While a sale is being entered, printing means the one saved before it. If this window has
    // saved none, the last number and cash amount kept under Prn are used. A reopened document
    // prints under its own number with no cash amount.
    if (ActionCode == 'A') {
        no = SavedNo;
        cash = LastReceipt.cash;
        if (no.trimmed().isEmpty()) {
            no = DBVarObj->ReadAPara(QStringLiteral("Prn"), QStringLiteral("LastOutBase_No"), QString());
            cash = DBVarObj->ReadAPara(QStringLiteral("Prn"), QStringLiteral("LastOutAmt"), QString());
        }
    } else {
        no = eOutBase_No->text();
    }
    // This is reached with a blank number if neither the window nor the kept settings know a sale,
    // and then nothing is printed.
    if (no.trimmed().isEmpty()) return;
    ensureOwnKind();
    RunCommand<void(const QString&, const QString&, const QVariantList&, const QString&, const QString&, char)>(
        QStringLiteral("PrintBill"), QStringLiteral("出库单"), cash, QVariantList(), no.trimmed(), QString(), mode);
}
