// The home folder's files on a full disk: a settings file that cannot be saved is told once per
// file and logged every time; a one-value or line file keeps what it held and its writer says
// the disk is full; the change put off is written once there is room.
#include "core/app_setup.h"
#include "core/file_write_notice.h"
#include "core/local_files.h"
#include "platform/ini_file.h"
#include "platform/put_off_files.h"
#include "tests/common/utility_fixture.h"
#include "tests/support/error_log_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

namespace full_disk_files_test {
class FullDiskFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
        AppSetup.AppPath = disk.Path();
    }
    SmallDisk disk;
    UtilityObject u;
};

TEST_F(FullDiskFiles, ASettingsFileThatCannotBeSavedIsToldOncePerFileAndLoggedEachTime) {
    // The log lives elsewhere here, so that it can be read after the failures.
    QTemporaryDir logFolder;
    AppSetup.AppPath = logFolder.path() + '/';
    const QString apara = disk.Path() + "APara.ini", acol = disk.Path() + "ACol.ini";
    PutFile(apara, "[Hold]\nHd5=FB\n");
    PutFile(acol, "[TOutMemo_F]\nCol1=80\n");
    ASSERT_TRUE(disk.Fill());

    for (const char* amount : {"20", "30", "40"})
        EXPECT_FALSE(TIniFile(apara).WriteString("Prn", "LastOutAmt", amount));
    EXPECT_FALSE(TIniFile(acol).WriteString("TOutMemo_F", "Col1", "95"));

    FileWriteResult full;
    full.ok = false;
    full.diskFull = true;
    full.putOff = true;
    EXPECT_EQ(u.dialogs.texts(), QStringList({FileWriteFailureText(apara, full), FileWriteFailureText(acol, full)}));
    EXPECT_TRUE(u.dialogs.texts().value(0).contains("磁盘已满"));
    EXPECT_EQ(ReadErrorLog().count("无法写入文件 " + apara), 3);
    EXPECT_EQ(ReadErrorLog().count("无法写入文件 " + acol), 1);
    EXPECT_EQ(ReadErrorLog().count("无法写入文件 " + apara + "：磁盘已满"), 3) << "the cause the box gives\n" << ReadErrorLog().toStdString();
    EXPECT_EQ(BytesOfFile(apara), "[Hold]\nHd5=FB\n");
    EXPECT_EQ(BytesOfFile(acol), "[TOutMemo_F]\nCol1=80\n");
}

TEST_F(FullDiskFiles, ALineFileKeepsWhatItHeldAndItsWriterSaysTheDiskIsFull) {
    PutFile(disk.Path() + "LastBakDate.emd", "2026-12-01\n");
    PutFile(disk.Path() + "aliases.conf", "# aliases\n");
    ASSERT_TRUE(disk.Fill());
    const struct {
        const char* file;
        std::function<void()> write;
        QByteArray before;
    } cases[] = {
        {"LastBakDate.emd", [] { WriteLineFile("LastBakDate.emd", QString(9000, 'd')); }, "2026-12-01\n"},
        {"aliases.conf", [] { AppendLineFile(QString(), QString(9000, 'a'), "aliases.conf"); }, "# aliases\n"},
    };
    for (const auto& c : cases) {
        try {
            c.write();
            ADD_FAILURE() << c.file << " was written on a full disk";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("磁盘已满")) << e.what();
        }
        EXPECT_EQ(BytesOfFile(disk.Path() + c.file), c.before) << c.file;
    }
    // With room again the next line goes after the one the full disk put off.
    disk.Free();
    AppendLineFile(QString(), "shop = /shop/Data/shop.fdb", "aliases.conf");
    EXPECT_EQ(BytesOfFile(disk.Path() + "aliases.conf"), "# aliases\n" + QByteArray(9000, 'a') + "\nshop = /shop/Data/shop.fdb\n");
}
// A change the full disk put off is what the file reads until it is written: by the file's next
// write once there is room, or at exit, with the line ends the file had.
TEST_F(FullDiskFiles, AChangeTheFullDiskPutOffIsReadBackAndWrittenOnceThereIsRoom) {
    const QString apara = disk.Path() + "APara.ini", drawer = disk.Path() + "NowCasherAmt.emd";
    const struct {
        const char* when;
        std::function<void()> afterFreed;
        QByteArray lastAmt, cash;
    } cases[] = {
        {"the next writes", [&] {
             WriteLineFile("NowCasherAmt.emd", "350");
             TIniFile(apara).WriteString("Prn", "LastOutAmt", "50");
         }, "50", "350\n"},
        {"the exit", [] { WritePutOffFilesAtExit(); }, "20", "320\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        disk.Free();
        PutFile(apara, "[Hold]\r\nHd5=FB\r\n");
        PutFile(drawer, "300\n");
        ASSERT_TRUE(disk.Fill());
        EXPECT_THROW(WriteLineFile("NowCasherAmt.emd", "320"), FileWriteFailed);
        EXPECT_FALSE(TIniFile(apara).WriteString("Prn", "LastOutAmt", "20"));
        EXPECT_EQ(ReadLineFile("NowCasherAmt.emd"), "320");
        EXPECT_EQ(TIniFile(apara).ReadString("Prn", "LastOutAmt", ""), "20");
        EXPECT_EQ(BytesOfFile(drawer), "300\n");
        EXPECT_EQ(BytesOfFile(apara), "[Hold]\r\nHd5=FB\r\n");

        disk.Free();
        c.afterFreed();
        EXPECT_EQ(BytesOfFile(drawer), c.cash);
        EXPECT_EQ(BytesOfFile(apara), "[Hold]\r\nHd5=FB\r\n\r\n[Prn]\r\nLastOutAmt=" + c.lastAmt + "\r\n\r\n");
        EXPECT_FALSE(PutOffContent(apara) || PutOffContent(drawer)) << "nothing left to write";
    }
}

// A disk still full at exit: each file whose change is lost now is told, though it was told before.
TEST_F(FullDiskFiles, AChangeStillPutOffAtExitIsToldLost) {
    QTemporaryDir logFolder;
    AppSetup.AppPath = logFolder.path() + '/';
    const QString apara = disk.Path() + "APara.ini";
    PutFile(apara, "[Prn]\nLastOutAmt=5\n");
    ASSERT_TRUE(disk.Fill());
    EXPECT_FALSE(TIniFile(apara).WriteString("Prn", "LastOutAmt", "20"));
    WritePutOffFilesAtExit();
    ASSERT_EQ(u.dialogs.texts().size(), 2) << u.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(u.dialogs.texts()[1], "磁盘已满，退出时仍无法保存文件 " + apara + "：其中未保存的更改已丢失。");
    EXPECT_EQ(BytesOfFile(apara), "[Prn]\nLastOutAmt=5\n");
    EXPECT_TRUE(ReadErrorLog().contains("退出时无法写入文件 " + apara));
    EXPECT_TRUE(ReadErrorLog().contains("退出时无法写入文件 " + apara + "：磁盘已满")) << ReadErrorLog().toStdString();
}
}  // namespace full_disk_files_test
