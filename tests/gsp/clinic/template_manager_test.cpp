// The clinic record template manager: templates of the unit by department and name, unique per
// department, numbered per unit, changed and deleted from the tree, and the phrase menus.
#include "gsp/clinic/history_memos.h"
#include "gsp/clinic/template_manager.h"
#include "core/sql_transaction.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/utf8_text.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

// The tests of a folder compile together: W here is this file's window, not another test's.
namespace template_manager_test {
namespace {
using W = TRecModal_F;

class RecordTemplates : public RecordWindowTest {
protected:
    RecordTemplates() {
        // Another unit's template of the same department and name, with a higher number.
        SqlExec(MainDatabase(), "insert into gRecModal (ComUnit_ID, List_No, Obj_Type, Modal_Name, Main_Info) values ('2', 5, ?, ?, ?)",
                {u("内科"), u("感冒"), u("他店")});
    }
    // 新建, the department and name typed, the chief complaint typed, F5.
    void addTemplate(W& w, const char* department, const char* name, const char* complaint) {
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
        TypeText(w.eObj_Type->lineEdit(), u(department));
        QTest::keyClick(w.eObj_Type->lineEdit(), Qt::Key_Return);
        TypeText(w.eModal_Name, u(name));
        QTest::keyClick(w.eModal_Name, Qt::Key_Return);
        TypeText(w.Memos->Memo("Main_Info"), u(complaint));
        QTest::keyClick(&w, Qt::Key_F5);
    }
    static QStringList tree(const W& w) {
        QStringList out;
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* d = w.TreeView1->topLevelItem(i);
            for (int j = 0; j < d->childCount(); ++j) out << d->text(0) + '/' + d->child(j)->text(0);
        }
        return out;
    }
    static void click(W& w, const char* department, const char* name) {
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* d = w.TreeView1->topLevelItem(i);
            for (int j = 0; j < d->childCount(); ++j)
                if (d->text(0) == u(department) && d->child(j)->text(0) == u(name)) {
                    w.TreeView1->setCurrentItem(d->child(j));
                    emit w.TreeView1->itemClicked(d->child(j), 0);
                    return;
                }
        }
        ADD_FAILURE() << "no node " << department << "/" << name;
    }
};
}  // namespace

TEST_F(RecordTemplates, ANewTemplateIsNumberedInItsUnitAndUniqueInItsDepartment) {
    W w;
    w.show();
    EXPECT_FALSE(w.eObj_Type->isEnabled());
    addTemplate(w, "内科", "感冒", "发热");
    EXPECT_EQ(value("select List_No || '|' || Main_Info || '|' || Drug_His from gRecModal where ComUnit_ID='1'"), u("1|发热|无"));
    EXPECT_EQ(tree(w), QStringList{u("内科/感冒")});
    EXPECT_EQ(w.ActionCode, '0');
    // The same name in the department is refused and the entry stays; in another department it is taken.
    addTemplate(w, "内科", "感冒", "咳嗽");
    EXPECT_EQ(Messages(), QStringList{u("此科别此名称已存在！")});
    EXPECT_EQ(w.ActionCode, 'A');
    EXPECT_EQ(w.Memos->Memo("Main_Info")->toPlainText(), u("咳嗽"));
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);   // the question's default keeps the entry
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    addTemplate(w, "儿科", "感冒", "咳嗽");
    EXPECT_EQ(tree(w), (QStringList{u("儿科/感冒"), u("内科/感冒")}));
    EXPECT_EQ(value("select max(List_No) from gRecModal where ComUnit_ID='1'"), QStringLiteral("2"));
    // The database holds the rule too.
    EXPECT_THROW(SqlExec(MainDatabase(), "insert into gRecModal (ComUnit_ID, List_No, Obj_Type, Modal_Name) values ('1', 9, ?, ?)",
                         {u("儿科"), u("感冒")}),
                 SqlError);
}

TEST_F(RecordTemplates, AChosenTemplateIsChangedUnderItsOwnNameButNotAnothersAndDeletedWithItsDepartment) {
    W w;
    w.show();
    addTemplate(w, "内科", "感冒", "发热");
    addTemplate(w, "内科", "头痛", "头痛");
    EXPECT_FALSE(w.btnModify->isEnabled());
    click(w, "内科", "感冒");
    EXPECT_EQ(w.Memos->Memo("Main_Info")->toPlainText(), u("发热"));
    ASSERT_TRUE(w.btnModify->isEnabled());
    QTest::mouseClick(w.btnModify, Qt::LeftButton);
    w.Memos->Memo("Main_Info")->setPlainText(u("高热"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(value("select Main_Info from gRecModal where Modal_Name='感冒' and ComUnit_ID='1'"), u("高热"));
    click(w, "内科", "感冒");
    QTest::mouseClick(w.btnModify, Qt::LeftButton);
    w.eModal_Name->setText(u("头痛"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{u("此科别此名称已存在！")});
    t.dialogs.answers = {IDYES};
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
    // Deleting both empties the department; nothing stays loaded.
    for (const char* name : {"感冒", "头痛"}) {
        click(w, "内科", name);
        t.dialogs.answers = {IDYES};
        QTest::mouseClick(w.btnDel, Qt::LeftButton);
    }
    EXPECT_TRUE(tree(w).isEmpty());
    EXPECT_FALSE(w.btnDel->isEnabled());
    EXPECT_EQ(value("select count(*) from gRecModal"), QStringLiteral("1"));
}

TEST_F(RecordTemplates, TheEntryNeedsDepartmentAndNameAndPhrasesAreAddedOnce) {
    W w;
    w.show();
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_F5);
    TypeText(w.eObj_Type->lineEdit(), u("内科"));
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Messages(), (QStringList{u("科别不能为空！"), u("名称不能为空！")}));
    // 药物过敏史 starts as 无: 无 again changes nothing, 有 is added with a blank.
    QPlainTextEdit* drug = w.Memos->Memo("Drug_His");
    for (const char* phrase : {"无", "有", "有"})
        for (QAction* a : w.Memos->pmDrugHis->actions())
            if (a->text() == u(phrase)) a->trigger();
    EXPECT_EQ(drug->toPlainText(), u("无有 "));
    w.Memos->Memo("Body_Chk")->clear();
    w.Memos->pmBodyChk->actions().first()->trigger();
    EXPECT_EQ(w.Memos->Memo("Body_Chk")->toPlainText(), u("体温(   ℃) "));
    w.eModal_Name->setText(QString(40, QChar(0x75c5)));   // cut to the column's 30 as typed
    EXPECT_EQ(w.eModal_Name->text().size(), 30);
    w.resize(880, 470);
    Shot(&w, QStringLiteral("clinic_templates"));
}

}  // namespace template_manager_test
