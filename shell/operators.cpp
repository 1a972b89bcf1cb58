// The operator window: operators with their group, passwords kept as hashes.
#include "shell/operators.h"

#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "core/sql_exec.h"
#include "shell/admin_only.h"
#include "shell/group_rights.h"
#include "shell/operation_hint.h"
#include "common/button_edit.h"
#include "common/excel_export.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "common/secret_hash.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "common/picker_services.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

namespace {
// eGroup_Name can't be typed into: the handler on eGroup_ID looks it up, and Validate takes an
// empty name as a sign of a wrong group code.
const RecordWindowSpec kOperatorSpec{
    .fields = {{"eOperator_ID", "操作员编号", 20, RecordField::Picker},
               {"eOperator_Name", "操作员名称", 20, RecordField::Text, true},
               {"epassword1", "密码", 30},
               {"epassword2", "确认密码", 30},
               {"eGroup_ID", "操作员组", 5, RecordField::Picker},
               {"eGroup_Name", "组名称", 20, RecordField::ReadOnly}},
    .columns = 2,
    .keyField = "eOperator_ID",
    .hasQuery = false,
};
// The list never carries Pwd.
const QString kListSql = QStringLiteral("select Operator_ID, Operator_Name, Group_ID, Group_Name from V_sOperator where 1=1 ");
}  // namespace

TOperator_F::TOperator_F(QWidget* parent) : TRecordWindow(kOperatorSpec, parent) {
    setObjectName(QStringLiteral("Operator_F"));
    pOprHint->clear();   // idle
    for (const char* p : {"epassword1", "epassword2"}) Edit(QLatin1String(p))->setEchoMode(QLineEdit::Password);

    btnGroup = new QPushButton(QStringLiteral("操作员组权限&G"), Panel1);
    btnGroup->setObjectName(QStringLiteral("btnGroup"));
    btnGroup->setAutoDefault(false);
    // Count minus two puts the button before the last two items of the row: with 9 items it takes
    // index 7.
    static_cast<QHBoxLayout*>(Panel1->layout())->insertWidget(Panel1->layout()->count() - 2, btnGroup);
    btnGroup->setVisible(IsAdminLoggedIn());
    connect(btnGroup, &QPushButton::clicked, this, &TOperator_F::btnGroupClick);

    dxDBGrid1 = new TResultGrid(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    dxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxDBGrid1->SetCaptions({"Operator_ID", "Operator_Name", "Group_ID", "Group_Name"},
                           {QStringLiteral("操作员编号"), QStringLiteral("操作员名称"), QStringLiteral("操作员组"),
                            QStringLiteral("组名称")});
    dxDBGrid1->SetFooterVisible(false);
    // The second item of the layout gives up its stretch, so the list gets the spare height.
    static_cast<QVBoxLayout*>(layout())->setStretch(1, 0);
    static_cast<QVBoxLayout*>(layout())->addWidget(dxDBGrid1, 1);
    dxDBGrid1->SetBaseSql(kListSql);
    dxDBGrid1->OpenBase();
    // Moving through the list fills the edits. Connected after OpenBase(), so signals of this
    // first load don't reach it.
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LoadRecord(); });
    // The list's own menu: fixing can be taken back, and its export and print have rights of their own.
    dxDBGrid1->NUnfixCol->setVisible(true);
    dxDBGrid1->NPrint->setText(QStringLiteral("列表格式打印"));
    dxDBGrid1->SetExcelSaver([this] { ExportList(); });
    dxDBGrid1->SetPrinter([this] { PrintList(); });

    auto* id = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eOperator_ID")));
    connect(id, &TComboSMEdit::ButtonClick, this, &TOperator_F::pickStaff);
    auto* group = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eGroup_ID")));
    connect(group, &TComboSMEdit::ButtonClick, this, &TOperator_F::pickGroup);
    // Runs for text set by code as well as typed text, so LoadRecord and pickGroup set only the
    // code. An empty code clears the name without a query.
    connect(group, &QLineEdit::textChanged, this, [this](const QString& code) {
        const QString c = code.trimmed();
        Edit(QStringLiteral("eGroup_Name"))
            ->setText(c.isEmpty() ? QString()
                                  : SqlValue(QStringLiteral("select Group_Name from sGroup where Group_ID=?"), {c}).trimmed());
    });
    resize(760, 480);
    PrepareForm(this);
}

void TOperator_F::SetOprHint(const QString& word) {
    TRecordWindow::SetOprHint(word);
    pOprHint->setText(OperationHint(word));
}

// Copies the current list row into the edits; false when there is nothing to copy. It refuses
// while a record is being added, so that a move in the list can't overwrite what was typed. The
// passwords are cleared because the list doesn't carry them.
bool TOperator_F::LoadRecord() {
    if (ActionCode == 'A') return false;
    const QModelIndex current = dxDBGrid1->currentIndex();
    if (!current.isValid() || dxDBGrid1->RecordCount() == 0) return false;
    TResultModel* m = dxDBGrid1->Model();
    const int row = current.row();
    auto field = [&](const char* name) { return m->RawText(row, m->FieldIndex(QLatin1String(name))).trimmed(); };
    Edit(QStringLiteral("eOperator_ID"))->setText(field("Operator_ID"));
    Edit(QStringLiteral("eOperator_Name"))->setText(field("Operator_Name"));
    Edit(QStringLiteral("epassword1"))->clear();
    Edit(QStringLiteral("epassword2"))->clear();
    Edit(QStringLiteral("eGroup_ID"))->setText(field("Group_ID"));
    return true;
}

// Judges by the number in the edit, not by the list row or the login. Upper-casing and trimming
// let " abc " count as "ABC".
bool TOperator_F::adminOnShow() const { return Text(QStringLiteral("eOperator_ID")).trimmed().toUpper() == kAdminID; }

void TOperator_F::btnModifyClick() {
    // LoadRecord goes first, since adminOnShow reads the edit and must see the row now selected.
    if (!LoadRecord()) return;
    if (adminOnShow()) {
        ShowInfo(QStringLiteral("不能修改超级管理员！"));
        return;
    }
    TRecordWindow::btnModifyClick();
    // The number is the key in SaveRecord's where clause; if it could be edited, the update would
    // hit another operator or none.
    Edit(QStringLiteral("eOperator_ID"))->setEnabled(false);
    Edit(QStringLiteral("eOperator_Name"))->setFocus();
}

void TOperator_F::btnDelClick() {
    if (!LoadRecord()) return;
    if (adminOnShow()) {
        ShowInfo(QStringLiteral("不能删除超级管理员！"));
        return;
    }
    TRecordWindow::btnDelClick();
}

// True means refused. A deletion has no input to check; otherwise the base checks run first, then
// a group is required (except for the administrator), the two passwords must agree and the group
// code must have a name.
bool TOperator_F::Validate() {
    if (ActionCode == 'D') return false;
    if (TRecordWindow::Validate()) return true;
    auto refuse = [this](const char* edit, const QString& text) {
        ShowInfo(text);
        Edit(QLatin1String(edit))->setFocus();
        return true;
    };
    const QString group = Text(QStringLiteral("eGroup_ID")).trimmed();
    if (!adminOnShow() && RequireFields({"eGroup_ID"})) return true;
    if (Text(QStringLiteral("epassword1")) != Text(QStringLiteral("epassword2")))
        return refuse("epassword2", QStringLiteral("两次输入的密码不一致"));
    if (!group.isEmpty() && Text(QStringLiteral("eGroup_Name")).isEmpty())
        return refuse("eGroup_ID", QStringLiteral("操作员组输入错误"));
    return false;
}

// Writes through the caller's transaction and returns false when it refuses. The administrator is
// tested here too, because for 'A' the number is typed only after the action has begun.
bool TOperator_F::SaveRecord(SqlTransaction& tx, char action) {
    QLineEdit* idEdit = Edit(QStringLiteral("eOperator_ID"));
    const QString id = idEdit->text().trimmed();
    const QString name = Text(QStringLiteral("eOperator_Name")).trimmed();
    const QString password = Text(QStringLiteral("epassword1"));
    const QString group = Text(QStringLiteral("eGroup_ID")).trimmed();
    const bool admin = adminOnShow();
    switch (action) {
    case 'A':
        if (admin) {
            ShowInfo(QStringLiteral("不能使用超级管理员的编号新建记录！"));
            return false;
        }
        // Asked in the same transaction as the insert below. A number already in use is refused
        // and selected for retyping.
        if (tx.Value(QStringLiteral("select count(*) from sOperator where Operator_ID=?"), {id}).toInt() != 0) {
            ShowInfo(QStringLiteral("此操作员编号已存在！"));
            idEdit->setFocus();
            idEdit->selectAll();
            return false;
        }
        tx.Exec(QStringLiteral("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values(?,?,?,?)"),
                {id, name, password.isEmpty() ? QString(QLatin1String("")) : HashSecret(password), group});
        break;
    case 'E':
        if (admin) {
            ShowInfo(QStringLiteral("不能修改超级管理员！"));
            return false;
        }
        // A blank password leaves Pwd out of the update, so the stored one stays as it was.
        if (password.isEmpty())
            tx.Exec(QStringLiteral("update sOperator set Operator_Name=?,Group_ID=? where Operator_ID=?"), {name, group, id});
        else
            tx.Exec(QStringLiteral("update sOperator set Operator_Name=?,Pwd=?,Group_ID=? where Operator_ID=?"),
                    {name, HashSecret(password), group, id});
        break;
    case 'D':
        if (admin) {
            ShowInfo(QStringLiteral("不能删除超级管理员！"));
            return false;
        }
        tx.Exec(QStringLiteral("delete from sOperator where Operator_ID=?"), {id});
        break;
    }
    // Kept for ToIdle, which selects this operator in the reloaded list; after a deletion there is
    // none to select.
    savedID_ = action == 'D' ? QString() : id;
    return true;
}

// Reloads the list only after a save. saved_ is read and reset in one step, so going idle a second
// time leaves the list and its position alone.
void TOperator_F::ToIdle() {
    TRecordWindow::ToIdle();
    if (!std::exchange(saved_, false)) return;
    // The list as stored, on the operator just saved.
    const QString id = std::exchange(savedID_, QString());
    dxDBGrid1->OpenBase();
    TResultModel* m = dxDBGrid1->Model();
    // Column 0 is Operator_ID, the first in kListSql. Making the row current lets the
    // constructor's handler load it into the edits.
    for (int r = 0; r < m->rowCount(); ++r)
        if (!id.isEmpty() && m->RawText(r, 0).trimmed() == id) dxDBGrid1->setCurrentIndex(m->index(r, 0));
}

// The group is the last field to fill, and for a deletion the number is enough, so Enter goes from
// there to OK. Elsewhere the base class decides.
void TOperator_F::EnterIn(QLineEdit* edit) {
    if (edit->objectName() == QLatin1String("eGroup_ID") ||
        (edit->objectName() == QLatin1String("eOperator_ID") && ActionCode == 'D')) {
        FocusTo(btnOK, false);
        return;
    }
    TRecordWindow::EnterIn(edit);
}

// Works only while adding. The choice comes back through the shared CodeResult, which is cleared
// first so that an earlier choice can't pass for a new one; an empty Stuff_ID then means nothing
// was picked.
void TOperator_F::pickStaff() {
    if (ActionCode != 'A') return;
    CodeResult.Clear();
    PickStaff(Text(QStringLiteral("eOperator_ID")), QString());
    const QString staff = CodeResult.Field(QStringLiteral("Stuff_ID"));
    if (staff.isEmpty()) return;
    Edit(QStringLiteral("eOperator_ID"))->setText(staff);
    Edit(QStringLiteral("eOperator_Name"))->setText(CodeResult.Field(QStringLiteral("Stuff_Name")));
    btnOK->setEnabled(true);
    EnterIn(Edit(QStringLiteral("eOperator_ID")));
}

// Works like pickStaff, but also while modifying. Setting the code brings in the group name
// through textChanged, and EnterIn then moves to OK.
void TOperator_F::pickGroup() {
    if (ActionCode != 'A' && ActionCode != 'E') return;
    CodeResult.Clear();
    PickGroup(Text(QStringLiteral("eGroup_ID")));
    const QString group = CodeResult.Field(QStringLiteral("Group_ID"));
    if (group.isEmpty()) return;
    Edit(QStringLiteral("eGroup_ID"))->setText(group);
    EnterIn(Edit(QStringLiteral("eGroup_ID")));
}

void TOperator_F::ExportList() {
    if (!DBVarObj->CheckPower(QStringLiteral("C3"))) return;
    SaveGridAsExcel(dxDBGrid1, QString::number(dxDBGrid1->RecordCount()) + QStringLiteral("    表格结束"));
}

// Needs right C1. With 10 visible columns it prints at once; with 11 or more it asks first, and an
// answer other than yes stops it.
void TOperator_F::PrintList() {
    if (!DBVarObj->CheckPower(QStringLiteral("C1"))) return;
    if (dxDBGrid1->VisibleColumnCount() >= 11 &&
        AskYesNo(QStringLiteral("打印的列过多，需要分多页打印，继续吗？")) != IDYES)
        return;
    PrintGridReport(dxDBGrid1, MVars->FuncCaption,
                    QString::number(dxDBGrid1->RecordCount()) + QStringLiteral("   表格结束"));
}

// The button's visibility was set once, when the window was built, so the login is checked again
// at the click.
void TOperator_F::btnGroupClick() {
    if (!IsAdminLoggedIn()) {
        ShowWarning(QStringLiteral("权限不够！"));
        return;
    }
    TsGroupPower_F groups(this);
    groups.setWindowTitle(QStringLiteral("操作员组"));
    groups.ShowModal();
}

namespace {
// The constant exists for its initialiser, which registers the window without an explicit call.
// RequireAdmin() comes before the form is built, ahead of the constructor and its list query.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TOperator_F"), [](const WindowRole&) -> QWidget* {
        RequireAdmin();
        return new TOperator_F;
    });
    return true;
}();
}  // namespace
