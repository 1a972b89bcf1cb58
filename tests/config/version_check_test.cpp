/*
 * Checks how version numbers are ordered and what CheckVersion does with the version mark in the
 * sPaEx table. The mark is three rows holding the number, the computer and the time. An older mark
 * is rewritten and the result is 0, an equal one is left alone, and a newer one shows a question,
 * ends the program and gives 1.
 */
#include "config/version_check.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "platform/app_control.h"
#include "platform/dialog_host.h"
#include "tests/support/test_database.h"
#include "config/config_services.h"

#include <gtest/gtest.h>

namespace {
QString mark(const char* key) { return SqlValue("select Para_Name from sPaEx where Para_ID=?", {key}); }
}  // namespace

TEST(CompareVersions, ComparesTheNumbersPartByPart) {
    // A missing part counts as zero, so v8.0 equals v8.0.0, while an empty text is older than
    // v8.0.0. Parts compare as numbers: v8.10.0 is above v8.9.9, where text order would say the
    // reverse.
    const struct { const char* a; const char* b; int order; } cases[] = {
        {"v7.9.9", "v8.0.0", -1}, {"v8.0.1", "v8.0.0", 1},  {"v10.0.0", "v8.0.0", 1}, {"v8.0.0", "v8.0.0", 0},
        {"v8.0", "v8.0.0", 0},    {"", "v8.0.0", -1},       {"v8.0.0.1", "v8.0.0", 1}, {"v8.10.0", "v8.9.9", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(CheckVersion, AnOlderMarkIsRewrittenAndLoginGoesOn) {
    TestDatabase t;
    AppSetup.ComputerName = "TILL-2";
    for (const char* older : {"", "v7.9.9"}) {
        ASSERT_TRUE(ParaSave("Cur_VersionNo", older));
        EXPECT_EQ(CheckVersion(), 0) << older;
        EXPECT_EQ(mark("Cur_VersionNo"), "v8.0.0");
        EXPECT_EQ(mark("Cur_VersionComputer"), "TILL-2");
        EXPECT_EQ(mark("Cur_VersionTime").size(), 19);
    }
    // A fixed time takes the place of the one just written, so a second write would show.
    ASSERT_TRUE(ParaSave("Cur_VersionTime", "2026-01-01 08:00:00"));
    EXPECT_EQ(CheckVersion(), 0);   // the same version: nothing is written
    EXPECT_EQ(mark("Cur_VersionTime"), "2026-01-01 08:00:00");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
    EXPECT_FALSE(ApplicationTerminated());
}

TEST(CheckVersion, ANewerMarkAsksAndEndsTheProgramWhateverTheAnswer) {
    TestDatabase t;
    ASSERT_TRUE(ParaSave({{"Cur_VersionNo", "v8.0.1"}, {"Cur_VersionComputer", "HEAD"},
                                    {"Cur_VersionTime", "2026-12-01 09:30:00"}}));
    for (int answer : {IDNO, IDYES}) {
        // The terminated flag outlives a call; left set, it would satisfy the check in the second
        // pass by itself.
        ResetApplicationTerminated();
        t.dialogs.shown.clear();
        t.dialogs.answers = {answer};
        EXPECT_EQ(CheckVersion(), 1);
        EXPECT_TRUE(ApplicationTerminated());
        ASSERT_EQ(t.dialogs.shown.size(), 1);
        EXPECT_EQ(t.dialogs.shown[0].defaultButton, IDNO);
        EXPECT_EQ(t.dialogs.shown[0].text,
                  "必须升级到 v8.0.1 或更高版本才能继续使用，升级吗？\r\n原因：计算机：HEAD 于 2026-12-01 09:30:00 "
                  "将版本升级到了 v8.0.1 ，不能再使用比 v8.0.1 低的版本，否则会出现数据不一致");
        EXPECT_EQ(mark("Cur_VersionNo"), "v8.0.1");
    }
    ResetApplicationTerminated();
    ASSERT_TRUE(ParaSave("Cur_VersionNo", "v10.0.0"));   // newer, though it sorts first as text
    t.dialogs.answers = {IDNO};
    EXPECT_EQ(CheckVersion(), 1);
}
