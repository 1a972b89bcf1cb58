#include "core/app_setup.h"
#include "core/mvars.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "tests/support/damaged_files.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(DatabaseRepair, MendsWhatTheEngineCanAndKeepsTheFileAsItWas) {
    TestDatabase t;
    const QString file = MVars->FirebirdDbFile();
    MVars->Connection->Close();
    EXPECT_FALSE(MVars->RepairFirebirdDbFile());   // a sound file: nothing to repair, nothing changed
    ASSERT_EQ(t.dialogs.texts().size(), 1);
    EXPECT_TRUE(t.dialogs.texts()[0].startsWith("数据库文件 " + file + " 经检查未发现损坏，无需修复，未作任何修改。"));
    EXPECT_TRUE(QDir(t.home() + "Data").entryList({"*.bad"}).isEmpty());

    AppSetup.DBName = "damaged";
    const QString damaged = DamagedDatabaseCopy(t.home(), "damaged");
    ASSERT_EQ(MVars->FirebirdDbFile(), damaged);
    ASSERT_EQ(ValidateFirebirdFile(damaged).result, FbFileCheck::Damaged);
    t.dialogs.shown.clear();
    EXPECT_TRUE(MVars->RepairFirebirdDbFile());
    const QStringList kept = QDir(t.home() + "Data").entryList({"*.bad"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(t.dialogs.texts(), QStringList{"数据库文件 " + damaged + " 中发现1处错误，已修复：损坏的记录已被舍弃，请核对最近录入的数据。\r\n"
                                             "修复前的文件已保存为 " + t.home() + "Data/" + kept[0]});
    EXPECT_EQ(ValidateFirebirdFile(damaged).result, FbFileCheck::Sound);
    EXPECT_EQ(QFileInfo(t.home() + "Data/" + kept[0]).size(), QFileInfo(damaged).size());
    QString error;
    EXPECT_TRUE(MVars->Connection->OpenFirebird(QString(), damaged, QString(), QString(), &error)) << error.toStdString();
}
