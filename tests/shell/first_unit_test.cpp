// The first login of a new shop: the own unit is created before anything else.
#include "core/sql_exec.h"
#include "tests/shell/shell_fixture.h"

#include "shell/navigator.h"
#include "common/button_edit.h"
#include "config/company_units.h"
#include "config/staff.h"
#include "shell/login.h"
#include "shell/set_password.h"
#include "tests/config/record_window_fixture.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// Follows one login of an operator through to a usable shop: the login leads to the main window
// with the unit form already in add mode, the form refuses to close while it has no name, and F5
// stores the unit and updates the captions that show it. Each step works in the windows the step
// before left open, so their order matters. The staff form comes last and also opens in add mode.
TEST_F(ShellTest, FirstLoginCreatesTheOwnUnitBeforeAnythingElse) {
    DBVarObj->CurComUnitID = "1";   // what the local settings of a new installation give
    Tlog_F login;
    login.show();
    QApplication::setActiveWindow(&login);
    // Set up before any key is sent: the password dialog is modal, so the key click that opens it
    // does not return until the dialog is answered.
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TSetPassword_F*>(w);
        ASSERT_NE(d, nullptr);
        for (QLineEdit* e : {d->ePassword_Old, d->ePassword_New, d->ePassword_Confirm}) {
            QTest::keyClicks(e, e == d->ePassword_Old ? "" : "abc");
            QTest::keyClick(e, Qt::Key_Return);
        }
    });
    QTest::keyClicks(login.eOperator_ID, "admin");
    QTest::keyClick(login.eOperator_ID, Qt::Key_Return);
    QTest::keyClick(login.ePassWord, Qt::Key_Return);
    // Return in the password box may only have moved the focus to the button, so a second Return
    // is sent in that case alone.
    if (login.focusWidget() == login.btnOK) QTest::keyClick(login.btnOK, Qt::Key_Return);
    ASSERT_NE(Main_F, nullptr);
    // Only the third message is compared. With fewer messages mid gives an empty list, so the
    // check fails without an index error.
    EXPECT_EQ(Messages().mid(2, 1), QStringList{"请先新建单位信息！"});

    QMdiSubWindow* sub = Main_F->FindOpenForm("cComUnitInB_F");
    ASSERT_NE(sub, nullptr);
    auto* unit = qobject_cast<TcComUnitIn_F*>(sub->widget());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->windowTitle(), "单位信息");
    EXPECT_EQ(unit->Level, "00");
    EXPECT_EQ(unit->ActionCode, 'A');
    EXPECT_EQ(unit->Edit("eComUnit_ID")->text(), "1");
    EXPECT_FALSE(unit->btnDel->isVisible());

    // It does not close without a unit.
    t.dialogs.shown.clear();
    sub->close();
    EXPECT_EQ(Messages(), QStringList{"请先填写单位名称！"});
    EXPECT_NE(Main_F->FindOpenForm("cComUnitInB_F"), nullptr);

    // The keyboard is in the name: what the operator types lands there.
    QApplication::setActiveWindow(Main_F);
    EXPECT_EQ(Main_F->focusWidget(), unit->Edit("eComUnit_Name"));
    TypeText(Main_F->focusWidget(), "城东药店");
    EXPECT_EQ(unit->Edit("eComUnit_Name")->text(), "城东药店");
    QTest::keyClick(unit, Qt::Key_F5);
    // The abbreviation is made from the name: 城东药店 is cheng dong yao dian, which gives CDYD.
    EXPECT_EQ(SqlValue("select ComUnit_ID || ':' || ComUnit_Level || ':' || Com_Abbr || ':' || RowCount_In from cComUnit"),
              "1:00:CDYD:6");
    // Saving the unit also enters it as a client and as a supplier, both under its own number 1.
    EXPECT_EQ(SqlValue("select ComUnit_ID || ':' || Client_ID || ':' || ClientType_ID from aClient"), "1:1:00");
    EXPECT_EQ(SqlValue("select ComUnit_ID || ':' || SupplierCom_ID || ':' || Supplier_Level || ':' || SupplySelf_ID "
                              "from cSupplierCom"),
              "1:1:00:0101001");
    EXPECT_EQ(DBVarObj->CurComUnitID, "1");
    EXPECT_EQ(Main_F->eCurComUnit_Name->text(), "城东药店");
    ASSERT_NE(Navigator(), nullptr);
    EXPECT_EQ(Navigator()->lComName->text(), "城东药店");
    // Back to idle: the own unit is modified from now on, never made twice.
    EXPECT_FALSE(unit->btnAdd->isVisible());
    EXPECT_TRUE(unit->btnModify->isVisible());
    EXPECT_EQ(unit->pOprHint->text(), "修改请点击修改");
    Screenshot(Main_F, "first_unit");

    auto* staff = qobject_cast<TStuff_F*>(Main_F->NEEClick());
    ASSERT_NE(staff, nullptr);
    EXPECT_EQ(staff->ActionCode, 'A');
}
