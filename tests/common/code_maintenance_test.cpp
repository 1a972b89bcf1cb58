/*
 * Deletes, edits and guards entries of the code tables through the maintenance picker, and calls
 * the in-use checks directly. The fixture fills a new database with three warehouses and a colour
 * in use, then opens the picker on a chosen row. A test presses the picker's buttons and compares
 * the recorded dialog texts with what the tables hold afterwards. Answers to questions must be
 * queued before the button is pressed. Operator, current unit and CodeResult are globals, so they
 * are set again before use.
 */
#include "common/code_maintenance.h"
#include "common/code_picker.h"

#include "core/code_result.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "platform/dialog_host.h"
#include "core/operator.h"
#include "tests/common/picker_tables.h"
#include "tests/core/business_rows.h"
#include "tests/support/test_database.h"
#include "common/picker_services.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {
class CodeMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurOperator = TsOperator();
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        DBVarObj->CurComUnitID = QStringLiteral("1");
        // Removes the warehouses unit 1 already has, so that exactly the three added below are
        // counted later.
        ExecAll({QStringLiteral("delete from aStorePos where ComUnit_ID = '1'")});
        InsertRows(QStringLiteral("aStorePos"), QStringLiteral("ComUnit_ID,StorePos_ID,StorePos_Name"),
                   {{"1", -1, "服务仓库"}, {"1", 1, "主仓库"}, {"1", 2, "二号库"}});
        // Colour 2 is in use by a goods item.
        ExecAll({QStringLiteral("update aMaterial set Color_ID = 2 where Material_ID = (select first 1 Material_ID from aMaterial)")});
    }

    // A maintenance picker over a code table, on the row whose key is `id`.
    std::unique_ptr<TPopCode_F> open(const QString& kind, const QString& sql, const QStringList& fields, const QString& id) {
        // CodeResult is shared by all pickers. It is emptied of earlier results and given the code
        // table's name before the form is created.
        CodeResult.Clear();
        CodeResult.crSource = kind;
        auto f = std::make_unique<TPopCode_F>(true);
        EXPECT_TRUE(f->Prepare(sql, fields, fields, int(fields.size()), 1, QString()));
        TResultModel* m = f->DBGrid_Code->Model();
        // The key is looked for in the first column, so it has to come first in the query. An id
        // that is not listed leaves the current row as Prepare set it.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, 0) == id) f->DBGrid_Code->setCurrentIndex(m->index(r, 0));
        return f;
    }
    static int count(const QString& sql) { return SqlValue(sql).toInt(); }
    TestDatabase t;
};

const QString kStores = QStringLiteral(" select StorePos_ID,StorePos_Name from aStorePos where ComUnit_ID='1' order by StorePos_ID");
const QString kColors = QStringLiteral(" select * from cColor where 1=1  order by Color_ID");
}  // namespace

TEST_F(CodeMaintenanceTest, SystemStoreIsNeitherDeletedNorModified) {
    // Warehouse -1 is refused on deleting and on modifying alike, each time with the same message
    // and no question, and all three rows remain.
    auto f = open("aStorePos", kStores, {"StorePos_ID", "StorePos_Name"}, "-1");
    f->btnDel->click();
    f->btnModify->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList(2, QStringLiteral("此代码已被系统使用，不能编辑！")));
    EXPECT_EQ(count("select count(*) from aStorePos where ComUnit_ID='1'"), 3);
}

TEST_F(CodeMaintenanceTest, CodeInUseIsNotDeletedAndAFreeOneIsAfterTheQuestion) {
    // Colour 2 is the one SetUp gave to a goods item. The refusal is the only text shown, so the
    // question whether to delete is not even asked.
    auto f = open("cColor", kColors, {"Color_ID", "Color_Name"}, "2");
    f->btnDel->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList{QStringLiteral("此代码已被使用，不能删除！")});
    EXPECT_EQ(count("select count(*) from cColor where Color_ID = 2"), 1);

    t.dialogs.shown.clear();
    const int before = f->DBGrid_Code->RecordCount();
    // The rows are ordered by Color_ID, so index 2 is the third colour. The deletions further down
    // are checked by its number.
    f->DBGrid_Code->setCurrentIndex(f->DBGrid_Code->Model()->index(2, 0));   // colour 3
    // Declining must leave the row in place; the same click is then repeated with consent. The
    // question therefore appears twice in the texts.
    t.dialogs.answers = {IDNO};
    f->btnDel->click();
    EXPECT_EQ(count("select count(*) from cColor where Color_ID = 3"), 1);
    t.dialogs.answers = {IDYES};
    f->btnDel->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList(2, QStringLiteral("确实要删除这条记录吗？")));
    EXPECT_EQ(count("select count(*) from cColor where Color_ID = 3"), 0);
    // The picker's own list must also be one row shorter, not just the table.
    EXPECT_EQ(f->DBGrid_Code->RecordCount(), before - 1);
}

TEST_F(CodeMaintenanceTest, KindsWithoutTheirEditorChangeNothing) {
    auto f = open("cColor", kColors, {"Color_ID", "Color_Name"}, "1");
    // No editor is registered for colours yet, so both buttons end in the same notice.
    f->btnModify->click();
    f->btnAdd->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList(2, QStringLiteral("此资料的编辑窗口尚未提供，未作任何修改！")));

    t.dialogs.shown.clear();
    QString seen;
    // The registration is taken back however the test ends: it points at this test's locals.
    struct Registered {
        // Registers an empty editor, which takes the place of the test's own. The object is
        // declared after the text the editor writes to, so it is destroyed first and the editor is
        // gone before that text is.
        ~Registered() { RegisterCodeEditor(QStringLiteral("cColor"), {}); }
    } registered;
    // Stands in for an edit window: it notes the mode and code it was called with and changes the
    // name in the table. Modifying the row of colour 1 gives E and 1, hence "E1".
    RegisterCodeEditor(QStringLiteral("cColor"), [&](char mode, const QString& id, const QString&) {
        seen = QString(QChar(mode)) + id;
        ExecBound("update cColor set Color_Name = ? where Color_ID = ?", {"朱红", id});
    });
    f->btnModify->click();
    EXPECT_EQ(seen, QStringLiteral("E1"));
    // The new name was written to the table, so it appears here only if the picker reads its rows
    // again after the editor returns and stays on the same one.
    EXPECT_EQ(f->DBGrid_Code->Model()->RawText(f->DBGrid_Code->currentIndex().row(), 1), QStringLiteral("朱红"));
}

TEST_F(CodeMaintenanceTest, OperatorWithoutTheTablesRightIsRefused) {
    // Replaces the administrator by an operator who holds the single right A5, which does not
    // cover the colour table.
    LogInAs(QStringLiteral("U1"), QStringLiteral("G1"), {QStringLiteral("A5")});
    auto f = open("cColor", kColors, {"Color_ID", "Color_Name"}, "3");
    // Consent is already queued, so a question would not stop the deletion. Colour 3 is free to
    // delete, as an earlier test shows, so the missing right is the sole reason for the refusal.
    t.dialogs.answers = {IDYES};
    f->btnDel->click();
    EXPECT_EQ(t.dialogs.texts(), QStringList{QStringLiteral("权限不够，请与超级管理员联系！")});
    EXPECT_EQ(count("select count(*) from cColor where Color_ID = 3"), 1);
}

TEST_F(CodeMaintenanceTest, AWarehouseIsInUseOnlyThroughRowsOfItsOwnUnit) {
    // Warehouse 2 is used by an incoming row and 3 by an outgoing row of unit 1, while 4 is used
    // by an incoming row of unit 2. Hence 4 is free for unit 1 but in use for unit 2, and 9 is
    // used nowhere.
    InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", "1"}, {"List_No", 1}, {"InWare_No", "I1"}, {"StorePos_ID", 2}});
    InsertRow(t.db(), "aOutMemo",
              {{"ComUnit_ID", "1"}, {"Order_ID", 1}, {"OutBase_No", "O1"}, {"RowNo", 1}, {"OStorePos_ID", 3}});
    InsertRow(t.db(), "aAuditor", {{"ComUnit_ID", "2"}, {"List_No", 1}, {"InWare_No", "I1"}, {"StorePos_ID", 4}});
    const struct {
        const char* store;
        const char* unit;
        const char* refusal;   // empty: free to delete
    } cases[] = {
        {"2", "1", "此仓库已被入库表使用，不能删除！"},
        {"3", "1", "此仓库已被出库表使用，不能删除！"},
        {"4", "1", ""},
        {"4", "2", "此仓库已被入库表使用，不能删除！"},
        {"9", "1", ""},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        // A case with an empty refusal expects false and no message; the others expect true and
        // exactly the one text, which tells incoming from outgoing use.
        EXPECT_EQ(StorePosInUse(c.store, c.unit), *c.refusal != 0) << c.store << "/" << c.unit;
        EXPECT_EQ(t.dialogs.texts().join(""), QString::fromUtf8(c.refusal)) << c.store << "/" << c.unit;
    }
}

TEST_F(CodeMaintenanceTest, InUseChecksCountTheReferringRows) {
    // Just two of these calls show a message: colour 2, which is in use, and payment code 5, which
    // may not be edited. A table without a known check counts as not in use, and warehouse 2 is
    // free here because this test adds no stock rows.
    EXPECT_TRUE(CodeInUse("cColor", "2"));
    EXPECT_FALSE(CodeInUse("cColor", "1"));
    EXPECT_FALSE(CodeInUse("cUnknown", "1"));
    EXPECT_TRUE(CanEditCode("cAmtMode", "3"));
    EXPECT_FALSE(CanEditCode("cAmtMode", "5"));
    EXPECT_FALSE(StorePosInUse("2", "1"));
    EXPECT_EQ(t.dialogs.texts(), (QStringList{QStringLiteral("此代码已被使用，不能删除！"),
                                             QStringLiteral("此代码已被系统使用，不能编辑！")}));
    // Every system code of the code-table vocabulary is guarded, the warehouse also through its view.
    t.dialogs.shown.clear();
    const struct { const char* table; const char* code; } systemCodes[] = {{"cMaterialBigType", "FW"}, {"V_aStorePos", "-1"}};
    // Each refusal must also bring its own message, so two codes give two texts.
    for (const auto& c : systemCodes) EXPECT_FALSE(CanEditCode(c.table, c.code)) << c.table;
    EXPECT_EQ(t.dialogs.texts().size(), 2);
}
