// The income window on the record-entry design with a grid of receipts: a saved row is
// rewritten by its key, a new one gets the unit's next key, and a document's received amount
// follows its rows, all in the save's one transaction.
#include "finance/income_window.h"

#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/form_preparation.h"
#include "common/lookup_table.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/record_pickers.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"
#include "finance/loan_partners.h"
#include "finance/money_rows.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlError>
#include <QVBoxLayout>
#include <utility>

namespace {
// Only the type, the client and the document can be picked. The read-only fields follow from those
// picks: the name from the client's code, and the date, amount and seller from the document.
const RecordWindowSpec kSpec{
    .fields = {{"eEarnType_ID", "收入类型", 5, RecordField::Picker, false, 1, "cEarnType"},
               {"eClient_ID2", "往来单位", 12, RecordField::Picker},
               {"eClient_Name", "", 0, RecordField::ReadOnly},
               {"eOutListNo", "业务单号", 15, RecordField::Picker},
               {"eOut_Date", "业务日期", 10, RecordField::ReadOnly},
               {"esGet_Amt", "应收金额", 15, RecordField::ReadOnly},
               {"eCo_Seller", "业务员", 10, RecordField::ReadOnly}},
    .columns = 4,
    .keyField = "eEarnType_ID",
    .hasQuery = false,
};

// Indexed by grid column, so the order must match the c… column constants. The first two stay
// blank, for the row number and the hidden key; Validate and rowTexts also take their captions
// from here.
const char* const kTitles[] = {"", "", "收款日期", "应收金额", "实收金额", "抵消金额", "余 额", "发票号", "经手人", "备 注", "抵消标记"};

QLineEdit* footField(QWidget* parent, QHBoxLayout* row, const QString& caption, const char* name) {
    auto* label = new QLabel(caption, parent);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(e);
    row->addWidget(label);
    row->addWidget(e, 1);
    return e;
}

// The label is found through the buddy link that footField sets, so a field without that link
// would be hidden while its caption stayed on screen.
void showWithLabel(QLineEdit* e, bool on) {
    e->setVisible(on);
    for (QLabel* l : e->parentWidget()->findChildren<QLabel*>())
        if (l->buddy() == e) l->setVisible(on);
}

// A null or invalid date comes out as an empty string.
QString ymd(const QVariant& v) { return v.toDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Text colours and alignments of the receipts grid's columns 1 to 10, and of the advances grid's 1 to 9.
const QColor kNavy(0, 0, 128), kGreen(0, 128, 0), kRed(Qt::red);
constexpr Qt::Alignment kL = Qt::AlignLeft | Qt::AlignVCenter, kR = Qt::AlignRight | Qt::AlignVCenter;
// The first entry belongs to column 1, since SetColumnLookList subtracts one from the column
// number; the row-number column has no entry.
QList<ColumnLook> receiptStyles() {
    return {{kL, kNavy}, {kL, {}}, {kR, kGreen}, {kR, kRed}, {kR, kNavy}, {kR, {}}, {kL, {}}, {kL, {}}, {kL, {}}, {Qt::AlignCenter, {}}};
}
QList<ColumnLook> advanceStyles() {
    return {{kL, kNavy}, {kL, {}}, {kL, kGreen}, {kR, kRed}, {kR, kNavy}, {kR, {}}, {kL, {}}, {kL, {}}, {kL, {}}};
}

bool isEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// The text cells of a receipt, their columns and limits.
struct RowText {
    int col;
    const char* column;
    int limit;
};
// One table drives both directions: rowTexts turns it into the texts to check, and columnOfText
// finds the cell to return to when one of them is too long.
const RowText kRowTexts[] = {{TSupplierGet_F::cInvoice, "GetCheQue_No", 15},
                             {TSupplierGet_F::cHandle, "HandleMan", 20},
                             {TSupplierGet_F::cRemark, "GetRemark", 200}};
}  // namespace

// Wires the chain that leads to the receipts. A picked type goes on to the client, a picked client
// to StartClientEntry, and for type 1 that opens the document picker, whose choice reaches
// ChooseDocument and LoadRows. Modify and delete stay hidden because saved receipts are edited in
// the grid and written by the same save as new ones.
TSupplierGet_F::TSupplierGet_F(QWidget* parent) : TRecordWindow(kSpec, parent) {
    setObjectName(QStringLiteral("SupplierGet_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("收入管理") : MVars->FormCaption);
    btnAdd->setText(QStringLiteral("收款&A"));
    btnModify->setVisible(false);
    btnDel->setVisible(false);
    auto* bar = static_cast<QHBoxLayout*>(Panel1->layout());
    const auto barButton = [&](const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setFocusPolicy(Qt::TabFocus);
        // Inserting before the layout's last item keeps the new buttons in the order they are
        // made, with that item still at the end.
        bar->insertWidget(bar->count() - 1, b);
        return b;
    };
    btnSupplyIn = barButton(QStringLiteral("来款录入&M"));
    btnBill = barButton(QStringLiteral("应收查询&F"));
    btnGetQry = barButton(QStringLiteral("实收查询&Q"));
    btnOther = barButton(QStringLiteral("其它款项查询&Q"));
    btnCacu = barButton(QStringLiteral("计算器&V"));
    connect(btnSupplyIn, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenSupplyIn"), this); });
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenQryShouldGet"), this); });
    connect(btnGetQry, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierGetMemo"), QString(), this); });
    connect(btnOther, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierGetOther"), QString(), this); });
    connect(btnCacu, &QPushButton::clicked, this, [] { OpenCaculator(); });
    buildPanels();
    // Typing is blocked in both fields, so a code gets in only from a picker or from the code of
    // this window.
    Edit(QStringLiteral("eClient_ID2"))->setReadOnly(true);
    Edit(QStringLiteral("eOutListNo"))->setReadOnly(true);
    Label(QStringLiteral("eClient_Name"))->setVisible(false);

    auto* type = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eEarnType_ID")));
    connect(type, &QLineEdit::textChanged, this, [this] { typeLayout(); });
    connect(type, &TComboSMEdit::ButtonClick, this, [this, type] {
        PickEarnType(type->text());
        if (CodeResult.Code().isEmpty()) return;
        type->setText(CodeResult.Code());
        // With a client already named the entry can start at once; otherwise the client's picker
        // opens next and starts it after a choice.
        if (!Text(QStringLiteral("eClient_Name")).isEmpty()) StartClientEntry();
        else static_cast<TComboSMEdit*>(Edit(QStringLiteral("eClient_ID2")))->ButtonClick();
    });
    auto* client = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eClient_ID2")));
    // The name follows the code on every change, also when btnAddClick puts the last client back.
    // A blank code clears the name without a query, and an empty name is what stops
    // StartClientEntry and Validate.
    connect(client, &QLineEdit::textChanged, this, [this](const QString& id) {
        Edit(QStringLiteral("eClient_Name"))
            ->setText(id.trimmed().isEmpty() ? QString()
                                             : SqlValue(QStringLiteral("select Client_Name from aClient where Client_ID=? and ComUnit_ID=?"),
                                                               {id.trimmed(), DBVarObj->CurComUnitID}));
    });
    connect(client, &TComboSMEdit::ButtonClick, this, [this, client] {
        PickClient(QString(), QStringLiteral("  and ComUnit_ID=%1 and Client_ID<>%1 ").arg(QuotedStr(DBVarObj->CurComUnitID)));
        if (!CodeResult.Code().isEmpty()) {
            client->setText(CodeResult.Code());
            StartClientEntry();
        }
        // Runs after a cancelled pick as well, so that prompts carry this window's title again
        // once the pickers have been used.
        UserPrompts().SetFunctionCaption(windowTitle());
    });
    auto* document = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eOutListNo")));
    connect(document, &TComboSMEdit::ButtonClick, this, [this, document] {
        PickDebtOutBill(document->text(),
                  QStringLiteral("  and ComUnit_ID=%1 and Client_ID2=%2 and RowNo=1 ")
                      .arg(QuotedStr(DBVarObj->CurComUnitID), QuotedStr(Text(QStringLiteral("eClient_ID2")).trimmed())));
        // A cancelled pick leaves one blank row, so receipts of a document chosen earlier do not
        // stay in the grid.
        if (CodeResult.Code().isEmpty()) {
            resetGrid(2);
            return;
        }
        // Ten characters keep just the date part: "2024-05-01 00:00:00" becomes "2024-05-01".
        ChooseDocument(CodeResult.Code(), CodeResult.Field(QStringLiteral("PerOut_Date")).left(10), StrToFloatSafe(CodeResult.Field(QStringLiteral("OShould_Amt"))));
    });
    typeLayout();
    SetOprHint(QString());
    // Comes last because it measures the captions, so every button must already exist and have its
    // final text.
    FitToolBar(Panel1, pOprHint);
}

// Builds the parts below the record fields: the panel of advances, hidden until loadAdvances finds
// some, then the receipts grid and the foot with its totals. The grid's own editors are switched
// off; keys reach it through eventFilter, and each changed cell recalculates the totals.
void TSupplierGet_F::buildPanels() {
    btnInsert = new QPushButton(QStringLiteral("插入一行&I"), pBack);
    btnDelete = new QPushButton(QStringLiteral("删除一行&R"), pBack);
    pBackGrid->addWidget(btnInsert, 0, 6);
    pBackGrid->addWidget(btnDelete, 0, 7);
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteRow(); });

    pPreAmt = new QWidget(this);
    auto* pre = new QVBoxLayout(pPreAmt);
    pre->setContentsMargins(4, 0, 4, 0);
    pre->addWidget(new QLabel(QStringLiteral("预 收 款 项"), pPreAmt));
    StringGridPreAmt = new TStringGrid(10, 3, pPreAmt);
    StringGridPreAmt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridPreAmt->setSelectionMode(QAbstractItemView::NoSelection);
    SetColumnLookList(StringGridPreAmt, advanceStyles());
    StringGridPreAmt->setMaximumHeight(110);
    pre->addWidget(StringGridPreAmt);
    auto* preSums = new QHBoxLayout;
    ePre_Amt = footField(pPreAmt, preSums, QStringLiteral("预收合计"), "ePre_Amt");
    eRid_Amt = footField(pPreAmt, preSums, QStringLiteral("抵消合计"), "eRid_Amt");
    eOdd_Amt = footField(pPreAmt, preSums, QStringLiteral("余额合计"), "eOdd_Amt");
    pre->addLayout(preSums);
    pPreAmt->setVisible(false);

    StringGrid1 = new TStringGrid(kCols, 6, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    StringGrid1->setEnabled(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetColumnLookList(StringGrid1, receiptStyles());
    Entry = new TEntryGrid(StringGrid1, [this](int c, int r) { return CanSelectCell(c, r); });
    StringGrid1->installEventFilter(this);
    connect(StringGrid1, &QTableWidget::cellChanged, this, [this] { CalcTotals(); });

    pFoot = new QWidget(this);
    auto* foot = new QHBoxLayout(pFoot);
    foot->setContentsMargins(4, 0, 4, 4);
    eReal_Amt = footField(pFoot, foot, QStringLiteral("实收合计"), "eReal_Amt");
    eRemain_Amt = footField(pFoot, foot, QStringLiteral("欠款"), "eRemain_Amt");
    eRid_Amt2 = footField(pFoot, foot, QStringLiteral("抵消合计"), "eRid_Amt2");
    eOdd_Amt2 = footField(pFoot, foot, QStringLiteral("余额合计"), "eOdd_Amt2");
    esGet_Sum = footField(pFoot, foot, QStringLiteral("应收合计"), "esGet_Sum");

    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setStretchFactor(pBack, 0);
    column->addWidget(pPreAmt);
    column->addWidget(StringGrid1, 1);
    column->addWidget(pFoot);
    // The menu is made by Entry, so it can be attached only after the grid and its entry helper
    // exist.
    btnInsert->setMenu(Entry->insertMenu(btnInsert, nullptr));
    // Six rows are the heading and five blank ones. The call stands at the end because resetGrid
    // runs typeLayout, which shows and hides the foot fields created above.
    resetGrid(6);
}

// Having a key means the row is in the table; a non-zero received amount means money was booked on
// it. A saved row that is still unpaid does not count.
bool TSupplierGet_F::savedWithMoney(int row) const {
    return !StringGrid1->Cells(cOrder, row).trimmed().isEmpty() && !IsZeroAmount(cell(cReal, row));
}

// Decides where the cursor may stand. Headings, hidden columns (negative width) and the two
// calculated columns are closed to everyone. The date and the received amount of a saved, paid row
// close as well when CheckPower answers true, which here means a restriction and not a right.
bool TSupplierGet_F::CanSelectCell(int col, int row) const {
    if (col < 1 || row < 1 || StringGrid1->ColWidths(col) < 0 || col == cRid || col == cOdd) return false;
    if (col == cDate && savedWithMoney(row)) return !DBVarObj->CheckPower(QStringLiteral("W8"));
    if (col == cReal && savedWithMoney(row)) return !DBVarObj->CheckPower(QStringLiteral("WV"));
    return true;
}

// Function keys are passed on for the window's shortcuts. Every other key press in the grid ends
// here, so the table's built-in key handling does not act on it a second time.
bool TSupplierGet_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) return false;   // F5 saves
        gridKeyPress(k);
        return true;
    }
    return TRecordWindow::eventFilter(watched, event);
}

// The keys a cell does not take: amounts take numbers (the received one also a sign), the
// mark only erasing, the date the date keys up to its length; a restricted operator's date,
// and on a saved row his received amount, take only Enter.
bool TSupplierGet_F::keyRefused(int c, int r, const QKeyEvent* e) const {
    // For Backspace, Delete and keys without text the character stays null. The number and date
    // checks then let them pass, so a cell can be erased even though those keys are not digits.
    const bool back = e->key() == Qt::Key_Backspace, del = e->key() == Qt::Key_Delete;
    const QString typed = e->text();
    const QChar key = back || del || typed.isEmpty() ? QChar() : typed.at(0);
    const QString now = Entry->typedBase();
    switch (c) {
    case cDue: return !key.isNull() && RejectNumKey(key, now);
    case cReal:
        // Here the key alone counts, not the amount as in savedWithMoney, so a restricted operator
        // cannot type into a saved row that has received nothing yet.
        if (!StringGrid1->Cells(cOrder, r).trimmed().isEmpty() && DBVarObj->CheckPower(QStringLiteral("WV"))) return true;
        return !key.isNull() && RejectSignedKey(key, now);
    case cRidMark: return !back && !del;
    case cDate:
        if (DBVarObj->CheckPower(QStringLiteral("W8"))) return true;
        return !key.isNull() && (!MVars->DateKeys.contains(key) || now.size() > 10);
    default: return false;
    }
}

// The order matters: Escape leaves the grid from any cell, row keys come before cell keys, and
// Enter is taken before the edit check, so it still moves on from a cell whose content is locked.
void TSupplierGet_F::gridKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (e->key() == Qt::Key_Escape) return Edit(QStringLiteral("eOutListNo"))->setFocus();
    if (c < 1 || StringGrid1->ColWidths(c) < 0) return;
    if (Entry->rowKey(e, btnInsert->isEnabled(), [this] { deleteRow(); })) return;
    if (isEnterKey(e)) return gridEnter();
    // With ActionCode '0' no edit is accepted, but the arrow keys still work because EditCellByKey
    // asks only before a change.
    EditCellByKey(Entry, e, false, [&] { return ActionCode != '0' && CanSelectCell(c, r) && !keyRefused(c, r, e); });
}

// Enter checks or completes the current cell and then moves on. A bad date or amount shows a
// message and leaves the cursor where it is.
void TSupplierGet_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const QString value = StringGrid1->Cells(c, r).trimmed();
    const QString me = CurOperator.OperatorName;
    switch (c) {
    case cDate: {
        QString date = value;
        if (date.isEmpty()) date = MVars->LogDateText;
        else if (!CheckDateText(date)) return ShowError(MVars->DateErrorMsg);
        StringGrid1->SetCells(cDate, r, date);
        // A hidden due column means that money is being received, so the cursor skips to the
        // received amount.
        if (StringGrid1->ColWidths(cDue) < 0) {
            if (StringGrid1->ColWidths(cReal) >= 0) Entry->focusCell(cReal, r);
            if (StringGrid1->Cells(cReal, r).trimmed().isEmpty()) {
                // A blank amount is offered the document's open remainder. With 1,500 due and 300
                // received the foot shows 1,200, and the comma is removed so that the cell holds a
                // plain number.
                StringGrid1->SetCells(cReal, r, eRemain_Amt->text().remove(','));
                StringGrid1->SetCells(cHandle, r, me);
            }
        } else {
            Entry->focusCell(cDue, r);
            if (StringGrid1->Cells(cDue, r).trimmed().isEmpty()) StringGrid1->SetCells(cHandle, r, me);
        }
        return;
    }
    case cDue:
    case cReal:
        if (value.isEmpty()) return;
        if (!amountFits(value)) return ShowWarning(QStringLiteral("金额录入错误！"));
        roundAmount(c, r);
        Entry->focusCell(cInvoice, r);
        return;
    case cHandle:
        // The first Enter on a blank cell fills in the operator and stays there, so the name can
        // be seen or changed; the next one steps on.
        if (value.isEmpty()) StringGrid1->SetCells(cHandle, r, me);
        else Entry->stepRight();
        return;
    // The remark also ends the row, because the mark column after it is often hidden.
    case cRemark:
    case cRidMark: return GotoNextRow();
    default: Entry->stepRight();
    }
}

// On the last row a new one is added first, so there is a row to move to. The numbers in column 0
// are then written again, since the added row comes without one.
void TSupplierGet_F::GotoNextRow() {
    const int r = StringGrid1->Row();
    if (r >= StringGrid1->RowCount() - 1) {
        StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
        for (int i = 1; i < StringGrid1->RowCount(); ++i) StringGrid1->SetCells(0, i, QString::number(i));
    }
    Entry->focusCell(cDate, r + 1);
}

// The row count includes the heading, so 2 means a single blank row. Signals are blocked because
// every cleared cell would otherwise run CalcTotals on a half-emptied grid.
void TSupplierGet_F::resetGrid(int rows) {
    StringGrid1->blockSignals(true);
    StringGrid1->SetRowCount(rows);
    for (int c = 1; c < kCols; ++c) {
        StringGrid1->SetCells(c, 0, QString::fromUtf8(kTitles[c]));
        for (int r = 1; r < rows; ++r) StringGrid1->SetCells(c, r, QString());
    }
    for (int r = 1; r < rows; ++r) StringGrid1->SetCells(0, r, QString::number(r));
    StringGrid1->blockSignals(false);
    typeLayout();
}

QString TSupplierGet_F::Type() const { return Text(QStringLiteral("eEarnType_ID")).trimmed(); }

// The type's name decides, not its code, so renaming a type in the lookup table can change both
// the grid's layout and what SaveRecord writes.
bool TSupplierGet_F::IsReceivableType() const { return NamePanel(QStringLiteral("eEarnType_ID"))->text().contains(QStringLiteral("应收")); }

// Fits columns and foot to the type: receivable types show the due amount, the others the received
// one, and type 4 adds the offset and the balance. A width of -1 hides a column, and other methods
// test for a negative width to tell. Without a type name the layout stays as it was.
void TSupplierGet_F::typeLayout() {
    if (NamePanel(QStringLiteral("eEarnType_ID"))->text().isEmpty()) return;
    const bool receivable = IsReceivableType(), advance = Type() == QLatin1String("4");
    StringGrid1->SetColWidths(cOrder, -1);
    StringGrid1->SetColWidths(cDue, receivable ? 70 : -1);
    StringGrid1->SetColWidths(cReal, receivable ? -1 : 70);
    StringGrid1->SetColWidths(cRid, !receivable && advance ? 70 : -1);
    StringGrid1->SetColWidths(cOdd, !receivable && advance ? 65 : -1);
    // Hidden again on each layout; LoadRows widens it afterwards if a loaded row carries the mark.
    // For receivable types the width is left alone.
    if (!receivable) StringGrid1->SetColWidths(cRidMark, -1);
    showWithLabel(esGet_Sum, receivable);
    showWithLabel(eReal_Amt, !receivable);
    showWithLabel(eRemain_Amt, !receivable && Type() == QLatin1String("1"));
    showWithLabel(eRid_Amt2, !receivable && advance);
    showWithLabel(eOdd_Amt2, !receivable && advance);
    const bool biz = Type() == QLatin1String("1");
    for (const char* name : {"eOutListNo", "eOut_Date", "esGet_Amt", "eCo_Seller"}) {
        Edit(QLatin1String(name))->setVisible(biz);
        Label(QLatin1String(name))->setVisible(biz);
    }
}

void TSupplierGet_F::SetOprHint(const QString& word) {
    TRecordWindow::SetOprHint(word);
    if (word.isEmpty()) pOprHint->setText(QStringLiteral("录入请点击收款按钮"));
}

// Starts an entry with the type and client of the last save, or with type 1 the first time. The
// type is set before the client and before the document field is enabled, because that field is
// open for type 1 only.
void TSupplierGet_F::btnAddClick() {
    ActionCode = 'A';
    SetOprHint(QStringLiteral("收款"));
    Edit(QStringLiteral("eEarnType_ID"))->setEnabled(true);
    Edit(QStringLiteral("eClient_ID2"))->setEnabled(true);
    Edit(QStringLiteral("eEarnType_ID"))->setText(lastType_.isEmpty() ? QStringLiteral("1") : lastType_);
    if (!lastClient_.isEmpty()) Edit(QStringLiteral("eClient_ID2"))->setText(lastClient_);
    Edit(QStringLiteral("eOutListNo"))->setEnabled(Type() == QLatin1String("1"));
    SetEditState(false);
    // The window's factory calls this before the window is shown, when there is nothing to focus
    // yet.
    if (isVisible()) Edit(QStringLiteral("eEarnType_ID"))->setFocus();
}

// Needs both a named type and a named client, and otherwise does nothing. The document fields are
// cleared first, because a due amount left from an earlier document would distort the remainder
// that CalcTotals works out.
void TSupplierGet_F::StartClientEntry() {
    if (NamePanel(QStringLiteral("eEarnType_ID"))->text().isEmpty() || Text(QStringLiteral("eClient_Name")).isEmpty()) return;
    pPreAmt->setVisible(false);
    for (const char* name : {"eOutListNo", "esGet_Amt", "eOut_Date", "eCo_Seller"}) Edit(QLatin1String(name))->clear();
    EnableByTag(pBack, false, 0);
    StringGrid1->setEnabled(true);
    btnOK->setEnabled(true);
    if (Type() != QLatin1String("1")) {
        LoadRows(QString());
        StringGrid1->setFocus();
        // Puts the cursor on the blank last row. The table counts from 0 without the heading:
        // three saved rows make a RowCount of 5, and table row 3 is the fourth, empty one.
        StringGrid1->setCurrentCell(StringGrid1->RowCount() - 2, cDate - 1);
        return;
    }
    typeLayout();
    // Type 1 loads nothing yet; its receipts belong to one document, so the rows come through
    // ChooseDocument after the pick.
    static_cast<TComboSMEdit*>(Edit(QStringLiteral("eOutListNo")))->ButtonClick();
}

// The due amount must be in its field before LoadRows, because the totals worked out there
// subtract the received money from it.
void TSupplierGet_F::ChooseDocument(const QString& no, const QString& date, double due) {
    Edit(QStringLiteral("eOutListNo"))->setText(no);
    Edit(QStringLiteral("esGet_Amt"))->setText(FormatAmt(due));
    Edit(QStringLiteral("eOut_Date"))->setText(date);
    Edit(QStringLiteral("eCo_Seller"))->setText(SqlValue(QStringLiteral("select Co_Seller from aOutMemo where OutBase_No=? and ComUnit_ID=? and RowNo=1"),
                                                               {no, DBVarObj->CurComUnitID}));
    LoadRows(no);
    btnOK->setEnabled(true);
    StringGrid1->setEnabled(true);
    StringGrid1->setFocus();
    // If the first row already holds money, the cursor goes to the blank last row for a further
    // receipt. Otherwise it goes to the first row, so that an open saved row takes the money
    // itself.
    StringGrid1->setCurrentCell(cell(cReal, 1) != 0 ? StringGrid1->RowCount() - 2 : 0, cDate - 1);
}

// Shows the client's saved rows of the current type, narrowed to one document when a number is
// given. The grid is emptied before the query, so a failure leaves a blank row and not the rows of
// another client.
void TSupplierGet_F::LoadRows(const QString& document) {
    resetGrid(2);
    QString sql = QStringLiteral("select GetOrder_ID,sGet_Date,sGet_Amt,sReal_Amt,Rid_Amt,GetCheQue_No,HandleMan,GetRemark,RidMark "
                                 "from aShouldGet where ComUnit_ID=? and Get_ComName=? and EarnType_ID=?");
    QVariantList values{DBVarObj->CurComUnitID, Text(QStringLiteral("eClient_ID2")).trimmed(), Type().toInt()};
    if (!document.isEmpty()) {
        sql += QStringLiteral(" and OutListNo=?");
        values << document;
    }
    QSqlQuery q(MainDatabase());
    q.prepare(sql + QStringLiteral(" order by GetOrder_ID"));
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        ReportSqlError(sql, q.lastError().text());
        return;
    }
    // An operator with the W8 restriction cannot type a date, so he gets the computer's current
    // day; the others start from the log date and may change it.
    const QString today = DBVarObj->CheckPower(QStringLiteral("W8")) ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                                      : MVars->LogDateText;
    QList<QStringList> rows;
    while (q.next()) {
        const double due = q.value(2).toDouble(), real = q.value(3).toDouble();
        // A row with an amount due and nothing received is still open, so it shows today's date in
        // place of the stored one, and the save then writes that date.
        const bool unpaid = IsZeroAmount(real) && !IsZeroAmount(due);
        rows << QStringList{q.value(0).toString(), unpaid ? today : ymd(q.value(1)), FormatAmt(due), FormatAmt(real),
                            FormatAmt(q.value(4)), QString(), q.value(5).toString().trimmed(), q.value(6).toString(),
                            q.value(7).toString(), q.value(8).toString().trimmed()};
    }
    // Two more than the saved rows: the heading and one blank row for a new receipt.
    resetGrid(int(rows.size()) + 2);
    StringGrid1->blockSignals(true);
    // Survives only when no row was loaded, since the loop below overwrites row 1 with the first
    // saved receipt.
    StringGrid1->SetCells(cDate, 1, today);
    // Each list starts at column 1, hence c - 1. The empty sixth text is the balance, which
    // CalcTotals fills in while its column is shown.
    for (int i = 0; i < rows.size(); ++i)
        for (int c = cOrder; c < kCols; ++c) StringGrid1->SetCells(c, i + 1, rows[i][c - 1]);
    StringGrid1->blockSignals(false);
    // Has to follow resetGrid, whose typeLayout may just have hidden this column.
    if (Type() == QLatin1String("1")) {
        for (const QStringList& r : rows)
            if (r[cRidMark - 1] == QLatin1String("Y")) StringGrid1->SetColWidths(cRidMark, 65);
    }
    // Called by hand because the cells were filled with signals blocked.
    CalcTotals();
    loadAdvances();
}

// For a document's receipts, lists the client's type 4 rows whose money is not used up, a missing
// offset counting as 0. The panel is hidden first, so it stays hidden when the type differs, the
// query fails or nothing is found.
void TSupplierGet_F::loadAdvances() {
    pPreAmt->setVisible(false);
    if (Type() != QLatin1String("1")) return;
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select GetOrder_ID,sGet_Date,sReal_Amt,Rid_Amt,GetCheQue_No,HandleMan,GetRemark from aShouldGet "
                             "where ComUnit_ID=? and Get_ComName=? and EarnType_ID=4 and sReal_Amt<>coalesce(Rid_Amt,0) order by GetOrder_ID"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(Text(QStringLiteral("eClient_ID2")).trimmed());
    if (!q.exec()) return;
    QList<QStringList> rows;
    double pre = 0, rid = 0;
    while (q.next()) {
        pre += q.value(2).toDouble();
        rid += q.value(3).toDouble();
        // The empty third text keeps the columns in step with the titles; that column and the key
        // are hidden below. Advances of 500 with 200 offset and 300 with none add up to 800, 200
        // and 600 in the foot.
        rows << QStringList{q.value(0).toString(), ymd(q.value(1)), QString(), FormatAmt(q.value(2)), FormatAmt(q.value(3)),
                            FormatAmt(q.value(2).toDouble() - q.value(3).toDouble()), q.value(4).toString(), q.value(5).toString(),
                            q.value(6).toString()};
    }
    if (rows.isEmpty()) return;
    StringGridPreAmt->SetRowCount(int(rows.size()) + 1);
    const char* const titles[] = {"", "", "收款日期", "", "预收金额", "抵消金额", "余 额", "发票号", "经手人", "备 注"};
    for (int c = 1; c < 10; ++c) StringGridPreAmt->SetCells(c, 0, QString::fromUtf8(titles[c]));
    for (int i = 0; i < rows.size(); ++i) {
        StringGridPreAmt->SetCells(0, i + 1, QString::number(i + 1));
        for (int c = 1; c < 10; ++c) StringGridPreAmt->SetCells(c, i + 1, rows[i][c - 1]);
    }
    StringGridPreAmt->SetColWidths(1, -1);
    StringGridPreAmt->SetColWidths(3, -1);
    ePre_Amt->setText(FormatAmtSep(pre));
    eRid_Amt->setText(FormatAmtSep(rid));
    eOdd_Amt->setText(FormatAmtSep(pre - rid));
    pPreAmt->setVisible(true);
}

double TSupplierGet_F::cell(int col, int row) const { return StrToFloatSafe(QString(StringGrid1->Cells(col, row)).remove(',')); }

// Adds up the rows that have a date, the same rows that Validate checks and SaveRecord writes.
// Signals are blocked because writing the balance would otherwise call this method again from
// within itself.
void TSupplierGet_F::CalcTotals() {
    double due = 0, real = 0, rid = 0, odd = 0;
    StringGrid1->blockSignals(true);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(cDate, r).trimmed().isEmpty()) continue;
        // An amount out of range is told once, where it is entered or saved, not at every key.
        if (!amountFits(StringGrid1->Cells(cDue, r)) || !amountFits(StringGrid1->Cells(cReal, r))) {
            // Signals must be switched on again before leaving early, or later edits would no
            // longer reach the totals. The foot keeps its last figures meanwhile.
            StringGrid1->blockSignals(false);
            return;
        }
        if (StringGrid1->ColWidths(cOdd) > 0) StringGrid1->SetCells(cOdd, r, FormatAmt(cell(cReal, r) - cell(cRid, r)));
        due += cell(cDue, r);
        real += cell(cReal, r);
        rid += cell(cRid, r);
        odd += cell(cReal, r) - cell(cRid, r);
    }
    StringGrid1->blockSignals(false);
    esGet_Sum->setText(FormatAmtSep(due));
    eReal_Amt->setText(FormatAmtSep(real));
    // With 1,000 due and receipts of 400 and 100 the remainder is 500; it turns negative when more
    // came in than was due.
    eRemain_Amt->setText(FormatAmtSep(StrToFloatSafe(Text(QStringLiteral("esGet_Amt")).remove(',')) - real));
    eRid_Amt2->setText(FormatAmtSep(rid));
    eOdd_Amt2->setText(FormatAmtSep(odd));
}

void TSupplierGet_F::deleteRow() {
    const int r = StringGrid1->Row();
    if (r < 1 || r >= StringGrid1->RowCount()) return;
    // Rows with a key and received money must stay, since their amounts are part of the total that
    // SaveRecord reports for the document.
    if (!StringGrid1->Cells(cOrder, r).isEmpty() && !IsZeroAmount(cell(cReal, r))) {
        ShowWarning(QStringLiteral("当前行已结算过，不能删除！"));
        return;
    }
    if (AskYesNo(QStringLiteral("确实要删除此行吗")) != IDYES) return;
    // The row leaves the grid only: a saved row is then simply not rewritten.
    if (StringGrid1->RowCount() > 2) StringGrid1->removeRow(r - 1);
    else
        for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, r, QString());
    // The rows below have moved up, so their numbers are written again; the totals are then run by
    // hand, as removing a row changes no cell.
    for (int i = 1; i < StringGrid1->RowCount(); ++i) StringGrid1->SetCells(0, i, QString::number(i));
    CalcTotals();
}

// Returns true when something is wrong and the save must stop, and false when all is in order. It
// also rounds the amounts in the grid, so what SaveRecord reads afterwards is what the operator
// sees.
bool TSupplierGet_F::Validate() {
    if (Text(QStringLiteral("eClient_ID2")).trimmed().isEmpty()) {
        Edit(QStringLiteral("eClient_ID2"))->setFocus();
        ShowInfo(QStringLiteral("往来单位不能为空！"));
        return true;
    }
    if (Text(QStringLiteral("eClient_Name")).isEmpty()) {
        ShowError(QStringLiteral("往来单位输入错误！"));
        return true;
    }
    if (StringGrid1->Cells(cDate, 1).trimmed().isEmpty()) {
        StringGrid1->setFocus();
        StringGrid1->setCurrentCell(0, cDate - 1);
        ShowInfo(QStringLiteral("收款日期不能为空！"));
        return true;
    }
    // Turns grid coordinates, which count the heading row and number column, into the table's own,
    // which start one lower. It returns true so that callers can stop the save with the cursor on
    // the faulty cell.
    const auto stopAt = [this](int c, int r) {
        StringGrid1->setFocus();
        StringGrid1->setCurrentCell(r - 1, c - 1);
        return true;
    };
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(cDate, r).trimmed().isEmpty()) continue;
        for (int c : {cDue, cReal}) {
            if (amountFits(StringGrid1->Cells(c, r))) continue;
            ShowError(QStringLiteral("金额输入错误！"));
            return stopAt(c, r);
        }
        // The date must exist and not just look right: 2024-02-30 is refused here.
        if (!QDate::fromString(StringGrid1->Cells(cDate, r).trimmed(), QStringLiteral("yyyy-MM-dd")).isValid()) {
            ShowError(MVars->DateErrorMsg.isEmpty() ? QStringLiteral("日期输入错误！") : MVars->DateErrorMsg);
            return stopAt(cDate, r);
        }
        try {
            CheckTexts(MainDatabase(), QStringLiteral("aShouldGet"), rowTexts(r));
        } catch (const TextTooLong& e) {
            ShowWarning(e.message);
            // The exception names no cell, so the text is recognised by its caption at the start
            // of the message, and the cursor goes to the matching column.
            for (const SavedText& t : rowTexts(r))
                if (e.message.startsWith(t.caption + QStringLiteral("超长"))) return stopAt(columnOfText(t.column), r);
            return true;
        } catch (const SqlError& e) {
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            return true;
        }
        // Rounding comes before the question below, so the operator confirms the value that will
        // be stored.
        for (int c : {cDue, cReal}) roundAmount(c, r);
        for (int c : {cDue, cReal}) {
            // Only an amount in a visible column is asked about, as the operator could not judge
            // or correct a hidden one.
            if (StringGrid1->ColWidths(c) < 0 || cell(c, r) >= 0) continue;
            const QString question = QStringLiteral("第%1行%2为负数（%3），确实要保存吗？")
                                         .arg(r)
                                         .arg(QString::fromUtf8(kTitles[c]), StringGrid1->Cells(c, r));
            if (AskYesNo(question) != IDYES) return stopAt(c, r);
        }
    }
    return false;
}

// An amount cell holds nothing, or a number below the largest amount the window takes.
bool TSupplierGet_F::amountFits(const QString& text) const {
    // Commas are removed first, so "1,234.5" reads as 1234.5. The sign does not matter for the
    // limit, and "nan" or "inf" fail the comparison even though the conversion may accept them.
    const QString t = QString(text).remove(',').trimmed();
    if (t.isEmpty()) return true;
    bool ok = false;
    const double x = t.toDouble(&ok);
    return ok && std::abs(x) < 1e10;
}

// An amount as it will be stored: rounded to the digits the amount format shows.
void TSupplierGet_F::roundAmount(int col, int row) {
    // A blank cell stays blank and does not become zero, and a text that is no valid amount is
    // left for the caller to report.
    if (StringGrid1->Cells(col, row).trimmed().isEmpty() || !amountFits(StringGrid1->Cells(col, row))) return;
    StringGrid1->SetCells(col, row, FormatAmt(RoundAmount(cell(col, row))));
}

// The texts of a receipt row as its columns store them; their limits are counted in GBK bytes
// as the other money windows count theirs.
QList<SavedText> TSupplierGet_F::rowTexts(int row) const {
    QList<SavedText> texts;
    // Titles are spaced out for the grid, so "备 注" becomes "备注" here; Validate compares the error
    // message with this form.
    for (const auto& [col, column, limit] : kRowTexts)
        texts << SavedText{QLatin1String(column), QString::fromUtf8(kTitles[col]).remove(' '), StringGrid1->Cells(col, row), limit};
    return texts;
}

int TSupplierGet_F::columnOfText(const QString& column) const {
    for (const auto& [col, name, limit] : kRowTexts)
        if (column == QLatin1String(name)) return col;
    return cRemark;
}

// Writes each dated row within the caller's transaction: a row with a key updates its record, one
// without is inserted. The received amounts of both kinds are summed along the way for the
// document.
bool TSupplierGet_F::SaveRecord(SqlTransaction& tx, char) {
    const QString unit = DBVarObj->CurComUnitID, client = Text(QStringLiteral("eClient_ID2")).trimmed(), type = Type();
    const QString document = Type() == QLatin1String("1") ? Text(QStringLiteral("eOutListNo")).trimmed() : QString();
    const bool receivable = IsReceivableType();
    // Done before any row is written, and in the same transaction, so it is kept or undone
    // together with the receipts.
    if (type == QLatin1String("2")) EnsureLenderSupplier(tx, unit, Text(QStringLiteral("eClient_Name")), client);
    const double docDue = StrToFloatSafe(Text(QStringLiteral("esGet_Amt")).remove(','));
    const QString seller = Text(QStringLiteral("eCo_Seller"));
    double received = 0;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        const QString date = StringGrid1->Cells(cDate, r).trimmed();
        if (date.isEmpty()) continue;
        // A document's due amount goes on its first row only, so adding up its rows does not count
        // it twice. With 1,000 due and new receipts of 400 and 600 the rows store 1,000 and 0.
        const double due = type == QLatin1String("1") ? (r == 1 ? docDue : 0) : receivable ? cell(cDue, r) : 0;
        received += cell(cReal, r);
        const QString key = StringGrid1->Cells(cOrder, r).trimmed();
        if (!key.isEmpty()) {
            QString sql = QStringLiteral("update aShouldGet set sGet_Date=?");
            QVariantList values{QDate::fromString(date, QStringLiteral("yyyy-MM-dd"))};
            // The due amount of a saved row is rewritten only for receivable types, the only ones
            // that let the operator edit it; for the others the stored value stays.
            if (receivable) {
                sql += QStringLiteral(",sGet_Amt=?");
                values << cell(cDue, r);
            }
            sql += QStringLiteral(",RidMark=?,Rid_Amt=?,GetRemark=?,Get_ComName=?,Cs_Seller=?,GetCheQue_No=?,EarnType_ID=?,sReal_Amt=?,"
                                  "HandleMan=? where ComUnit_ID=? and GetOrder_ID=?");
            // The order must follow the question marks in the statement, with the unit and the key
            // last for its condition.
            values << StringGrid1->Cells(cRidMark, r) << cell(cRid, r) << StringGrid1->Cells(cRemark, r) << client << seller
                   << StringGrid1->Cells(cInvoice, r) << type.toInt() << cell(cReal, r) << StringGrid1->Cells(cHandle, r) << unit
                   << key.toInt();
            tx.Exec(sql, values);
            continue;
        }
        MoneyRow g;
        g.party = client;
        g.cheque = StringGrid1->Cells(cInvoice, r);
        g.date = date;
        g.due = due;
        g.remark = StringGrid1->Cells(cRemark, r);
        g.type = type.toInt();
        g.real = cell(cReal, r);
        g.handleMan = StringGrid1->Cells(cHandle, r);
        // Stands for a receipt that belongs to no document.
        g.document = document.isEmpty() ? QStringLiteral("-1") : document;
        g.ridMark = StringGrid1->Cells(cRidMark, r);
        g.seller = seller;
        InsertMoneyRow(tx, kReceiptSide, unit, g);
    }
    // Passes the total over all dated rows and not just the new money: with 400 saved and 600
    // added it is 1,000. Saving the same rows again therefore gives the same figure.
    if (!document.isEmpty()) SetDocumentPaid(tx, kReceiptSide, unit, document, received);
    return true;
}

// Keeps the type and client for the next entry and asks ToIdle to start it, so receipts can be
// entered one after another.
void TSupplierGet_F::AfterSave(char) {
    lastType_ = Type();
    lastClient_ = Text(QStringLiteral("eClient_ID2")).trimmed();
    restart_ = true;
}

void TSupplierGet_F::ToIdle() {
    TRecordWindow::ToIdle();
    resetGrid(2);
    StringGrid1->setEnabled(false);
    pPreAmt->setVisible(false);
    // The flag is cleared as it is read, before btnAddClick runs, so a save restarts the entry
    // once and a return to idle without a save stays idle.
    if (std::exchange(restart_, false)) btnAddClick();
}

namespace {
// Registers the window by name during static initialisation. The factory goes straight into a new
// entry, and a title from the role replaces the one set by the constructor.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSupplierGet_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSupplierGet_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        w->btnAddClick();
        return w;
    });
    return true;
}();
}  // namespace
