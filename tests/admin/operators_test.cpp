/*
 * Drives the operator window as a user would, with typed text, buttons and F5, and then compares
 * the messages shown with what the table really holds. Each test starts with two operators, the
 * administrator and U1, and with the window open. Answers to questions are queued in
 * t.dialogs.answers before the click that raises them. The tests cover refused entries, password
 * storage, the protected administrator and the rights of other operators.
 */
#include "admin/admin_only.h"
#include "admin/operators.h"

#include "common/result_grid.h"
#include "common/window_registry.h"
#include "shell/operator_password.h"
#include "tests/config/record_window_fixture.h"

#include <QPushButton>

namespace {
class OperatorWindow : public RecordWindowTest {
protected:
    // The rows are inserted before the window is made, so its list already has U1 when it opens.
    OperatorWindow() {
        MVars->ExecBound("insert into sGroup(Group_ID,Group_Name) values('G1','收银员')");
        MVars->ExecBound("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values('U1','李四','','G1')");
        form = std::make_unique<TOperator_F>();
        form->show();
        // QApplication::focusWidget() is null without an active window, and the tests of the Enter
        // key compare it.
        QApplication::setActiveWindow(form.get());
    }
    QLineEdit* e(const char* name) { return form->Edit(QLatin1String(name)); }
    // The number is compared trimmed, so padding in the column does not matter. An unknown number
    // leaves the current row as it was.
    void selectRow(const QString& id) {
        TResultModel* m = form->dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, 0).trimmed() == id) form->dxDBGrid1->setCurrentIndex(m->index(r, 0));
    }
    // Asks the table itself, since the list of the window has no password column to read.
    QString storedPassword(const QString& id) { return value("select Pwd from sOperator where Operator_ID=?", {id}); }
    std::unique_ptr<TOperator_F> form;
};
}  // namespace

TEST_F(OperatorWindow, RefusedNewOperatorsWriteNothing) {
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
        // Dropped so that the comparison below sees the messages of this case alone.
        t.dialogs.shown.clear();
        form->btnAdd->click();
        e("eOperator_ID")->setText(QString::fromUtf8(c.id));
        type(e("eOperator_Name"), "王五");
        type(e("epassword1"), c.password1);
        type(e("epassword2"), c.password2);
        type(e("eGroup_ID"), c.group);
        // Enabled by hand, so that F5 does not depend on what the typing did to the button.
        form->btnOK->setEnabled(true);
        key(form.get(), Qt::Key_F5);
        // Exactly one message is expected, which also fixes the order of the checks: " admin "
        // comes with an empty group, yet only the reserved number is reported. That case also
        // shows that blanks and lower case do not get round the rule.
        EXPECT_EQ(Messages(), QStringList{QString::fromUtf8(c.message)}) << c.id << "/" << c.group;
        // A refusal leaves the window in adding, with the entry still open.
        EXPECT_EQ(form->ActionCode, 'A');
        EXPECT_EQ(value("select count(*) from sOperator"), "2") << c.id;
        // Cancelling asks first; with yes the window returns to '0', ready for the next case.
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
    // The apostrophe would break a statement that had the text pasted in.
    type(e("epassword1"), "s3cret'");
    type(e("epassword2"), "s3cret'");
    type(e("eGroup_ID"), "G1");
    EXPECT_EQ(e("eGroup_Name")->text(), "收银员");
    Shot(form.get(), "operator");
    // Enter in the group, the last edit, goes on to the OK button.
    key(e("eGroup_ID"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->btnOK);
    key(form.get(), Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString hash = storedPassword("U2");
    EXPECT_NE(hash, "s3cret'");
    EXPECT_TRUE(OperatorPasswordMatches(hash, "s3cret'"));
    // The saved operator is the current row; the list never carries the password.
    EXPECT_EQ(e("eOperator_ID")->text(), "U2");
    // -1 means that the list has no such column at all, not merely a hidden one.
    EXPECT_EQ(form->dxDBGrid1->Model()->FieldIndex("Pwd"), -1);
    EXPECT_EQ(e("epassword1")->text(), "");
    EXPECT_EQ(e("epassword2")->text(), "");

    // 修改 without a password keeps the stored one; with one it stores the new hash.
    form->btnModify->click();
    EXPECT_FALSE(e("eOperator_ID")->isEnabled());
    // The edits start blank when modifying, so blank has to mean "unchanged"; otherwise changing a
    // name would wipe the password.
    EXPECT_EQ(e("epassword1")->text(), "");
    e("eOperator_Name")->clear();
    type(e("eOperator_Name"), "王六");
    key(form.get(), Qt::Key_F5);
    // Compared with the earlier hash itself, so hashing the blank entry anew would fail here too.
    EXPECT_EQ(storedPassword("U2"), hash);
    EXPECT_EQ(value("select Operator_Name from sOperator where Operator_ID='U2'"), "王六");
    form->btnModify->click();
    type(e("epassword1"), "new");
    type(e("epassword2"), "new");
    key(form.get(), Qt::Key_F5);
    EXPECT_TRUE(OperatorPasswordMatches(storedPassword("U2"), "new"));

    // Choosing another row while modifying shows that row.
    form->btnModify->click();
    // The row changes in the middle of modifying; no question may come up, and the edits must
    // follow the new row.
    selectRow("U1");
    EXPECT_EQ(e("eOperator_Name")->text(), "李四");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(OperatorWindow, TheAdministratorIsNeitherChangedNorDeleted) {
    selectRow("ADMIN");
    form->btnModify->click();
    form->btnDel->click();
    EXPECT_EQ(Messages(), (QStringList{"不能修改超级管理员！", "不能删除超级管理员！"}));
    // Both refusals come before the window enters a mode.
    EXPECT_EQ(form->ActionCode, '0');

    selectRow("U1");
    form->btnDel->click();
    // Deleting takes two steps: btnDel starts it and btnOK carries it out after the question, so
    // the answer is queued between the two clicks.
    t.dialogs.answers = {IDYES};
    form->btnOK->click();
    EXPECT_EQ(value("select count(*) from sOperator where Operator_ID='U1'"), "0");
    EXPECT_EQ(form->dxDBGrid1->RecordCount(), 1);
}

TEST_F(OperatorWindow, OnlyTheAdministratorOpensTheOperatorAndGroupWindows) {
    EXPECT_TRUE(form->btnGroup->isVisible());
    // The window is already open at this point, so the handler must look at the current operator
    // when it is clicked. It is called directly, without going through the button.
    CurOperator.OperatorID = "U1";
    for (const char* window : {"TOperator_F", "TsGroupPower_F"})
        EXPECT_THROW(MakeWindow(window, WindowRole{}), AdminOnly) << window;
    form->btnGroupClick();
    EXPECT_EQ(Messages(), QStringList{"权限不够！"});
    EXPECT_FALSE(TOperator_F().btnGroup->isVisibleTo(form.get()));
}
