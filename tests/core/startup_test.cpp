#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/mvars.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "shell/program.h"
#include "tests/support/recording_dialog_host.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Start {
    explicit Start(const QString& home, const QString& exe = "orvomedi") {
        ResetApplicationTerminated();
        AppSetup = TrSetup();
        AppSetup.AppPath = home;
        AppSetup.ExeName = exe;
        dm.ACDMCreate();
    }
    RecordingDialogHost dialogs;
    TDM_F dm;
};
}  // namespace

TEST(Startup, FreshHomeCreatesTheDatabaseOnceAndReopensIt) {
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    {
        Start s(home);
        ASSERT_TRUE(MVars->Connection->Connected()) << s.dialogs.texts().join('|').toStdString();
        EXPECT_TRUE(s.dialogs.shown.isEmpty());
        ASSERT_TRUE(MVars->ExecSql("insert into sPaEx(Para_ID,Para_Name) values('Mark','1')"));
    }
    ASSERT_TRUE(QFile::exists(home + "Data/orvomedi.fdb"));
    Start again(home);
    ASSERT_TRUE(MVars->Connection->Connected());
    EXPECT_EQ(MVars->SqlValue("select Para_Name from sPaEx where Para_ID='Mark'"), "1");
}

TEST(Startup, MissingFilesAreReported) {
    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    TestDatabase::WriteInstallerFiles(home, "orvomedi", "orvomedi");
    QFile::remove(home + "orvomedi.ini");
    {
        Start s(home);
        EXPECT_TRUE(ApplicationTerminated());
        ASSERT_FALSE(s.dialogs.shown.isEmpty());
        EXPECT_TRUE(s.dialogs.shown[0].text.startsWith("配置文件" + home + "orvomedi.ini不存在"));
        EXPECT_FALSE(QFile::exists(home + "Data/orvomedi.fdb"));
    }
    QFile::remove(home + "APara.ini");
    Start s(home);
    ASSERT_FALSE(s.dialogs.shown.isEmpty());
    EXPECT_EQ(s.dialogs.shown[0].text, "初始化文件" + home + "APara.ini不存在");
}

TEST(Startup, ArgumentsNameTheHomeAndTheSeries) {
    const ProgramArguments a = ParseProgramArguments({"/opt/orvo/build/orvofix", "--home", "/tmp/shop"});
    EXPECT_EQ(a.exeName, "orvofix");
    EXPECT_EQ(a.home, "/tmp/shop/");
}
