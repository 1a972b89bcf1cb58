#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "repair/repair_services.h"

#include <gtest/gtest.h>

TEST(RecordCreators, ServiceItemTypedOnTheFly) {
    TestDatabase t;
    UnitWithCardPrefix();
    QString id;
    ASSERT_TRUE(FindOrAddServiceItem(" 洗车'精洗 ", id));
    EXPECT_EQ(id, "FW000003");   // after the three default items
    EXPECT_EQ(value("select Material_Name || '|' || Material_BigType || '|' || MidType_ID || '|' || Material_TinyType || '|' || "
                    "Use_Flag || '|' || M_Abbr from aMaterial where Material_ID=?", {id}),
              "洗车'精洗|FW|-|01|Y|XCJX");
    EXPECT_EQ(value("select count(*) from cMaterialTinyType where MaterialBigType_ID='FW' and MaterialTinyType_ID='01'"), "1");
    QString again;
    ASSERT_TRUE(FindOrAddServiceItem("洗车'精洗", again));
    EXPECT_EQ(again, id);
    ASSERT_TRUE(FindOrAddServiceItem("挂号费", again));
    EXPECT_EQ(again, "FW000000");
    // A goods item of the same name outside the service class is not a service item.
    InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", "01010001"}, {"Material_Name", "打蜡"}});
    ASSERT_TRUE(FindOrAddServiceItem("打蜡", again));
    EXPECT_EQ(again, "FW000004");
    QString untouched = "x";
    EXPECT_TRUE(FindOrAddServiceItem("  ", untouched));
    EXPECT_EQ(untouched, "x");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

// The clinic's fee items belong to its own series: a repair shop's service list starts empty
// and its first item typed on the fly takes the class's first quick code.
TEST(RecordCreators, TheRepairSeriesFirstServiceItemIsItsOwn) {
    TestDatabase t("orvofix");
    UnitWithCardPrefix();
    EXPECT_EQ(value("select count(*) from aMaterial where Material_ID like 'FW%'"), "0");
    QString id;
    ASSERT_TRUE(FindOrAddServiceItem(QStringLiteral("洗车"), id));
    EXPECT_EQ(id, "FW010001");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}
