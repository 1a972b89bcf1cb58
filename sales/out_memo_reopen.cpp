// A saved outgoing document reopened in the sales window: the reopener's refusals, the window
// put into the mode, the document loaded with its rows as they were, the audit fields of the
// audit mode and 单据清零/作废.
#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "sales/sales_services.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <memory>

namespace {
// The position in this list is what the code works with: eAudit_StateChange and loadAuditFields
// test for index 2, and SaleDocument turns the index into the saved letter. Reordering the texts
// would change what an audit stores.
const char* const kAuditStates[] = {"通过", "不通过", "未审核"};

// The window kind that shows a bill type: 1 sales out, 2 transfer, 3 loss report, 4 return,
// 5 distribution.
char kindOfBillType(const QString& billType) {
    // For example, "4" gives Y, while "1", a blank or an unlisted type falls back to N.
    static const QHash<QString, char> kinds{
        {QStringLiteral("2"), 'K'}, {QStringLiteral("3"), 'B'}, {QStringLiteral("4"), 'Y'}, {QStringLiteral("5"), 'D'}};
    return kinds.value(billType.trimmed(), 'N');
}

// The document's rows in the current unit, in row order.
QList<QSqlRecord> savedRows(const QString& no) {
    QList<QSqlRecord> rows;
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select * from V_aOutMemo where ComUnit_ID=? and OutBase_No=? order by RowNo"),
                          {DBVarObj->CurComUnitID, no});
    while (q.next()) rows << q.record();
    return rows;
}

// Trimming suits codes, names and states that are compared; the document remark and the row
// remarks are read without it, so their spaces survive a reopening.
QString text(const QSqlRecord& r, const char* field) { return r.value(QLatin1String(field)).toString().trimmed(); }

// The unit is bound first and the document number second, so a query passed in must place its two
// question marks in that order.
double amount(const QString& sql, const QString& no) {
    return StrToFloatSafe(SqlValue(sql, {DBVarObj->CurComUnitID, no}));
}

// The reopener's refusals, in their order; false after the operator was told.
bool saleReopenAllowed(const ReopenRequest& request, const QSqlRecord& first) {
    const char mode = request.mode;
    const QString& no = request.documentNo;
    if (!request.PassesOwnData(text(first, "Input_Man"))) return false;
    // Series 4 asks twice for a settled document: first the operator's confirmation, then the
    // right W2. Either one failing ends the reopening.
    if (SysPara.SeriesNo == QLatin1String("4") && mode == 'E' && text(first, "CurState") == QStringLiteral("已结算")) {
        if (AskWarning(QStringLiteral("警告！此单据已结算，确实要修改吗？")) != IDYES) return false;
        if (!DBVarObj->CheckPower(QStringLiteral("W2"))) return false;
    }
    // The two settlement checks below concern modify modes only. Browsing, auditing and collecting
    // a debt (Q) go on without them.
    if (mode != 'E' && mode != 'F') return true;
    if (SysPara.AccDefAmt.on() &&
        amount(QStringLiteral("select sum(sReal_Amt) from aShouldGet where ComUnit_ID=? and OutListNo=?"), no) != 0) {
        ShowInfo(QStringLiteral("此单据已被财务结算，不能修改！"));
        return false;
    }
    // A document with nothing outstanding (a return's amount due is not above 0) is settled.
    if (DBVarObj->CheckPower(QStringLiteral("XZ")) &&
        amount(QStringLiteral("select OShould_Amt-OReal_Amt from aOutMemo where RowNo=1 and ComUnit_ID=? and OShould_Amt>0 "
                              "and OutBase_No=?"),
               no) == 0) {
        // With 500 due and 200 received the difference is 300 and the edit goes on; with 500
        // received it is 0 and the edit stops here. This applies only where CheckPower answers
        // true for XZ.
        ShowWarning(QStringLiteral("帐已结清，不能修改！"));
        return false;
    }
    return true;
}

// One read of the rows serves the whole reopening: the refusals judge the first row and the window
// then shows the same list. The result is false both for an unknown number and for a refusal, each
// time with no window created.
bool reopenOutMemo(const ReopenRequest& request) {
    const QList<QSqlRecord> rows = savedRows(request.documentNo);
    if (rows.isEmpty()) {
        ShowInfo(QStringLiteral("此出库单不存在！"));
        return false;
    }
    if (!saleReopenAllowed(request, rows.first())) return false;
    // The shared kind is changed only after the refusals have passed, so a refused document leaves
    // it alone. It has to be set before the window is built, which receives it in its constructor.
    DBVarObj->OutBillKind = kindOfBillType(text(rows.first(), "oBillType_ID"));
    // Shown only once loaded whole: a failure on the way opens nothing.
    auto w = std::make_unique<TOutMemo_F>(DBVarObj->OutBillKind);
    w->ShowReopened(request.mode, text(rows.first(), "oBillType_Name"), rows);
    FitReopenedWindow(w.get(), ReopenedFit::FullWidth);
    // release gives up ownership here, so from this point the unique_ptr no longer deletes the
    // window. Until then an exception thrown by the loading destroys it unseen.
    ShowModalWindow(w.release());
    return true;
}
}  // namespace

// The paper link and the audit box are siblings inside pPactAudit, which is returned for the
// caller to place. Each has its own hidden flag, and the outer panel has to be shown as soon as
// one of them is wanted.
QWidget* TOutMemo_F::buildReopenParts() {
    NZero = PopupMenu1->addAction(QStringLiteral("单据清零/作废"), this, &TOutMemo_F::NZeroClick);
    NZero->setVisible(false);   // a reopened document in modify mode only
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    lAudit_State = new QLabel(QStringLiteral("审核状态"));
    eAudit_State = new QComboBox;
    for (const char* s : kAuditStates) eAudit_State->addItem(QString::fromUtf8(s));
    lAudit_Man = new QLabel(QStringLiteral("审核人"));
    eAudit_Man = new TComboSMEdit;
    eAudit_Man->setMaximumWidth(110);
    lAudit_Date = new QLabel(QStringLiteral("审核日期"));
    eAudit_Date = new TComboSMEdit;
    eAudit_Date->setMaximumWidth(110);
    for (QWidget* w : QList<QWidget*>{lAudit_State, eAudit_State, lAudit_Man, eAudit_Man, lAudit_Date, eAudit_Date}) h->addWidget(w);
    box->hide();   // a new document has no audit: only a reopened one shows it
    pPactHold = new QWidget;
    auto* link = new QHBoxLayout(pPactHold);
    link->setContentsMargins(0, 0, 0, 0);
    lPaper_No = new QLabel(QStringLiteral("合同编号"));
    ePaper_No = new TComboSMEdit;
    ePaper_No->setObjectName(QStringLiteral("ePaper_No"));
    ePaper_No->setMaximumWidth(150);
    link->addWidget(lPaper_No);
    link->addWidget(ePaper_No);
    pPactHold->hide();
    pPactAudit = new QWidget;
    auto* both = new QHBoxLayout(pPactAudit);
    both->setContentsMargins(0, 0, 0, 0);
    // The maximum policy keeps the link at its natural width, so spare room goes to the stretch at
    // the end and the audit box follows directly after it.
    pPactHold->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    both->addWidget(pPactHold);
    both->addWidget(box);
    both->addStretch(1);
    pPactAudit->hide();
    connect(ePaper_No, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::ePaper_NoBtnClick);
    // activated fires on the operator's choice and not on setCurrentIndex, so loadAuditFields can
    // set the saved state without the handler replacing the saved auditor and date.
    connect(eAudit_State, &QComboBox::activated, this, &TOutMemo_F::eAudit_StateChange);
    connect(eAudit_Man, &TComboSMEdit::ButtonClick, this, [this] {
        // The name comes back through CodeResult; an empty one leaves the auditor already in the
        // field.
        PickOperator(eAudit_Man->text());
        if (const QString name = CodeResult.Field(QStringLiteral("Operator_Name")); !name.isEmpty()) eAudit_Man->setText(name);
    });
    connect(eAudit_Date, &TComboSMEdit::ButtonClick, this, [this] {
        QString date;
        // The picker writes into the local text, and the field changes only if a date came back.
        PickDate(eAudit_Date->text(), date);
        if (!date.isEmpty()) eAudit_Date->setText(date);
    });
    // From here on the other methods reach the audit box through pAudit and ask its hidden flag
    // whether audits are in use for this document.
    pAudit = box;
    return pPactAudit;
}

namespace {
// One sort of paper a sale can be linked to. The caption is also the key: the label's text is
// looked up here again when the link is clicked, so it must match the captions handed to
// ShowPaperLink exactly.
struct PaperKind {
    const char *caption, *right, *reopener, *what, *hint;
};
const PaperKind kPaperKinds[] = {
    {"报价单号", "BQ", "ReopenOutPrice", "报价单", "点击浏览报价单详情"},
    {"合同编号", "VG", "ReopenaPact", "合同", "点击浏览合同详情"},
    {"预留单号", "VE", "ReopenaHold", "预留单", "点击浏览预留单详情"},
};
const PaperKind* paperKind(const QString& caption) {
    for (const PaperKind& k : kPaperKinds)
        if (caption == QString::fromUtf8(k.caption)) return &k;
    // Callers must be ready for null, which stands for a caption outside the table.
    return nullptr;
}
}  // namespace

// The window has a single link, so a later call replaces the number and caption of an earlier one.
// Both panels are shown, because the inner one would stay invisible inside a hidden parent.
void TOutMemo_F::ShowPaperLink(const QString& caption, const QString& number) {
    lPaper_No->setText(caption);
    ePaper_No->setText(number.trimmed());
    if (const PaperKind* k = paperKind(caption)) ePaper_No->Button->setToolTip(QString::fromUtf8(k->hint));
    pPactHold->show();
    pPactAudit->show();
}

void TOutMemo_F::HidePaperLink() {
    ePaper_No->clear();
    pPactHold->hide();
    // The outer panel also carries the audit box, so it goes only if that box is hidden too.
    // isHidden gives the box's own flag, whereas isVisible would also depend on the parents.
    pPactAudit->setVisible(!pAudit->isHidden());
}

void TOutMemo_F::ePaper_NoBtnClick() {
    const QString no = ePaper_No->text().trimmed();
    const PaperKind* k = paperKind(lPaper_No->text());
    // The right is asked for last, so an empty or unknown link ends quietly without consulting the
    // operator's rights.
    if (no.isEmpty() || !k || !DBVarObj->CheckPower(QLatin1String(k->right))) return;
    ReopenDocument(QLatin1String(k->reopener), '0', no, QString::fromUtf8(k->what));
    SetFunctionCaption(windowTitle());
}

// Field and button are switched together: a value that may not be picked may not be typed either.
void TOutMemo_F::showAuditPickers(bool manButton, bool dateButton) {
    eAudit_Man->Button->setVisible(manButton);
    eAudit_Man->setEnabled(manButton);
    eAudit_Date->Button->setVisible(dateButton);
    eAudit_Date->setEnabled(dateButton);
}

void TOutMemo_F::eAudit_StateChange() {
    // The title is the mark of the audit mode, set by applyReopenMode for V. Rewording it there
    // would disable this handler and the audit flag that SaleDocument takes from it.
    if (!windowTitle().contains(QStringLiteral("审核"))) return;
    // Going back to undecided withdraws the decision, so its auditor and date are cleared and both
    // fields are closed.
    if (eAudit_State->currentIndex() == 2) {
        eAudit_Man->clear();
        eAudit_Date->clear();
        showAuditPickers(false, false);
        return;
    }
    // A decision, passed or not, is signed with the current operator and the login date. The two
    // settings then say separately whether the auditor and the date may be altered.
    eAudit_Man->setText(CurOperator.OperatorName);
    eAudit_Date->setText(MVars->LogDateText);
    showAuditPickers(SysPara.AuditManEdit.on(), SysPara.AuditDateEdit.on());
}

// Only the grid changes here; the stored document keeps its quantities until the save. A row
// loaded with 5 then holds 0 in iNum and still 5 in iOldNum, so the save can see what is to be
// given back.
void TOutMemo_F::NZeroClick() {
    if (AskWarning(QStringLiteral("确实要将当前单据清零吗？\r\n当前单据的数量都将被设置为0，即作废当前单据！")) != IDYES)
        return;
    for (int r = 1; r <= LastDataRow(); ++r) setCell(iNum, r, QStringLiteral("0"));
    CalcTotals(true);
    ShowInfo(QStringLiteral("清零完毕，请点击保存按钮进行最后的保存！"));
}

// The saved document is loaded into the window already open, always in modify mode. A number
// without rows leaves the window as it stands.
void TOutMemo_F::ReopenInPlace(const QString& no) {
    const QList<QSqlRecord> rows = savedRows(no);
    if (rows.isEmpty()) return;
    ShowReopened('E', text(rows.first(), "oBillType_Name"), rows);
}

// The order matters. The mode opens and closes the controls, the loading then adds locks that
// depend on the document, the locks on stores and date come after both, and the snapshot is taken
// last.
void TOutMemo_F::ShowReopened(char mode, const QString& billTypeName, const QList<QSqlRecord>& rows) {
    Reopened = true;
    // After a successful save btnOKClick closes a window with this flag set, where it would
    // otherwise begin the next sale.
    NoAutoNew = true;
    ShowLinkMenus(false);   // a saved document keeps the link it was saved with
    for (QWidget* w : QList<QWidget*>{btnAdd, btnInsert, btnDelete, btnBill, btnQry}) w->hide();
    for (QPushButton* b : {btnPrint, btnQuickPrint, btnPrintPos}) b->setEnabled(true);
    // Every editing control first, as a document being entered has them; the mode takes away.
    for (QWidget* w : entries_) w->setEnabled(true);
    // applyReopenMode replaces Q and F with E afterwards; V and the browsing letters stay.
    // SaleDocument treats every code other than A as a change to a saved document.
    ActionCode = mode;
    applyReopenMode(mode, billTypeName);
    // Loading has to follow the mode: loadAuditFields reads the title the mode has set, and locks
    // such as the one for a stored-value card would be undone if the entries were enabled later.
    LoadSavedDocument(rows);
    const bool admin = CurOperator.OperatorID == kAdminID;
    // The warehouses stay closed in every mode, although modify mode has just enabled all entries.
    eStorePos_ID->setEnabled(false);
    eStorePos_ID2->setEnabled(false);
    // Apart from the administrator, the date is closed to everyone if AccDefAmt is on, and
    // otherwise to operators restricted by WB. This also overrides F, which opens the date.
    if (!admin && (SysPara.AccDefAmt.on() || Restricted("WB"))) ePerOut_Date->setEnabled(false);
    StringGrid1->setEnabled(true);
    focusCell(Visible(iNum) ? col(iNum) : col(iID), 1);
    // Taken after every field and lock is in place, so that ChangedSinceLoaded compares like with
    // like. Anything that alters a field after this line counts as an edit.
    LoadedDocument = SaleDocument();
}

bool TOutMemo_F::ChangedSinceLoaded() const {
    // A new document has no loaded state to compare with and therefore counts as changed.
    if (!Reopened) return true;
    TSaleDoc now = SaleDocument();
    now.shown = LoadedDocument.shown;   // loaded before the window showed
    return !(now == LoadedDocument);
}

void TOutMemo_F::applyReopenMode(char mode, const QString& billTypeName) {
    const auto hide = [](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) w->hide();
    };
    const auto enable = [](std::initializer_list<QWidget*> ws, bool on) {
        for (QWidget* w : ws) w->setEnabled(on);
    };
    // Everything is closed first and each mode opens what it needs, so an entry that no case names
    // stays closed.
    for (QWidget* w : entries_) w->setEnabled(false);
    eAudit_State->setEnabled(mode == 'V');
    NZero->setVisible(false);
    // btnOKClick returns at once while this button is disabled, so a browsed document cannot be
    // saved through that handler.
    btnOK->setEnabled(mode == 'E' || mode == 'Q' || mode == 'V' || mode == 'F');
    switch (mode) {
    case 'E':
    case 'Q':
        setWindowTitle(mode == 'Q' ? QStringLiteral("收欠款...") : QStringLiteral("修改") + billTypeName);
        for (QWidget* w : entries_) w->setEnabled(true);
        btnInsert->show();
        btnDelete->show();
        enable({btnInsert, btnDelete, btnAgio, btnSetTax, btnLoc, btnHisPrice}, true);
        NZero->setVisible(mode == 'E');
        // Collecting a debt starts with all the entries of a modification, then closes those for
        // client, member card, seller and date, and goes to the received amount.
        if (mode == 'Q') {
            enable({eClient_ID2, mClient_Name, eLeaguer_Card, eCo_Seller, eClientType_ID, ePerOut_Date}, false);
            eOReal_Amt->setFocus();
        }
        // The save knows only new and changed documents, so Q is stored as a change; afterwards
        // just the title tells the two apart.
        ActionCode = 'E';
        break;
    case 'V':
        setWindowTitle(QStringLiteral("审核") + billTypeName);
        hide({btnLoc});
        enable({eRemark, eAudit_State}, true);
        break;
    case 'F':
        setWindowTitle(QStringLiteral("修改") + billTypeName + QStringLiteral(" 特殊项(付款方式、出库日期...)"));
        hide({btnAgio});
        enable({eCo_Seller, eAmtMode_ID, ePerOut_Date, eRemark, eAmt, btnSetTax}, true);
        // The received amount is the one entry of this mode that needs a right of its own, WF.
        eOReal_Amt->setEnabled(DBVarObj->CheckPower(QStringLiteral("WF")));
        eLeaguer_Card->setEnabled(false);
        ActionCode = 'E';
        break;
    // Every letter without a case of its own, such as 0, ends up in browsing.
    default:
        setWindowTitle(QStringLiteral("浏览") + billTypeName);
        hide({btnCancel, btnOK, btnHelp, btnAgio, btnLoc, findChild<QLabel*>(QStringLiteral("lKeyHint"))});
        // Nothing is taken at the till, printed as a new receipt or ticked for the whole shop.
        enable({eLeaguer_Card, eRemark, eAmt, eChange, btnPrintPos, cbCacuAgio}, false);
        // The boxes that only show a figure stand grey like every other field; a link keeps its button.
        for (QLineEdit* e : findChildren<QLineEdit*>())
            if (e->isReadOnly() && !qobject_cast<TComboSMEdit*>(e) && !StringGrid1->isAncestorOf(e)) e->setEnabled(false);
        break;
    }
    StringGrid1->setEnabled(true);
    pOprHint->hide();
    lReturnHint->hide();
}

// The header columns are taken from the first row, and only loadRows goes through the rest. An
// empty list changes nothing.
void TOutMemo_F::LoadSavedDocument(const QList<QSqlRecord>& rows) {
    if (rows.isEmpty()) return;
    const QSqlRecord& first = rows.first();
    const QString no = text(first, "OutBase_No");
    const QString unit = DBVarObj->CurComUnitID;
    // SaleDocument identifies a saved document by this member and not by the text in eOutBase_No.
    LoadedNo = no;
    eOutBase_No->setText(no);
    // The stamp travels with the save as loadedVersion, together with the payment mode and
    // received amount as loaded.
    LoadedVersion = StoredDocumentVersion(MainDatabase(), kOutMemoStamp, unit, no);
    ePerOut_Date->setDate(first.value(QStringLiteral("PerOut_Date")).toDate());
    LoadedDate = DateToYMD(ePerOut_Date->date());
    BillType = text(first, "oBillType_ID");
    // A missing type counts as an ordinary sale, in line with kindOfBillType, which gives N for a
    // blank.
    if (BillType.isEmpty()) BillType = QStringLiteral("1");
    eClientType_ID->setText(text(first, "ClientType_ID"));
    eClient_ID2->setText(text(first, "Client_ID2"));
    if (SysPara.SysModel == 1 || BillType == QLatin1String("3")) mClient_Name->setText(text(first, "Client_Name"));
    eLeaguer_Card->setText(text(first, "Leaguer_Card"));
    // A transfer is saved with its destination warehouse as the client, as SaleDocument does for
    // K, so the client code is put back into the warehouse field here.
    if (BillType == QLatin1String("2")) eStorePos_ID2->setText(text(first, "Client_ID2"));
    eStorePos_ID->setText(ZeroToBlank(text(first, "OStorePos_ID")));
    LoadedAmtMode = text(first, "AmtMode_ID");
    eAmtMode_ID->setText(LoadedAmtMode);
    eMediFlow_Code->setText(text(first, "MediFlow_Code"));
    eReceive_Man->setText(text(first, "Receive_Man"));
    eGet_Days->setText(text(first, "Get_Days"));
    eTrafficMode_ID->setText(ZeroToBlank(text(first, "TrafficMode_ID")));
    eTraffic_Fee->setText(ZeroToBlank(FormatAmt(first.value(QStringLiteral("Traffic_Fee")))));
    cbTraffic_ToAmt->setChecked(text(first, "Traffic_ToAmt") == QStringLiteral("是"));   // the view gives 是
    if (LoadedAmtMode == QLatin1String("-1")) {
        // A stored-value card's sale keeps its client and card.
        eClient_ID2->setEnabled(false);
        eClientType_ID->setEnabled(false);
        eLeaguer_Card->setReadOnly(true);
    }
    eoBizType_ID->setText(ZeroToBlank(text(first, "oBizType_ID")));
    if (text(first, "oBizType_ID") == QLatin1String("5")) eoBizType_ID->setEnabled(false);
    if (shown(cbIS_Invoice)) cbIS_Invoice->setChecked(text(first, "IS_InVoice") == QStringLiteral("是"));
    if (shown(cbCacuAgio)) {
        cbCacuAgio->setChecked(text(first, "AutoAgio_State") == QLatin1String("Y"));
        // setChecked emits no clicked signal, so the handler is called directly to make the window
        // follow the saved state.
        cbCacuAgioClick();
    }
    eHandle_Man->setText(text(first, "Out_Name"));
    eInvoice_No->setText(text(first, "Invoice_No"));
    eChk_Man->setText(text(first, "Chk_Man"));
    eKeep_Man->setText(text(first, "Keep_Man"));
    eAcc_Man->setText(text(first, "Acc_Man"));
    eCheck_Man2->setText(text(first, "Check_Man"));
    if (SysPara.HandleManIsOpr.on()) eHandle_Man->setEnabled(false);
    // The remark is free text with line breaks and is loaded untrimmed, so that an untouched one
    // is saved back unchanged.
    eRemark->setPlainText(first.value(QStringLiteral("OutRemark")).toString());
    eCo_Seller->setText(text(first, "Co_Seller"));
    LoadCarFields(first);
    loadAuditFields(first);
    // Of contract, reservation and quotation the last named is the document's link.
    for (auto [field, caption] : {std::pair{"Pact_No", "合同编号"}, {"Hold_No", "预留单号"}, {"Price_No", "报价单号"}})
        if (!text(first, field).isEmpty()) ShowPaperLink(QString::fromUtf8(caption), text(first, field));
    if (shown(eTotalOut_Agio) || shown(eOut_Tax)) {
        // The average takes each row once, whatever its quantity: discounts of 0.9 and 0.8 give
        // 0.85 even if one row sold 100 pieces and the other a single one.
        const QVariantList avg = SqlRows(MainDatabase(),
                                         QStringLiteral("select avg(Out_Agio),avg(Out_Tax) from aOutMemo where ComUnit_ID=? and OutBase_No=?"),
                                         {unit, no}, 1)
                                     .value(0);
        if (shown(eTotalOut_Agio)) eTotalOut_Agio->setText(FormatFraction(avg.value(0)));
        if (shown(eOut_Tax)) eOut_Tax->setText(FormatFraction(avg.value(1)));
    }
    loadRows(rows);
    if (BillType == QLatin1String("2") || BillType == QLatin1String("5") || SysPara.SeriesNo == QLatin1String("4"))
        for (QWidget* w : QList<QWidget*>{eClientType_ID, eClient_ID2, mClient_Name, eCo_Seller}) w->setEnabled(false);
    // The totals need the rows and the header fields, so they follow both.
    CalcTotals(false);
    LoadSavedPoints(no);
    LoadOtherAmtModes(no);
    // This query names the document before the unit, so the bound values are in that order too,
    // the reverse of the other queries here.
    LoadedRealAmt = FormatAmt(SqlValue(
        QStringLiteral("select OReal_Amt from aOutMemo where OutBase_No=? and ComUnit_ID=? and RowNo=1"), {no, unit}));
    // Set after CalcTotals, so that the amount actually stored is what shows and what the snapshot
    // holds.
    eOReal_Amt->setText(LoadedRealAmt);
}

void TOutMemo_F::loadAuditFields(const QSqlRecord& first) {
    pAudit->setVisible(SysPara.NeedAudit.on());
    // The link shares the outer panel, which therefore shows if either audits are in use or a link
    // is already there.
    pPactAudit->setVisible(SysPara.NeedAudit.on() || !pPactHold->isHidden());
    // Without audits the box stays hidden, and SaleDocument then leaves the audit members of the
    // document unfilled.
    if (!SysPara.NeedAudit.on()) return;
    eAudit_Man->setText(text(first, "Audit_Man"));
    eAudit_Date->setText(DateToYMD(first.value(QStringLiteral("Audit_Date")).toDate()));
    const QString state = text(first, "Audit_State");
    // Any other text, including a blank, counts as undecided.
    eAudit_State->setCurrentIndex(state == QStringLiteral("通过") ? 0 : state == QStringLiteral("不通过") ? 1 : 2);
    // The auditor and date of a decided document may be corrected in the audit, as allowed.
    const bool decided = eAudit_State->currentIndex() < 2 && windowTitle().startsWith(QStringLiteral("审核"));
    showAuditPickers(decided && SysPara.AuditManEdit.on(), decided && SysPara.AuditDateEdit.on());
}

void TOutMemo_F::loadRows(const QList<QSqlRecord>& rows) {
    ClearGrid(StringGrid1);
    // One row more than the goods, for the captions in row 0. Unlike LoadRecipeRows, this also
    // shrinks a longer grid.
    StringGrid1->SetRowCount(rows.size() + 1);
    SetCodeColWidth();
    const bool fifo = SysPara.OutArith == QLatin1String("F");
    for (int r = 1; r <= rows.size(); ++r) {
        const QSqlRecord& row = rows[r - 1];
        const auto put = [&](GridRole role, const QString& value) { setCell(role, r, value); };
        const auto v = [&](const char* field) { return row.value(QLatin1String(field)); };
        // The shown number is counted afresh from 1 and is not the stored RowNo.
        StringGrid1->SetCells(0, r, QString::number(r));
        put(iBar_No, text(row, SysPara.SelfNoOnScan.on() ? "SelfDef_No" : "Bar_No"));
        put(iID, text(row, "Material_ID"));
        put(iName, text(row, "Material_Name"));
        put(iUnit, text(row, "MaterialUnit_Name"));
        put(iPattern, text(row, "Material_Pattern"));
        put(iColor, text(row, "Color_Name"));
        put(iCreate_Addr, text(row, "Create_Addr"));
        put(iRow_Remark, v("Row_Remark").toString());
        put(iOBat_No, text(row, "OBat_No"));
        put(iStorePos_ID, text(row, "OStorePos_ID"));
        put(iStorePos_Name, text(row, "StorePos_Name"));
        put(iProtect_Month, FormatShort(v("Protect_Month")));
        put(iScore, FormatAmt(v("Score_Amt")));
        put(iBatch_No, text(row, "Batch_No"));
        put(iCreate_Date, DateToYMD(v("Create_Date").toDate()));
        QString qty;
        // These are read back from the cells, so the goods, warehouse and batch must have been put
        // before the stock is asked for.
        const QString goods = cell(iID, r), store = cell(iStorePos_ID, r);
        // First-in-first-out asks for the stock of the goods in the warehouse, any other method
        // for that of the row's batch. If the lookup answers false, the cell stays blank.
        if (fifo ? GetRemainNum(goods, store, qty) : GetBatchRemainNum(goods, store, cell(iBatch_No, r), qty)) put(iRemain_Num, qty);
        ShowRowHoldNum(r);
        put(iNum, FormatQty(v("PerOut_Num")));
        put(iLowest_Amt, FormatAmt(v("Lowest_Amt")));
        put(iRefPrice, FormatAmt(v("RefPrice")));
        put(iUnitPrice, FormatAmt(v("Retail_Price")));
        put(iAgio, FormatFraction(v("Out_Agio")));
        put(iTax_Rate, FormatFraction(v("Out_Tax")));
        put(iOutPrice, FormatAmt(v("Out_UnitPrice")));
        if (Visible(iProfit)) put(iCost_Price, FormatAmt(v("Cost_Price")));
        // What the modify save compares with and gives back to: the row as loaded and its batch.
        put(iOldNum, cell(iNum, r));
        // Quantity and price are copied from the cells and not from the record, so an untouched
        // row has the very same text in both places.
        put(iOldPrice, cell(iOutPrice, r));
        put(iList_No, text(row, "outList_No"));
        put(iInWare_No, text(row, "OutInWare_No"));
        put(iOrder_ID, text(row, "Order_ID"));
        // A client's rebate is kept as a goods row with a negative price. A row at -20 puts 20
        // into the rebate field, the sign being turned.
        if (shown(eClient_Prize) && cell(iName, r).trimmed() == QStringLiteral("客户返利") && cell(iID, r).startsWith(QLatin1String("FW")) &&
            cellNum(iOutPrice, r) != 0)
            eClient_Prize->setText(FormatAmt(-cellNum(iOutPrice, r)));
    }
    // First-in-first-out shows a goods' stock once per store, on its lowest row; by batch once
    // per batch.
    const bool byBatch = SysPara.OutArith == QLatin1String("B");
    // With any other method each row keeps the stock it was given.
    if (!fifo && !byBatch) return;
    QSet<QString> below;
    // Going upwards, the first row met for a key is its lowest one and keeps the figure. If rows 1
    // and 3 hold the same goods and warehouse, row 3 enters the set first and row 1 is blanked.
    for (int r = rows.size(); r >= 1; --r) {
        // By batch, goods A1 of batch B7 in warehouse 01 has the key "A1(B7)01";
        // first-in-first-out leaves the batch out and gives "A1(01".
        const QString key = cell(iID, r) + '(' + (byBatch ? cell(iBatch_No, r) + ')' : QString()) + cell(iStorePos_ID, r);
        if (below.contains(key)) setCell(iRemain_Num, r, QString());
        below.insert(key);
    }
}

namespace {
// The initializer runs with the program's static objects, which makes the reopener known by name
// without a call from elsewhere. The constant itself only gives the lambda a place to run.
const bool registered = [] {
    RegisterReopener(QStringLiteral("ReopenOutMemo"), reopenOutMemo);
    return true;
}();
}  // namespace
