// A full disk and the files the program keeps: a settings file, a receipt file and any whole
// file keep what they held and the failure is heard; the lock of the home folder cannot be
// made, and no copy takes the folder.
#include "platform/home_folder_claim.h"
#include "platform/ini_file.h"
#include "platform/pos_devices.h"
#include "platform/whole_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "tests/support/synced_writes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace full_disk_test {
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
        SetFileWriteFailureHook([this](const QString& path, const FileWriteResult& r) {
            heard << QDir(path).dirName();
            EXPECT_TRUE(r.diskFull) << path.toStdString() << ": " << r.reason.toStdString();
        });
    }
    QString at(const QString& name) const { return disk.Path() + name; }
    // The files on the disk besides the filler: no new file is left half-written beside them.
    QStringList files() const {
        QStringList names = QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(".filler");
        return names;
    }
    SmallDisk disk;
    QStringList heard;
};

TEST_F(FullDisk, SettingsAndLocalFilesKeepWhatTheyHeldAndTheFailureIsHeard) {
    const QByteArray apara = "[Hold]\nHd5=FB\nHd1=3\n\n[Prn]\nLastOutAmt=5\n\n";
    PutFile(at("APara.ini"), apara);
    PutFile(at("receipt.txt"), "the last receipt\n");
    PutFile(at("note.txt"), "kept");
    ASSERT_TRUE(disk.Fill());

    TIniFile ini(at("APara.ini"));
    EXPECT_FALSE(ini.WriteString("Prn", "LastOutAmt", "20"));
    EXPECT_FALSE(TIniFile(at("APara.ini")).WriteString("Hold", "Hd4", "/shop/work"));
    const FileWriteResult whole = WriteWholeFile(at("note.txt"), QByteArray(8192, 'n'));
    EXPECT_FALSE(whole.ok);
    EXPECT_TRUE(whole.diskFull) << whole.reason.toStdString();
    PosPort port;
    QString error;
    ASSERT_TRUE(port.Open(at("receipt.txt"), error));
    ASSERT_TRUE(port.Write(QByteArray(8192, 'r'), error));
    EXPECT_FALSE(port.Close(error));
    EXPECT_TRUE(error.contains("磁盘已满")) << error.toStdString();

    EXPECT_EQ(BytesOfFile(at("APara.ini")), apara);
    EXPECT_EQ(BytesOfFile(at("receipt.txt")), "the last receipt\n");
    EXPECT_EQ(BytesOfFile(at("note.txt")), "kept");
    EXPECT_EQ(heard, QStringList({"APara.ini", "APara.ini"}));
    EXPECT_EQ(files(), QStringList({"APara.ini", "note.txt", "receipt.txt"}));

    // Room again: the object that failed still holds its change and writes it with the rest.
    disk.Free();
    EXPECT_TRUE(ini.WriteString("Hold", "Hd1", "4"));
    const TIniFile after(at("APara.ini"));
    EXPECT_EQ(after.ReadString("Hold", "Hd5", ""), "FB");
    EXPECT_EQ(after.ReadString("Hold", "Hd1", ""), "4");
    EXPECT_EQ(after.ReadString("Prn", "LastOutAmt", ""), "20");
}

TEST_F(FullDisk, TheHomeFolderCannotBeClaimedAndNoCopyTakesIt) {
    ASSERT_TRUE(disk.Fill());
    for (int copy = 0; copy < 2; ++copy) {
        THomeFolderClaim claim(disk.Path(), [] { ADD_FAILURE() << "no copy holds the folder to be knocked"; });
        EXPECT_FALSE(claim.Held()) << copy;
        EXPECT_EQ(claim.Problem(), THomeFolderClaim::LockProblem::DiskFull) << copy;
    }
    disk.Free();
    THomeFolderClaim claim(disk.Path(), {});
    EXPECT_TRUE(claim.Held());
    EXPECT_EQ(claim.Problem(), THomeFolderClaim::LockProblem::None);
}
// Held changes wait for one write; a write the full disk refuses keeps them held, and the next
// writes them all.
TEST_F(FullDisk, HeldChangesWaitForOneWriteThatAFullDiskOnlyPutsOff) {
    const QByteArray apara = "[Prn]\nLastOutAmt=5\n\n";
    PutFile(at("APara.ini"), apara);
    TIniFile ini(at("APara.ini"));
    ini.HoldWrites();
    for (const char* key : {"LastOutBase_No", "LastOReal_Amt", "LastOutAmt"}) EXPECT_TRUE(ini.WriteString("Prn", key, "20"));
    EXPECT_EQ(BytesOfFile(at("APara.ini")), apara) << "nothing is written before the update";
    ASSERT_TRUE(disk.Fill());
    {
        const SyncedWrites writes;
        EXPECT_FALSE(ini.UpdateFile());
        EXPECT_TRUE(writes.Placed(disk.Path()).isEmpty());
    }
    EXPECT_EQ(BytesOfFile(at("APara.ini")), apara);
    EXPECT_EQ(heard, QStringList{"APara.ini"});

    disk.Free();
    const SyncedWrites writes;
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(ini.UpdateFile()) << "nothing left to write";
    EXPECT_EQ(writes.Placed(disk.Path()), QStringList{"APara.ini"});
    EXPECT_EQ(writes.Syncs(disk.Path()), 1);
    EXPECT_EQ(BytesOfFile(at("APara.ini")), "[Prn]\nLastOutAmt=20\nLastOutBase_No=20\nLastOReal_Amt=20\n\n");
}
}  // namespace full_disk_test
