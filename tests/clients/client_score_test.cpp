/*
 * Clears a client's points in one run of steps on the same rows: declined, confirmed, repeated at
 * zero, and tried without the right. A balance is the sum over the first rows of a client's
 * documents in one unit. Clearing keeps the earlier documents and books the difference on the
 * newest one, so each step relies on the state left by the last.
 */
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "platform/dialog_host.h"
#include "tests/core/business_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"
#include "clients/client_services.h"

#include <gtest/gtest.h>

TEST(DocumentServices, ClearingAClientsPoints) {
    TestDatabase t;
    DBVarObj->CurComUnitID = "1";
    MVars->LogDateText = "2024-06-01";
    CurOperator.OperatorID = "ADMIN";
    CurOperator.OperatorName = "管理员";
    InsertSaleRows({
        {"1", "P1", 1, 1, "A1", "C1", 1, "2024-01-05", 1, 30.5},
        {"1", "P1", 2, 2, "A1", "C1", 1, "2024-01-05", 1, 99},   // only first rows carry points
        {"1", "P2", 3, 1, "A1", "C1", 1, "2024-02-05", 1, 12},
        {"1", "P2", 4, 2, "A1", "C1", 1, "2024-02-05", 1, 0},    // the newest document's last row
        {"1", "P3", 5, 1, "A1", "C2", 1, "2024-02-06", 1, 7},
        {"2", "P4", 6, 1, "A1", "C1", 1, "2024-02-07", 1, 50},   // another unit
    });
    auto points = [](const char* client, const char* unit = "1") {
        return value("select sum(Balance_Integral) from aOutMemo where Client_ID2=? and ComUnit_ID=? and RowNo=1", {client, unit});
    };
    t.dialogs.answers = {IDNO};
    EXPECT_FALSE(ClearClientScore("C1"));
    EXPECT_EQ(points("C1"), "42.5");

    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    ASSERT_TRUE(ClearClientScore("C1"));
    EXPECT_EQ(points("C1"), "0");
    // The balance was 30.5 + 12 = 42.5. Taking it off the newest document's first row gives 12 -
    // 42.5 = -30.5, which cancels the 30.5 of the older document.
    EXPECT_EQ(value("select Balance_Integral from aOutMemo where ComUnit_ID='1' and Order_ID=3"), "-30.5");
    EXPECT_EQ(points("C2"), "7");
    EXPECT_EQ(points("C1", "2"), "50");
    EXPECT_EQ(t.dialogs.texts().last(), " 客户编号为C1的积分清零成功！");
    EXPECT_EQ(value("select count(*) from sLog where Opr_Text like '积分:42.50被清零 %时间:2024-06-01 客户编号:C1%'"), "1");

    t.dialogs.shown.clear();
    t.dialogs.answers = {IDYES};
    EXPECT_FALSE(ClearClientScore("C1"));
    EXPECT_EQ(t.dialogs.texts().last(), "积分已为零");
    // One entry in all: neither the declined attempt nor the one at zero was logged.
    EXPECT_EQ(value("select count(*) from sLog"), "1");

    // An operator whose group lacks the right is refused before anything is asked.
    CurOperator.OperatorID = "U1";
    CurOperator.GroupID = "G1";
    t.dialogs.shown.clear();
    EXPECT_FALSE(ClearClientScore("C2"));
    EXPECT_EQ(points("C2"), "7");
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_EQ(t.dialogs.shown[0].text, "权限不够，请与超级管理员联系！");
}
