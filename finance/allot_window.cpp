// The money windows of both sides: the party's open documents in a list to mark, the
// allocation grid one row per listed document, and the three amounts; the save is one
// transaction.
#include "finance/allot_window.h"

#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/entry_grid.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"
#include "finance/invoice_register.h"
#include "finance/money_rows.h"
#include "platform/dialog_host.h"

#include <QDate>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

namespace {
// Indexed by grid column. The blanks at the date, paid amount and seller columns are filled by
// resetGrid(), which also rewords the due column, because those titles depend on the side or on a
// parameter.
const char* const kGridTitles[] = {"", "", "业务单号", "", "应收金额", "", "抵消金额", "余 额", "发票号", "经手人", "备 注", "抵消标记", ""};

QString text(const QString& s) { return s.trimmed(); }
QString u(const char* s) { return QString::fromUtf8(s); }

// Text colours and alignments of the allocation grid's columns 1 to 12.
QList<ColumnLook> gridStyles() {
    const QColor navy(0, 0, 128), green(0, 128, 0), red(Qt::red);
    const Qt::Alignment l = Qt::AlignLeft | Qt::AlignVCenter, r = Qt::AlignRight | Qt::AlignVCenter;
    return {{l, navy}, {l, {}}, {l, green}, {r, green}, {r, navy}, {r, red}, {r, {}}, {l, {}}, {l, {}}, {l, {}}, {Qt::AlignCenter, red}, {l, {}}};
}

// How much a typed cell holds, in GBK bytes: what its column of the rows keeps.
int typedLimit(int col) {
    // The limits count bytes, so a Chinese character takes two: the handler's 20 hold ten of them.
    // The default serves the remark, the one other column CanSelectCell() opens to typing.
    switch (col) {
    case TAllotWindow::cInvoice: return 15;
    case TAllotWindow::cHandle: return 20;
    case TAllotWindow::cSeller: return 10;
    default: return 200;
    }
}

}  // namespace

TAllotWindow::TAllotWindow(const AllotWindowSpec& spec, QWidget* parent) : TRecordWindow(spec.fields, parent), spec_(spec) {
    setObjectName(QLatin1String(spec.objectName));
    const QString money = u(spec.side->money);
    setWindowTitle(MVars->FormCaption.isEmpty() ? money + QStringLiteral("录入") : MVars->FormCaption);
    btnAdd->setText(u(spec.addWord) + QStringLiteral("&A"));
    btnQry->setText(QStringLiteral("查询/修改&F"));
    btnModify->setVisible(false);
    btnDel->setVisible(false);
    btnHistory = new QPushButton(pBack);
    btnHistory->setFocusPolicy(Qt::TabFocus);
    btnHistory->setVisible(false);
    // Beside the party's name, in its cell: the name keeps what is left of it.
    PlaceBeside(Edit(QLatin1String(spec.nameEdit)), btnHistory);
    buildLists();
    Edit(QLatin1String(spec.partyEdit))->setReadOnly(true);
    Edit(QLatin1String(spec.dateEdit))->setText(MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")));
    // The cast is unchecked: the field the spec names as partyEdit must have been built as a
    // TComboSMEdit by the base window, or the button signal below has nothing valid to connect to.
    auto* party = static_cast<TComboSMEdit*>(Edit(QLatin1String(spec.partyEdit)));
    // The history button stands beside a party chosen or loaded, and goes with him.
    connect(party, &QLineEdit::textChanged, this, [this](const QString& code) { btnHistory->setVisible(HistoryShownFor(code.trimmed())); });
    connect(party, &TComboSMEdit::ButtonClick, this, [this] {
        if (PickParty()) ChooseParty(CodeResult.Code(), CodeResult.Name());
        UserPrompts().SetFunctionCaption(windowTitle());
    });
    // A number typed in the header is copied to the marked rows, known by a date and a paid amount
    // other than zero. textEdited fires for the user's typing and not for setText(), so loading a
    // saved record leaves the rows' own numbers alone.
    connect(Edit(QStringLiteral("eInvoice_No")), &QLineEdit::textEdited, this, [this](const QString& no) {
        for (int r = 1; r < StringGrid1->RowCount(); ++r)
            if (!text(StringGrid1->Cells(cDate, r)).isEmpty() && StrToFloatSafe(StringGrid1->Cells(cReal, r)) != 0)
                StringGrid1->SetCells(cInvoice, r, no);
    });
    setKind('A');
    SetOprHint(QString());
    SetEditState(true);
}

// The button goes to the end of the bar, whose layout must be a QHBoxLayout. LoadForModify() hides
// the bar's other buttons, so one that has to stay there needs the property keptOnModify set to
// some value.
QPushButton* TAllotWindow::AddBarButton(const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, Panel1);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::TabFocus);
    static_cast<QHBoxLayout*>(Panel1->layout())->addWidget(b);
    return b;
}

QString TAllotWindow::PartyCode() const { return text(Text(QLatin1String(spec_.partyEdit))); }
QString TAllotWindow::PartyName() const { return Text(QLatin1String(spec_.nameEdit)); }

// Builds the pane with the three amounts and the document list, then the allocation grid below it.
// The constructor must call this before setKind(), which writes to lThisSum. Document n of the
// list, counted from 0, belongs to grid row n + 1, and ToggleBill() and both loaders rely on that.
void TAllotWindow::buildLists() {
    pComeInfor = new QWidget(pBack);
    pOut = new QWidget(this);
    pOut->setObjectName(QStringLiteral("pOut"));
    auto* amounts = new QHBoxLayout;
    auto amountEdit = [this, amounts](QLabel*& label, const QString& caption, const char* name, bool readOnly) {
        label = new QLabel(caption, pOut);
        auto* e = new QLineEdit(pOut);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(readOnly);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amounts->addWidget(label);
        amounts->addWidget(e, 1);
        return e;
    };
    QLabel *lHave = nullptr, *lRemain = nullptr;
    eThisSum = amountEdit(lThisSum, u(spec_.moneyCaption), "eThisSum", false);
    // The pattern limits which characters can be typed, not their order, so "1-2" passes it.
    // Leaving the field parses the text and writes it back formatted; an empty field stays empty.
    eThisSum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]*")), eThisSum));
    connect(eThisSum, &QLineEdit::textEdited, this, [this] { CalcRemain(); });
    connect(eThisSum, &QLineEdit::editingFinished, this, [this] {
        if (!eThisSum->text().isEmpty()) setAmount(eThisSum, amount(eThisSum));
    });
    // Typed without its thousands separators, shown with them again when left.
    eThisSum->installEventFilter(this);
    lThisSum->setObjectName(QStringLiteral("lThisSum"));
    eHaveSum = amountEdit(lHave, QStringLiteral("冲抵金额"), "eHaveSum", true);
    eRemainSum = amountEdit(lRemain, QStringLiteral("剩余金额"), "eRemainSum", true);
    eRemainSum->setStyleSheet(QStringLiteral("color: red"));

    dxTreeList1 = new QTreeWidget(pOut);
    dxTreeList1->setObjectName(QStringLiteral("dxTreeList1"));
    dxTreeList1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    dxTreeList1->setRootIsDecorated(false);
    const bool receivable = spec_.side == &kReceiptSide;
    dxTreeList1->setHeaderLabels({QStringLiteral("业务单号"), QStringLiteral("业务日期"), SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle,
                                  QStringLiteral("录入人"), receivable ? QStringLiteral("应收金额") : QStringLiteral("应付金额"), QStringLiteral("标记"),
                                  QStringLiteral("已开发票号")});
    dxTreeList1->setColumnHidden(lSeller, !spec_.sellers);
    dxTreeList1->setColumnHidden(lInvoices, !spec_.sellers);
    dxTreeList1->setEnabled(false);
    // Filling the list by code raises this signal too. filling_ keeps those changes from running
    // ToggleBill(), which would book or give back amounts the loader sets itself.
    connect(dxTreeList1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (filling_ || column != lMark) return;
        ToggleBill(dxTreeList1->indexOfTopLevelItem(item), item->checkState(lMark) == Qt::Checked);
    });

    StringGrid1 = new TStringGrid(kCols, 6, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The grid's own editors are off: keys come through eventFilter() to gridKeyPress(), which
    // applies the column rules and the byte limits before a cell changes.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetColumnLookList(StringGrid1, gridStyles());
    Entry = new TEntryGrid(StringGrid1, [this](int c, int r) { return CanSelectCell(c, r); });
    StringGrid1->installEventFilter(this);
    resetGrid(6);

    auto* outColumn = new QVBoxLayout(pOut);
    outColumn->setContentsMargins(4, 0, 4, 0);
    outColumn->addLayout(amounts);
    outColumn->addWidget(dxTreeList1, 1);
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setStretchFactor(pBack, 0);
    column->addWidget(pOut);
    column->addWidget(StringGrid1, 1);
    fitOutPane();
}

// The list grows with its documents, within bounds, and the grid takes the rest; a reopened
// prepayment line takes more room still, as far as the window leaves the grid its rows.
void TAllotWindow::fitOutPane() {
    const int n = dxTreeList1->topLevelItemCount();
    // Up to five documents fit the minimum, as 5 * 18 + 98 = 188. Six give 206, and twelve give
    // 314, which the clamp below cuts to 300. A prepayment line adds 106 before the clamp, so one
    // such line alone gives 294.
    int height = n > 2 ? n * 18 + 98 : 188;
    if (!dxTreeList1->findItems(u(spec_.side->prepayment), Qt::MatchExactly, lNo).isEmpty()) height += 106;
    pOut->setMinimumHeight(188);
    pOut->setMaximumHeight(std::clamp(height, 188, 300));
}

// resetGrid() hides a column by giving it width -1, so a hidden seller column refuses typing here
// as well. Row 0 is the header. Whether the window is in a state to be edited is tested apart from
// this, through ActionCode.
bool TAllotWindow::CanSelectCell(int col, int row) const {
    if (row < 1 || StringGrid1->ColWidths(col) < 0) return false;
    return col == cInvoice || col == cHandle || col == cRemark || col == cSeller;
}

bool TAllotWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eThisSum) {
        // The commas go when the field is entered and come back through editingFinished. The event
        // itself is passed on, since the edit still needs it to take the focus.
        if (event->type() == QEvent::FocusIn && !eThisSum->isReadOnly()) eThisSum->setText(eThisSum->text().remove(QLatin1Char(',')));
        return false;
    }
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The window's own keys (F5 saves, Esc cancels) pass on.
        if (k->key() == Qt::Key_Escape || (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12)) return false;
        gridKeyPress(k);
        return true;
    }
    return TRecordWindow::eventFilter(watched, event);
}

// Every key not passed on by eventFilter() ends here. Delete empties an editable cell and
// Backspace takes its last character; other keys without a printable character, and Delete where
// editing is barred, go to arrowMove(). Text typed with Ctrl or Alt held does not count as typing.
void TAllotWindow::gridKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return gridEnter();
    const QString typed = e->text();
    const bool typing = !typed.isEmpty() && typed.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool back = e->key() == Qt::Key_Backspace;
    if (!typing && !back) {
        if (e->key() == Qt::Key_Delete && ActionCode != '0' && CanSelectCell(c, r)) StringGrid1->SetCells(c, r, QString());
        else Entry->arrowMove(e->key(), true);
        return;
    }
    if (ActionCode == '0' || !CanSelectCell(c, r)) return;
    if (back) return Entry->eraseLastChar();
    // The length is taken of the cell as it would become, and a key that would pass the limit is
    // dropped whole, so no character is cut in half. With 14 bytes in the invoice cell a digit
    // still fits, a Chinese character does not.
    if (GbkLength(Entry->typedBase() + typed) > typedLimit(c)) return;
    Entry->typeIntoCell(typed);
}

// Enter walks the editable cells. In an empty handler cell it first puts in the operator's name
// and stays, so a second Enter moves on. From a row's last stop it goes to the invoice cell of the
// next row; on the last row std::min keeps it in that row.
void TAllotWindow::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == cHandle && text(StringGrid1->Cells(c, r)).isEmpty()) {
        StringGrid1->SetCells(c, r, CurOperator.OperatorName);
        return;
    }
    if (c == cRemark || c == cRidMark || c == cSeller || (c == cHandle && StringGrid1->ColWidths(cRemark) < 0)) {
        Entry->focusCell(cInvoice, std::min(r + 1, StringGrid1->RowCount() - 1));
        return;
    }
    Entry->stepRight();
}

void TAllotWindow::EnterIn(QLineEdit* edit) {
    // An enabled list means a party's documents have been loaded, so Enter goes on to marking
    // them; before that the base window decides where it goes.
    if (edit->objectName() == QLatin1String(spec_.partyEdit) && dxTreeList1->isEnabled()) return dxTreeList1->setFocus();
    TRecordWindow::EnterIn(edit);
}

QString TAllotWindow::FocusedDocument() const {
    const QTreeWidgetItem* node = dxTreeList1->currentItem();
    return node ? text(node->text(lNo)) : QString();
}

// Sets the row count, header included, and empties the cells below the header. Titles and widths
// are worked out anew on each call, so whatever IsOffset() depends on must be set first: the
// loaders and ToIdle() call setKind() before this.
void TAllotWindow::resetGrid(int rows) {
    StringGrid1->SetRowCount(rows);
    const bool receivable = spec_.side == &kReceiptSide;
    for (int c = 1; c < kCols; ++c) {
        QString title = u(kGridTitles[c]);
        if (c == cDate) title = receivable ? QStringLiteral("收款日期") : QStringLiteral("付款日期");
        if (c == cDue) title = receivable ? QStringLiteral("应收金额") : QStringLiteral("应付金额");
        if (c == cReal) title = receivable ? QStringLiteral("实收金额") : QStringLiteral("实付金额");
        if (c == cSeller) title = SysPara.SellerTitle;
        StringGrid1->SetCells(c, 0, title);
        for (int r = 1; r < rows; ++r) StringGrid1->SetCells(c, r, QString());
    }
    for (int r = 1; r < rows; ++r) StringGrid1->SetCells(0, r, QString::number(r));
    // Hidden, yet still holding data: Current() reads the due amount back from its cell when
    // saving.
    for (int c : {cOrder, cDue, cOdd}) StringGrid1->SetColWidths(c, -1);
    StringGrid1->SetColWidths(cRid, IsOffset() ? 70 : -1);
    StringGrid1->SetColWidths(cRidMark, IsOffset() ? 60 : -1);
    StringGrid1->SetColWidths(cSeller, spec_.sellers && SysPara.ViewSeller.on() ? 80 : -1);
}

// Kind 'B' settles documents from the party's prepayment, so no cheque, invoice number or date is
// asked for. The hidden edits keep their text, and Validate() and Current() still read it. Kind
// 'A' is money entered now.
void TAllotWindow::setKind(char type) {
    type_ = type;
    lThisSum->setText(type == 'B' ? u(spec_.side->prepayment) : u(spec_.moneyCaption));
    for (const char* name : {"eCheQue_No", "eInvoice_No", spec_.dateEdit}) {
        Edit(QLatin1String(name))->setVisible(type != 'B');
        Label(QLatin1String(name))->setVisible(type != 'B');
    }
}

// The window works with amounts as the text of their edits, so the separators must go before
// parsing: "1,234.50" gives 1234.5. A null edit counts as 0.
double TAllotWindow::amount(const QLineEdit* e) const { return e ? StrToFloatSafe(QString(e->text()).remove(',')) : 0; }

void TAllotWindow::setAmount(QLineEdit* e, double x) { e->setText(FormatAmtSep(x)); }

// The base window writes its hint first; an empty word then has it replaced by the instruction to
// press the add button. The order matters, as the base call would otherwise overwrite it.
void TAllotWindow::SetOprHint(const QString& word) {
    TRecordWindow::SetOprHint(word);
    if (word.isEmpty()) pOprHint->setText(QStringLiteral("录入请点击%1按钮").arg(u(spec_.addWord)));
}

void TAllotWindow::btnAddClick() {
    ActionCode = 'A';
    SetOprHint(u(spec_.addWord));
    SetEditState(false);
    QLineEdit* party = Edit(QLatin1String(spec_.partyEdit));
    party->setEnabled(true);
    if (auto* k = qobject_cast<TComboSMEdit*>(party)) k->Button->setVisible(true);
    if (isVisible()) party->setFocus();
}

// Both edits must be filled before LoadOpenBills(), which takes the party from them and does
// nothing while the name is empty. Setting the code also updates the history button through
// textChanged.
void TAllotWindow::ChooseParty(const QString& code, const QString& name) {
    Edit(QLatin1String(spec_.partyEdit))->setText(code.trimmed());
    Edit(QLatin1String(spec_.nameEdit))->setText(name);
    LoadOpenBills();
}

// Settles first where the money comes from, then lists the party's unsettled documents. btnOK is
// off from the start, so leaving early, by cancelling the amount or giving one that cannot be
// read, leaves nothing to save.
void TAllotWindow::LoadOpenBills() {
    if (PartyName().isEmpty()) return;
    const MoneySide& s = *spec_.side;
    EnableByTag(pBack, false, 0);
    Edit(QLatin1String(spec_.partyEdit))->setReadOnly(true);
    btnOK->setEnabled(false);
    const QString unit = DBVarObj->CurComUnitID, party = PartyCode();
    const QString prepayment = u(s.prepayment);
    // What is left of the party's prepayments: the money received or paid in advance less what was
    // already offset. Rows of 500 and 300 with 200 offset on the first leave 600. coalesce lets a
    // row never offset count in full.
    const double balance = StrToFloatSafe(SqlValue(
        QStringLiteral("select sum(%1-coalesce(%2,0)) from %3 where ComUnit_ID=? and %4=%5 and %6=?")
            .arg(s.Col(s.rowReal), s.Col(s.rowRid), s.Col(s.rows), s.Col(s.rowType))
            .arg(s.prepaymentType)
            .arg(s.Col(s.rowParty)),
        {unit, party}));
    if (balance > 0.005 && AskYesNo(QStringLiteral("该%1有%2 %3 ，要抵消%2吗？").arg(u(spec_.partyWord), prepayment, FormatAmtSep(balance))) ==
                               IDYES) {
        // The whole balance becomes the sum to allot. btnOK stays off on this path until a
        // document is found below, because an offset needs something to offset against.
        setKind('B');
        setAmount(eThisSum, balance);
    } else {
        setKind('A');
        QInputDialog box(this);
        box.setWindowTitle(u(spec_.moneyCaption));
        box.setLabelText(QStringLiteral("请输入") + u(spec_.moneyCaption));
        if (box.exec() != QDialog::Accepted) return;
        const QString answer = box.textValue();
        if (answer.trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("请输入%1！").arg(u(spec_.moneyCaption)));
            return;
        }
        bool ok = false;
        const double x = QString(answer).remove(',').trimmed().toDouble(&ok);
        if (!ok) {
            ShowError(QStringLiteral("输入错误，请输入正确的金额！"));
            return;
        }
        setAmount(eThisSum, x);
        // Entered money can be saved without a single open document; Validate() then asks about
        // turning all of it into the remainder.
        btnOK->setEnabled(true);
    }
    filling_ = true;
    dxTreeList1->clear();
    dxTreeList1->setEnabled(true);
    eHaveSum->clear();
    // Nothing is marked yet, so the whole sum remains.
    eRemainSum->setText(eThisSum->text());
    QSqlQuery q(MainDatabase());
    // A document is open while its due and paid amounts differ, so credits with a negative rest
    // are listed too. Where the side has no seller column an empty literal takes its place, which
    // keeps the result's positions fixed for the reads below.
    q.prepare(QStringLiteral("select a.%1,a.%2,%3,a.Input_Man,(a.%4-a.%5) as Owe_Amt from %6 a where a.%7 and a.%4<>a.%5 and "
                             "a.ComUnit_ID=? and a.%8=? order by a.%2,a.%1")
                  .arg(s.Col(s.docNo), s.Col(s.docDate), *s.docSeller ? QStringLiteral("a.") + s.Col(s.docSeller) : QStringLiteral("''"),
                       s.Col(s.docDue), s.Col(s.docPaid), s.Col(s.documents), s.Col(s.docFirstRow), s.Col(s.docParty)));
    q.addBindValue(unit);
    q.addBindValue(party);
    if (!q.exec()) ReportSqlError(q.lastQuery(), q.lastError().text());
    while (q.next()) {
        QTreeWidgetItem* node = addNode(q.value(0).toString().trimmed(), q.value(1).toDate().toString(QStringLiteral("yyyy-MM-dd")),
                                        q.value(2).toString(), q.value(4).toDouble(), false);
        node->setText(lInputMan, q.value(3).toString());
        if (spec_.sellers) node->setText(lInvoices, GetInvoiceNos(node->text(lNo)));
    }
    filling_ = false;
    const int n = dxTreeList1->topLevelItemCount();
    // One row per document plus the header, and never fewer than one empty row: three documents
    // make four rows, none makes two.
    resetGrid(std::max(2, n + 1));
    fitOutPane();
    if (n == 0) return;
    btnOK->setEnabled(true);
    // This right restricts instead of allowing: a user for whom the check holds cannot change the
    // date. An empty name in the spec means no such restriction.
    if (*spec_.dateRestriction && DBVarObj->CheckPower(QLatin1String(spec_.dateRestriction)))
        Edit(QLatin1String(spec_.dateEdit))->setEnabled(false);
}

// A document of the list, its amount standing right as the grid's amounts do.
QTreeWidgetItem* TAllotWindow::addNode(const QString& no, const QString& date, const QString& seller, double owe, bool marked) {
    // Passing the tree as parent appends the item at once, so the calls below already raise
    // itemChanged. Callers must hold filling_ while adding, or setting the check state would reach
    // ToggleBill().
    auto* node = new QTreeWidgetItem(dxTreeList1);
    node->setText(lNo, no);
    node->setText(lDate, date);
    node->setText(lSeller, seller);
    node->setText(lOwe, FormatAmt(owe));
    node->setTextAlignment(lOwe, Qt::AlignRight | Qt::AlignVCenter);
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    node->setCheckState(lMark, marked ? Qt::Checked : Qt::Unchecked);
    return node;
}

// Marking allots the document's open amount, or what is left of the sum if that is less. With 1000
// to allot, marking 600 books 600. Marking 700 next brings have to 1300, so real becomes 1000 -
// (1300 - 700) = 400 and have is set to 1000. A further positive document then gets a row with 0.
// Unmarking the second gives back its 400, not its 700.
void TAllotWindow::ToggleBill(int node, bool mark) {
    QTreeWidgetItem* item = dxTreeList1->topLevelItem(node);
    if (!item) return;
    const int r = node + 1;
    double have = amount(eHaveSum);
    if (mark) {
        const double q = StrToFloatSafe(QString(item->text(lOwe)).remove(','));
        have += q;
        double real = q;
        const double total = amount(eThisSum);
        if (total - have < -0.005) {
            real = total - (have - q);
            have = total;
        }
        StringGrid1->SetCells(cOutNo, r, item->text(lNo));
        StringGrid1->SetCells(cDate, r, MVars->LogDateText);
        StringGrid1->SetCells(cDue, r, FormatAmt(q));
        StringGrid1->SetCells(cReal, r, FormatAmt(real));
        StringGrid1->SetCells(cHandle, r, CurOperator.OperatorName);
        StringGrid1->SetCells(cSeller, r, item->text(lSeller));
        StringGrid1->SetCells(cInvoice, r, spec_.sellers ? item->text(lInvoices) : Text(QStringLiteral("eInvoice_No")));
        if (IsOffset()) {
            StringGrid1->SetCells(cRid, r, FormatAmt(real));
            StringGrid1->SetCells(cRidMark, r, QStringLiteral("Y"));
        }
    } else {
        // The paid cell is read before the loop empties it. Once the document number is gone,
        // Current() skips the row.
        have -= StrToFloatSafe(StringGrid1->Cells(cReal, r));
        for (int c : {cOutNo, cDate, cDue, cReal, cRid, cInvoice, cHandle, cRidMark, cSeller}) StringGrid1->SetCells(c, r, QString());
    }
    setAmount(eHaveSum, have);
    CalcRemain();
}

// Lowering the sum after marking leaves the rows as they are: 1000 allotted and 800 typed gives
// -200. Validate() refuses to save that until documents are unmarked or the sum is raised.
void TAllotWindow::CalcRemain() { setAmount(eRemainSum, amount(eThisSum) - amount(eHaveSum)); }

// Gathers what the widgets hold into the record WriteAllotment() takes. Rows without a document
// number are unmarked and left out. OldNo without a number in it gives oldNo 0.
Allotment TAllotWindow::Current() const {
    Allotment r;
    r.side = spec_.side;
    r.unit = DBVarObj->CurComUnitID;
    r.party = PartyCode();
    r.date = text(Text(QLatin1String(spec_.dateEdit)));
    r.amount = amount(eThisSum);
    r.cheque = Text(QStringLiteral("eCheQue_No"));
    r.invoice = Text(QStringLiteral("eInvoice_No"));
    r.remark = Text(QStringLiteral("eRemark"));
    r.type = type_;
    r.oldNo = OldNo.toInt();
    for (int row = 1; row < StringGrid1->RowCount(); ++row) {
        AllotRow c;
        c.document = text(StringGrid1->Cells(cOutNo, row));
        // The prepayment line shows a word in the list and the grid but is stored as document -1.
        // LoadForModify() makes the opposite change, so the two must stay in step.
        if (c.document == u(spec_.side->prepayment)) c.document = QStringLiteral("-1");
        c.date = text(StringGrid1->Cells(cDate, row));
        c.due = StrToFloatSafe(QString(StringGrid1->Cells(cDue, row)).remove(','));
        c.real = StrToFloatSafe(QString(StringGrid1->Cells(cReal, row)).remove(','));
        c.invoice = StringGrid1->Cells(cInvoice, row);
        c.handleMan = StringGrid1->Cells(cHandle, row);
        c.remark = StringGrid1->Cells(cRemark, row);
        c.seller = StringGrid1->Cells(cSeller, row);
        if (!c.document.isEmpty()) r.rows << c;
    }
    return r;
}

// Returns true when the save must stop, after telling the user why or after a question not
// answered Yes; false lets it go on. Differences of up to 0.005 either way count as nothing, so
// rounding in the shown amounts neither blocks a save nor raises the remainder question.
bool TAllotWindow::Validate() {
    const QString date = text(Text(QLatin1String(spec_.dateEdit)));
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        ShowError(MVars->DateErrorMsg.isEmpty() ? QStringLiteral("日期输入错误！") : MVars->DateErrorMsg);
        Edit(QLatin1String(spec_.dateEdit))->setFocus();
        return true;
    }
    if (d > MVars->LogDate &&
        AskWarning(QStringLiteral("%1 大于 系统日期%2，保存吗？").arg(u(spec_.dateWord), MVars->LogDateText)) != IDYES)
        return true;
    if (PartyCode().isEmpty()) {
        ShowInfo(u(spec_.partyWord) + QStringLiteral("不能为空！"));
        return true;
    }
    if (PartyName().isEmpty()) {
        ShowError(u(spec_.partyWord) + QStringLiteral("输入错误！"));
        return true;
    }
    if (amount(eRemainSum) < -0.005) {
        ShowWarning(QStringLiteral("剩余金额不足，请重新标记！"));
        dxTreeList1->setFocus();
        return true;
    }
    // At most thirteen digits before the decimal point, for negative sums as well.
    if (std::abs(amount(eThisSum)) > 9999999999999.0) {
        ShowError(QStringLiteral("金额输入错误！"));
        eThisSum->setFocus();
        return true;
    }
    const double rest = amount(eRemainSum);
    // This asks for consent and changes no row; the full sum and the allotted rows both go into
    // Current(), and the difference between them is the remainder.
    if (rest > 0.005 &&
        AskYesNo(QStringLiteral("剩余金额 %1 将被自动转为%2，保存吗？").arg(eRemainSum->text(), u(spec_.remainderWord))) != IDYES)
        return true;
    return false;
}

// A refusal by WriteAllotment() becomes a warning and a false result. Other exceptions pass to the
// caller, which owns the transaction; this method neither commits nor rolls back.
bool TAllotWindow::SaveRecord(SqlTransaction& tx, char) {
    try {
        WriteAllotment(tx, Current());
    } catch (const AllotRefused& e) {
        ShowWarning(e.message);
        return false;
    }
    return true;
}

void TAllotWindow::AfterSave(char) {
    DBVarObj->DataChanged = true;
    // Tells the next ToIdle() that it follows a save and not a cancel, so this has to run before
    // it.
    restart_ = true;
}

// Clears the window after a save as after a cancel; the two part at restart_. The kind goes back
// to 'A' before the grid is rebuilt, so the offset columns of a finished offset do not linger.
void TAllotWindow::ToIdle() {
    TRecordWindow::ToIdle();
    filling_ = true;
    dxTreeList1->clear();
    filling_ = false;
    dxTreeList1->setEnabled(false);
    for (QLineEdit* e : {eThisSum, eHaveSum, eRemainSum}) e->clear();
    Edit(QLatin1String(spec_.dateEdit))->setText(MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")));
    setKind('A');
    resetGrid(2);
    fitOutPane();
    // The flag is taken and reset in one step, so a later cancel does not start a new entry by
    // itself.
    const bool saved = std::exchange(restart_, false);
    if (!saved) return;
    // After a save the window waits for the next party; a modify is done.
    if (modify_) CloseFunctionWindow(this);
    else btnAddClick();
}

// Turns a fresh window into one for changing record no. A missing header returns false before
// anything on the window is touched. The party is joined from the left, so a record whose party no
// longer exists still loads, with an empty name that Validate() will not accept.
bool TAllotWindow::LoadForModify(int no) {
    const MoneySide& s = *spec_.side;
    QSqlQuery h(MainDatabase());
    h.prepare(QStringLiteral("select a.%1,c.%2,a.%3,a.%4,a.CheQue_No,a.Invoice_No,a.Remark,a.%5 from %6 a left join %7 c on c.%8=a.%1 and "
                             "c.ComUnit_ID=a.ComUnit_ID where a.ComUnit_ID=? and a.%9=?")
                  .arg(s.Col(s.party), s.Col(s.partyName), s.Col(s.date), s.Col(s.amount), s.Col(s.type), s.Col(s.header), s.Col(s.partyTable),
                       s.Col(s.partyKey), s.Col(s.number)));
    h.addBindValue(DBVarObj->CurComUnitID);
    h.addBindValue(no);
    if (!h.exec() || !h.next()) return false;
    modify_ = true;
    ActionCode = 'E';
    OldNo = QString::number(no);
    setWindowTitle(QStringLiteral("修改%1录入明细").arg(u(s.money)));
    setObjectName(QLatin1String(spec_.objectName) + QStringLiteral("_1"));
    HideListButtons();
    for (QPushButton* b : Panel1->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b != btnOK && b != btnCancel && b != btnExit && b->property("keptOnModify").isNull()) b->setVisible(false);
    // The reopened instance does one thing, so it shows no hint of what to press.
    pOprHint->setVisible(false);
    SetEditState(false);
    EnableByTag(pBack, false, 0);
    QLineEdit* party = Edit(QLatin1String(spec_.partyEdit));
    party->setEnabled(false);
    party->setText(h.value(0).toString().trimmed());
    Edit(QLatin1String(spec_.nameEdit))->setText(h.value(1).toString());
    Edit(QLatin1String(spec_.dateEdit))->setText(h.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    Edit(QStringLiteral("eCheQue_No"))->setText(h.value(4).toString());
    Edit(QStringLiteral("eInvoice_No"))->setText(h.value(5).toString());
    Edit(QStringLiteral("eRemark"))->setText(h.value(6).toString());
    // A modified offset stays an offset: its consumption is given back and taken again.
    setKind(h.value(7).toString().trimmed() == QLatin1String("B") ? 'B' : 'A');
    // Put back after setKind(), which labels the sum with the prepayment word for kind 'B'.
    lThisSum->setText(u(spec_.moneyCaption));
    setAmount(eThisSum, h.value(3).toDouble());
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select %1,%2,%3,%4,%5,%6,%7,HandleMan,%8,%9,%10 from %11 where ComUnit_ID=? and %12=? order by %1")
                  .arg(s.Col(s.rowKey), s.Col(s.rowDocument), s.Col(s.rowDate), s.Col(s.rowDue), s.Col(s.rowReal), s.Col(s.rowRid),
                       s.Col(s.rowCheque), s.Col(s.rowRemark), s.Col(s.rowRidMark), s.HasSeller() ? s.Col(s.rowSeller) : QStringLiteral("''"),
                       s.Col(s.rows), s.Col(s.number)));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(no);
    q.exec();
    QList<QStringList> rows;
    while (q.next()) {
        QStringList r;
        // The values keep the order of the select: 0 key, 1 document, 2 date, 3 due, 4 real, 5
        // offset, 6 the cheque column, 7 handler, 8 remark, 9 offset mark, 10 seller. The date is
        // then rewritten in the form the grid shows.
        for (int i = 0; i < 11; ++i) r << q.value(i).toString().trimmed();
        r[2] = q.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (r[1] == QLatin1String("-1")) r[1] = u(s.prepayment);
        rows << r;
    }
    filling_ = true;
    dxTreeList1->clear();
    dxTreeList1->setEnabled(true);
    resetGrid(std::max(2, int(rows.size()) + 1));
    double have = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        const double real = StrToFloatSafe(r[4]);
        // Added already marked, with filling_ held, so the loop itself fills the grid row and sums
        // up have. The list shows the booked amount as owed, so unmarking and marking again allots
        // up to that amount.
        addNode(r[1], r[2], r[10], real, true);
        // In the order of the grid's columns from cOrder on, which is why column c takes cells[c -
        // 1]. A column added to the grid needs its entry here at the same place.
        const QString cells[] = {r[0], r[1], r[2], FormatAmt(real), FormatAmt(real), FormatAmt(StrToFloatSafe(r[5])),
                                 QString(), r[6], r[7], r[8], r[9], r[10]};
        for (int c = cOrder; c < kCols; ++c) StringGrid1->SetCells(c, i + 1, cells[c - 1]);
        have += real;
    }
    filling_ = false;
    fitOutPane();
    setAmount(eHaveSum, have);
    CalcRemain();
    btnOK->setEnabled(true);
    return true;
}

// Meant to follow LoadForModify(), which fills the window and leaves it open for editing.
// ActionCode '0' is what makes gridKeyPress() refuse typing and deleting, while the arrows still
// move through the grid.
void TAllotWindow::ToBrowse() {
    setWindowTitle(QStringLiteral("浏览%1录入明细").arg(u(spec_.side->money)));
    btnOK->setVisible(false);
    btnCancel->setVisible(false);
    DisableByTag(pBack, false, 0);
    dxTreeList1->setEnabled(false);
    ActionCode = '0';
}

void RegisterAllotmentReopener(const QString& name, const MoneySide& s, const std::function<TAllotWindow*()>& make) {
    // The side is captured by reference and used whenever a record is reopened, so it must live as
    // long as the registration; make is copied.
    RegisterReopener(name, [&s, make](const ReopenRequest& r) {
        const int no = r.documentNo.toInt();
        const QString inputMan = SqlValue(QStringLiteral("select Input_Man from %1 where ComUnit_ID=? and %2=?").arg(s.Col(s.header), s.Col(s.number)),
                                                 {DBVarObj->CurComUnitID, no});
        // Checked on the record's author before a window is built, so a user kept to his own data
        // never sees the record.
        if (!r.PassesOwnData(inputMan)) return false;
        std::unique_ptr<TAllotWindow> w(make());
        if (!w->LoadForModify(no)) {
            ShowInfo(QStringLiteral("此%1记录不存在！").arg(u(s.money)));
            return false;
        }
        if (r.mode != 'E') w->ToBrowse();
        // Cleared before the window runs and set by AfterSave(), so once ShowModal() returns the
        // flag tells whether something was saved.
        DBVarObj->DataChanged = false;
        PrepareForm(w.get());
        FitReopenedWindow(w.get(), ReopenedFit::WidthLessOne);
        w->ShowModal();
        return true;
    });
}
