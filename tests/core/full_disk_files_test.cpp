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
#include "tests/support/watched_dialogs.h"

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

// A disk still full at exit: one question names every file not yet written with what it holds.
// 重试 writes them once room is made (asked again while there is none); only 放弃 loses the
// changes, each logged.
TEST_F(FullDiskFiles, AChangeStillPutOffAtExitIsWrittenOnRetryOrLostOnlyWhenGivenUp) {
    QTemporaryDir logFolder;
    AppSetup.AppPath = logFolder.path() + '/';
    const QString apara = disk.Path() + "APara.ini";
    const struct {
        const char* answers;   // one per question: R 重试, A 放弃; room is made before a last R
        QByteArray kept;
    } cases[] = {
        {"RR", "[Prn]\nLastOutAmt=20\n\n"},
        {"A", "[Prn]\nLastOutAmt=5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        disk.Free();
        PutFile(apara, "[Prn]\nLastOutAmt=5\n");
        ASSERT_TRUE(disk.Fill());
        EXPECT_FALSE(TIniFile(apara).WriteString("Prn", "LastOutAmt", "20"));
        u.dialogs.shown.clear();
        const QString answers = c.answers;
        const WatchedDialogs watch(u.dialogs, [&](const MessageRequest& r) {
            if (r.buttons.contains(IDRETRY) && u.dialogs.shown.size() + 1 == answers.size() && answers.endsWith('R')) disk.Free();
        });
        for (QChar a : answers) u.dialogs.answers << (a == 'R' ? IDRETRY : IDABORT);
        WritePutOffFilesAtExit();
        ASSERT_EQ(u.dialogs.shown.size(), answers.size()) << u.dialogs.texts().join('|').toStdString();
        const MessageRequest& asked = u.dialogs.shown.last();
        EXPECT_EQ(asked.buttons, QList<int>({IDRETRY, IDABORT}));
        EXPECT_EQ(asked.text, "磁盘已满，退出前仍无法保存以下文件：\r\n  " + apara +
                                  "（本机的设置）\r\n其中的更改还在本软件中，退出后将丢失。\r\n请腾出磁盘空间后按“重试”；按“放弃”则丢弃这些更改并退出。");
        EXPECT_EQ(BytesOfFile(apara), c.kept);
        EXPECT_FALSE(PutOffContent(apara)) << "nothing kept after the exit";
        EXPECT_EQ(ReadErrorLog().contains("退出时放弃了未能写入的文件 " + apara), c.answers[0] == 'A');
        // The log gives the cause the box gives.
        EXPECT_TRUE(ReadErrorLog().contains("退出时无法写入文件 " + apara + "：磁盘已满")) << ReadErrorLog().toStdString();
    }
}
}  // namespace full_disk_files_test
