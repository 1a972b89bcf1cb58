// 付款提示表: the payables statement, refilled for each run into this workstation's rows.
#include "finance/payables_statement.h"

#include "common/button_edit.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "finance/money_row_queries.h"
#include "shell/shell_services.h"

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
// Lists the suppliers with an open balance up to a chosen day. RunStatement checks the supplier
// code, has RefillPayablesStatement empty and refill r_SupplierPay inside one transaction, then
// opens the grid on the rows whose balance is not zero. The checkbox picks between two insert
// statements: stock-in documents alone, or those plus the money rows without a document. The table
// is the only link between refill and grid, so both inserts and both selects must agree on its
// columns. The supplier field, its name label and the history button are kept in step by
// supplierChanged.
const QString kTitle = QStringLiteral("付款提示表");

// Per supplier of his stock-in documents dated before `end` (their header rows carry the
// amounts); the name from the supplier record, empty when it is gone.
QString documentsSql(bool oneSupplier) {
    // The placeholders are the day bound, the unit and, when asked for, the supplier. The left
    // join keeps the sums of a supplier whose record is gone. A supplier without a matching
    // document gets no row here.
    return QStringLiteral("insert into r_SupplierPay(Supplier_Com,sShouldPay_Amt,sPay_Amt,sSurplus_Amt,SupplierCom_ID) "
                          "select coalesce(s.SupplierCom_Name,''),sum(a.Should_Amt),sum(a.Real_Amt),sum(a.Should_Amt-a.Real_Amt),a.Supplier_Com "
                          "from aAuditor a left join cSupplierCom s on a.ComUnit_ID=s.ComUnit_ID and a.Supplier_Com=s.SupplierCom_ID "
                          "where a.aOrder_ID=1 and a.Supplier_Com<>'' and a.In_Date<? and a.ComUnit_ID=? ") +
           (oneSupplier ? QStringLiteral(" and a.Supplier_Com=? ") : QString()) +
           QStringLiteral(" group by a.Supplier_Com,s.SupplierCom_Name");
}

// Every supplier of the unit: his documents as above, his payables and payments that belong
// to no document (opening payables, other expenses, prepayments; any date) and the money
// borrowed from a client of his name.  One statement over the three sources summed per
// supplier, instead of three lookups per supplier.
QString everySupplierSql(bool oneSupplier) {
    // Plain union would merge equal rows, so two payments of 100 to one supplier would count as
    // 100, not 200; hence union all. Documents of 1000 due and 600 paid, an opening payable of 200
    // and 50, and 100 borrowed give 1300, 650 and a balance of 650. A supplier without movement
    // gets zeros from coalesce; one whose record is gone gets no row, since the outer query starts
    // from the records. The placeholders are the day bound, four times the unit, then the optional
    // supplier.
    return QStringLiteral(
               "insert into r_SupplierPay(Supplier_Com,sShouldPay_Amt,sPay_Amt,sSurplus_Amt,SupplierCom_ID) "
               "select s.SupplierCom_Name,coalesce(m.Due,0),coalesce(m.Paid,0),coalesce(m.Due,0)-coalesce(m.Paid,0),s.SupplierCom_ID "
               "from cSupplierCom s left join ("
               " select u.Party,sum(u.Due) as Due,sum(u.Paid) as Paid from ("
               "  select a.Supplier_Com as Party,a.Should_Amt as Due,a.Real_Amt as Paid from aAuditor a "
               "   where a.aOrder_ID=1 and a.In_Date<? and a.ComUnit_ID=? "
               "  union all select p.Supplier_Com,p.sPay_Amt,p.pReal_Amt from aSupplierPay p "
               "   where p.InListNo='-1' and p.ComUnit_ID=? "
               "  union all select b.SupplierCom_ID,g.sReal_Amt,0 from aShouldGet g "
               "   join aClient c on g.Get_ComName=c.Client_ID and g.ComUnit_ID=c.ComUnit_ID "
               "   join cSupplierCom b on b.ComUnit_ID=g.ComUnit_ID and b.SupplierCom_Name=c.Client_Name "
               "   where g.EarnType_ID=2 and g.OutListNo='-1' and g.ComUnit_ID=? "
               " ) u group by u.Party"
               ") m on m.Party=s.SupplierCom_ID "
               "where s.ComUnit_ID=? ") +
           (oneSupplier ? QStringLiteral(" and s.SupplierCom_ID=? ") : QString());
}
}  // namespace

// Both statements compare with a strict less-than against the midnight after `upTo`: for the 10th,
// a document at 23:59 on the 10th counts and one at 00:00 on the 11th does not. Commit and
// rollback belong to the owner of `tx`.
void RefillPayablesStatement(SqlTransaction& tx, const QString& unit, const QDate& upTo, const QString& supplier, bool otherExpenses) {
    // Documents of the whole day count, whether the column holds dates or times.
    const QDateTime end(upTo.addDays(1), QTime(0, 0));
    const bool one = !supplier.isEmpty();
    // Without the delete a second run would add the same suppliers again beside their old rows.
    tx.Exec(QStringLiteral("delete from r_SupplierPay"));
    // Must match the question marks one for one: five values with the other expenses, two without.
    // The supplier comes last because its condition is the last one in either statement.
    QVariantList values = otherExpenses ? QVariantList{end, unit, unit, unit, unit} : QVariantList{end, unit};
    if (one) values << supplier;
    tx.Exec(otherExpenses ? everySupplierSql(one) : documentsSql(one), values);
}

TSupplierRpt_F::TSupplierRpt_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SupplierRpt_F"));
    setWindowTitle(kTitle);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("供应商"), this));
    eSupplier_Com = new TComboSMEdit(this);
    eSupplier_Com->setObjectName(QStringLiteral("eSupplier_Com"));
    eSupplier_Com->setMaxLength(20);
    eSupplier_Com->setFixedWidth(110);
    top->addWidget(eSupplier_Com);
    eSupplierCom_Name = new QLabel(this);
    eSupplierCom_Name->setObjectName(QStringLiteral("eSupplierCom_Name"));
    eSupplierCom_Name->setFrameShape(QFrame::Panel);
    eSupplierCom_Name->setFrameShadow(QFrame::Sunken);
    eSupplierCom_Name->setMinimumWidth(180);
    top->addWidget(eSupplierCom_Name);
    btnSupHis = new QPushButton(QStringLiteral("供货历史"), this);
    btnSupHis->setObjectName(QStringLiteral("btnSupHis"));
    btnSupHis->setVisible(false);
    top->addWidget(btnSupHis);
    top->addWidget(new QLabel(QStringLiteral("付款日期<="), this));
    eShouldPay_Date = new QDateEdit(this);
    eShouldPay_Date->setObjectName(QStringLiteral("eShouldPay_Date"));
    eShouldPay_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eShouldPay_Date->setCalendarPopup(true);
    // Proposes the day fifteen days after the input date, so the 1st becomes the 16th. The text
    // must be in ISO form; anything else parses to an invalid date.
    eShouldPay_Date->setDate(QDate::fromString(MVars->InputDateText, Qt::ISODate).addDays(15));
    top->addWidget(eShouldPay_Date);
    cbUseIniAmt = new QCheckBox(QStringLiteral("包含其它支出"), this);
    cbUseIniAmt->setObjectName(QStringLiteral("cbUseIniAmt"));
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
    // Fields and captions pair by position, so a new column goes into both lists at the same
    // place.
    dxDBGrid1->SetCaptions({"SupplierCom_ID", "Supplier_Com", "sShouldPay_Amt", "sPay_Amt", "sSurplus_Amt"},
                           {"供应商编号", "供应商", "应付金额", "已付金额", "债务"});
    dxDBGrid1->SetCountColumn(QStringLiteral("Supplier_Com"));
    dxDBGrid1->SetSumColumns({"sShouldPay_Amt", "sPay_Amt", "sSurplus_Amt"});
    ShowGroups(*dxDBGrid1, "Supplier_Com", "记录数 0", {"sShouldPay_Amt", "sPay_Amt", "sSurplus_Amt"});
    for (QAction* a : {dxDBGrid1->NSearchBySelected, dxDBGrid1->NHideAnRec, dxDBGrid1->NViewAllRec, dxDBGrid1->NNotSelSearch})
        a->setVisible(false);
    // The false condition gives the grid its columns but no rows, so the window does not show what
    // an earlier run left in the table.
    dxDBGrid1->Open(QStringLiteral("select SupplierCom_ID,Supplier_Com,sShouldPay_Amt,sPay_Amt,sSurplus_Amt from r_SupplierPay where 1=0"));
    dxDBGrid1->LoadGridLayout();
    showRows(false);

    connect(eSupplier_Com, &TComboSMEdit::ButtonClick, this, &TSupplierRpt_F::pickSupplier);
    connect(eSupplier_Com, &QLineEdit::textChanged, this, &TSupplierRpt_F::supplierChanged);
    connect(btnSupHis, &QPushButton::clicked, this, [this] { ShowSupplierHistory(eSupplier_Com->text().trimmed(), eSupplierCom_Name->text()); });
    connect(btnOK, &QPushButton::clicked, this, &TSupplierRpt_F::RunStatement);
    connect(btnSave, &QPushButton::clicked, dxDBGrid1->N_EXCEL, &QAction::trigger);
    // Within a host widget the host is closed, otherwise the window itself.
    connect(btnExit, &QPushButton::clicked, this, [this] { (parentWidget() ? parentWidget() : this)->close(); });
    eSupplier_Com->installEventFilter(this);
    eShouldPay_Date->installEventFilter(this);
}

void TSupplierRpt_F::pickSupplier() {
    // The condition is handed over as SQL text, not as a bound value, so the unit has to be quoted
    // here.
    PickSupplier(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
    // An empty code means nothing was picked; the fields keep what they had.
    if (CodeResult.Code().isEmpty()) return;
    // This fires supplierChanged, which looks the name up; the picker's own name is then written
    // over that result.
    eSupplier_Com->setText(CodeResult.Code());
    eSupplierCom_Name->setText(CodeResult.Name());
    eShouldPay_Date->setFocus();
}

void TSupplierRpt_F::supplierChanged() {
    const QString code = eSupplier_Com->text().trimmed();
    if (eSupplier_Com->text() != eSupplier_Com->text().toUpper()) {
        // setText raises textChanged again, so typing "ab" runs this slot a second time with "AB".
        // That inner call does the lookup, and the outer one must return or it would repeat the
        // work.
        eSupplier_Com->setText(eSupplier_Com->text().toUpper());   // codes are typed in upper case
        return;
    }
    btnSupHis->setVisible(!code.isEmpty());
    // Starts empty, so clearing the code clears the label as well.
    QString name;
    if (!code.isEmpty())
        MVars->LookupValue(QStringLiteral("SupplierCom_ID"), QStringLiteral("SupplierCom_Name"), QStringLiteral("cSupplierCom"), code, name);
    eSupplierCom_Name->setText(name);
}

// The filter sits on two fields only, so a watched object that is not the supplier field is the
// date. Enter moves from supplier to date, and from the date starts the statement; returning true
// keeps the key from the field itself.
bool TSupplierRpt_F::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == eSupplier_Com) eShouldPay_Date->setFocus();
            else btnOK->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool TSupplierRpt_F::RunStatement() {
    const QString unit = DBVarObj->CurComUnitID;
    const QString code = eSupplier_Com->text().trimmed();
    // An empty code stands for every supplier and skips the check; a code must exist in the
    // current unit, not just in some unit.
    if (!code.isEmpty() &&
        MVars->SqlValue(QStringLiteral("select count(*) from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"), {code, unit}).toInt() == 0) {
        MVars->ShowError(QStringLiteral("供应商输入错误！"));
        eSupplier_Com->setFocus();
        return false;
    }
    // Blocks a second start while this one runs. Both ways out below have to enable the button and
    // hide the progress again.
    btnOK->setEnabled(false);
    UserPrompts().StepProgress(20);
    const QDate upTo = eShouldPay_Date->date();
    try {
        // A failing statement jumps to the catch before the grid is reopened, so the grid still
        // shows the previous run.
        RunSave([&](SqlTransaction& tx) { RefillPayablesStatement(tx, unit, upTo, code, cbUseIniAmt->isChecked()); });
    } catch (const SqlError& e) {
        MVars->ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        btnOK->setEnabled(true);
        UserPrompts().HideProgress();
        return false;
    }
    UserPrompts().StepProgress(50);
    // Settled suppliers drop out (500 due, 500 paid), while an overpaid one stays with a negative
    // balance: 500 due and 600 paid shows -100.
    dxDBGrid1->Open(QStringLiteral("select SupplierCom_ID,Supplier_Com,sShouldPay_Amt,sPay_Amt,sSurplus_Amt from r_SupplierPay "
                                   "where 1=1 and sSurplus_Amt<>0 order by SupplierCom_ID"));
    btnOK->setEnabled(true);
    UserPrompts().HideProgress();
    const bool rows = dxDBGrid1->RecordCount() > 0;
    showRows(rows);
    if (!rows) MVars->ShowInfo(QStringLiteral("截至到 ") + upTo.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 没有需要付款的供应商！"));
    // True means the refill ran, even when no supplier was left to show.
    return true;
}

// The button and the menu action lead to the same export, so they are switched together.
void TSupplierRpt_F::showRows(bool rows) {
    btnSave->setEnabled(rows);
    dxDBGrid1->N_EXCEL->setEnabled(rows);
    dxDBGrid1->NPrint->setEnabled(rows);
}

void TSupplierRpt_F::closeEvent(QCloseEvent* e) {
    // Stores the layout that the constructor loads the next time.
    dxDBGrid1->SaveGridLayout();
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(e);
}

namespace {
// The lambda is called on the spot; the constant exists only so that the registration happens
// during static initialisation.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSupplierRpt_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSupplierRpt_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
