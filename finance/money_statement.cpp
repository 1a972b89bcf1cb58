// 收款提示表 and 付款提示表: the receivables and payables statements, refilled for each run
// into this workstation's rows.
#include "finance/money_statement.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "finance/money_row_queries.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Rebuilds a table of due, paid and owing sums per party with one delete and one insert-select,
// then shows the rows whose owing sum is not zero. A StatementSide supplies the table, columns,
// captions and the refill and history functions, so one window class serves receivables and
// payables; what else differs is decided by comparing the address of side_ with
// kPayablesStatement. RunStatement passes the party code, the date and the check box to
// side_.refill inside RunSave, and reopens the grid on the table afterwards. The refill functions
// choose an SQL text and hand it to the shared refill, whose bound values must follow the order of
// the ? marks in that text.
QString u(const char* s) { return QString::fromUtf8(s); }

// Every party of the unit (`parties`: code, name, 1, 0, 0) with the sums of the other sources
// (code, null, 0, due, paid), each party once under his name.  The parties and the sources are
// summed together in one pass: joining the parties to the summed sources made the engine sum
// the sources again for every party.
QString everyPartySql(const QString& insert, const QString& parties, const QString& sources) {
    // The list (Party,Name,Known,Due,Paid) names the union's columns by position, so a new source
    // must deliver five columns in that order. The party branch alone carries Known=1, so the
    // having clause drops codes found in the sources but not among the parties. Example:
    // (S1,Name,1,0,0) with (S1,null,0,100,30) and (S1,null,0,50,0) gives due 150, paid 30, owing
    // 120; max() passes over the null names.
    return insert + QStringLiteral("select max(u.Name),sum(u.Due),sum(u.Paid),sum(u.Due)-sum(u.Paid),u.Party from (") + parties +
           QStringLiteral(" union all ") + sources + QStringLiteral(") u (Party,Name,Known,Due,Paid) group by u.Party having max(u.Known)=1");
}

// Per supplier of his stock-in documents dated before `end` (their header rows carry the
// amounts); the name from the supplier record, empty when it is gone.
QString supplierDocumentsSql(bool oneSupplier) {
    // The ? marks stand in the order end, unit and, for one supplier, his code. A supplier without
    // documents before `end` gets no row here, whereas everySupplierSql gives him one with his
    // other sums or zeros.
    return QStringLiteral("insert into r_SupplierPay(Supplier_Com,sShouldPay_Amt,sPay_Amt,sSurplus_Amt,SupplierCom_ID) "
                          "select coalesce(s.SupplierCom_Name,''),sum(a.Should_Amt),sum(a.Real_Amt),sum(a.Should_Amt-a.Real_Amt),a.Supplier_Com "
                          "from aAuditor a left join cSupplierCom s on a.ComUnit_ID=s.ComUnit_ID and a.Supplier_Com=s.SupplierCom_ID "
                          "where a.aOrder_ID=1 and a.Supplier_Com<>'' and a.In_Date<? and a.ComUnit_ID=? ") +
           (oneSupplier ? QStringLiteral(" and a.Supplier_Com=? ") : QString()) +
           QStringLiteral(" group by a.Supplier_Com,s.SupplierCom_Name");
}

// Every supplier of the unit: his documents as above, his payables and payments that belong
// to no document (opening payables, other expenses, prepayments; any date) and the money
// borrowed from a client of his name.
QString everySupplierSql(bool oneSupplier) {
    // The ? marks stand in the order unit, the supplier's code if one is asked for, end, unit,
    // unit, unit. The code narrows the supplier branch alone: the sources still bring in other
    // suppliers, and the having clause of everyPartySql removes them. Borrowed money enters as due
    // with nothing paid, and finds its supplier by equal names because the row holds a client
    // code.
    return everyPartySql(
        QStringLiteral("insert into r_SupplierPay(Supplier_Com,sShouldPay_Amt,sPay_Amt,sSurplus_Amt,SupplierCom_ID) "),
        QStringLiteral("select s.SupplierCom_ID,s.SupplierCom_Name,1,0,0 from cSupplierCom s where s.ComUnit_ID=? ") +
            (oneSupplier ? QStringLiteral(" and s.SupplierCom_ID=? ") : QString()),
        QStringLiteral("select a.Supplier_Com,null,0,a.Should_Amt,a.Real_Amt from aAuditor a where a.aOrder_ID=1 and a.In_Date<? and a.ComUnit_ID=? "
                       "union all select p.Supplier_Com,null,0,p.sPay_Amt,p.pReal_Amt from aSupplierPay p where p.InListNo='-1' and p.ComUnit_ID=? "
                       "union all select b.SupplierCom_ID,null,0,g.sReal_Amt,0 from aShouldGet g "
                       " join aClient c on g.Get_ComName=c.Client_ID and g.ComUnit_ID=c.ComUnit_ID "
                       " join cSupplierCom b on b.ComUnit_ID=g.ComUnit_ID and b.SupplierCom_Name=c.Client_Name "
                       " where g.EarnType_ID=2 and g.OutListNo='-1' and g.ComUnit_ID=? "));
}

// Per client of his sales-out documents dated before `end` (the amounts on their first rows),
// under the name the documents carry.
QString clientDocumentsSql(bool oneClient) {
    // Grouping by the code alone gives one row per client even if his documents carry different
    // names; max() then takes the name that sorts last. The ? marks stand in the same order as in
    // supplierDocumentsSql, because refill binds both texts alike.
    return QStringLiteral("insert into r_ShouldGet(Get_ComName,sShouldGet_Amt,sGet_Amt,sSurplusGet_Amt,Get_ComID) "
                          "select max(a.Client_Name),sum(a.OShould_Amt),sum(a.OReal_Amt),sum(a.OShould_Amt-a.OReal_Amt),a.Client_ID2 "
                          "from aOutMemo a where a.RowNo=1 and a.Client_Name<>'' and a.PerOut_Date<? and a.ComUnit_ID=? ") +
           (oneClient ? QStringLiteral(" and a.Client_ID2=? ") : QString()) + QStringLiteral(" group by a.Client_ID2");
}

// Every client of the unit: his documents as above, his receivable rows that belong to no
// document (any date), and what was lent to the supplier of his name.
QString everyClientSql(bool oneClient) {
    // The ? marks must keep the order of everySupplierSql, since refill binds both with one list.
    // The name comes from the client record here, not from the documents, whose branch passes
    // null. Lent money is the amount paid out in type 4 rows without a document, counted as due
    // with nothing paid.
    return everyPartySql(
        QStringLiteral("insert into r_ShouldGet(Get_ComName,sShouldGet_Amt,sGet_Amt,sSurplusGet_Amt,Get_ComID) "),
        QStringLiteral("select c.Client_ID,c.Client_Name,1,0,0 from aClient c where c.ComUnit_ID=? ") +
            (oneClient ? QStringLiteral(" and c.Client_ID=? ") : QString()),
        QStringLiteral("select a.Client_ID2,null,0,a.OShould_Amt,a.OReal_Amt from aOutMemo a where a.RowNo=1 and a.PerOut_Date<? and a.ComUnit_ID=? "
                       "union all select g.Get_ComName,null,0,g.sGet_Amt,g.sReal_Amt from aShouldGet g where g.OutListNo='-1' and g.ComUnit_ID=? "
                       "union all select k.Client_ID,null,0,p.pReal_Amt,0 from aSupplierPay p "
                       " join cSupplierCom b on p.Supplier_Com=b.SupplierCom_ID and p.ComUnit_ID=b.ComUnit_ID "
                       " join aClient k on k.ComUnit_ID=p.ComUnit_ID and k.Client_Name=b.SupplierCom_Name "
                       " where p.PayType_ID=4 and p.InListNo='-1' and p.ComUnit_ID=? "));
}

// Runs the delete and the insert on the caller's transaction. `every` and `party` must agree with
// how `sql` was built, because they alone decide how many values are bound and in which order. The
// documents are compared with < `end`, the midnight after `upTo`: for the 31st that is 00:00 on
// the 1st, so a document of 31st 23:59 still counts.
void refill(SqlTransaction& tx, const QString& table, const QString& sql, const QString& unit, const QDate& upTo, const QString& party,
            bool every) {
    // Documents of the whole day count, whether the column holds dates or times.
    const QDateTime end(upTo.addDays(1), QTime(0, 0));
    // There is no condition, so nothing of an earlier run for another party or day can mix with
    // the new rows.
    tx.Exec(QStringLiteral("delete from ") + table);
    // Every party: the unit's parties (the one asked for) come first, then the sources.
    QVariantList values = every ? QVariantList{unit} : QVariantList{end, unit};
    // The party goes in before the sources' values because its ? stands in the first branch. For
    // S1 the documents alone bind end, unit, S1; with every party the list is unit, S1, end, unit,
    // unit, unit.
    if (!party.isEmpty()) values << party;
    if (every) values << end << unit << unit << unit;
    tx.Exec(sql, values);
}
}  // namespace

// `otherExpenses` both selects the SQL text and tells refill which values to bind, so the two uses
// must stay the same flag. `one` likewise has to match refill's own test for an empty party, or
// the number of values would differ from the number of ? marks.
void RefillPayablesStatement(SqlTransaction& tx, const QString& unit, const QDate& upTo, const QString& supplier, bool otherExpenses) {
    const bool one = !supplier.isEmpty();
    refill(tx, QStringLiteral("r_SupplierPay"), otherExpenses ? everySupplierSql(one) : supplierDocumentsSql(one), unit, upTo, supplier,
           otherExpenses);
}

// Works as RefillPayablesStatement does, with the client texts; the same agreement between flag,
// code and SQL text applies.
void RefillReceivablesStatement(SqlTransaction& tx, const QString& unit, const QDate& upTo, const QString& client, bool otherIncome) {
    const bool one = !client.isEmpty();
    refill(tx, QStringLiteral("r_ShouldGet"), otherIncome ? everyClientSql(one) : clientDocumentsSql(one), unit, upTo, client, otherIncome);
}

// The values are positional and must follow the member order of StatementSide. The nullptr for
// unknownParty switches off the code check in RunStatement, so a client code missing from the unit
// is not refused on this side.
const StatementSide kReceivablesStatement{"SupplierGetRpt_F", "收款提示表", "r_ShouldGet", "Get_ComID", "Get_ComName", "sShouldGet_Amt",
                                          "sGet_Amt", "sSurplusGet_Amt", "客户", "aClient", "Client_ID", "Client_Name", "收款日期<=", 20,
                                          "应收金额", "实收金额", "欠款", "包含其它收入", true, "没有需要收的款！", nullptr,
                                          RefillReceivablesStatement, ShowClientBuyHistory};
// With unknownParty set, RunStatement refuses a supplier code the unit does not have. The other
// expenses start unticked, so a first run covers documents alone unless the user ticks the box.
// The window recognises this side by its address, so a copy of the object would be treated as
// receivables.
const StatementSide kPayablesStatement{"SupplierRpt_F", "付款提示表", "r_SupplierPay", "SupplierCom_ID", "Supplier_Com", "sShouldPay_Amt",
                                       "sPay_Amt", "sSurplus_Amt", "供应商", "cSupplierCom", "SupplierCom_ID", "SupplierCom_Name", "付款日期<=", 15,
                                       "应付金额", "已付金额", "债务", "包含其它支出", false, "没有需要付款的供应商！", "供应商输入错误！",
                                       RefillPayablesStatement, ShowSupplierHistory};

// Keeps `side` by reference, so it must outlive the window, as the two constants do. The signals
// are connected at the end, after the fields have their first values, so none of the handlers runs
// while the window is being built.
TMoneyStatement::TMoneyStatement(const StatementSide& side, QWidget* parent) : QWidget(parent), side_(side) {
    setObjectName(u(side.objectName));
    setWindowTitle(u(side.title));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    top->addWidget(new QLabel(u(side.party), this));
    eParty = new TComboSMEdit(this);
    eParty->setObjectName(QStringLiteral("eParty"));
    eParty->setMaxLength(12);
    eParty->setFixedWidth(110);
    top->addWidget(eParty);
    ePartyName = new QLabel(this);
    ePartyName->setObjectName(QStringLiteral("ePartyName"));
    ePartyName->setFrameShape(QFrame::Panel);
    ePartyName->setFrameShadow(QFrame::Sunken);
    ePartyName->setMinimumWidth(180);
    top->addWidget(ePartyName);
    btnHistory = new QPushButton(&side == &kPayablesStatement ? QStringLiteral("供货历史") : QStringLiteral("客户历史"), this);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    // Stays hidden until partyChanged sees a code, because the history is opened for the code in
    // the field.
    btnHistory->setVisible(false);
    top->addWidget(btnHistory);
    top->addWidget(new QLabel(u(side.dateCaption), this));
    eUpTo = new QDateEdit(this);
    eUpTo->setObjectName(QStringLiteral("eUpTo"));
    eUpTo->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eUpTo->setCalendarPopup(true);
    // From the business day chosen at login, not the server's day.
    eUpTo->setDate((MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate()).addDays(side.daysAhead));
    top->addWidget(eUpTo);
    cbUseIniAmt = new QCheckBox(u(side.otherCaption), this);
    cbUseIniAmt->setObjectName(QStringLiteral("cbUseIniAmt"));
    cbUseIniAmt->setChecked(side.otherChecked);
    top->addWidget(cbUseIniAmt);
    top->addStretch();
    btnOK = new QPushButton(QStringLiteral("统计&Q"), this);
    btnSave = new QPushButton(QStringLiteral("存成EXCEL &A"), this);
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton* b : {btnOK, btnSave, btnExit}) top->addWidget(b);

    dxDBGrid1 = new TResultGrid(this);
    column->addWidget(dxDBGrid1, 1);
    // The two lists pair up by position, and the first follows the column order of selectSql.
    dxDBGrid1->SetCaptions({u(side.id), u(side.name), u(side.due), u(side.paid), u(side.owe)},
                           {u(side.party) + QStringLiteral("编号"), u(side.party), u(side.dueCaption), u(side.paidCaption), u(side.oweCaption)});
    dxDBGrid1->SetCountColumn(u(side.name));
    ShowGroups(*dxDBGrid1, side.name, "记录数 0", {side.due, side.paid, side.owe});
    for (QAction* a : {dxDBGrid1->NSearchBySelected, dxDBGrid1->NHideAnRec, dxDBGrid1->NViewAllRec, dxDBGrid1->NNotSelSearch})
        a->setVisible(false);
    // The condition 1=0 fetches no row but does deliver the five columns, so the grid has them
    // before its layout is loaded. Rows left in the table by an earlier run are not shown as if
    // they were current.
    dxDBGrid1->Open(selectSql(QStringLiteral("1=0")));
    dxDBGrid1->LoadGridLayout();
    showRows(false);

    connect(eParty, &TComboSMEdit::ButtonClick, this, &TMoneyStatement::pickParty);
    connect(eParty, &QLineEdit::textChanged, this, &TMoneyStatement::partyChanged);
    connect(btnHistory, &QPushButton::clicked, this, [this] { side_.history(eParty->text().trimmed(), ePartyName->text()); });
    connect(btnOK, &QPushButton::clicked, this, &TMoneyStatement::RunStatement);
    // The button runs the grid's own export action, which is why showRows switches the two
    // together.
    connect(btnSave, &QPushButton::clicked, dxDBGrid1->N_EXCEL, &QAction::trigger);
    connect(btnExit, &QPushButton::clicked, this, [this] { (parentWidget() ? parentWidget() : this)->close(); });
    // eventFilter takes whatever is not eParty for the date field, so a further filtered widget
    // would need a branch of its own there.
    eParty->installEventFilter(this);
    eUpTo->installEventFilter(this);
}

QString TMoneyStatement::selectSql(const QString& where) const {
    // The text ends in "where", so callers must pass a condition, with the order by after it if
    // they want one. It is appended after arg() has run, so a % in it is not taken for a
    // placeholder.
    return QStringLiteral("select %1,%2,%3,%4,%5 from %6 where ").arg(u(side_.id), u(side_.name), u(side_.due), u(side_.paid), u(side_.owe), u(side_.table)) +
           where;
}

// The choice comes back through the shared CodeResult; an empty code counts as no choice and
// leaves the fields as they are.
void TMoneyStatement::pickParty() {
    const QString filter = QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ';
    if (&side_ == &kPayablesStatement) PickSupplier(QString(), filter);
    else PickClient(eParty->text().trimmed(), filter);
    if (CodeResult.Code().isEmpty()) return;
    // The code goes in before the name: a changed text runs partyChanged at once, which looks up a
    // name of its own and would overwrite one set earlier.
    eParty->setText(CodeResult.Code());
    ePartyName->setText(CodeResult.Name());
    eUpTo->setFocus();
}

void TMoneyStatement::partyChanged() {
    const QString code = eParty->text().trimmed();
    if (eParty->text() != eParty->text().toUpper()) {
        // Setting the changed text emits textChanged again, so this slot runs a second time inside
        // the call and does the work there. Typing "ab" leads to a nested run with "AB"; the outer
        // run then returns without a second lookup.
        eParty->setText(eParty->text().toUpper());   // codes are typed in upper case
        return;
    }
    btnHistory->setVisible(!code.isEmpty());
    // The code is bound as a value; only the column and table names from side_ are put into the
    // text. An empty field clears the name without a query.
    ePartyName->setText(code.isEmpty() ? QString()
                                       : SqlValue(QStringLiteral("select %1 from %2 where %3=? and ComUnit_ID=?")
                                                             .arg(u(side_.partyName), u(side_.partyTable), u(side_.partyKey)),
                                                         {code, DBVarObj->CurComUnitID}));
}

// Returning true consumes Enter, so neither the fields nor the window act on it; other events go
// on to the base class.
bool TMoneyStatement::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter walks to 统计; the run waits for its press.
            if (watched == eParty) eUpTo->setFocus();
            else btnOK->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Checks the code, refills the table, then reads it back. An empty result still returns true; a
// refused code or an SQL error returns false.
bool TMoneyStatement::RunStatement() {
    const QString unit = DBVarObj->CurComUnitID;
    const QString code = eParty->text().trimmed();
    if (side_.unknownParty && !code.isEmpty() &&
        SqlValue(QStringLiteral("select count(*) from %1 where %2=? and ComUnit_ID=?").arg(u(side_.partyTable), u(side_.partyKey)), {code, unit})
                .toInt() == 0) {
        ShowError(u(side_.unknownParty));
        eParty->setFocus();
        return false;
    }
    // Keeps a second run from being started by the button. Each way out below has to enable it
    // again and hide the progress.
    btnOK->setEnabled(false);
    UserPrompts().StepProgress(20);
    const QDate upTo = eUpTo->date();
    try {
        // The grid is read after this call returns and not inside it, so it shows the table as the
        // refill left it.
        RunSave([&](SqlTransaction& tx) { side_.refill(tx, unit, upTo, code, cbUseIniAmt->isChecked()); });
    } catch (const SqlError& e) {
        // The grid has not been reopened at this point, so it keeps the rows of the previous run.
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        btnOK->setEnabled(true);
        UserPrompts().HideProgress();
        return false;
    }
    UserPrompts().StepProgress(50);
    // Testing <>0 and not >0 keeps overpaid parties in the list: due 100 and paid 120 shows -20,
    // while due 100 and paid 100 is left out.
    dxDBGrid1->Open(selectSql(QStringLiteral("1=1 and %1<>0 order by %2").arg(u(side_.owe), u(side_.id))));
    btnOK->setEnabled(true);
    UserPrompts().HideProgress();
    // Counted after the filter, so the message also appears when parties have amounts but all of
    // them are settled.
    const bool rows = dxDBGrid1->RecordCount() > 0;
    showRows(rows);
    if (!rows) ShowInfo(QStringLiteral("截至到 ") + upTo.toString(QStringLiteral("yyyy-MM-dd")) + ' ' + u(side_.nothingOwed));
    return true;
}

void TMoneyStatement::showRows(bool rows) {
    btnSave->setEnabled(rows);
    dxDBGrid1->N_EXCEL->setEnabled(rows);
    dxDBGrid1->NPrint->setEnabled(rows);
}

// Saves the layout that the constructor loads for the next window.
void TMoneyStatement::closeEvent(QCloseEvent* e) {
    dxDBGrid1->SaveGridLayout();
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(e);
}

namespace {
// The lambda runs while the program's static objects are initialised, and the bool exists to
// trigger it. The two window names differ by "Get" alone: the one with it opens the receivables.
// The factory captures the side pointer by value, so it stays valid after the loop has ended.
const bool registered = [] {
    for (const auto& [window, side] : {std::pair("TSupplierRpt_F", &kPayablesStatement), std::pair("TSupplierGetRpt_F", &kReceivablesStatement)})
        RegisterWindow(QLatin1String(window), [side](const WindowRole& role) -> QWidget* {
            auto* w = new TMoneyStatement(*side);
            if (!role.title.isEmpty()) w->setWindowTitle(role.title);
            return w;
        });
    return true;
}();
}  // namespace
