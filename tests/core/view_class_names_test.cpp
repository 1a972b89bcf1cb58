// The document and list views name each goods line's classes: a big class with several mid
// classes still gives one row per line, named after the goods' own mid class.
#include "core/data_module.h"
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

namespace {
struct ViewOverGoods {
    const char* view;
    const char* table;
};

// Every view that names a line's mid class, with the table its lines come from.
const ViewOverGoods kViews[] = {
    {"V_aIndent", "aIndent"},     {"V_aReceipt", "aReceipt"}, {"V_aMateSel", "aMateSel"},
    {"V_aHold", "aHold"},         {"V_aPact", "aPact"},       {"V_aOutPrice", "aOutPrice"},
    {"V_bSettle", "bSettle"},     {"V_bSettleMemo", "bSettle"}, {"V_aMateGroup", "aMateGroup"},
    {"V_gMediCare", "gMediCare"}, {"V_rResortDays", "rResortDays"},
};

// Goods "MID2" in big class "Z9", mid class "2" of the two mid classes of "Z9".
void goodsUnderTwoMidClasses() {
    QSqlDatabase db = MainDatabase();
    InsertRow(db, "cMaterialBigType", {{"MaterialBigType_ID", "Z9"}, {"MaterialBigType_Name", "试剂"}});
    InsertRow(db, "cMidType", {{"MaterialBigType_ID", "Z9"}, {"MidType_ID", "1"}, {"MidType_Name", "中类一"}});
    InsertRow(db, "cMidType", {{"MaterialBigType_ID", "Z9"}, {"MidType_ID", "2"}, {"MidType_Name", "中类二"}});
    InsertRow(db, "aMaterial",
              {{"Material_ID", "MID2"}, {"Material_Name", "两中类的商品"}, {"Material_BigType", "Z9"}, {"MidType_ID", "2"}});
}

// The series views are not in the fresh database: made here from the program's text.
void ensureView(const QString& name) {
    if (FbCatalogue(MainDatabase()).ViewExists(name)) return;
    const SchemaRoutine* v = ProgramSchema(true).view(name);
    ASSERT_NE(v, nullptr) << name.toStdString();
    exec(v->text);
}

void expectOneRowNamedByItsMidClass(const QString& view) {
    EXPECT_EQ(SqlValue("select count(*) from " + view + " where Material_ID='MID2'"), "1") << view.toStdString();
    EXPECT_EQ(SqlValue("select MidType_Name from " + view + " where Material_ID='MID2'"), "中类二")
        << view.toStdString();
}
}  // namespace

TEST(ViewClassNames, OneRowPerLineWhenItsBigClassHasTwoMidClasses) {
    TestDatabase t;
    goodsUnderTwoMidClasses();
    for (const ViewOverGoods& c : kViews) {
        ensureView(c.view);
        const SchemaTable* lines = ProgramSchema(true).table(c.table);
        ASSERT_NE(lines, nullptr) << c.table;
        QVariantMap line{{"Material_ID", "MID2"}};
        if (lines->column("ComUnit_ID")) line["ComUnit_ID"] = "1";
        if (SqlValue(QStringLiteral("select count(*) from %1 where Material_ID='MID2'").arg(c.table)) == "0")
            InsertRow(MainDatabase(), c.table, line);
        expectOneRowNamedByItsMidClass(c.view);
    }
}

TEST(ViewClassNames, TheUpgradeReplacesAViewOfAnOlderDatabase) {
    TestDatabase t;
    goodsUnderTwoMidClasses();
    InsertRow(MainDatabase(), "aIndent", {{"ComUnit_ID", "1"}, {"Material_ID", "MID2"}});
    // The older text joined the mid classes on the big class alone.
    exec("CREATE OR ALTER VIEW V_aIndent (Material_ID, MidType_Name) AS select a.Material_ID, J2.MidType_Name "
         "from aIndent a left join aMaterial m on a.Material_ID = m.Material_ID "
         "left join cMidType J2 on m.Material_BigType = J2.MaterialBigType_ID");
    EXPECT_EQ(SqlValue("select count(*) from V_aIndent where Material_ID='MID2'"), "2");

    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    expectOneRowNamedByItsMidClass("V_aIndent");
}
