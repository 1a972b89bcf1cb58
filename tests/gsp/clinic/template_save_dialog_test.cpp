// 病历保存到模板: the record's history texts become a template of the typed department, unique
// per unit, department and name; a refusal keeps the dialog open with what was typed.
#include "gsp/clinic/record_templates.h"
#include "gsp/clinic/template_save_dialog.h"
#include "core/sql_transaction.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/utf8_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// The seed row is written in the constructor, which runs before SetUp, so the base class has to
// have the database open once it is constructed.
class TemplateSaveDialog : public RecordWindowTest {
protected:
    TemplateSaveDialog() {
        SqlExec(MainDatabase(), "insert into gRecModal (ComUnit_ID, List_No, Obj_Type, Modal_Name, Main_Info) values ('1', 1, ?, ?, ?)",
                {u("内科"), u("感冒"), u("发热")});
    }
    // Each text names its own position, so a value stored in the wrong column shows up: the first
    // belongs in Main_Info and the eleventh in Cure_View.
    static QStringList texts() {
        QStringList t;
        for (int i = 0; i < 11; ++i) t << u("第%1项").arg(i + 1);
        return t;
    }
    // The department and name typed with Enter between them, then 保存 clicked.
    static void fillAndSave(TRecModalSave_F& d, const char* department, const char* name) {
        TypeText(d.eObj_Type->lineEdit(), u(department));
        key(d.eObj_Type->lineEdit(), Qt::Key_Return);
        TypeText(d.eModal_Name, u(name));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }
    // Gives the unit's templates as one string in the order of their numbers. A null joined with
    // || would make the whole entry null and list() would skip it, hence the coalesce: the seeded
    // row, without a Cure_View, ends in a bare slash.
    static QString stored() {
        return value("select list(Obj_Type || '/' || Modal_Name || '/' || coalesce(Main_Info, '') || '/' || coalesce(Cure_View, ''), ',') "
                     "from (select * from gRecModal where ComUnit_ID='1' order by List_No)");
    }
};
}  // namespace

// Every case breaks one rule only, so the message tells which check refused it. A name of two
// blanks counts as empty.
TEST_F(TemplateSaveDialog, RefusesAMissingFieldOrADuplicateInTheDepartmentAndKeepsTheEntry) {
    const struct {
        const char* department;
        const char* name;
        const char* message;
    } cases[] = {
        {"", "头痛", "科别不能为空！"},
        {"外科", "  ", "名称不能为空！"},
        {"内科", "感冒", "此科别此名称已存在！"},
    };
    for (const auto& c : cases) {
        // Messages are compared as a whole list, so those of the previous case have to go first.
        t.dialogs.shown.clear();
        TRecModalSave_F d(texts());
        d.show();
        fillAndSave(d, c.department, c.name);
        EXPECT_EQ(Messages(), QStringList{u(c.message)}) << c.department << "/" << c.name;
        EXPECT_FALSE(d.Saved);
        EXPECT_TRUE(d.isVisible()) << "a refusal keeps the dialog open";
        EXPECT_EQ(d.eObj_Type->currentText(), u(c.department));
    }
    EXPECT_EQ(stored(), u("内科/感冒/发热/"));
}

TEST_F(TemplateSaveDialog, StoresTheElevenTextsUnderANewDepartmentOrAnotherDepartmentsName) {
    {
        TRecModalSave_F d(texts());
        // The only department so far comes from the seeded template.
        EXPECT_EQ(d.eObj_Type->count(), 1) << "the unit's departments are offered";
        d.show();
        TypeText(d.eModal_Name, u("感冒"));
        Shot(&d, QStringLiteral("clinic_template_save"));
        // The name was typed for the picture only; fillAndSave types into the field again and
        // needs it empty.
        d.eModal_Name->clear();
        fillAndSave(d, "儿科", "感冒");
        EXPECT_TRUE(d.Saved);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    }
    // 感冒 is already taken in 内科 but free in 儿科. The new row follows the seeded one by number,
    // while the department list below puts 儿科 first.
    EXPECT_EQ(stored(), u("内科/感冒/发热/,儿科/感冒/第1项/第11项"));
    EXPECT_EQ(TemplateDepartments(), (QStringList{u("儿科"), u("内科")}));
    {
        // A name longer than its column is cut as it is typed; 取消 stores nothing.
        TRecModalSave_F d(texts());
        d.show();
        TypeText(d.eModal_Name, QString(35, QLatin1Char('x')));
        EXPECT_EQ(d.eModal_Name->text().size(), 30);
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(d.Saved);
    }
    // Counted over all units: the seeded template and the one saved above, nothing from the
    // cancelled dialog.
    EXPECT_EQ(value("select count(*) from gRecModal"), QStringLiteral("2"));
}
