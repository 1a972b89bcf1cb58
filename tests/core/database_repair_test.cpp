#include "core/app_setup.h"
#include "core/connection.h"
#include "platform/db_connection.h"
#include "platform/fb_repair.h"
#include "tests/support/damaged_files.h"
#include "tests/support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// 系统修复 copies the file before anything reads it and lets the engine look at it read-only:
// a sound file stays untouched, a damaged one is kept as it was before the mend, and the
// operator is told what the mend changed.
TEST(DatabaseRepair, MendsWhatTheEngineCanAndKeepsTheFileAsItWas) {
    TestDatabase t;
    const QString file = FirebirdDbFile();
    SharedDb.Connection->Close();
    const QByteArray sound = bytesOf(file);
    EXPECT_FALSE(RepairFirebirdDbFile());   // a sound file: nothing to repair, nothing changed
    ASSERT_EQ(t.dialogs.texts().size(), 1);
    EXPECT_TRUE(t.dialogs.texts()[0].startsWith("数据库文件 " + file + " 经检查未发现损坏，无需修复，未作任何修改。"));
    EXPECT_TRUE(bytesOf(file) == sound) << "the check changed the file";
    EXPECT_EQ(QDir(t.home() + "Data").entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});

    AppSetup.DBName = "damaged";
    const QString damaged = DamagedDatabaseCopy(t.home(), "damaged");
    ASSERT_EQ(FirebirdDbFile(), damaged);
    const QByteArray before = bytesOf(damaged);
    t.dialogs.shown.clear();
    EXPECT_TRUE(RepairFirebirdDbFile());
    const QStringList kept = QDir(t.home() + "Data").entryList({"*.bad"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(t.dialogs.texts().join('|').toStdString(),
              ("数据库文件 " + damaged + " 中发现1处错误（数据页1处），已修复：损坏的数据页中的数据已被舍弃，"
               "其余数据未作修改，请核对最近录入的数据。\r\n修复前的文件已保存为 " + t.home() + "Data/" + kept[0])
                  .toStdString());
    EXPECT_TRUE(bytesOf(t.home() + "Data/" + kept[0]) == before) << "the kept copy is not the file as it was";
    EXPECT_EQ(ValidateFirebirdFile(damaged).result, FbFileCheck::Sound);
    QString error;
    EXPECT_TRUE(SharedDb.Connection->OpenFirebird(QString(), damaged, QString(), QString(), &error)) << error.toStdString();
}

TEST(DatabaseRepair, AFileTheEngineCannotReadIsLeftAsItWasWithTheAdviceToRestoreTheBackup) {
    TestDatabase t;
    SharedDb.Connection->Close();
    AppSetup.DBName = "unreadable";
    const QString file = FirebirdDbFile();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(40000, 'x'));
    }
    EXPECT_FALSE(RepairFirebirdDbFile());
    ASSERT_EQ(t.dialogs.texts().size(), 1);
    const QString said = t.dialogs.texts()[0];
    EXPECT_TRUE(said.contains("无法修复，未作任何修改。")) << said.toStdString();
    EXPECT_TRUE(said.contains("恢复数据库]恢复最近的备份文件（.datf）")) << said.toStdString();
    EXPECT_FALSE(said.contains("改名为")) << said.toStdString();
    EXPECT_EQ(bytesOf(file), QByteArray(40000, 'x'));
    EXPECT_TRUE(QDir(t.home() + "Data").entryList({"*.bad", "*.check"}).isEmpty());
}

// A file cut short is not mended (the mend would throw away all it lacks and call the rest
// repaired): the operator is sent to the backup, and the file stays as it was.
TEST(DatabaseRepair, AFileCutShortIsLeftAsItWasWithTheAdviceToRestoreTheBackup) {
    TestDatabase t;
    SharedDb.Connection->Close();
    const QByteArray whole = bytesOf(TestDatabase::TemplateFile());
    const QByteArray half = whole.left(whole.size() / 16384 / 2 * 16384);
    AppSetup.DBName = "cut";
    const QString file = FirebirdDbFile();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(half);
    }
    EXPECT_FALSE(RepairFirebirdDbFile());
    ASSERT_EQ(t.dialogs.texts().size(), 1);
    const QString said = t.dialogs.texts()[0];
    EXPECT_TRUE(said.startsWith("数据库文件 " + file + " 不完整（长度小于应有长度）")) << said.toStdString();
    EXPECT_TRUE(said.contains("无法修复，未作任何修改。")) << said.toStdString();
    EXPECT_TRUE(bytesOf(file) == half);
    EXPECT_TRUE(QDir(t.home() + "Data").entryList({"*.bad", "*.check"}).isEmpty());
}
