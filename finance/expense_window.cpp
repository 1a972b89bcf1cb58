// The expense window on the record-entry design: its fields, the stock-in payables it only
// pays, the cheque check and the client of lent money, all in the save's one transaction.
#include "finance/expense_window.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/lookup_table.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/record_pickers.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "finance/finance_services.h"
#include "finance/finance_windows.h"
#include "finance/loan_partners.h"
#include "finance/money_rows.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The names given here are the keys that Edit, Label, Text and NamePanel are called with
// throughout the class, so a renamed field must be renamed in each of those calls. The type,
// supplier and handler fields must stay pickers, because the constructor casts their edits to
// TComboSMEdit without a check.
const RecordWindowSpec kSpec{
    .fields = {{"esPay_Date", "付款日期", 10},
               {"eIn_Date", "入库日期", 10, RecordField::ReadOnly},
               {"ePayType_ID", "支出类型", 5, RecordField::Picker, false, 1, "cPayType"},
               {"eSupplier_Com", "往来单位", 12, RecordField::Picker, false, 1, "cSupplierCom"},
               {"esPay_Amt", "应付金额(元)", 10},
               {"epReal_Amt", "实付金额(元)", 10},
               {"eCheQue_No", "支票号", 15},
               {"epHandleMan", "经手人", 20, RecordField::Picker, true},
               {"eSupRemark", "备注", 200, RecordField::Text, true, 2}},
    .columns = 2,
    .keyField = "ePayType_ID",
    .hasQuery = false,
    .table = "aSupplierPay",
    .gbkLimits = true,
};

// A restriction the operator holds (the administrator holds none).
bool restricted(const char* code) { return DBVarObj->CheckPower(QLatin1String(code)); }

// Strips thousands separators before the number check, so "1,234.50" is passed on as "1234.50".
// SaveRecord uses it for both amounts, after Validate has tested them with the same commas
// removed.
QString amountText(const QString& s) { return CheckNumText(QString(s).remove(',').trimmed()); }

// Inserts the button before the last item of the bar, so successive calls appear from left to
// right in the order they are made. With an empty layout the index is -1, which Qt treats as
// append.
QPushButton* barButton(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setFocusPolicy(Qt::TabFocus);
    if (auto* box = qobject_cast<QHBoxLayout*>(parent->layout())) box->insertWidget(box->count() - 1, b);
    return b;
}
}  // namespace

// Builds on the fields of kSpec, adding the bar buttons and wiring the three pickers. The pickers
// hand their result back through the shared CodeResult, so each handler reads it straight after
// the picker returns and takes an empty code to mean nothing was chosen.
TSupplierPay_F::TSupplierPay_F(QWidget* parent) : TRecordWindow(kSpec, parent) {
    setObjectName(QStringLiteral("SupplierPay_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("支出管理") : MVars->FormCaption);
    btnGoAmt = barButton(Panel1, QStringLiteral("付款录入&M"));
    btnBill = barButton(Panel1, QStringLiteral("应付查询&F"));
    btnPayQry = barButton(Panel1, QStringLiteral("实付查询&Q"));
    btnOther = barButton(Panel1, QStringLiteral("其它支出&Q"));
    btnCacu = barButton(Panel1, QStringLiteral("计算器&V"));
    connect(btnGoAmt, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenGoAmt"), this); });
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenQryNeedPay"), this); });
    connect(btnPayQry, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierPayMemo"), QString(), this); });
    connect(btnOther, &QPushButton::clicked, this, [this] { OpenRoleQuery(QStringLiteral("OpenQrySupplierPayOther"), QString(), this); });
    connect(btnCacu, &QPushButton::clicked, this, [] { OpenCaculator(); });
    // The stock-in date stays hidden until showInDate reveals it for a stock-in payable, and
    // ToIdle hides it again.
    Edit(QStringLiteral("eIn_Date"))->setVisible(false);
    Label(QStringLiteral("eIn_Date"))->setVisible(false);
    Edit(QStringLiteral("esPay_Date"))->setText(MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")));
    auto* type = static_cast<TComboSMEdit*>(Edit(QStringLiteral("ePayType_ID")));
    connect(type, &TComboSMEdit::ButtonClick, this, [this, type] {
        // Type 1 is kept out of the choice; btnModifyClick likewise locks the type of a record
        // that already has it.
        PickPayType(type->text(), QStringLiteral(" and PayType_ID<> 1 "));
        if (CodeResult.Code().isEmpty()) return;
        type->setText(CodeResult.Code());
        Edit(QStringLiteral("eSupplier_Com"))->setFocus();
    });
    // Reacts to the text and not to the picker, so typing a code, picking one and loading a record
    // all update the due amount's visibility.
    connect(type, &QLineEdit::textChanged, this, [this] { typeChanged(); });
    auto* supplier = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eSupplier_Com")));
    connect(supplier, &TComboSMEdit::ButtonClick, this, [this, supplier] {
        // Offers the current unit's suppliers except the one whose code equals the unit's own.
        // Both %1 markers are replaced by the single arg call, with the code already quoted.
        PickSupplier(QString(), QStringLiteral(" and ComUnit_ID=%1 and SupplierCom_ID<>%1 ").arg(QuotedStr(DBVarObj->CurComUnitID)));
        if (!CodeResult.Code().isEmpty()) {
            supplier->setText(CodeResult.Code());
            // The due amount is hidden for types 2 and 4, so the focus then moves on to the paid
            // amount.
            Edit(QStringLiteral("esPay_Amt"))->isVisible() ? Edit(QStringLiteral("esPay_Amt"))->setFocus()
                                                            : Edit(QStringLiteral("epReal_Amt"))->setFocus();
        }
        UserPrompts().SetFunctionCaption(windowTitle());
    });
    auto* handler = static_cast<TComboSMEdit*>(Edit(QStringLiteral("epHandleMan")));
    connect(handler, &TComboSMEdit::ButtonClick, this, [handler] {
        SaveInputHistory(handler);
        PickInputHistory(handler);
    });
    SetOprHint(QString());
    FitToolBar(Panel1, pOprHint);
}

// The picker lists only the current unit's suppliers, but a code typed by hand or loaded from a
// record may belong to another unit. Looking it up without a unit condition gives such a code its
// name, and Validate refuses a supplier code whose name panel is empty.
QString TSupplierPay_F::NameOfCode(const QString& name, const QString& code) const {
    // Any unit's supplier is named, as a payment may name one.
    if (name == QLatin1String("eSupplier_Com"))
        return code.trimmed().isEmpty() ? QString()
                                        : SqlValue(QStringLiteral("select SupplierCom_Name from cSupplierCom where SupplierCom_ID=?"),
                                                          {code.trimmed()});
    return TRecordWindow::NameOfCode(name, code);
}

// Types 2 and 4 have no due amount to enter. The field is cleared only while adding, so that a
// value typed before the type was changed is not saved unseen; while modifying, the stored amount
// stays in the hidden field and SaveRecord writes it back.
void TSupplierPay_F::typeChanged() {
    const QString type = Text(QStringLiteral("ePayType_ID")).trimmed();
    const bool noDue = type == QLatin1String("2") || type == QLatin1String("4");
    Edit(QStringLiteral("esPay_Amt"))->setVisible(!noDue);
    Label(QStringLiteral("esPay_Amt"))->setVisible(!noDue);
    if (noDue && ActionCode == 'A') Edit(QStringLiteral("esPay_Amt"))->clear();
}

void TSupplierPay_F::SetOprHint(const QString& word) { TRecordWindow::SetOprHint(word); }

// Shows the day the stock-in document was entered, taken from aAuditor by InListNo, so LoadListNo
// must have run first. When no date is found the log date is shown instead.
void TSupplierPay_F::showInDate() {
    const QString in = SqlValue(QStringLiteral("select In_Date from aAuditor where ComUnit_ID=? and InWare_No=?"),
                                       {DBVarObj->CurComUnitID, InListNo});
    Edit(QStringLiteral("eIn_Date"))->setText(in.isEmpty() ? MVars->LogDateText : in.left(10));
    Edit(QStringLiteral("eIn_Date"))->setVisible(true);
    Label(QStringLiteral("eIn_Date"))->setVisible(true);
}

// SaveRecord stores '-1' as InListNo for an expense entered by hand, so both '-1' and an empty
// value mean an ordinary expense. Any other value is the number of the stock-in document the
// payable belongs to.
bool TSupplierPay_F::isStockInPayable() const { return !InListNo.isEmpty() && InListNo != QLatin1String("-1"); }

void TSupplierPay_F::btnAddClick() {
    // Numbers left from an earlier record are dropped first, otherwise isStockInPayable could
    // still answer for that record during the new entry.
    ListNo.clear();
    InListNo.clear();
    TRecordWindow::btnAddClick();
    Edit(QStringLiteral("esPay_Date"))->setText(MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")));
    Edit(QStringLiteral("epHandleMan"))->setText(ReadLineFile(QStringLiteral("pHandleMan.emd")));
    // An operator under W9 cannot choose the payment date: it is fixed to the machine's current
    // day, replacing the log date set above. The focus then starts at the type, as a disabled
    // field cannot take it.
    if (restricted("W9")) {
        Edit(QStringLiteral("esPay_Date"))->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        Edit(QStringLiteral("esPay_Date"))->setEnabled(false);
        if (isVisible()) Edit(QStringLiteral("ePayType_ID"))->setFocus();
    } else if (isVisible()) {
        Edit(QStringLiteral("esPay_Date"))->setFocus();
    }
}

bool TSupplierPay_F::ChooseRecord() {
    PickSupplierPay(QString());
    if (CodeResult.Code().isEmpty()) return false;
    return LoadListNo(CodeResult.Code());
}

// A failed query and a missing record both return false before any member or field is touched, so
// the window keeps what it showed.
bool TSupplierPay_F::LoadListNo(const QString& listNo) {
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select CheQue_No,sPay_Date,PayType_ID,Supplier_Com,HandleMan,sPay_Amt,pReal_Amt,SupRemark,InListNo "
                             "from aSupplierPay where ComUnit_ID=? and ListNo=?"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(listNo.toInt());
    if (!q.exec() || !q.next()) return false;
    ListNo = listNo;
    InListNo = q.value(8).toString().trimmed();
    Edit(QStringLiteral("eCheQue_No"))->setText(q.value(0).toString().trimmed());
    Edit(QStringLiteral("esPay_Date"))->setText(q.value(1).toDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Setting the type fires typeChanged, which may clear the due amount. The amounts are
    // therefore filled in after it.
    Edit(QStringLiteral("ePayType_ID"))->setText(q.value(2).toString());
    Edit(QStringLiteral("eSupplier_Com"))->setText(q.value(3).toString().trimmed());
    Edit(QStringLiteral("epHandleMan"))->setText(q.value(4).toString());
    Edit(QStringLiteral("esPay_Amt"))->setText(FormatAmt(q.value(5)));
    Edit(QStringLiteral("epReal_Amt"))->setText(FormatAmt(q.value(6)));
    Edit(QStringLiteral("eSupRemark"))->setText(q.value(7).toString());
    return true;
}

void TSupplierPay_F::btnModifyClick() {
    TRecordWindow::btnModifyClick();
    // Any other action code means no record is open for modifying, so the field locks below must
    // not be applied.
    if (ActionCode != 'E') return;
    // For a stock-in payable the whole panel is handled first and then these five fields are
    // opened again. Type, supplier and due amount are not among them, as they belong to the
    // document.
    if (isStockInPayable()) {
        showInDate();
        DisableByTag(pBack, false, 0);
        for (const char* name : {"epReal_Amt", "eCheQue_No", "epHandleMan", "eSupRemark", "esPay_Date"})
            Edit(QLatin1String(name))->setEnabled(true);
    }
    // The restrictions come after the stock-in branch because that branch enables the date and the
    // paid amount; applied earlier, W9 and XO would be undone.
    Edit(QStringLiteral("esPay_Date"))->setEnabled(!restricted("W9"));
    if (restricted("XO")) Edit(QStringLiteral("epReal_Amt"))->setEnabled(false);
    if (Text(QStringLiteral("ePayType_ID")).trimmed() == QLatin1String("1")) Edit(QStringLiteral("ePayType_ID"))->setEnabled(false);
}

// Only prepares the deletion: the record is loaded, the fields are locked and the action becomes
// 'D'. The row is removed by SaveRecord when the save is confirmed with btnOK.
void TSupplierPay_F::btnDelClick() {
    if (!ChooseRecord()) return;
    if (isStockInPayable()) {
        // A stock-in document's payable goes with its document: it is only shown here.
        ActionCode = '0';
        showInDate();
        return;
    }
    ActionCode = 'D';
    SetOprHint(QStringLiteral("删除"));
    SetEditState(false);
    btnOK->setEnabled(true);
    btnOK->setFocus();
}

// Returns true when the save must stop and false when it may go on. A deletion skips the checks,
// as its fields are only displayed. Each refusal by message puts the focus on the field concerned.
bool TSupplierPay_F::Validate() {
    if (ActionCode == 'D') return false;
    const QDate date = QDate::fromString(Text(QStringLiteral("esPay_Date")).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        ShowError(MVars->DateErrorMsg.isEmpty() ? QStringLiteral("日期输入错误！") : MVars->DateErrorMsg);
        Edit(QStringLiteral("esPay_Date"))->setFocus();
        return true;
    }
    // A date after the log date is allowed, but only on an explicit yes; any other answer stops
    // the save without a further message.
    if (date > MVars->LogDate &&
        AskWarning(QStringLiteral("付款日期 大于 系统日期%1，保存吗？").arg(MVars->LogDateText)) != IDYES)
        return true;
    if (RequireFields({"ePayType_ID"})) return true;
    // A blank amount passes, and so does "1,234.5" once its comma is removed. Text that is not a
    // number is refused, as is anything of ten billion or more in either direction; smaller
    // negative amounts are accepted.
    for (const auto& [name, message] : {std::pair{"esPay_Amt", "应付金额输入错误！"}, std::pair{"epReal_Amt", "实付金额输入错误！"}}) {
        const QString t = QString(Text(QLatin1String(name))).remove(',').trimmed();
        bool ok = t.isEmpty();
        if (!ok) t.toDouble(&ok);
        if (!ok || std::abs(t.toDouble()) >= 1e10) {
            ShowError(QString::fromUtf8(message));
            Edit(QLatin1String(name))->setFocus();
            Edit(QLatin1String(name))->selectAll();
            return true;
        }
    }
    // RequireFields has only seen that a code is there. An empty name panel means the code matched
    // no type.
    if (NamePanel(QStringLiteral("ePayType_ID"))->text().isEmpty()) {
        ShowError(QStringLiteral("支出类型输入错误！"));
        Edit(QStringLiteral("ePayType_ID"))->setFocus();
        return true;
    }
    // The supplier may be left blank, but a code that is given must have resolved to a name.
    if (!Text(QStringLiteral("eSupplier_Com")).trimmed().isEmpty() && NamePanel(QStringLiteral("eSupplier_Com"))->text().isEmpty()) {
        ShowError(QStringLiteral("供应商输入错误！"));
        Edit(QStringLiteral("eSupplier_Com"))->setFocus();
        Edit(QStringLiteral("eSupplier_Com"))->selectAll();
        return true;
    }
    return false;
}

// Every statement goes through the caller's transaction, so the expense row and the rows that
// depend on it stand or fall together. False means the save was refused after a message to the
// operator. The values are read from the fields again, relying on Validate having accepted them.
bool TSupplierPay_F::SaveRecord(SqlTransaction& tx, char action) {
    const QString unit = DBVarObj->CurComUnitID;
    if (action == 'D') {
        tx.Exec(QStringLiteral("delete from aSupplierPay where ListNo=? and ComUnit_ID=?"), {ListNo.toInt(), unit});
        return true;
    }
    const QString type = Text(QStringLiteral("ePayType_ID")).trimmed(), supplier = Text(QStringLiteral("eSupplier_Com")).trimmed();
    const QString cheque = Text(QStringLiteral("eCheQue_No")).trimmed();
    const QString due = amountText(Text(QStringLiteral("esPay_Amt"))), paid = amountText(Text(QStringLiteral("epReal_Amt")));
    const QDate date = QDate::fromString(Text(QStringLiteral("esPay_Date")).trimmed(), QStringLiteral("yyyy-MM-dd"));
    // Type 4 is lent money: the supplier's code and displayed name are handed over so that the
    // borrower exists as a client, within the same transaction as the payment.
    if (type == QLatin1String("4"))
        EnsureLoanClient(tx, unit, NamePanel(QStringLiteral("eSupplier_Com"))->text(), supplier);
    if (action == 'A') {
        // The cheque check applies to new expenses with a cheque number only; on a modification
        // the record's own row would match and block the save.
        if (!cheque.isEmpty() &&
            tx.Value(QStringLiteral("select count(*) from aSupplierPay where Supplier_Com=? and CheQue_No=?"), {supplier, cheque}).toInt() > 0) {
            ShowError(QStringLiteral("已给此供应商用此支票号付过款！"));
            Edit(QStringLiteral("eSupplier_Com"))->setFocus();
            Edit(QStringLiteral("eSupplier_Com"))->selectAll();
            return false;
        }
        const qint64 list = NextRowKey(tx, unit, QStringLiteral("PayList"), QStringLiteral("aSupplierPay"), QStringLiteral("ListNo"));
        // The '-1' written as InListNo marks the row as entered by hand, which is what
        // isStockInPayable tests for later. The input date is the one held in MVars, or today when
        // that is empty.
        tx.Exec(QStringLiteral("insert into aSupplierPay(ComUnit_ID,ListNo,Supplier_Com,CheQue_No,sPay_Date,sPay_Amt,SupRemark,PayType_ID,"
                               "HandleMan,pReal_Amt,Input_Man,Input_Date,InListNo,Rid_Amt2) values(?,?,?,?,?,?,?,?,?,?,?,?,'-1',0)"),
                {unit, list, supplier, cheque, date, due.toDouble(), Text(QStringLiteral("eSupRemark")), type.toInt(),
                 Text(QStringLiteral("epHandleMan")), paid.toDouble(), CurOperator.OperatorName,
                 MVars->InputDateText.isEmpty() ? QDate::currentDate() : QDate::fromString(MVars->InputDateText, QStringLiteral("yyyy-MM-dd"))});
        ListNo = QString::number(list);
        return true;
    }
    // InListNo, the input operator and the input date are not in the list, so a modification keeps
    // the record's origin and its link to a stock-in document.
    tx.Exec(QStringLiteral("update aSupplierPay set sPay_Date=?,sPay_Amt=?,pReal_Amt=?,SupRemark=?,PayType_ID=?,CheQue_No=?,Supplier_Com=?,"
                           "HandleMan=? where ListNo=? and ComUnit_ID=?"),
            {date, due.toDouble(), paid.toDouble(), Text(QStringLiteral("eSupRemark")), type.toInt(), cheque, supplier,
             Text(QStringLiteral("epHandleMan")), ListNo.toInt(), unit});
    if (isStockInPayable()) {
        // The paid amount is kept on the stock-in document too, so it is copied to the aAuditor
        // row with aOrder_ID 1. Without this the document and its payable would show different
        // payments.
        tx.Exec(QStringLiteral("update aAuditor set Real_Amt=? where InWare_No=? and ComUnit_ID=? and aOrder_ID=1"), {paid.toDouble(), InListNo, unit});
        QString mode;
        // InAmtModeSql returns its statement through mode, worked out from the due and paid
        // amounts. The last character is cut off before the text is run in the same transaction.
        InAmtModeSql(InListNo, due, paid, mode);
        tx.Exec(mode.chopped(1));
    }
    return true;
}

void TSupplierPay_F::AfterSave(char) { SaveInputHistory(Edit(QStringLiteral("epHandleMan"))); }

// Undoes what showInDate revealed, so the stock-in date of one record does not stay on screen for
// the next.
void TSupplierPay_F::ToIdle() {
    TRecordWindow::ToIdle();
    Edit(QStringLiteral("eIn_Date"))->setVisible(false);
    Label(QStringLiteral("eIn_Date"))->setVisible(false);
}

namespace {
// Registers the factory during static initialisation. A title in the role replaces the caption the
// constructor has set, so it must be applied after the window is created.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSupplierPay_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSupplierPay_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
