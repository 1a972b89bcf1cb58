/*
 * Checks how the codes of an operator's group decide what he may do. The codes lie in sGroupPower;
 * LoadOperator puts the operator and some codes as flags into the global CurOperator, and
 * CheckPower and CheckOwnData answer for whoever is there. Tests that need a group therefore fill
 * the tables, load the operator and only then ask. Codes such as XU, VT and VI work the other way
 * round: holding one limits the operator.
 */
#include "core/sql_exec.h"
#include "tests/shell/shell_fixture.h"

#include "core/gbk_text.h"
#include "core/operator.h"

using Rights = ShellTest;

TEST_F(Rights, FreshDatabaseHoldsAdminWithAnEmptyPassword) {
    EXPECT_EQ(SqlValue("select count(*) from V_sOperator where Operator_ID='ADMIN'"), "1");
    // Starts as x, so an empty text afterwards proves that the read wrote it.
    QString stored = "x";
    ASSERT_TRUE(ReadOperatorPassword("ADMIN", stored));
    EXPECT_EQ(stored, "");
}

TEST_F(Rights, AdminHoldsEveryFunctionAndNoRestriction) {
    // Only the ID is set, with no group and no LoadOperator, so the answers rest on the ID alone;
    // even ABC is granted.
    CurOperator.OperatorID = "ADMIN";
    const struct { const char* code; bool granted; } cases[] = {
        {"BD", true}, {"P1", true}, {"AT", true}, {"X", true}, {"ABC", true},
        {"XU", false}, {"VT", false}, {"Y5", false}, {"WM", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DBVarObj->CheckPower(c.code), c.granted) << c.code;
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(Rights, OperatorPassesExactlyTheCodesOfTheGroup) {
    AddGroup("G1", {"BD", "XU", "P2"});
    AddOperator("U1", "营业员甲", "G1", "pw");
    DBVarObj->LoadOperator("U1");
    // B and BDX stand around the held BD: a code must match whole. Of the refused codes, AB alone
    // brings a message.
    const struct { const char* code; bool granted; bool message; } cases[] = {
        {"BD", true, false},  {"XU", true, false},  {"P2", true, false},
        {"AB", false, true},  {"P1", false, false}, {"WF", false, false},
        {"VT", false, false}, {"B", false, false},  {"BDX", false, false},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        EXPECT_EQ(DBVarObj->CheckPower(c.code), c.granted) << c.code;
        EXPECT_EQ(Messages(), c.message ? QStringList{"权限不够，请与超级管理员联系！"} : QStringList{}) << c.code;
    }
    // A bound code: a quote in it is only a code no group holds.
    EXPECT_FALSE(DBVarObj->CheckPower("'"));
}

TEST_F(Rights, LoadOperatorCachesTheElevenFlagsAndCutsTheName) {
    AddGroup("G1", {"P2", "P6", "VT", "WM"});
    AddOperator("U1", "张三丰李四王五赵六", "G1", "");   // 9 characters, 18 GBK bytes
    DBVarObj->LoadOperator("U1");
    // Five characters of two GBK bytes each: the name is cut to 10 bytes.
    EXPECT_EQ(CurOperator.OperatorName, "张三丰李四");
    EXPECT_EQ(CurOperator.GroupID, "G1");
    EXPECT_EQ(CurOperator.GroupName, "G1组");
    EXPECT_TRUE(CurOperator.P2 && CurOperator.P6 && CurOperator.VT && CurOperator.WM);
    EXPECT_FALSE(CurOperator.P1 || CurOperator.P3 || CurOperator.P4 || CurOperator.P5);
    EXPECT_FALSE(CurOperator.XF || CurOperator.WO || CurOperator.WN);
    EXPECT_TRUE(Messages().isEmpty());

    // The flags stay as loaded until the next login; other codes are asked each time.
    ASSERT_TRUE(ExecBound("insert into sGroupPower(Group_ID,Function_ID) values('G1','P1')"));
    ASSERT_TRUE(ExecBound("insert into sGroupPower(Group_ID,Function_ID) values('G1','BD')"));
    EXPECT_FALSE(CurOperator.P1);
    EXPECT_TRUE(DBVarObj->CheckPower("BD"));

    DBVarObj->LoadOperator("ADMIN");
    EXPECT_TRUE(CurOperator.P1 && CurOperator.P6);
    EXPECT_FALSE(CurOperator.VT || CurOperator.WM);
    // An unknown ID empties the name and group instead of leaving those of ADMIN in place.
    DBVarObj->LoadOperator("NOBODY");
    EXPECT_EQ(CurOperator.OperatorName, "");
    EXPECT_EQ(CurOperator.GroupID, "");
}

TEST_F(Rights, GbkLengthsNeverCutACharacter) {
    EXPECT_EQ(GbkLength("ab张三"), 6);
    // ab and 张 take 2 + 2 = 4 bytes; the fifth would be half of 三, so that character is left out
    // whole.
    EXPECT_EQ(GbkLeft("ab张三", 5), "ab张");
    EXPECT_EQ(GbkLeft("abcdefghijkl", 10), "abcdefghij");
}

TEST_F(Rights, OwnDataNeedsTheRestrictionVI) {
    AddGroup("G1", {});
    AddGroup("G2", {"VI"});
    AddOperator("U1", "甲", "G1", "");
    AddOperator("U2", "乙", "G2", "");
    DBVarObj->LoadOperator("U1");
    // The name given matters only when the operator's group holds VI, and G1 does not.
    EXPECT_TRUE(DBVarObj->CheckOwnData("别人"));
    DBVarObj->LoadOperator("U2");
    EXPECT_TRUE(DBVarObj->CheckOwnData("乙"));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(DBVarObj->CheckOwnData("别人"));
    EXPECT_EQ(Messages(), QStringList{"对不起，权限不够，您只能操作以您身份录入的数据！"});
    DBVarObj->LoadOperator("ADMIN");
    EXPECT_TRUE(DBVarObj->CheckOwnData("别人"));
}

TEST_F(Rights, AnUnansweredRightsQueryDenies) {
    AddGroup("G1", {"BD", "P1"});
    AddOperator("U1", "甲", "G1", "");
    DBVarObj->LoadOperator("U1");
    // Shows the right was there before, so the refusal after the drop comes from the failed query.
    ASSERT_TRUE(DBVarObj->CheckPower("BD"));
    ASSERT_TRUE(ExecSqlPlain("drop table sGroupPower"));
    EXPECT_FALSE(DBVarObj->CheckPower("BD"));
    EXPECT_TRUE(DBVarObj->CheckPower("XU"));   // the restriction holds
    // Loading again without the table takes the stricter side: P1 is lost though G1 had it, while
    // VT and WM count as held.
    DBVarObj->LoadOperator("U1");
    EXPECT_FALSE(CurOperator.P1);
    EXPECT_TRUE(CurOperator.VT && CurOperator.WM);
    EXPECT_FALSE(DBVarObj->CheckOwnData("别人"));
}
