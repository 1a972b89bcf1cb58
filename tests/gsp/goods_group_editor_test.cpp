// The goods group editor: a group of the current unit checked and rewritten whole, the taken
// name, repeated goods, the flow columns' person, and the picker's 修改 reaching it by name.
#include "gsp/goods_group_editor.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "config/config_services.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/common/modal_driver.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/utf8_text.h"

#include <QAction>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The tests fill the editor's grid, confirm with F5 or its OK method, and compare the stored rows
// and the messages shown. Beforehand the fixture stores two goods and a group of unit 2 that has
// the very name used for unit 1, so a check or a rewrite that forgot the unit would show up at
// once. The helpers row and rows stand at the two ends of that path, one filling cells and the
// other reading the table. The shared setting ViewMateFlow must have its value before an editor is
// built.
class GoodsGroups : public RecordWindowTest {
protected:
    // ViewMateFlow is put back to N for each test because SysPara is shared: the test that sets it
    // to Y must not leave the others needing a person on each line.
    GoodsGroups() {
        SysPara.GoodsTitle = u("药品");
        SysPara.ViewMateFlow = QStringLiteral("N");
        SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name) values ('G1', '阿莫西林胶囊')");
        SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name) values ('G2', '板蓝根颗粒')");
        group("2", 1, "感冒组", "G2", 9);
    }
    static void group(const char* unit, int list, const char* name, const char* goods, double num) {
        SqlExec(MainDatabase(),
                "insert into aMateGroup (List_No, MateGroup_Name, Material_ID, ComUnit_ID, Mate_Num) values (?, ?, ?, ?, ?)",
                {list, u(name), QLatin1String(goods), QLatin1String(unit), num});
    }
    // Fills a line directly, past the key handling, with the row counted from 1. An empty quantity
    // leaves that cell blank, to be typed into later or saved as 0.
    static void row(TMateGroup_F& f, int r, const char* goods, const char* name, const char* num) {
        f.StringGrid1->SetCells(TMateGroup_F::cID, r, QLatin1String(goods));
        f.StringGrid1->SetCells(TMateGroup_F::cName, r, u(name));
        f.StringGrid1->SetCells(TMateGroup_F::cNum, r, QLatin1String(num));
    }
    // The group name is fixed in the query, so this sees just 感冒组 of the given unit. Quantities
    // are cast to one decimal, so 9 reads as 9.0.
    static QString rows(const char* unit) {
        return value(QStringLiteral("select list(Material_ID || ':' || cast(Mate_Num as numeric(9,1)), ',') from (select * from aMateGroup "
                                    "where ComUnit_ID='%1' and MateGroup_Name='感冒组' order by List_No)")
                         .arg(QLatin1String(unit)));
    }
};
}  // namespace

TEST_F(GoodsGroups, ANewGroupTakesANameFreeInItsUnitAndRefusesRepeatedGoods) {
    TMateGroup_F f('A', QString());
    f.show();
    f.eMateGroup_Name->setFocus();
    TypeText(f.eMateGroup_Name, u("感冒组"));
    // Unit 2 already has this name. No message may follow, as the list compared below holds
    // nothing but the one about repeated goods.
    QTest::keyClick(f.eMateGroup_Name, Qt::Key_Return);
    // Typed into the quantity: digits and one point only.
    row(f, 1, "G1", "阿莫西林胶囊", "");
    f.StringGrid1->setCurrentCell(0, TMateGroup_F::cNum - 1);
    // Keys go in one at a time; the letter and the second point are dropped, leaving 1.5.
    for (const char* k : {"1", "a", ".", "5", "."}) QTest::keyClicks(f.StringGrid1, QLatin1String(k));
    EXPECT_EQ(f.StringGrid1->Cells(TMateGroup_F::cNum, 1), QStringLiteral("1.5"));
    row(f, 2, "G2", "板蓝根颗粒", "");
    row(f, 3, "G1", "阿莫西林胶囊", "4");
    f.resize(720, 520);
    Shot(&f, QStringLiteral("gsp_goods_group"));
    QTest::keyClick(f.StringGrid1, Qt::Key_F5);
    // The message gives both row numbers, counted from 1, and the goods name, and takes its word
    // for goods from SysPara.GoodsTitle.
    EXPECT_EQ(Messages(), QStringList{u("第1行和3行的药品重复，\r\n均为阿莫西林胶囊")});
    // Row 3 loses its code and name but keeps the quantity 4. A line without goods is not saved,
    // as the two stored entries below show.
    f.StringGrid1->SetCells(TMateGroup_F::cID, 3, QString());
    f.StringGrid1->SetCells(TMateGroup_F::cName, 3, QString());
    QTest::keyClick(f.StringGrid1, Qt::Key_F5);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(rows("1"), QStringLiteral("G1:1.5,G2:0.0")) << "an empty quantity is 0";
    EXPECT_EQ(rows("2"), QStringLiteral("G2:9.0")) << "the other unit's group of that name stays";

    t.dialogs.shown.clear();
    // The same name is now taken in unit 1 itself, which is the case that must be refused. This
    // editor is not shown; its OK method is called directly.
    TMateGroup_F again('A', QString());
    again.eMateGroup_Name->setText(u("感冒组"));
    row(again, 1, "G2", "板蓝根颗粒", "3");
    again.btnOKClick();
    EXPECT_EQ(Messages(), QStringList{u("此组名称已存在！")});
    EXPECT_EQ(rows("1"), QStringLiteral("G1:1.5,G2:0.0"));
}

TEST_F(GoodsGroups, FlowColumnsAskForThePersonAndAllowRepeatedGoods) {
    // Must be set before the editor is built below, so that it starts out with the flow columns in
    // use.
    SysPara.ViewMateFlow = QStringLiteral("Y");
    TMateGroup_F f('A', QString());
    f.eMateGroup_Name->setText(u("感冒组"));
    row(f, 1, "G1", "阿莫西林胶囊", "1");
    row(f, 2, "G1", "阿莫西林胶囊", "2");
    f.btnOKClick();
    // Both lines lack a person but one message appears: the check stops at its first finding.
    EXPECT_EQ(Messages(), QStringList{u("负责人不能为空！")});
    f.StringGrid1->SetCells(TMateGroup_F::cDuty, 1, u("张三"));
    f.StringGrid1->SetCells(TMateGroup_F::cDuty, 2, u("李四"));
    // This fixture stores no client, so the code C9 cannot be found. Emptying the cell again is
    // enough to pass, since the client may be left out.
    f.StringGrid1->SetCells(TMateGroup_F::cClientID, 2, QStringLiteral("C9"));
    t.dialogs.shown.clear();
    f.btnOKClick();
    EXPECT_EQ(Messages(), QStringList{u("客户输入错误！")});
    f.StringGrid1->SetCells(TMateGroup_F::cClientID, 2, QString());
    f.btnOKClick();
    // The same goods are stored twice here with different persons. The same goods with the same
    // person is not tried.
    EXPECT_EQ(rows("1"), QStringLiteral("G1:1.0,G1:2.0"));
}

TEST_F(GoodsGroups, ThePickersModifyOpensTheUnitsGroupAndReplacesItsRows) {
    group("1", 2, "感冒组", "G1", 5);
    group("1", 3, "感冒组", "G2", 6);
    // Registered before the call, because the editor is worked while EditMateGroup is still
    // running.
    OnModal([&](QWidget* w) {
        auto* f = qobject_cast<TMateGroup_F*>(w);
        // A failed ASSERT leaves just this handler, not the test around it.
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->eMateGroup_Name->isReadOnly());
        EXPECT_EQ(f->eMateGroup_Name->text(), u("感冒组"));
        // The stored 6 appears without decimals, in row 2 because its key 3 comes after key 2.
        EXPECT_EQ(f->StringGrid1->Cells(TMateGroup_F::cNum, 2), QStringLiteral("6"));
        EXPECT_EQ(f->StringGrid1->Cells(TMateGroup_F::cID, 3), QString()) << "the other unit's row is not loaded";
        f->StringGrid1->SetCells(TMateGroup_F::cNum, 2, QStringLiteral("7"));
        f->btnOKClick();
    });
    // The condition is a piece of SQL that begins with "and" and names the group but no unit. The
    // editor has to add the unit itself, or the row of unit 2 would be loaded and replaced too.
    EditMateGroup('E', QStringLiteral(" and MateGroup_Name='感冒组'"));
    EXPECT_EQ(rows("1"), QStringLiteral("G1:5.0,G2:7.0"));
    EXPECT_EQ(rows("2"), QStringLiteral("G2:9.0"));
}

// The grid's tools come with the grid of an open group: 定位行, 插入一行 and 删除一行, the same in
// its pop-up menu with 选择服务项目 (Ctrl+B); an incomplete code typed over a filled row clears
// it; 取消 leaves the editor idle, with nothing left to do but close it.
TEST_F(GoodsGroups, TheGridsToolsComeWithTheGridAndCancelLeavesTheEditorIdle) {
    // The code has eight characters on purpose: the length check further down must leave this row
    // alone.
    SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Material_BigType, Use_Flag) values ('FW000009', ?, 'FW', 'Y')",
            {u("代煎费")});
    TMateGroup_F f('A', QString());
    f.show();
    for (QPushButton* b : {f.btnLoc, f.btnInsert, f.btnDelete}) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    // The event is sent straight to the grid, so the check does not depend on the test window
    // being the active one.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(f.StringGrid1, &in);
    for (QPushButton* b : {f.btnLoc, f.btnInsert, f.btnDelete, f.btnHelp}) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    QStringList items;
    for (QAction* a : f.PopupMenu1->actions()) items << a->text() + (a->shortcut().isEmpty() ? QString() : ' ' + a->shortcut().toString());
    EXPECT_EQ(items, QStringList({u("选择服务项目 Ctrl+B"), u("定位行(&G)"), u("插入一行(&I)"), u("删除一行(&R)")}));
    // Checked before the next line follows the pointer; index 2 is the third entry, 插入一行, which
    // opens a submenu.
    ASSERT_NE(f.PopupMenu1->actions().value(2)->menu(), nullptr);
    EXPECT_EQ(f.PopupMenu1->actions().value(2)->menu()->actions().value(0)->text(), u("前插一行"));

    // Ctrl+B: a service item into the row.
    f.StringGrid1->setCurrentCell(0, TMateGroup_F::cID - 1);
    WhenShown<TPopCode_F>([](TPopCode_F* p) {
        TResultModel* m = p->DBGrid_Code->Model();
        // The item is searched by its code, so the test does not rely on the order of the picker's
        // rows. The cursor goes to the first visible column of the row found.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, m->FieldIndex(QStringLiteral("Material_ID"))).trimmed() == QLatin1String("FW000009"))
                p->DBGrid_Code->setCurrentIndex(m->index(r, p->DBGrid_Code->VisibleColumnsInOrder().value(0)));
        QTest::keyClick(p->DBGrid_Code, Qt::Key_Return);
    });
    QTest::keyClick(f.StringGrid1, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(f.StringGrid1->Cells(TMateGroup_F::cName, 1), u("代煎费"));

    // A code of the wrong length under a filled row clears the row when the key is let go.
    row(f, 2, "G2", "板蓝根颗粒", "3");
    // The column matters as well as the row: keys pressed in the quantity column, as in the first
    // test, leave a short code such as G1 in place.
    f.StringGrid1->setCurrentCell(1, TMateGroup_F::cID - 1);
    QTest::keyRelease(f.StringGrid1, Qt::Key_Right);
    EXPECT_TRUE(f.StringGrid1->Cells(TMateGroup_F::cName, 2).isEmpty());
    EXPECT_EQ(f.StringGrid1->Cells(TMateGroup_F::cName, 1), u("代煎费")) << "an eight-character code stays";

    TypeText(f.eMateGroup_Name, u("代煎组"));
    // Assigned, not appended, so that the next question gets exactly this answer.
    t.dialogs.answers = {IDNO};   // keeps the entries
    f.btnCancel->click();
    EXPECT_EQ(f.ActionCode, 'A');
    EXPECT_EQ(f.eMateGroup_Name->text(), u("代煎组"));
    t.dialogs.answers = {IDYES};
    f.btnCancel->click();
    EXPECT_TRUE(f.isVisible()) << "取消 does not close the editor";
    EXPECT_EQ(f.ActionCode, '0');
    EXPECT_TRUE(f.eMateGroup_Name->text().isEmpty());
    EXPECT_TRUE(f.StringGrid1->Cells(TMateGroup_F::cName, 1).isEmpty());
    // The list type is spelled out because buttons, grid and name field are different classes.
    for (QWidget* w : QList<QWidget*>{f.btnOK, f.btnLoc, f.btnInsert, f.btnDelete, f.StringGrid1, f.eMateGroup_Name})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.pOprHint->text().isEmpty());
    Shot(&f, QStringLiteral("gsp_goods_group_idle"));
    f.close();
    // The cancelled entry must have left no row behind.
    EXPECT_EQ(value("select count(*) from aMateGroup where MateGroup_Name=?", {u("代煎组")}), "0");
}
