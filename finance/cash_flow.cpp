// 现金流水查询: the till's cash journal of the unit and its adjustment by hand.
#include "finance/cash_flow.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "finance/money_rows.h"
#include "finance/finance_windows.h"
#include "finance/money_row_queries.h"
#include "platform/dialog_host.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Books movements of a unit's till and gives the operator a window to list them and to adjust the
// till by hand. AppendCashFlow is the one place here that writes the journal: the adjustment page
// calls it inside RunSave, and other code can call it in a transaction of its own. Each row stores
// its running balance, so a row's balance depends on the rows with lower numbers and follows
// List_No, not Biz_Time. The query page reads the same table back in List_No order, and its export
// and print actions are usable just while rows are shown.
int AppendCashFlow(SqlTransaction& tx, const QString& unit, const QString& bizType, const QDateTime& time, double add, double rid,
                   const QString& inputMan, const QString& remark) {
    // The key is taken first: it holds the unit's journal until the commit, so the balance read
    // after it counts every movement before this one.
    const qint64 no = NextRowKey(tx, unit, QStringLiteral("CashFlow"), QStringLiteral("aCashFlow"), QStringLiteral("List_No"));
    // The balance is summed from the movements, not read from the last row's HoldAmt, so it needs
    // no earlier balance to be present. For a unit without rows the sum is null and coalesce makes
    // it 0.
    const double before = tx.Value(QStringLiteral("select coalesce(sum(Add_Amt-Rid_Amt),0) from aCashFlow where ComUnit_ID=?"), {unit}).toDouble();
    // With 500 in the till before, add 0 and rid 120, the row gets HoldAmt 500 + 0 - 120 = 380. A
    // movement given an earlier time still gets the balance of everything already booked.
    tx.Exec(QStringLiteral("insert into aCashFlow(ComUnit_ID,List_No,Biz_Type,Biz_Time,Add_Amt,Rid_Amt,HoldAmt,Input_Man,Remark) "
                           "values(?,?,?,?,?,?,?,?,?)"),
            {unit, no, bizType, time, add, rid, before + add - rid, inputMan, remark});
    return int(no);
}

namespace {
// The parent owns the button. The & in a caption makes the letter after it the Alt shortcut, so
// 查询&Q answers to Alt+Q.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
// Both the empty opening and the real query select this list, and the captions in the constructor
// are matched to it by position: a column added or moved here needs its caption added or moved
// there.
const char* const kColumns = "List_No,Biz_Type,Biz_Time,Add_Amt,Rid_Amt,HoldAmt,Input_Man,Remark";
}  // namespace

// Builds both pages, then opens the grid empty and connects the signals. The widgets belong to
// their Qt parents, so nothing is deleted by hand.
TCashFlow_F::TCashFlow_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CashFlow_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("现金流水查询") : MVars->FormCaption);
    // Without a valid log-in date the machine's own date is used. The period then starts as the
    // first of that month up to that day.
    const QDate logDate = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    auto* column = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    column->addWidget(PageControl1);

    auto* journal = new QWidget(PageControl1);
    auto* journalColumn = new QVBoxLayout(journal);
    auto* filters = new QHBoxLayout;
    journalColumn->addLayout(filters);
    filters->addWidget(new QLabel(QStringLiteral("操作员"), journal));
    eOperator_Name = new TComboSMEdit(journal);
    eOperator_Name->setObjectName(QStringLiteral("eOperator_Name"));
    eOperator_Name->setFixedWidth(120);
    filters->addWidget(eOperator_Name);
    filters->addWidget(new QLabel(QStringLiteral("日期从"), journal));
    eStartDate = DayEdit(journal, QDate(logDate.year(), logDate.month(), 1));
    eEndDate = DayEdit(journal, logDate);
    filters->addWidget(eStartDate);
    filters->addWidget(new QLabel(QStringLiteral("至"), journal));
    filters->addWidget(eEndDate);
    filters->addStretch();
    btnOK = button(journal, "btnOK", QStringLiteral("查询&Q"));
    btnSave = button(journal, "btnSave", QStringLiteral("存成EXCEL &A"));
    btnExit = button(journal, "btnExit", QStringLiteral("返回&X"));
    for (QPushButton* b : {btnOK, btnSave, btnExit}) filters->addWidget(b);
    dxDBGrid1 = new TResultGrid(journal);
    // A year of the till is a hundred thousand movements: the first page shows at once, the
    // footer sums the whole period meanwhile, and the rest follows as the grid scrolls.
    dxDBGrid1->SetFetchBatch(500);
    dxDBGrid1->SetWholeTotals(true);
    journalColumn->addWidget(dxDBGrid1, 1);
    PageControl1->addTab(journal, QStringLiteral(" 现金流水明细 "));

    auto* adjust = new QWidget(PageControl1);
    auto* adjustColumn = new QVBoxLayout(adjust);
    auto* fields = new QWidget(adjust);
    fields->setMaximumWidth(460);
    auto* form = new QFormLayout(fields);
    adjustColumn->addWidget(fields);
    eChange_Amt = new QLineEdit(fields);
    eChange_Amt->setObjectName(QStringLiteral("eChange_Amt"));
    eChange_Amt->setAlignment(Qt::AlignRight);
    eChange_Amt->setMaximumWidth(160);
    eChange_Amt->installEventFilter(new TNumKeyFilter(eChange_Amt, true));
    form->addRow(QStringLiteral("调整金额"), eChange_Amt);
    auto* kind = new QGroupBox(QStringLiteral("类型"), fields);
    auto* kindRow = new QHBoxLayout(kind);
    rbRidAmt = new QRadioButton(QStringLiteral("减少金额"), kind);
    rbAddAmt = new QRadioButton(QStringLiteral("增加金额"), kind);
    // Reducing is the preset kind. Both buttons share one group box, so checking one unchecks the
    // other and BitBtn1Click needs to look at just one of them.
    rbRidAmt->setChecked(true);
    kindRow->addWidget(rbRidAmt);
    kindRow->addWidget(rbAddAmt);
    form->addRow(kind);
    eRemark = new QComboBox(fields);
    eRemark->setObjectName(QStringLiteral("eRemark"));
    eRemark->setEditable(true);
    eRemark->addItems({QStringLiteral("营业外收入"), QStringLiteral("交给药店经理"), QStringLiteral("营业处支出"), QStringLiteral("支付货款"),
                       QStringLiteral("其它原因")});
    // Adding items to an empty combo box selects the first one; clearing the text keeps that first
    // reason from being saved unless the operator chooses it.
    eRemark->setCurrentText(QString());
    eRemark->lineEdit()->setMaxLength(200);
    form->addRow(QStringLiteral("说明"), eRemark);
    lOperator = new QLabel(QStringLiteral("操作员：") + CurOperator.OperatorName, fields);
    form->addRow(lOperator);
    BitBtn1 = button(fields, "BitBtn1", QStringLiteral("确认调整&Q"));
    form->addRow(BitBtn1);
    adjustColumn->addStretch();
    PageControl1->addTab(adjust, QStringLiteral(" 金额调整 "));

    dxDBGrid1->SetCaptions(QString::fromLatin1(kColumns).split(','),
                           {"编号", "业务类别", "业务发生时间", "增加金额", "减少金额", "余额", "操作员", "说明"});
    // The balance column is left out: it is already a running total, and a sum of running totals
    // means nothing.
    dxDBGrid1->SetSumColumns({"Add_Amt", "Rid_Amt"});
    dxDBGrid1->SetCountColumn(QStringLiteral("List_No"));
    ShowGroups(*dxDBGrid1, "Biz_Type", "记录数 0", {"Add_Amt", "Rid_Amt"});
    for (QAction* a : {dxDBGrid1->NHideAnRec, dxDBGrid1->NViewAllRec}) a->setVisible(false);
    // The condition 1=0 matches no row, so the grid gets its columns at once without reading the
    // journal.
    dxDBGrid1->Open(QStringLiteral("select %1 from aCashFlow where 1=0").arg(QLatin1String(kColumns)));
    showRows(false);

    // An empty CodeResult name leaves the typed text as it is, so it does not clear the filter.
    connect(eOperator_Name, &TComboSMEdit::ButtonClick, this, [this] {
        PickOperator(eOperator_Name->text().trimmed());
        if (!CodeResult.Name().isEmpty()) eOperator_Name->setText(CodeResult.Name());
    });
    connect(btnOK, &QPushButton::clicked, this, &TCashFlow_F::btnOKClick);
    // The button triggers the grid's own export action. A disabled action ignores the trigger,
    // which is why showRows switches the two together.
    connect(btnSave, &QPushButton::clicked, dxDBGrid1->N_EXCEL, &QAction::trigger);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    connect(BitBtn1, &QPushButton::clicked, this, &TCashFlow_F::BitBtn1Click);
    // Qt calls the filter installed last first, so Enter reaches this window's eventFilter before
    // the number filter installed above.
    eChange_Amt->installEventFilter(this);
    // Keys typed into an editable combo box arrive at its line edit, so the filter has to sit
    // there and not on the combo box.
    eRemark->lineEdit()->installEventFilter(this);
}

// Runs the query of the journal page. The result tells whether the query ran, not whether it found
// rows: an empty period returns true with export and print disabled.
bool TCashFlow_F::btnOKClick() {
    if (!btnOK->isEnabled()) return false;
    // The disabled button also marks a query in progress: a second call meanwhile returns false at
    // the test above. Every way out from here on must enable it again.
    btnOK->setEnabled(false);
    const QDate from = eStartDate->date(), to = eEndDate->date();
    // Equal dates are accepted and cover that one day.
    if (from > to) {
        eEndDate->setFocus();
        ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
        btnOK->setEnabled(true);
        return false;
    }
    UserPrompts().StepProgress(10);
    QString sql = QStringLiteral("select %1 from aCashFlow where ComUnit_ID=? and Biz_Time>=? and Biz_Time<? ").arg(QLatin1String(kColumns));
    // The whole end day counts: its movements are before the next day began.
    QVariantList values{DBVarObj->CurComUnitID, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
    // The name must match Input_Man as a whole; an empty box means all operators. The condition
    // and its value are appended together, so the values stay in the order of the question marks.
    const QString man = eOperator_Name->text().trimmed();
    if (!man.isEmpty()) {
        sql += QStringLiteral(" and Input_Man=? ");
        values << man;
    }
    UserPrompts().StepProgress(20);
    // List_No order is the order in which the balances were computed, so each row's balance
    // follows from the one above when no operator filter hides rows between.
    const bool ok = dxDBGrid1->Open(sql + QStringLiteral(" order by List_No"), values);
    showRows(ok && dxDBGrid1->RecordCount() > 0);
    UserPrompts().HideProgress();
    btnOK->setEnabled(true);
    return ok;
}

// Books one adjustment after a question to the operator. Zero, a refusal and a database error each
// return false with the fields left as typed, so the entry can be tried again.
bool TCashFlow_F::BitBtn1Click() {
    const QString typed = eChange_Amt->text().trimmed();
    const double amount = StrToFloatSafe(typed);
    if (amount == 0) {
        ShowInfo(QStringLiteral("请输入金额"));
        eChange_Amt->setFocus();
        return false;
    }
    const bool adding = rbAddAmt->isChecked();
    // The question quotes the text as typed, while the booking uses the number parsed from it.
    if (AskYesNo(QStringLiteral("确实要 ") + (adding ? QStringLiteral("增加") : QStringLiteral("减少")) + QStringLiteral(" 金额(") + typed +
                 QStringLiteral(")吗？")) != IDYES)
        return false;
    const QString unit = DBVarObj->CurComUnitID, remark = eRemark->currentText();
    try {
        // RunSave may run this body more than once when it meets another station. The body
        // therefore just writes through tx, and the number, balance and time are taken afresh on
        // each run.
        RunSave([&](SqlTransaction& tx) {
            // One of the two amounts is always 0: reducing by 50 gives add 0 and rid 50,
            // increasing by 50 gives add 50 and rid 0.
            AppendCashFlow(tx, unit, QStringLiteral("金额调整"), QDateTime::currentDateTime(), adding ? amount : 0, adding ? 0 : amount,
                           CurOperator.OperatorName, remark);
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    ShowInfo(QStringLiteral("调整成功！"));
    // Cleared after a success so that a second press does not book the same amount again; the
    // chosen kind stays. The journal page shows the new row at its next query.
    eRemark->setCurrentText(QString());
    eChange_Amt->clear();
    return true;
}

void TCashFlow_F::showRows(bool rows) {
    btnSave->setEnabled(rows);
    dxDBGrid1->N_EXCEL->setEnabled(rows);
    dxDBGrid1->NPrint->setEnabled(rows);
}

bool TCashFlow_F::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter moves from the amount to the remark and from the remark to the button, without
        // pressing it. Returning true keeps the key from the field itself.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (watched == eChange_Amt ? static_cast<QWidget*>(eRemark) : BitBtn1)->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TCashFlow_F::closeEvent(QCloseEvent* e) {
    // The layout is saved while the grid still exists, before the base class handles the close.
    dxDBGrid1->SaveGridLayout();
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(e);
}

namespace {
// The constant exists for its initializer, which registers the window under its class name during
// static initialization. The window itself is built later, when the factory is called, since a
// widget needs a running QApplication.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TCashFlow_F"), [](const WindowRole&) -> QWidget* { return new TCashFlow_F; });
    return true;
}();
}  // namespace
