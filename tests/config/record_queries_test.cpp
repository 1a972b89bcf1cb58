/*
 * Opens the staff and unit query windows inside a real main window, adds conditions the way an
 * operator does and reads the result grid by field name. SetUp registers the query windows, which
 * must happen before one can be opened, and TearDown takes them out again. Conditions add up
 * within a window, so a test calls ClearConditions before asking an unrelated question.
 */
#include "config/record_openers.h"
#include "config/record_queries.h"

#include "common/window_registry.h"

#include "core/sql_exec.h"
#include "tests/config/record_window_fixture.h"
#include "tests/shell/shell_fixture.h"
#include "config/config_services.h"

#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {
class RecordQuery : public ShellTest {
protected:
    void SetUp() override {
        // The pointer is not kept here; the following lines rely on the constructor having set
        // Main_F.
        new TMain_F;
        Main_F->resize(1200, 800);
        Main_F->show();
        DBVarObj->LoadOperator("ADMIN");
        DBVarObj->CurComUnitID = "1";
        RegisterRecordEditors();
    }
    void TearDown() override {
        for (const char* w : {"TStuffQry_F", "TQrycComUnit_F"}) RegisterWindow(QLatin1String(w), nullptr);
    }
    // One condition as the operator gives it: field, condition, value, then 查询.
    static void ask(TQueryWindow* q, const QString& label, const QString& condition, const QString& value) {
        q->eField->setCurrentIndex(q->eField->findText(label));
        // Called by hand after the field is chosen in code, so that the conditions and value boxes
        // match the field before they are used.
        q->eFieldClick();
        if (!condition.isEmpty()) q->eCondition->setCurrentIndex(q->eCondition->findText(condition));
        for (QLineEdit* e : {q->eString, q->eInt})
            if (e->isVisibleTo(q)) TypeText(e, value);
        q->bAppend->click();
    }
    static QStringList column(TQueryWindow* q, const QString& field) {
        const TResultModel* m = q->dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->Text(r, m->FieldIndex(field));
        return out;
    }
};
}  // namespace

TEST_F(RecordQuery, StaffAreFoundByAnyConditionAndTypedTextIsLiteral) {
    ExecBound("delete from aStuff");
    // The staff numbers cover null, empty, one with a percent sign and a quote, and two plain
    // ones; id 4 is left out.
    const struct { int id; const char* name; const QVariant no; } rows[] = {
        {1, "张三", QVariant()}, {2, "李四", QString("")}, {3, "王五", QString("50%'")}, {5, "赵六", QString("500")}, {6, "张七", QString("A1")},
    };
    for (const auto& r : rows)
        ExecBound("insert into aStuff(Stuff_ID,Stuff_Name,Stuff_No) values(?,?,?)", {r.id, QString::fromUtf8(r.name), r.no});
    Main_F->NCK->trigger();
    auto* q = qobject_cast<TStuffQry_F*>(Main_F->FindOpenForm("StuffQry_F")->widget());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), "员工查询");
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0);

    q->bAppend->click();   // no condition: everyone
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 5);
    ask(q, "员工工号", "等于空", "");
    // Null and empty text both count as empty, which gives ids 1 and 2.
    EXPECT_EQ(column(q, "Stuff_ID"), (QStringList{"1", "2"}));
    q->ClearConditions();
    ask(q, "员工工号", "包含", "50%'");
    // The percent sign and the quote are matched as typed, so 50%' finds id 3 and not the 500 of
    // id 5.
    EXPECT_EQ(column(q, "Stuff_ID"), QStringList{"3"});
    q->ClearConditions();
    // No condition is chosen, so the preset one applies; 5 returns ids 5 and 6, which makes it "at
    // least".
    ask(q, "序号", "", "5");
    EXPECT_EQ(column(q, "Stuff_ID"), (QStringList{"5", "6"}));
    q->ClearConditions();
    ask(q, "员工姓名", "包含", "张");
    EXPECT_EQ(column(q, "Stuff_ID"), (QStringList{"1", "6"}));
    Screenshot(Main_F, "staff_query");
}

TEST_F(RecordQuery, EveryUnitOfEveryLevelIsListed) {
    for (const char* row : {"1,城东药店,00", "2,西店,02", "3,总部,04", "4,旧店,09"}) {
        const QStringList v = QString::fromUtf8(row).split(',');
        ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,ComUnit_Level) values(?,?,?)", {v[0], v[1], v[2]});
    }
    OpenQrycComUnit(Main_F);
    auto* q = qobject_cast<TQrycComUnit_F*>(Main_F->FindOpenForm("QrycComUnit_F")->widget());
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    EXPECT_EQ(column(q, "ComUnit_ID"), (QStringList{"1", "2", "3", "4"}));
    // A level without a client type is found only as empty.
    ask(q, "单位级别", "等于空", "");
    // Of the levels 00, 02, 04 and 09, only 09 has no client type, so unit 4 alone is found.
    EXPECT_EQ(column(q, "ComUnit_ID"), QStringList{"4"});
    Screenshot(Main_F, "unit_query");
}
