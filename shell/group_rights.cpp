// The group window: a group's name and its permission codes, saved in one transaction.
#include "shell/group_rights.h"

#include "common/message_boxes.h"
#include "core/sql_exec.h"
#include "shell/admin_only.h"
#include "shell/operation_hint.h"
#include "common/form_preparation.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/permission_codes.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>

namespace {
// Edits one operator group at a time, its number, its name and its permission codes as check boxes
// on tab pages. The boxes are built once into boxes_, the list that loading, selecting and
// collecting all walk, and each box carries its code as a property. Picking a group turns its
// sGroupPower rows into ticks; saving turns the ticks back into a code list and writes the
// differences in the transaction the save is given.
const RecordWindowSpec kGroupSpec{
    .fields = {{"eGroup_ID", "操作员组编号", 5}, {"eGroup_Name", "操作员组名称", 20, RecordField::Text, true}},
    .columns = 2,
    .keyField = "eGroup_Name",
    .hasQuery = false,
};
constexpr int kBoxColumns = 4;
const char* const kCodeProperty = "permissionCode";

QString codeOf(const QCheckBox* box) { return box->property(kCodeProperty).toString(); }
}  // namespace

TsGroupPower_F::TsGroupPower_F(QWidget* parent) : TRecordWindow(kGroupSpec, parent) {
    setObjectName(QStringLiteral("sGroupPower_F"));
    pOprHint->clear();   // idle
    lSelID = new QLabel(QStringLiteral("划√时表示有此权限，没有√时表示无此权限！"), pBack);
    lSelID->setObjectName(QStringLiteral("lSelID"));
    SetTag(lSelID, -1);
    btnSelectAll = new QPushButton(QStringLiteral("全选&A"), pBack);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectNone = new QPushButton(QStringLiteral("全不选&N"), pBack);
    btnSelectNone->setObjectName(QStringLiteral("btnSelectNone"));
    for (QPushButton* b : {btnSelectAll, btnSelectNone}) {
        SetTag(b, -1);
        b->setAutoDefault(false);
    }
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { SelectAll(false); });

    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(lSelID);
    selectRow->addStretch();
    selectRow->addWidget(btnSelectAll);
    selectRow->addWidget(btnSelectNone);
    PageControl1 = new QTabWidget(pBack);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    SetTag(PageControl1, -1);
    buildTabs();

    // The rows already in the grid give up their stretch, so the tab widget's row takes the spare
    // height when the window grows.
    for (int r = 0; r < pBackGrid->rowCount(); ++r) pBackGrid->setRowStretch(r, 0);
    const int next = pBackGrid->rowCount();
    pBackGrid->addLayout(selectRow, next, 0, 1, 4);
    pBackGrid->addWidget(PageControl1, next + 1, 0, 1, 4);
    pBackGrid->setRowStretch(next + 1, 1);
    resize(860, 560);
    PrepareForm(this);
    DisableByTag(pBack, true, 0);
}

// A code that is not shown still gets a box, without a grid cell. Its tick is loaded and collected
// like the others; without the box a save would delete that right from the group.
void TsGroupPower_F::buildTabs() {
    for (const PermissionTab& tab : PermissionTabs()) {
        auto* page = new QWidget(PageControl1);
        auto* grid = new QGridLayout(page);
        int n = 0;
        for (const PermissionCode& c : PermissionCodes()) {
            if (qstrcmp(c.tab, tab.caption) != 0) continue;
            auto* box = new QCheckBox(PermissionCaption(c), page);
            const bool second = c.kind == CodeKind::SecondBox;
            box->setObjectName((second ? QStringLiteral("cb") : QStringLiteral("c")) + QLatin1String(c.code));
            box->setProperty(kCodeProperty, QLatin1String(c.code));
            box->setToolTip(PermissionHint(c));
            box->setVisible(PermissionShown(c));
            if (PermissionShown(c)) {
                // Only shown boxes advance n, so hidden ones leave no gaps: n = 5 lands in row 1,
                // column 1.
                grid->addWidget(box, n / kBoxColumns, n % kBoxColumns);
                ++n;
            }
            boxes_ << box;
            tie(box);
        }
        // Stretches a row below the last box, which keeps the boxes at the top: 5 boxes fill rows
        // 0 and 1, and row 2 stretches.
        grid->setRowStretch(n / kBoxColumns + 1, 1);
        const int index = PageControl1->addTab(page, QLatin1Char(' ') + QString::fromUtf8(tab.caption) + QLatin1Char(' '));
        PageControl1->setTabVisible(index, PermissionTabShown(tab));
    }
    PageControl1->setCurrentIndex(0);
}

// Two boxes of one code tick together; 修改特殊项时允许修改实收金额 brings 修改出库单的特殊项 along.
void TsGroupPower_F::tie(QCheckBox* box) {
    // The partner is looked up when a box toggles, so a box can be tied before its twin exists.
    // The isChecked test and Qt's emitting toggled only on a change end the exchange after one
    // round.
    connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
        const QString code = codeOf(box);
        for (QCheckBox* other : boxes_)
            if (other != box && codeOf(other) == code && other->isChecked() != on) other->setChecked(on);
        // Works one way: clearing WF leaves W6 ticked. It also runs while rights load, so a stored
        // WF shows W6 ticked too.
        if (on && code == QLatin1String("WF"))
            if (QCheckBox* w6 = Box(QStringLiteral("W6"))) w6->setChecked(true);
    });
}

QCheckBox* TsGroupPower_F::Box(const QString& code, bool second) const {
    // The search goes down through the tab pages by object name, and gives null for a code without
    // such a box.
    return pBack->findChild<QCheckBox*>((second ? QStringLiteral("cb") : QStringLiteral("c")) + code);
}

QStringList TsGroupPower_F::CheckedCodes() const {
    QStringList codes;
    for (const QCheckBox* box : boxes_)
        if (box->isChecked() && !codes.contains(codeOf(box))) codes << codeOf(box);
    return codes;
}

// Reaches the boxes that are not shown as well, so ticking all includes their codes.
void TsGroupPower_F::SelectAll(bool checked) {
    for (QCheckBox* box : boxes_) {
        box->setEnabled(true);
        box->setChecked(checked);
    }
}

// Clears the old ticks first, so nothing of the previous group stays. New ticks are set only after
// every row is read, so a failing query cannot leave half of them.
void TsGroupPower_F::LoadRights(const QString& group) {
    for (QCheckBox* box : boxes_) box->setChecked(false);
    try {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec(QStringLiteral("select Function_ID from sGroupPower where Group_ID=?"), {group});
        // Codes are trimmed, since one padded with blanks would match no box.
        QSet<QString> held;
        while (q.next()) held.insert(q.value(0).toString().trimmed());
        for (QCheckBox* box : boxes_)
            if (held.contains(codeOf(box))) box->setChecked(true);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
}

void TsGroupPower_F::SetOprHint(const QString& word) {
    TRecordWindow::SetOprHint(word);
    pOprHint->setText(OperationHint(word));
}

void TsGroupPower_F::btnAddClick() {
    TRecordWindow::btnAddClick();
    SelectAll(true);   // a new group starts with every code
    // The focus moves only when the window is on screen; the ticks are set either way.
    if (QLineEdit* id = Edit(QStringLiteral("eGroup_ID")); isVisible()) {
        id->setFocus();
        id->selectAll();
    }
}

bool TsGroupPower_F::ChooseRecord() {
    // CodeResult is shared with the picker, so it is emptied first: an old answer must not pass
    // for a new choice. An empty Group_ID then returns false before any field changes.
    CodeResult.Clear();
    PickGroup(Text(QStringLiteral("eGroup_ID")));
    const QString group = CodeResult.Field(QStringLiteral("Group_ID")).trimmed();
    if (group.isEmpty()) return false;
    Edit(QStringLiteral("eGroup_ID"))->setText(group);
    Edit(QStringLiteral("eGroup_Name"))->setText(CodeResult.Field(QStringLiteral("Group_Name")).trimmed());
    LoadRights(group);
    return true;
}

void TsGroupPower_F::btnModifyClick() {
    TRecordWindow::btnModifyClick();
    // The number is the key that the update and the rights are written under, so it is locked
    // while editing, but only if the base call really entered edit mode.
    if (ActionCode == 'E') Edit(QStringLiteral("eGroup_ID"))->setEnabled(false);
}


bool TsGroupPower_F::Validate() {
    if (ActionCode == 'D') return false;
    return RequireFields({"eGroup_ID", "eGroup_Name"});
}

// With A and B held and B and C wanted, A is deleted, C inserted and B left alone; an empty list
// removes every right. The list must not repeat a code, as a new one would be inserted twice;
// CheckedCodes sees to that.
void SaveGroupRights(SqlTransaction& tx, const QString& group, const QStringList& codes) {
    QSet<QString> held;
    QSqlQuery q = tx.Exec(QStringLiteral("select Function_ID from sGroupPower where Group_ID=?"), {group});
    while (q.next()) held.insert(q.value(0).toString().trimmed());
    const QSet<QString> wanted(codes.begin(), codes.end());
    for (const QString& code : held)
        if (!wanted.contains(code))
            tx.Exec(QStringLiteral("delete from sGroupPower where Group_ID=? and Function_ID=?"), {group, code});
    for (const QString& code : codes)
        if (!held.contains(code))
            tx.Exec(QStringLiteral("insert into sGroupPower(Group_ID,Function_ID) values(?,?)"), {group, code});
}

bool TsGroupPower_F::SaveRecord(SqlTransaction& tx, char action) {
    QLineEdit* idEdit = Edit(QStringLiteral("eGroup_ID"));
    const QString group = idEdit->text().trimmed();
    const QString name = Text(QStringLiteral("eGroup_Name")).trimmed();
    switch (action) {
    case 'A':
        // The number is checked before anything is written, so a refusal leaves no changes behind
        // and puts the user back in the field.
        if (tx.Value(QStringLiteral("select count(*) from sGroup where Group_ID=?"), {group}).toInt() != 0) {
            ShowInfo(QStringLiteral("此操作员组编号已存在！"));
            idEdit->setFocus();
            idEdit->selectAll();
            return false;
        }
        tx.Exec(QStringLiteral("insert into sGroup(Group_ID,Group_Name) values(?,?)"), {group, name});
        SaveGroupRights(tx, group, CheckedCodes());
        break;
    case 'E':
        tx.Exec(QStringLiteral("update sGroup set Group_Name=? where Group_ID=?"), {name, group});
        SaveGroupRights(tx, group, CheckedCodes());
        break;
    case 'D':
        // Rights go before the group, so no right is left pointing at a group that is gone.
        tx.Exec(QStringLiteral("delete from sGroupPower where Group_ID=?"), {group});
        tx.Exec(QStringLiteral("delete from sGroup where Group_ID=?"), {group});
        break;
    }
    return true;
}

namespace {
// The variable exists only so that its initialiser registers the window at program start.
// RequireAdmin runs at each opening, before the window is built.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TsGroupPower_F"), [](const WindowRole&) -> QWidget* {
        RequireAdmin();
        return new TsGroupPower_F;
    });
    return true;
}();
}  // namespace
