// The customer receipt entry: the client's open documents in a list to mark, the allocation
// grid one row per listed document, and the three amounts; the save is one transaction.
#include "finance/supply_in.h"

#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/document_reopeners.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "finance/finance_windows.h"
#include "finance/receivables.h"
#include "shell/shell_services.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QSqlError>
#include <algorithm>
#include <utility>

namespace {
const RecordWindowSpec kSpec{
    .fields = {{"eClient_ID2", "客户编号", 12, RecordField::Picker},
               {"eClient_Name", "客户", 0, RecordField::ReadOnly, false, 2},
               {"eCheQue_No", "支票号", 15},
               {"eInvoice_No", "发票号", 15},
               {"eCome_Date", "来款日期", 10},
               {"eRemark", "备注", 200, RecordField::Text, true, 3}},
    .columns = 3,
    .keyField = "eClient_Name",
    .table = "aComeAmt",
    .gbkLimits = true,
};

const char* const kGridTitles[] = {"",         "",       "业务单号", "收款日期", "应收金额", "实收金额", "抵消金额",
                                   "余 额",    "发票号", "经手人",   "备 注",    "抵消标记", ""};

QString text(const QString& s) { return s.trimmed(); }

// Text colours and alignments of the allocation grid's columns 1 to 12.
QList<ColumnLook> gridStyles() {
    const QColor navy(0, 0, 128), green(0, 128, 0), red(Qt::red);
    const Qt::Alignment l = Qt::AlignLeft | Qt::AlignVCenter, r = Qt::AlignRight | Qt::AlignVCenter;
    return {{l, navy}, {l, {}}, {l, green}, {r, green}, {r, navy}, {r, red}, {r, {}}, {l, {}}, {l, {}}, {l, {}}, {Qt::AlignCenter, red}, {l, {}}};
}

// How much a typed cell holds, in GBK bytes: what its receivable column keeps.
int typedLimit(int col) {
    switch (col) {
    case TSupplyIn_F::cInvoice: return 15;
    case TSupplyIn_F::cHandle: return 20;
    case TSupplyIn_F::cSeller: return 10;
    default: return 200;
    }
}

QPushButton* barButton(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// The invoice numbers of a sales-out document, joined by ";".
QString invoiceNos(const QString& outNo) {
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select distinct Sale_InVoiceNo from aSaleInvoice where OutBase_No=? and ComUnit_ID=? and "
                             "Sale_InVoiceNo<>''"));
    q.addBindValue(outNo);
    q.addBindValue(DBVarObj->CurComUnitID);
    QStringList nos;
    if (q.exec())
        while (q.next()) nos << q.value(0).toString().trimmed();
    return nos.join(QLatin1Char(';'));
}
}  // namespace

TSupplyIn_F::TSupplyIn_F(QWidget* parent) : TRecordWindow(kSpec, parent) {
    setObjectName(QStringLiteral("SupplyIn_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("来款录入") : MVars->FormCaption);
    btnAdd->setText(QStringLiteral("收款&A"));
    btnQry->setText(QStringLiteral("查询/修改&F"));
    btnModify->setVisible(false);
    btnDel->setVisible(false);
    buildButtons();
    buildLists();
    Edit(QStringLiteral("eClient_ID2"))->setReadOnly(true);
    Edit(QStringLiteral("eCome_Date"))->setText(MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")));
    auto* client = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eClient_ID2")));
    connect(client, &TComboSMEdit::ButtonClick, this, [this] {
        PickClient(Text(QStringLiteral("eClient_Name")), QStringLiteral("  and ComUnit_ID='%1' and Client_ID<>'%1' ")
                                                            .arg(QString(DBVarObj->CurComUnitID).replace('\'', QStringLiteral("''"))));
        if (!CodeResult.crFields[0].isEmpty()) ChooseClient(CodeResult.crFields[0], CodeResult.crFields[1]);
        UserPrompts().SetFunctionCaption(windowTitle());
    });
    connect(Edit(QStringLiteral("eInvoice_No")), &QLineEdit::textEdited, this, [this](const QString& no) {
        for (int r = 1; r < StringGrid1->RowCount(); ++r)
            if (!text(StringGrid1->Cells(cDate, r)).isEmpty() && MVars->StrToFloatSafe(StringGrid1->Cells(cReal, r)) != 0)
                StringGrid1->SetCells(cInvoice, r, no);
    });
    setKind('A');
    SetOprHint(QString());
    SetEditState(true);
}

void TSupplyIn_F::buildButtons() {
    auto* bar = static_cast<QHBoxLayout*>(Panel1->layout());
    btnGetQry = barButton(Panel1, QStringLiteral("实收查询&R"), "btnGetQry");
    btnBill = barButton(Panel1, QStringLiteral("应收查询&Q"), "btnBill");
    btnOther = barButton(Panel1, QStringLiteral("其它款项查询&T"), "btnOther");
    btnCacu = barButton(Panel1, QStringLiteral("计算器&V"), "btnCacu");
    for (QPushButton* b : {btnGetQry, btnBill, btnOther, btnCacu}) bar->addWidget(b);
    auto opener = [this](const char* name, bool role) {
        return [this, name, role] {
            if (role) OpenRoleQuery(QString::fromLatin1(name), QString(), this);
            else OpenFunctionWindow(QString::fromLatin1(name), this);
        };
    };
    connect(btnGetQry, &QPushButton::clicked, this, opener("OpenQrySupplierGetMemo", true));
    connect(btnOther, &QPushButton::clicked, this, opener("OpenQrySupplierGetOther", true));
    connect(btnBill, &QPushButton::clicked, this, opener("OpenQryShouldGet", false));
    connect(btnCacu, &QPushButton::clicked, this, [] { RunCommand<QWidget*()>(QStringLiteral("OpenCaculator")); });
    btnBuyHis = barButton(pBack, QStringLiteral("客户历史"), "btnBuyHis");
    btnBuyHis->setVisible(false);
    pBackGrid->addWidget(btnBuyHis, 0, 5);
    connect(btnBuyHis, &QPushButton::clicked, this,
            [this] { ShowClientBuyHistory(text(Text(QStringLiteral("eClient_ID2"))), Text(QStringLiteral("eClient_Name"))); });
}

void TSupplyIn_F::buildLists() {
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
    eThisSum = amountEdit(lThisSum, QStringLiteral("来款金额"), "eThisSum", false);
    eThisSum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]*")), eThisSum));
    connect(eThisSum, &QLineEdit::textEdited, this, [this] { CalcRemain(); });
    connect(eThisSum, &QLineEdit::editingFinished, this, [this] {
        if (!eThisSum->text().isEmpty()) setAmount(eThisSum, amount(eThisSum));
    });
    lThisSum->setObjectName(QStringLiteral("lThisSum"));
    eHaveSum = amountEdit(lHave, QStringLiteral("冲抵金额"), "eHaveSum", true);
    eRemainSum = amountEdit(lRemain, QStringLiteral("剩余金额"), "eRemainSum", true);
    eRemainSum->setStyleSheet(QStringLiteral("color: red"));

    dxTreeList1 = new QTreeWidget(pOut);
    dxTreeList1->setObjectName(QStringLiteral("dxTreeList1"));
    dxTreeList1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    dxTreeList1->setRootIsDecorated(false);
    dxTreeList1->setHeaderLabels({QStringLiteral("业务单号"), QStringLiteral("业务日期"), SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle,
                                  QStringLiteral("录入人"), QStringLiteral("应收金额"), QStringLiteral("标记"), QStringLiteral("已开发票号")});
    dxTreeList1->setEnabled(false);
    connect(dxTreeList1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (filling_ || column != lMark) return;
        ToggleBill(dxTreeList1->indexOfTopLevelItem(item), item->checkState(lMark) == Qt::Checked);
    });

    dxTreeList1->setContextMenuPolicy(Qt::ActionsContextMenu);
    NViewOut = new QAction(QStringLiteral("浏览出库单"), dxTreeList1);
    N2 = new QAction(QStringLiteral("开票信息"), dxTreeList1);
    dxTreeList1->addActions({NViewOut, N2});
    connect(NViewOut, &QAction::triggered, this, &TSupplyIn_F::NViewOutClick);
    connect(N2, &QAction::triggered, this, &TSupplyIn_F::N2Click);

    StringGrid1 = new TStringGrid(kCols, 6, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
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

// The list grows with its documents, within bounds, and the grid takes the rest.
void TSupplyIn_F::fitOutPane() {
    const int n = dxTreeList1->topLevelItemCount();
    pOut->setFixedHeight(n > 2 ? std::clamp(n * 18 + 98, 188, 300) : 188);
}

bool TSupplyIn_F::CanSelectCell(int col, int row) const {
    if (row < 1 || StringGrid1->ColWidths(col) < 0) return false;
    return col == cInvoice || col == cHandle || col == cRemark || col == cSeller;
}

bool TSupplyIn_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The window's own keys (F5 saves, Esc cancels) pass on.
        if (k->key() == Qt::Key_Escape || (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12)) return false;
        gridKeyPress(k);
        return true;
    }
    return TRecordWindow::eventFilter(watched, event);
}

void TSupplyIn_F::gridKeyPress(QKeyEvent* e) {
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
    if (GbkLength(Entry->typedBase() + typed) > typedLimit(c)) return;
    Entry->typeIntoCell(typed);
}

void TSupplyIn_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == cHandle && text(StringGrid1->Cells(c, r)).isEmpty()) {
        StringGrid1->SetCells(c, r, CurOperator.OperatorName);
        return;
    }
    if (c == cRemark || c == cRidMark || c == cSeller) {
        Entry->focusCell(cInvoice, std::min(r + 1, StringGrid1->RowCount() - 1));
        return;
    }
    Entry->stepRight();
}

void TSupplyIn_F::EnterIn(QLineEdit* edit) {
    if (edit->objectName() == QLatin1String("eClient_ID2") && dxTreeList1->isEnabled()) return dxTreeList1->setFocus();
    TRecordWindow::EnterIn(edit);
}

QString TSupplyIn_F::focusedDocument() const {
    const QTreeWidgetItem* node = dxTreeList1->currentItem();
    return node ? text(node->text(lNo)) : QString();
}

void TSupplyIn_F::NViewOutClick() {
    if (!DBVarObj->CheckPower(QStringLiteral("CJ"))) return;
    const QString no = focusedDocument();
    if (text(eThisSum->text()).isEmpty() || no.isEmpty()) return;
    ReopenDocument(QStringLiteral("ReopenOutMemo"), '0', no, QStringLiteral("浏览出库单"));
    UserPrompts().SetFunctionCaption(windowTitle());
}

void TSupplyIn_F::N2Click() {
    const QString no = focusedDocument();
    if (text(eThisSum->text()).isEmpty() || no.isEmpty()) return;
    OpenLinkedSaleInvoices(no);
    UserPrompts().SetFunctionCaption(windowTitle());
}

void TSupplyIn_F::resetGrid(int rows) {
    StringGrid1->SetRowCount(rows);
    for (int c = 1; c < kCols; ++c) {
        StringGrid1->SetCells(c, 0, c == cSeller ? SysPara.SellerTitle : QString::fromUtf8(kGridTitles[c]));
        for (int r = 1; r < rows; ++r) StringGrid1->SetCells(c, r, QString());
    }
    for (int r = 1; r < rows; ++r) StringGrid1->SetCells(0, r, QString::number(r));
    for (int c : {cOrder, cDue, cOdd}) StringGrid1->SetColWidths(c, -1);
    StringGrid1->SetColWidths(cRid, IsOffset() ? 70 : -1);
    StringGrid1->SetColWidths(cRidMark, IsOffset() ? 60 : -1);
    StringGrid1->SetColWidths(cSeller, SysPara.ViewSeller.on() ? 80 : -1);
}

void TSupplyIn_F::setKind(char type) {
    type_ = type;
    lThisSum->setText(type == 'B' ? QStringLiteral("预收款") : QStringLiteral("来款金额"));
    for (const char* name : {"eCheQue_No", "eInvoice_No", "eCome_Date"}) {
        Edit(QLatin1String(name))->setVisible(type != 'B');
        Label(QLatin1String(name))->setVisible(type != 'B');
    }
}

double TSupplyIn_F::amount(const QLineEdit* e) const {
    return e ? MVars->StrToFloatSafe(QString(e->text()).remove(',')) : 0;
}

void TSupplyIn_F::setAmount(QLineEdit* e, double x) { e->setText(MVars->FormatAmtSep(x)); }

void TSupplyIn_F::SetOprHint(const QString& word) {
    TRecordWindow::SetOprHint(word);
    if (word.isEmpty()) pOprHint->setText(QStringLiteral("录入请点击收款按钮"));
}

void TSupplyIn_F::btnAddClick() {
    ActionCode = 'A';
    SetOprHint(QStringLiteral("收款"));
    SetEditState(false);
    Edit(QStringLiteral("eClient_ID2"))->setEnabled(true);
    if (auto* k = qobject_cast<TComboSMEdit*>(Edit(QStringLiteral("eClient_ID2")))) k->Button->setVisible(true);
    if (isVisible()) Edit(QStringLiteral("eClient_ID2"))->setFocus();
}

void TSupplyIn_F::btnQryClick() { OpenFunctionWindow(QStringLiteral("OpenQryCome"), this); }

void TSupplyIn_F::ChooseClient(const QString& code, const QString& name) {
    Edit(QStringLiteral("eClient_ID2"))->setText(code.trimmed());
    Edit(QStringLiteral("eClient_Name"))->setText(name);
    btnBuyHis->setVisible(!code.trimmed().isEmpty());
    LoadOpenBills();
}

void TSupplyIn_F::LoadOpenBills() {
    if (Text(QStringLiteral("eClient_Name")).isEmpty()) return;
    MVars->EnableByTag(pBack, false, 0);
    Edit(QStringLiteral("eClient_ID2"))->setReadOnly(true);
    btnOK->setEnabled(false);
    const QString unit = DBVarObj->CurComUnitID, client = text(Text(QStringLiteral("eClient_ID2")));
    const double balance =
        MVars->StrToFloatSafe(MVars->SqlValue(QStringLiteral("select sum(sReal_Amt-coalesce(Rid_Amt,0)) from aShouldGet where "
                                                             "ComUnit_ID=? and EarnType_ID=4 and Get_ComName=?"),
                                              {unit, client}));
    if (balance > 0.005 && MVars->AskYesNo(QStringLiteral("该客户有预收款 %1 ，要抵消预收款吗？").arg(MVars->FormatAmtSep(balance))) == IDYES) {
        setKind('B');
        setAmount(eThisSum, balance);
    } else {
        setKind('A');
        QInputDialog box(this);
        box.setWindowTitle(QStringLiteral("来款金额"));
        box.setLabelText(QStringLiteral("请输入来款金额"));
        if (box.exec() != QDialog::Accepted) return;
        const QString answer = box.textValue();
        if (answer.trimmed().isEmpty()) {
            MVars->ShowInfo(QStringLiteral("请输入来款金额！"));
            return;
        }
        bool ok = false;
        const double x = QString(answer).remove(',').trimmed().toDouble(&ok);
        if (!ok) {
            MVars->ShowError(QStringLiteral("输入错误，请输入正确的金额！"));
            return;
        }
        setAmount(eThisSum, x);
        btnOK->setEnabled(true);
    }
    filling_ = true;
    dxTreeList1->clear();
    dxTreeList1->setEnabled(true);
    eHaveSum->clear();
    eRemainSum->setText(eThisSum->text());
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select a.OutBase_No,a.PerOut_Date,a.Co_Seller,a.Input_Man,(a.OShould_Amt-a.OReal_Amt) as Owe_Amt from "
                             "aOutMemo a where a.RowNo=1 and a.OShould_Amt<>a.OReal_Amt and a.ComUnit_ID=? and a.Client_ID2=? "
                             "order by a.PerOut_Date,a.OutBase_No"));
    q.addBindValue(unit);
    q.addBindValue(client);
    if (!q.exec()) MVars->ReportSqlError(q.lastQuery(), q.lastError().text());
    while (q.next()) {
        auto* node = new QTreeWidgetItem(dxTreeList1);
        node->setText(lNo, q.value(0).toString().trimmed());
        node->setText(lDate, q.value(1).toDate().toString(QStringLiteral("yyyy-MM-dd")));
        node->setText(lSeller, q.value(2).toString());
        node->setText(lInputMan, q.value(3).toString());
        node->setText(lOwe, MVars->FormatAmt(q.value(4)));
        node->setTextAlignment(lOwe, Qt::AlignRight | Qt::AlignVCenter);
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(lMark, Qt::Unchecked);
        node->setText(lInvoices, invoiceNos(node->text(lNo)));
    }
    filling_ = false;
    const int n = dxTreeList1->topLevelItemCount();
    resetGrid(std::max(2, n + 1));
    fitOutPane();
    if (n > 0) btnOK->setEnabled(true);
}

void TSupplyIn_F::ToggleBill(int node, bool mark) {
    QTreeWidgetItem* item = dxTreeList1->topLevelItem(node);
    if (!item) return;
    const int r = node + 1;
    double have = amount(eHaveSum);
    if (mark) {
        const double q = MVars->StrToFloatSafe(QString(item->text(lOwe)).remove(','));
        have += q;
        double real = q;
        const double total = amount(eThisSum);
        if (total - have < -0.005) {
            real = total - (have - q);
            have = total;
        }
        StringGrid1->SetCells(cOutNo, r, item->text(lNo));
        StringGrid1->SetCells(cDate, r, MVars->LogDateText);
        StringGrid1->SetCells(cDue, r, MVars->FormatAmt(q));
        StringGrid1->SetCells(cReal, r, MVars->FormatAmt(real));
        StringGrid1->SetCells(cHandle, r, CurOperator.OperatorName);
        StringGrid1->SetCells(cSeller, r, item->text(lSeller));
        StringGrid1->SetCells(cInvoice, r, item->text(lInvoices));
        if (IsOffset()) {
            StringGrid1->SetCells(cRid, r, MVars->FormatAmt(real));
            StringGrid1->SetCells(cRidMark, r, QStringLiteral("Y"));
        }
    } else {
        have -= MVars->StrToFloatSafe(StringGrid1->Cells(cReal, r));
        for (int c : {cOutNo, cDate, cDue, cReal, cRid, cInvoice, cHandle, cRidMark, cSeller}) StringGrid1->SetCells(c, r, QString());
    }
    setAmount(eHaveSum, have);
    CalcRemain();
}

void TSupplyIn_F::CalcRemain() { setAmount(eRemainSum, amount(eThisSum) - amount(eHaveSum)); }

ComeReceipt TSupplyIn_F::Receipt() const {
    ComeReceipt r;
    r.unit = DBVarObj->CurComUnitID;
    r.client = text(Text(QStringLiteral("eClient_ID2")));
    r.date = text(Text(QStringLiteral("eCome_Date")));
    r.amount = amount(eThisSum);
    r.cheque = Text(QStringLiteral("eCheQue_No"));
    r.invoice = Text(QStringLiteral("eInvoice_No"));
    r.remark = Text(QStringLiteral("eRemark"));
    r.type = type_;
    r.oldComeNo = OldComeNo.toInt();
    for (int row = 1; row < StringGrid1->RowCount(); ++row) {
        ComeRow c;
        c.outNo = text(StringGrid1->Cells(cOutNo, row));
        if (c.outNo == QStringLiteral("预收款")) c.outNo = QStringLiteral("-1");
        c.date = text(StringGrid1->Cells(cDate, row));
        c.due = MVars->StrToFloatSafe(QString(StringGrid1->Cells(cDue, row)).remove(','));
        c.real = MVars->StrToFloatSafe(QString(StringGrid1->Cells(cReal, row)).remove(','));
        c.invoice = StringGrid1->Cells(cInvoice, row);
        c.handleMan = StringGrid1->Cells(cHandle, row);
        c.remark = StringGrid1->Cells(cRemark, row);
        c.seller = StringGrid1->Cells(cSeller, row);
        if (!c.outNo.isEmpty()) r.rows << c;
    }
    return r;
}

bool TSupplyIn_F::Validate() {
    const QString date = text(Text(QStringLiteral("eCome_Date")));
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        MVars->ShowError(MVars->DateErrorMsg.isEmpty() ? QStringLiteral("日期输入错误！") : MVars->DateErrorMsg);
        Edit(QStringLiteral("eCome_Date"))->setFocus();
        return true;
    }
    if (d > MVars->LogDate &&
        MVars->AskWarning(QStringLiteral("来款日期 大于 系统日期%1，保存吗？").arg(MVars->LogDateText)) != IDYES)
        return true;
    if (text(Text(QStringLiteral("eClient_ID2"))).isEmpty()) {
        MVars->ShowInfo(QStringLiteral("客户不能为空！"));
        return true;
    }
    if (Text(QStringLiteral("eClient_Name")).isEmpty()) {
        MVars->ShowError(QStringLiteral("客户输入错误！"));
        return true;
    }
    if (amount(eRemainSum) < -0.005) {
        MVars->ShowWarning(QStringLiteral("剩余金额不足，请重新标记！"));
        dxTreeList1->setFocus();
        return true;
    }
    if (std::abs(amount(eThisSum)) >= 1e12) {
        MVars->ShowError(QStringLiteral("金额输入错误！"));
        return true;
    }
    const double rest = amount(eRemainSum);
    if (rest > 0.005 &&
        MVars->AskYesNo(QStringLiteral("剩余金额 %1 将被自动转为预收款项，保存吗？").arg(eRemainSum->text())) != IDYES)
        return true;
    return false;
}

bool TSupplyIn_F::SaveRecord(SqlTransaction& tx, char) {
    try {
        WriteComeReceipt(tx, Receipt());
    } catch (const ComeRefused& e) {
        MVars->ShowWarning(e.message);
        return false;
    }
    return true;
}

void TSupplyIn_F::AfterSave(char) {
    DBVarObj->DataChanged = true;
    restart_ = true;
}

void TSupplyIn_F::ToIdle() {
    TRecordWindow::ToIdle();
    filling_ = true;
    dxTreeList1->clear();
    filling_ = false;
    dxTreeList1->setEnabled(false);
    for (QLineEdit* e : {eThisSum, eHaveSum, eRemainSum}) e->clear();
    Edit(QStringLiteral("eCome_Date"))->setText(MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")));
    btnBuyHis->setVisible(false);
    setKind('A');
    resetGrid(2);
    fitOutPane();
    const bool saved = std::exchange(restart_, false);
    if (!saved) return;
    // After a save the window waits for the next client; a modify is done.
    if (modify_) CloseFunctionWindow(this);
    else btnAddClick();
}

bool TSupplyIn_F::LoadForModify(int comeNo) {
    QSqlQuery h(MainDatabase());
    h.prepare(QStringLiteral("select a.Client_ID,c.Client_Name,a.Come_Date,a.Come_Amt,a.CheQue_No,a.Invoice_No,a.Remark,a.Come_Type "
                             "from aComeAmt a left join aClient c on c.Client_ID=a.Client_ID and c.ComUnit_ID=a.ComUnit_ID "
                             "where a.ComUnit_ID=? and a.ComeNo=?"));
    h.addBindValue(DBVarObj->CurComUnitID);
    h.addBindValue(comeNo);
    if (!h.exec() || !h.next()) return false;
    modify_ = true;
    ActionCode = 'E';
    OldComeNo = QString::number(comeNo);
    setWindowTitle(QStringLiteral("修改来款录入明细"));
    setObjectName(QStringLiteral("SupplyIn_F_1"));
    HideListButtons();
    for (QPushButton* b : {btnGetQry, btnBill, btnOther}) b->setVisible(false);
    SetOprHint(QStringLiteral("修改"));
    SetEditState(false);
    MVars->EnableByTag(pBack, false, 0);
    Edit(QStringLiteral("eClient_ID2"))->setEnabled(false);
    Edit(QStringLiteral("eClient_ID2"))->setText(h.value(0).toString().trimmed());
    Edit(QStringLiteral("eClient_Name"))->setText(h.value(1).toString());
    Edit(QStringLiteral("eCome_Date"))->setText(h.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    Edit(QStringLiteral("eCheQue_No"))->setText(h.value(4).toString());
    Edit(QStringLiteral("eInvoice_No"))->setText(h.value(5).toString());
    Edit(QStringLiteral("eRemark"))->setText(h.value(6).toString());
    // A modified offset stays an offset: its consumption is given back and taken again.
    setKind(h.value(7).toString().trimmed() == QLatin1String("B") ? 'B' : 'A');
    lThisSum->setText(QStringLiteral("来款金额"));
    setAmount(eThisSum, h.value(3).toDouble());
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select GetOrder_ID,OutListNo,sGet_Date,sGet_Amt,sReal_Amt,Rid_Amt,GetCheQue_No,HandleMan,GetRemark,"
                             "RidMark,Cs_Seller from aShouldGet where ComUnit_ID=? and ComeNo=? order by GetOrder_ID"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(comeNo);
    q.exec();
    QList<QStringList> rows;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < 11; ++i) r << q.value(i).toString().trimmed();
        r[2] = q.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (r[1] == QLatin1String("-1")) r[1] = QStringLiteral("预收款");
        rows << r;
    }
    filling_ = true;
    dxTreeList1->clear();
    dxTreeList1->setEnabled(true);
    resetGrid(std::max(2, int(rows.size()) + 1));
    double have = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        const double real = MVars->StrToFloatSafe(r[4]);
        auto* node = new QTreeWidgetItem(dxTreeList1);
        node->setText(lNo, r[1]);
        node->setText(lDate, r[2]);
        node->setText(lSeller, r[10]);
        node->setText(lOwe, MVars->FormatAmt(real));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(lMark, Qt::Checked);
        const int g = i + 1;
        const QString cells[] = {r[0], r[1], r[2], MVars->FormatAmt(real), MVars->FormatAmt(real), MVars->FormatAmt(MVars->StrToFloatSafe(r[5])),
                                 QString(), r[6], r[7], r[8], r[9], r[10]};
        for (int c = cOrder; c < kCols; ++c) StringGrid1->SetCells(c, g, cells[c - 1]);
        have += real;
    }
    filling_ = false;
    fitOutPane();
    setAmount(eHaveSum, have);
    CalcRemain();
    btnOK->setEnabled(true);
    return true;
}

void TSupplyIn_F::ToBrowse() {
    setWindowTitle(QStringLiteral("浏览来款录入明细"));
    btnOK->setVisible(false);
    btnCancel->setVisible(false);
    MVars->DisableByTag(pBack, false, 0);
    dxTreeList1->setEnabled(false);
    ActionCode = '0';
}

namespace {
// Reopens a saved receipt over its caller, as a second instance: 'E' modify (the operator's
// own receipts only, unless his group may touch others'), any other mode browse.
void reopenSupplyIn(char mode, const QString& comeNo) {
    const QString inputMan = MVars->SqlValue(QStringLiteral("select Input_Man from aComeAmt where ComUnit_ID=? and ComeNo=?"),
                                             {DBVarObj->CurComUnitID, comeNo.toInt()});
    if (mode == 'E' && !DBVarObj->CheckOwnData(inputMan)) return;
    auto* w = new TSupplyIn_F;
    if (!w->LoadForModify(comeNo.toInt())) {
        delete w;
        MVars->ShowInfo(QStringLiteral("此来款记录不存在！"));
        return;
    }
    if (mode != 'E') w->ToBrowse();
    DBVarObj->DataChanged = false;
    MVars->PrepareForm(w);
    w->ShowModal();
    delete w;
}

const bool registered = [] {
    RegisterWindow(QStringLiteral("TSupplyIn_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSupplyIn_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        w->btnAddClick();
        return w;
    });
    RegisterDocumentReopener(QStringLiteral("ReopenSupplyIn"), reopenSupplyIn);
    return true;
}();
}  // namespace
