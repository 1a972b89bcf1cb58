// 验方查询 on a small drugstore: two sales registered with their prescriptions and one of another
// unit; the filters, the sale's lines below, 修改处方 through the registration window and 删除处方.
#include "core/sql_exec.h"
#include "gsp/clinic/recipe_check.h"
#include "gsp/clinic/recipe_check_query.h"

#include "common/button_edit.h"
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "tests/common/modal_driver.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/filter_row.h"
#include "tests/support/global_state.h"
#include "tests/support/utf8_text.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace sale_fixture;

namespace {
QStringList column(TResultGrid* g, const char* field) {
    QStringList out;
    for (int r = 0; r < g->RecordCount(); ++r) out << g->Model()->RawText(r, g->Model()->FieldIndex(QLatin1String(field))).trimmed();
    return out;
}
}  // namespace

class RecipeCheckQueryTest : public ShellTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2024, 5, 20));
        EnsureClinicViews();
        SysPara.GoodsTitle = QStringLiteral("药品");
        // Two sales with a registration each: 张医生's of May 3rd with two lines, 李医生's of May 20th.
        register_(Sale({Line(kG, 2, 9.5), Line(kV, 1, 8.8)}), QDate(2024, 5, 3), u("张医生"), u("王五"));
        register_(Sale({Line(kG, 1, 9.5)}), QDate(2024, 5, 20), u("李医生"), u("赵六"));
        // Another unit's registration of the same sale number stays out of every list.
        ExecBound("insert into gRecipe (ComUnit_ID,List_No,Recipe_No,OutBase_No,Recipe_Date,Dr_Man,Recipe_Content) "
                         "values ('2',1,'1',?,'2024-05-03',?,'x')",
                         {first_, u("张医生")});
    }
    void register_(TSaleDoc sale, const QDate& day, const QString& doctor, const QString& patient) {
        sale.outDate = day.toString(QStringLiteral("yyyy-MM-dd"));
        sale.recipeCheck = {{"Recipe_Date", day}, {"Dr_Man", doctor}, {"Sick_Name", patient}, {"Sick_Age", QString()},
                            {"Recipe_Content", u("板蓝根颗粒/10g*20袋/2袋,")}};
        const QString no = SaveSale(t.db(), sale);
        if (first_.isEmpty()) first_ = no;
    }
    std::unique_ptr<Shop> shop_;
    QString first_;
};

TEST_F(RecipeCheckQueryTest, TheFiltersListTheUnitsRegistrationsWithTheirSalesLines) {
    TRecipeQry_F q;
    q.resize(1280, 700);
    q.show();
    EXPECT_FALSE(q.dxDBGrid1->IsOpen() && q.dxDBGrid1->RecordCount() > 0);   // nothing runs at opening
    EXPECT_EQ(q.eBeginDate->date(), QDate(2024, 5, 1));

    // Each filter alone and together: the unit's rows only, in number order.
    const struct {
        const char* doctor;
        const char* patient;
        QDate start, end;
        QStringList listed;
    } cases[] = {
        {"", "", QDate(2024, 5, 1), QDate(2024, 5, 20), {"1", "2"}},
        {"张", "", QDate(2024, 5, 1), QDate(2024, 5, 20), {"1"}},
        {"", "赵", QDate(2024, 5, 1), QDate(2024, 5, 20), {"2"}},
        {"", "", QDate(2024, 5, 3), QDate(2024, 5, 3), {"1"}},   // one day
        {"李", "王", QDate(2024, 5, 1), QDate(2024, 5, 20), {}},
    };
    for (const auto& c : cases) {
        q.eDr_Man->setText(u(c.doctor));
        q.eSick_Name->setText(u(c.patient));
        q.eBeginDate->setDate(c.start);
        q.eEndDate->setDate(c.end);
        QTest::mouseClick(q.btnOK, Qt::LeftButton);
        EXPECT_EQ(column(q.dxDBGrid1, "List_No"), c.listed) << c.doctor << c.patient;
        EXPECT_EQ(q.NModiRecipe->isEnabled(), !c.listed.isEmpty());
    }
    q.eBeginDate->setDate(QDate(2024, 5, 21));
    QTest::mouseClick(q.btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages().last(), u("起始日期不能大于截至日期！"));
    q.eBeginDate->setDate(QDate(2024, 5, 20));

    // 全部验方 drops the filters (the dates too) but keeps the unit; the first registration's sale shows its two lines.
    QTest::mouseClick(q.btnTotalRecipe, Qt::LeftButton);
    ASSERT_EQ(column(q.dxDBGrid1, "List_No"), QStringList({"1", "2"}));
    q.dxDBGrid1->LocateRow(QStringLiteral("List_No"), QStringLiteral("1"));
    EXPECT_EQ(column(q.dxDBGrid2, "Material_ID"), QStringList({kG, kV}));
    EXPECT_TRUE(q.NRemainNum->isEnabled());
    q.dxDBGrid1->LocateRow(QStringLiteral("List_No"), QStringLiteral("2"));
    EXPECT_EQ(column(q.dxDBGrid2, "Material_ID"), QStringList({kG}));
    QTest::mouseClick(q.btnViewAllMemo, Qt::LeftButton);
    EXPECT_EQ(q.dxDBGrid2->RecordCount(), 3);
    Screenshot(&q, "recipe_check_query");
}

// On a 1024 × 768 screen the filters stand whole on two rows, and 医生姓名, 病人姓名, 审方人 and
// 发药员 each open the code picker, by their button and by F2, on the names the unit's
// registrations hold, under the field's caption, searched by that column: the first character
// of a name finds it and Enter puts it into the field.
TEST_F(RecipeCheckQueryTest, TheFiltersFitA1024ScreenAndEachNameFieldPicksTheUnitsNames) {
    ExecBound("update gRecipe set Audit_Man=?, Send_Man=? where ComUnit_ID='1' and List_No=1", {u("周审"), u("吴发")});
    ExecBound("update gRecipe set Audit_Man=?, Send_Man=? where ComUnit_ID='1' and List_No=2", {u("郑审"), u("钱发")});
    ExecBound("update gRecipe set Dr_Man=?, Sick_Name=?, Audit_Man=?, Send_Man=? where ComUnit_ID='2'", {u("外医"), u("外人"), u("外审"), u("外发")});
    TRecipeQry_F q;
    q.resize(1022, 600);   // the work area of a 1024 × 768 screen
    q.show();
    EXPECT_EQ(FilterRowFaults(&q, QRect(q.mapToGlobal(QPoint(0, 0)), q.size())), QStringList());
    EXPECT_EQ(q.eDr_Man->y(), q.eSend_Man->y());
    EXPECT_LT(q.eDr_Man->mapTo(&q, QPoint(0, 0)).y(), q.eBeginDate->mapTo(&q, QPoint(0, 0)).y());
    Screenshot(&q, "recipe_check_query_1024");
    const struct {
        TComboSMEdit* field;
        const char* caption;
        const char* column;
        QStringList names;
        const char* typed;
    } cases[] = {{q.eDr_Man, "医生姓名", "Dr_Man", {u("张医生"), u("李医生")}, "李"},
                 {q.eSick_Name, "病人姓名", "Sick_Name", {u("王五"), u("赵六")}, "赵"},
                 {q.eAudit_Man, "审方人", "Recipe_Auditor", {u("周审"), u("郑审")}, "郑"},
                 {q.eSend_Man, "发药员", "Send_Man", {u("吴发"), u("钱发")}, "钱"}};
    // A click lands on whatever stands at the box's end, as the operator's would.
    const auto clickEnd = [&q](TComboSMEdit* e) {
        const QPoint end = e->Button->mapTo(&q, e->Button->rect().center());
        QWidget* at = q.childAt(end);
        ASSERT_NE(at, nullptr);
        QTest::mouseClick(at, Qt::LeftButton, {}, at->mapFrom(&q, end));
    };
    const std::function<void(TComboSMEdit*)> opens[] = {clickEnd, [](TComboSMEdit* e) { QTest::keyClick(e, Qt::Key_F2); }};
    for (const auto& c : cases)
        for (const auto& open : opens) {
            SCOPED_TRACE(c.caption);
            c.field->clear();
            QString title;
            QStringList captions, listed;
            QTimer::singleShot(0, [&] {
                QWidget* shown = QApplication::activeModalWidget();
                auto* f = qobject_cast<TPopCode_F*>(shown);
                if (!f) {
                    if (shown) shown->close();
                    return;
                }
                title = f->windowTitle();
                for (int col : f->DBGrid_Code->VisibleColumnsInOrder()) captions << f->DBGrid_Code->Model()->Caption(col);
                listed = column(f->DBGrid_Code, c.column);
                f->Edit_Code->insert(u(c.typed));
                QTest::keyClick(f->Edit_Code, Qt::Key_Return);
            });
            open(c.field);
            EXPECT_EQ(title, u("请选择记录后双击，输入") + u(c.caption) + u("可快速查找"));
            EXPECT_EQ(captions, QStringList{u(c.caption)});
            EXPECT_EQ(listed, c.names);
            EXPECT_EQ(c.field->text(), c.names.last());
        }
}

TEST_F(RecipeCheckQueryTest, ARegistrationIsChangedInItsWindowAndDeletedFromTheList) {
    TRecipeQry_F q;
    q.resize(1280, 700);
    q.show();
    QTest::mouseClick(q.btnTotalRecipe, Qt::LeftButton);
    q.dxDBGrid1->LocateRow(QStringLiteral("List_No"), QStringLiteral("1"));

    // 修改处方: the registration as saved (an age never typed shows empty), its sale read-only.
    OnNextModal([&](QWidget* top) {
        auto* w = qobject_cast<TRecipe_F*>(top);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), u("修改处方"));
        EXPECT_EQ(w->eRecipe_No->text(), "1");
        EXPECT_EQ(w->eOutBase_No->text(), first_);
        EXPECT_TRUE(w->eOutBase_No->isReadOnly());
        EXPECT_EQ(w->eSick_Name->text(), u("王五"));
        EXPECT_TRUE(w->eSick_Age->text().isEmpty());
        EXPECT_EQ(w->eDr_Man->text(), u("张医生"));
        Screenshot(w, "recipe_check_modify");
        w->eSick_Age->setText(QStringLiteral("42"));
        w->eDiag_Rlt->setText(u("感冒"));
        w->btnOK->click();
    });
    q.NModiRecipe->trigger();
    EXPECT_EQ(Value("select Sick_Age || '|' || Diag_Rlt || '|' || OutBase_No from gRecipe where ComUnit_ID='1' and List_No=1").toString(),
              u("42|感冒|") + first_);
    EXPECT_EQ(q.FocusedText(QStringLiteral("Diag_Rlt")), u("感冒"));

    // 删除处方 after asking: the row goes, the sale stays, the cursor stands on the next one.
    t.dialogs.answers = {IDYES};
    q.NDelRecipe->trigger();
    EXPECT_EQ(column(q.dxDBGrid1, "List_No"), QStringList({"2"}));
    EXPECT_EQ(q.FocusedText(QStringLiteral("List_No")), "2");
    EXPECT_EQ(Value("select count(*) from gRecipe where ComUnit_ID='2'").toInt(), 1);
    EXPECT_EQ(Value("select count(*) from aOutMemo where OutBase_No=? and ComUnit_ID='1'", {first_}).toInt(), 2);
}

// On SQL Server the registration goes into the sale's one batch, numbered there over every
// unit's registrations under the batch's sale number; its texts are quoted.
TEST_F(RecipeCheckQueryTest, TheSqlServerBatchOfASaleWritesItsRegistration) {
    SqlServerMode ss;
    TSaleDoc sale = Sale({Line(kG, 2, 9.5)});
    sale.outDate = QStringLiteral("2024-05-20");
    EXPECT_FALSE(SaleSaveMsText(sale).contains(QStringLiteral("gRecipe")));
    sale.recipeCheck = {{"Recipe_Date", QDate(2024, 5, 19)}, {"Sick_Name", u("王'五")}, {"Sick_Age", QStringLiteral("42")},
                        {"Recipe_Content", u("板蓝根颗粒/10g*20袋/2袋,")}};
    const QString text = SaleSaveMsText(sale);
    EXPECT_TRUE(text.contains(QStringLiteral(" declare @RecipeNo int select @RecipeNo=isnull(max(List_No),0)+1 from gRecipe with(UPDLOCK,HOLDLOCK) "
                                             "insert into gRecipe (ComUnit_ID,List_No,Recipe_No,OutBase_No,PerOut_Date,"
                                             "Recipe_Date,Recipe_Sour,")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u("values ('1',@RecipeNo,convert(varchar(15),@RecipeNo),@NewNo,'2024-05-20','2024-05-19','','','王''五','',42,")));
    EXPECT_LT(text.indexOf(QStringLiteral("gRecipe")), text.lastIndexOf(QStringLiteral("select @NewNo")));
}

// A registration takes the number after the highest of every unit, as its prescription number too:
// two units never share one.
TEST_F(RecipeCheckQueryTest, ARegistrationIsNumberedAfterTheHighestOfEveryUnit) {
    ExecBound("insert into gRecipe (ComUnit_ID,List_No,Recipe_No,OutBase_No,Recipe_Date,Recipe_Content) "
              "values ('2',7,'7','x','2024-05-03','x')");
    register_(Sale({Line(kG, 1, 9.5)}), QDate(2024, 5, 20), u("李医生"), u("孙七"));
    EXPECT_EQ(Value("select List_No || '|' || Recipe_No from gRecipe where ComUnit_ID='1' and Sick_Name=?", {u("孙七")}).toString(),
              "8|8");
}
