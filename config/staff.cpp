// The staff form and its opener.
#include "config/staff.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/pinyin.h"
#include "core/code_result.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Each field name is 'e' plus a column of aStuff. Values builds the same names from kColumns, so a
// field renamed here must be renamed there too.
const RecordWindowSpec kStaffSpec{
    .fields = {{"eStuff_Name", "员工姓名", 10, RecordField::Picker, true},
               {"eStuff_Abbr", "简码", 10, RecordField::ReadOnly},
               {"eStuff_No", "员工工号", 15},
               {"eDuty", "职务", 16, RecordField::Text, true},
               {"eTel", "联系电话", 30},
               {"eStuff_Addr", "通讯地址", 100, RecordField::Text, true, 2},
               {"eRemark", "备注", 100, RecordField::Text, true, 2}},
    .columns = 2,
    .keyField = "eStuff_Name",
    .table = "aStuff",
};
// The order is fixed: the insert, the update and the Firebird procedure all take the values by
// position, so a column moved here would put texts into the wrong columns.
const char* const kColumns[] = {"Stuff_Name", "Stuff_Abbr", "Stuff_No", "Duty", "Tel", "Stuff_Addr", "Remark"};
}  // namespace

TStuff_F::TStuff_F(QWidget* parent) : TRecordWindow(kStaffSpec, parent) {
    setObjectName(QStringLiteral("Stuff_F"));
    setWindowTitle(MVars->FormCaption);
    auto* name = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eStuff_Name")));
    name->Button->setVisible(false);
    // Text set by pickOperatorName passes through here as well as typed text, so the read-only
    // abbreviation follows the name without a separate step.
    connect(name, &QLineEdit::textChanged, this,
            [this](const QString& text) { Edit(QStringLiteral("eStuff_Abbr"))->setText(GetAbbr(text)); });
    connect(name, &TComboSMEdit::ButtonClick, this, &TStuff_F::pickOperatorName);
    resize(640, 300);
    PrepareForm(this);
}

QStringList TStuff_F::Values() const {
    QStringList v;
    for (const char* c : kColumns) v << Text(QLatin1Char('e') + QLatin1String(c)).trimmed();
    return v;
}

void TStuff_F::pickOperatorName() {
    // Only a new person may take an operator's name; while a record is being modified the pick
    // does nothing.
    if (ActionCode != 'A') return;
    // CodeResult is shared between the pickers, so it is emptied first; otherwise an operator from
    // an earlier pick could pass for a choice when this one is cancelled.
    CodeResult.Clear();
    PickOperator(QString());
    const QString operatorName = CodeResult.Field(QStringLiteral("Operator_Name"));
    if (operatorName.isEmpty()) return;
    QLineEdit* name = Edit(QStringLiteral("eStuff_Name"));
    name->setText(operatorName);
    EnterIn(name);
}

bool TStuff_F::ChooseRecord() {
    CodeResult.Clear();
    PickStaff(QString(), QString());
    SetFunctionCaption(windowTitle());
    const QString staff = CodeResult.Field(QStringLiteral("Stuff_ID"));
    // No person was chosen: CurStuffID and the fields stay as they were.
    if (staff.isEmpty()) return false;
    loadStaff(staff);
    return true;
}

void TStuff_F::loadStaff(const QString& stuffID) {
    // SaveRecord puts this number into the where clause of its update and delete, so it must
    // belong to the person shown.
    CurStuffID = stuffID;
    try {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec(QStringLiteral("select * from aStuff where Stuff_ID = ?"), {stuffID.toLongLong()});
        if (q.next()) LoadRecord(q.record());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
}

void TStuff_F::LoadForModify(const QString& stuffID) {
    // With 'E', SaveRecord updates the row of CurStuffID, and pickOperatorName leaves the name
    // alone.
    ActionCode = 'E';
    SetOprHint(QStringLiteral("修改"));
    loadStaff(stuffID);
    EnableByTag(pBack, false, 0);
    SetEditState(false);
    // Set last, so that neither of the two state calls before it decides whether OK can be
    // pressed.
    btnOK->setEnabled(true);
}

QString StaffInsertSqlServerText(const QStringList& v) {
    QStringList quoted;
    for (const QString& s : v) quoted << QuotedStr(s);
    // The locks on aStuff last until the transaction ends, so two workstations adding at once
    // cannot read the same maximum. With 41 as the highest number the new person gets 42; in an
    // empty table max gives NULL and the numbering starts at 1.
    return QStringLiteral("declare @List_No int select @List_No=max(Stuff_ID)+1 from aStuff with (updlock, holdlock) "
                          " if (@List_No is NULL) select @List_No=1 "
                          " insert into aStuff(Stuff_ID,Stuff_Name,Stuff_Abbr,Stuff_No,Duty,Tel,Stuff_Addr,Remark) "
                          " values(@List_No,") +
           quoted.join(',') + ')';
}

// Runs inside the caller's transaction and does not catch SqlError, so a failed statement reaches
// the caller.
bool TStuff_F::SaveRecord(SqlTransaction& tx, char action) {
    const QStringList v = Values();
    QVariantList values(v.begin(), v.end());
    switch (action) {
    case 'A':
        if (AppSetup.IsFirebird()) tx.Exec(QStringLiteral("EXECUTE PROCEDURE P_ASTUFF(?,?,?,?,?,?,?)"), values);
        else tx.Exec(StaffInsertSqlServerText(v));
        break;
    case 'E':
        // The number becomes the eighth value, matching the eighth placeholder, the one in the
        // where clause.
        values << CurStuffID.toLongLong();
        tx.Exec(QStringLiteral("update aStuff set Stuff_Name=?,Stuff_Abbr=?,Stuff_No=?,Duty=?,Tel=?,Stuff_Addr=?,"
                               "Remark=? where Stuff_ID=?"),
                values);
        break;
    case 'D':
        tx.Exec(QStringLiteral("delete from aStuff where Stuff_ID=?"), {CurStuffID.toLongLong()});
        break;
    }
    return true;
}

void TStuff_F::btnQryClick() { OpenStuffQry(this); }

void EditStaff(char mode, const QString& stuffID) {
    if (mode == 'D') return;
    TStuff_F form;
    // Replaces the title that the constructor took from MVars->FormCaption.
    form.setWindowTitle(QStringLiteral("员工信息"));
    form.HideListButtons();
    if (mode == 'A') form.btnAddClick();
    else if (mode == 'E') form.LoadForModify(stuffID);
    form.ShowModal();
}

namespace {
// The main window opens the staff window by name.
const bool registered = [] {
    // Registration happens during static initialization. The window is created without a parent,
    // so no parent deletes it.
    RegisterCommand<QWidget*()>(QStringLiteral("NewStaffWindow"), []() -> QWidget* {
        auto* f = new TStuff_F;
        f->btnAddClick();
        return f;
    });
    return true;
}();
}  // namespace
