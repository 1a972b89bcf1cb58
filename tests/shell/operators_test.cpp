/*
 * Works the operator window as a person would and compares the messages it shows with what
 * sOperator then holds. The fixture stores a group and an operator beside the ADMIN row and opens
 * the form; a test presses an action button, fills edits found by name, saves with F5 or OK, and
 * reads the table back. Questions are answered from t.dialogs.answers, which must be filled before
 * the step that asks. The list's print and export items are reached through its context menu, as
 * rightClick and chooseFromMenu open it.
 */
#include "core/sql_exec.h"
#include "shell/admin_only.h"
#include "shell/operators.h"

#include "common/result_grid.h"
#include "common/window_registry.h"
#include "shell/operator_password.h"
#include "shell/group_rights.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/sheet_cells.h"
#include "tests/config/record_window_fixture.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
class OperatorWindow : public RecordWindowTest {
protected:
    // The rows go in before the form is made, so its list can show them from the start. With ADMIN
    // that makes two operators, the count the tests rely on.
    OperatorWindow() {
        ExecBound("insert into sGroup(Group_ID,Group_Name) values('G1','收银员')");
        ExecBound("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values('U1','李四','','G1')");
        form = std::make_unique<TOperator_F>();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    QLineEdit* e(const char* name) { return form->Edit(QLatin1String(name)); }
    // Makes the row with this number current, comparing the first column without padding. A number
    // that is not listed leaves the current row as it was.
    void selectRow(const QString& id) {
        TResultModel* m = form->dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, 0).trimmed() == id) form->dxDBGrid1->setCurrentIndex(m->index(r, 0));
    }
    QString storedPassword(const QString& id) { return value("select Pwd from sOperator where Operator_ID=?", {id}); }
    // Belongs to the derived fixture, so the form is destroyed before the base class and the test
    // database it works on.
    std::unique_ptr<TOperator_F> form;
};

// A right click on the list opens its menu.
void rightClick(TResultGrid* grid) {
    // The event goes to the viewport, the part of an item view that takes mouse and menu events;
    // the global point tells where a menu should open.
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
}

// A right click on the list, then a click on one item of the menu it opens.
void chooseFromMenu(TResultGrid* grid, QAction* item) {
    rightClick(grid);
    QMenu* menu = grid->Menu();
    ASSERT_TRUE(menu->isVisible());
    // Checked before the click, because a hidden or disabled item would swallow it and the test
    // would fail later for no visible reason.
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}
}  // namespace

TEST_F(OperatorWindow, RefusedNewOperatorsWriteNothing) {
    // The first case also lacks a group, yet only the number is complained of: that check comes
    // first. Its blanks and small letters show that " admin " still counts as ADMIN.
    const struct {
        const char* id;
        const char* password1;
        const char* password2;
        const char* group;
        const char* message;
    } cases[] = {
        {" admin ", "", "", "", "不能使用超级管理员的编号新建记录！"},
        {"U1", "", "", "G1", "此操作员编号已存在！"},
        {"U2", "ab", "ac", "G1", "两次输入的密码不一致"},
        {"U2", "", "", "99", "操作员组输入错误"},
        {"U2", "", "", "", "操作员组不能为空！"},
        {"", "", "", "G1", "操作员编号不能为空！"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        form->btnAdd->click();
        e("eOperator_ID")->setText(QString::fromUtf8(c.id));
        type(e("eOperator_Name"), "王五");
        type(e("epassword1"), c.password1);
        type(e("epassword2"), c.password2);
        type(e("eGroup_ID"), c.group);
        // OK is switched on by hand, so that a refusal has to come from the checks made on saving
        // and not from a disabled button.
        form->btnOK->setEnabled(true);
        key(form.get(), Qt::Key_F5);
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(c.message)}) << c.id << "/" << c.group;
        // A refusal leaves the form in its adding state with the input kept; cancelling then asks
        // before dropping it and returns to '0'.
        EXPECT_EQ(form->ActionCode, 'A');
        EXPECT_EQ(value("select count(*) from sOperator"), "2") << c.id;
        t.dialogs.answers = {IDYES};   // give up what was typed
        form->btnCancel->click();
        EXPECT_EQ(form->ActionCode, '0');
    }
}

TEST_F(OperatorWindow, PasswordsAreStoredAsHashesAndNeverShown) {
    form->btnAdd->click();
    type(e("eOperator_ID"), "U2");
    key(e("eOperator_ID"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), e("eOperator_Name"));
    type(e("eOperator_Name"), "王五");
    // The quote in the password would break a statement put together from text.
    type(e("epassword1"), "s3cret'");
    type(e("epassword2"), "s3cret'");
    type(e("eGroup_ID"), "G1");
    // The group's name is filled in from the typed code.
    EXPECT_EQ(e("eGroup_Name")->text(), "收银员");
    Shot(form.get(), "operator");
    key(e("eGroup_ID"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->btnOK);
    key(form.get(), Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString hash = storedPassword("U2");
    EXPECT_NE(hash, "s3cret'");
    EXPECT_TRUE(OperatorPasswordMatches(hash, "s3cret'"));
    // The saved operator is the current row; the list never carries the password.
    EXPECT_EQ(e("eOperator_ID")->text(), "U2");
    // -1 means that the list's query does not fetch the field at all, not merely that its column
    // is hidden.
    EXPECT_EQ(form->dxDBGrid1->Model()->FieldIndex("Pwd"), -1);
    EXPECT_EQ(e("epassword1")->text(), "");
    EXPECT_EQ(e("epassword2")->text(), "");

    // 修改 without a password keeps the stored one; with one it stores the new hash.
    form->btnModify->click();
    EXPECT_FALSE(e("eOperator_ID")->isEnabled());
    EXPECT_EQ(e("epassword1")->text(), "");
    e("eOperator_Name")->clear();
    type(e("eOperator_Name"), "王六");
    key(form.get(), Qt::Key_F5);
    // The whole stored value is compared, so even a fresh hash of the same password would fail
    // here.
    EXPECT_EQ(storedPassword("U2"), hash);
    EXPECT_EQ(value("select Operator_Name from sOperator where Operator_ID='U2'"), "王六");
    form->btnModify->click();
    type(e("epassword1"), "new");
    type(e("epassword2"), "new");
    key(form.get(), Qt::Key_F5);
    EXPECT_TRUE(OperatorPasswordMatches(storedPassword("U2"), "new"));

    // Choosing another row while modifying shows that row.
    form->btnModify->click();
    selectRow("U1");
    EXPECT_EQ(e("eOperator_Name")->text(), "李四");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(OperatorWindow, TheAdministratorIsNeitherChangedNorDeleted) {
    selectRow("ADMIN");
    form->btnModify->click();
    form->btnDel->click();
    // Both refusals come at the button, before any action starts, so ActionCode stays '0' and
    // there is nothing to cancel.
    EXPECT_EQ(Messages(), (QStringList{"不能修改超级管理员！", "不能删除超级管理员！"}));
    EXPECT_EQ(form->ActionCode, '0');

    selectRow("U1");
    // Deleting takes two steps: this button only enters the action, and OK carries it out once the
    // question is answered with yes.
    form->btnDel->click();
    t.dialogs.answers = {IDYES};
    form->btnOK->click();
    EXPECT_EQ(value("select count(*) from sOperator where Operator_ID='U1'"), "0");
    EXPECT_EQ(form->dxDBGrid1->RecordCount(), 1);
}

TEST_F(OperatorWindow, OnlyTheAdministratorOpensTheOperatorAndGroupWindows) {
    EXPECT_TRUE(form->btnGroup->isVisible());
    // The operator changes while the form is already open, so the checks below must look at the
    // current operator and not at who opened the window.
    CurOperator.OperatorID = "U1";
    for (const char* window : {"TOperator_F", "TsGroupPower_F"})
        EXPECT_THROW(MakeWindow(window, WindowRole{}), AdminOnly) << window;
    // The form opened by the administrator still has its button, so the handler itself has to
    // refuse as well.
    form->btnGroupClick();
    EXPECT_EQ(Messages(), QStringList{"权限不够！"});
    // A window made for U1 hides the button. isVisible() would be false for any window not yet
    // shown, so isVisibleTo() is asked instead.
    EXPECT_FALSE(TOperator_F().btnGroup->isVisibleTo(form.get()));
}

TEST_F(OperatorWindow, TheHintNamesTheActionInBracketsAndIsEmptyWhenIdle) {
    EXPECT_EQ(form->pOprHint->text(), "");
    form->btnAdd->click();
    EXPECT_EQ(form->pOprHint->text(), " 当前操作：[新建]");
    form->btnCancel->click();
    EXPECT_EQ(form->pOprHint->text(), "");
    selectRow("U1");
    form->btnModify->click();
    EXPECT_EQ(form->pOprHint->text(), " 当前操作：[修改]");
    t.dialogs.answers = {IDYES};
    form->btnCancel->click();
    form->btnDel->click();
    EXPECT_EQ(form->pOprHint->text(), " 当前操作：[删除]");

    // The group window must word its hint in the same way.
    TsGroupPower_F groups;
    EXPECT_EQ(groups.pOprHint->text(), "");
    groups.btnAdd->click();
    EXPECT_EQ(groups.pOprHint->text(), " 当前操作：[新建]");
}

TEST_F(OperatorWindow, TheListMenuTakesFixingBackAndPrintsAndExportsUnderItsOwnRights) {
    TResultGrid* g = form->dxDBGrid1;
    g->setFocus();
    // Fixing works on the current column, here column 1, whose tag is read below.
    g->setCurrentIndex(g->Model()->index(0, 1));
    rightClick(g);
    Shot(g->Menu(), "operator_menu");
    // Closed first, because chooseFromMenu opens the menu anew for each item.
    g->Menu()->hide();
    chooseFromMenu(g, g->NFixAnCol);
    EXPECT_EQ(g->ColumnTag(1), TResultGrid::kTagFixed);
    chooseFromMenu(g, g->NUnfixCol);
    EXPECT_EQ(g->ColumnTag(1), TResultGrid::kTagUnfixed);
    EXPECT_EQ(g->NPrint->text(), "列表格式打印");

    // The administrator prints the list at once; no printer here, so it goes to a PDF.
    DesktopRecorder desktop;
    chooseFromMenu(g, g->NPrint);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    // The recorder counts the documents handed to the desktop: 1 now, still 1 after 否, and 2 after
    // 是.
    EXPECT_EQ(desktop.opened.size(), 1);

    // The export closes with the row count.
    const QString file = t.home() + QStringLiteral("操作员.xlsx");
    // The file dialog is modal and blocks inside chooseFromMenu, so its answer is queued
    // beforehand and runs in the dialog's own event loop. accept() is protected in QFileDialog,
    // hence the call by name.
    QTimer::singleShot(0, [file] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->selectFile(file);
        QMetaObject::invokeMethod(dlg, "accept");
    });
    chooseFromMenu(g, g->N_EXCEL);
    // The 2 stands for the rows exported, ADMIN and U1.
    EXPECT_TRUE(sheetCells(file).values().contains(QStringLiteral("2    表格结束")));

    // Eleven columns or more ask first; 否 prints nothing.
    g->Open(QStringLiteral("select 1 a1,2 a2,3 a3,4 a4,5 a5,6 a6,7 a7,8 a8,9 a9,10 a10,11 a11 from rdb$database"));
    t.dialogs.shown.clear();
    // One answer for each of the two prints below, used in this order.
    t.dialogs.answers = {IDNO, IDYES};
    chooseFromMenu(g, g->NPrint);
    EXPECT_EQ(desktop.opened.size(), 1);
    chooseFromMenu(g, g->NPrint);
    EXPECT_EQ(desktop.opened.size(), 2);
    const QString wide = QStringLiteral("打印的列过多，需要分多页打印，继续吗？");
    EXPECT_EQ(Messages(), (QStringList{wide, wide}));

    // C1 and C3 are never granted to a group: anyone but the administrator is refused both.
    CurOperator.OperatorID = "U1";
    CurOperator.GroupID = "G1";
    t.dialogs.shown.clear();
    // chooseFromMenu insists that the item is visible and enabled, so for U1 the menu looks the
    // same and the refusal comes only on choosing.
    chooseFromMenu(g, g->NPrint);
    chooseFromMenu(g, g->N_EXCEL);
    const QString refused = QStringLiteral("权限不够，请与超级管理员联系！");
    EXPECT_EQ(Messages(), (QStringList{refused, refused}));
    EXPECT_EQ(desktop.opened.size(), 2);
}
