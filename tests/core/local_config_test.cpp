/*
 * Checks how the startup settings are loaded from and written back to two ini files in a temporary
 * home folder. Each case builds a Station, which resets the global setup and points DBVarObj at
 * its own object, then runs LoadStartupConfig and, where the exit matters, SaveStartupConfig.
 * Results are read from the globals, the files on disk, the recorded dialogs and the termination
 * flag. Because that state is global, a Station must exist before DBVarObj is used, and only one
 * can be live at a time.
 */
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "platform/app_control.h"
#include "platform/ini_file.h"
#include "tests/common/utility_fixture.h"
#include "tests/support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A workstation's home folder with the two ini files as given, and the configuration object.
struct Station {
    Station(const QByteArray& apara, const QByteArray& exeIni) {
        // Globals outlive a test, so setup values and a termination left by an earlier case are
        // cleared before anything is loaded.
        AppSetup = TrSetup();
        // The trailing slash matters: file names are appended to AppPath directly.
        AppSetup.AppPath = dir.path() + '/';
        AppSetup.ExeName = "orvomedi";
        ResetApplicationTerminated();
        DBVarObj = &dbvar;
        write("APara.ini", apara);
        write("orvomedi.ini", exeIni);
    }
    // The global points into this object, so it is cleared before the member it refers to is
    // destroyed.
    ~Station() { DBVarObj = nullptr; }
    void write(const QString& name, const QByteArray& text) {
        // A null array means the file does not exist, while an empty but non-null one creates an
        // empty file. The tests for missing and for emptied settings depend on this difference.
        if (text.isNull()) return;
        QFile f(AppSetup.AppPath + name);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QString ini(const QString& file, const QString& section, const QString& key) const {
        // Reads through a new TIniFile, so the answer comes from the file and not from AppSetup.
        // The fallback "(absent)" tells a missing key from one that is present but blank.
        return TIniFile(AppSetup.AppPath + file).ReadString(section, key, "(absent)");
    }
    QTemporaryDir dir;
    UtilityObject u;
    TDBVar dbvar;
};
}  // namespace

TEST(StartupConfig, ServerNameByDeploymentLetterAndMode) {
    const struct {
        const char* hold;
        const char* ds;
        const char* server;
        const char* writtenDs;
        bool warned;
    } cases[] = {
        {"Hd5=FB\nHd2=G", "10.0.0.9", "127.0.0.1", "127.0.0.1", false},   // this computer whatever DS says
        {"Hd5=FB\nHd2=L", "10.0.0.9", "10.0.0.9", "10.0.0.9", false},
        {"Hd5=FB\nHd2=L", "", "127.0.0.1", "", true},                      // blank DS: warned, runs locally
        {"Hd5=FB\nHd2=L", "(local)", "127.0.0.1", "127.0.0.1", false},
        {"Hd5=SQL\nHd2=E", "127.0.0.1", "(local)", "(local)", false},
        {"Hd5=SQL", "10.0.0.9", "(local)", "(local)", false},
    };
    for (const auto& c : cases) {
        // The hold text may carry several lines: "Hd5=FB\nHd2=G" becomes two keys under [Hold].
        Station s(QByteArray("[Hold]\n") + c.hold + "\n", QByteArray("[Connect]\nDS=") + c.ds + "\nDN=shop\n");
        DBVarObj->LoadStartupConfig();
        EXPECT_EQ(AppSetup.ServerName, c.server) << c.hold << " DS=" << c.ds;
        EXPECT_EQ(s.ini("orvomedi.ini", "Connect", "DS"), c.writtenDs) << c.hold << " DS=" << c.ds;
        EXPECT_EQ(s.u.dialogs.texts() == QStringList({"配置文件的服务器名称为空，默认以本机运行！"}), c.warned) << c.hold;
        EXPECT_EQ(AppSetup.DBName, "shop");
    }
}

TEST(StartupConfig, DefaultsAndTheWriteAtExit) {
    // Hd1 is blank, Hd2 is absent and Hd6 holds "*", so the load must supply the unit "1" and the
    // letter "S", and the save must replace the "*" with a picture path.
    Station s("[Hold]\nHd1= \nHd5=FB\nHd6=*\n", "[Connect]\nDS=127.0.0.1\nDN=shop\n");
    DBVarObj->LoadStartupConfig();
    EXPECT_EQ(DBVarObj->CurComUnitID, "1");
    EXPECT_EQ(AppSetup.SeriesLetter, "S");
    EXPECT_EQ(AppSetup.WorkPath, AppSetup.AppPath + "1-vtx");
    EXPECT_FALSE(QDir(AppSetup.WorkPath).exists()) << "made by the first file written to it";
    EXPECT_EQ(AppSetup.AutoBakPath, AppSetup.WorkPath);
    EXPECT_TRUE(AppSetup.DBUser.isEmpty());

    // Changed only in memory after the load, so finding "L" in Hd2 proves that the save takes the
    // letter from AppSetup.
    AppSetup.SeriesLetter = "L";
    DBVarObj->SaveStartupConfig();
    EXPECT_EQ(s.ini("APara.ini", "Hold", "Hd6"), AppSetup.AppPath + "back.jpg");
    EXPECT_EQ(s.ini("APara.ini", "Hold", "Hd2"), "L");
    EXPECT_EQ(s.ini("APara.ini", "Hold", "Hd1"), "1");
    EXPECT_EQ(s.ini("APara.ini", "Hold", "Hd5"), "FB");

    // The file exists but lacks this key, so the caller's default comes back; with no file at all
    // the same read gives an empty string.
    EXPECT_EQ(DBVarObj->ReadAPara("LocalPara", "OutGetDays", "15"), "15");
    DBVarObj->WriteAParaHold("TotalOut_Agio", "0.95");
    EXPECT_EQ(DBVarObj->ReadAParaHold("TotalOut_Agio", "1.0"), "0.95");
    EXPECT_TRUE(s.u.dialogs.shown.isEmpty());
}

// The write at exit leaves a file that holds the values as it is, byte for byte, and writes a
// changed one with the line ends the file had.
TEST(StartupConfig, TheWriteAtExitKeepsTheFileAsItWasBesidesTheChange) {
    const QByteArray apara = "[Para]\r\nImeName=\r\n\r\n[Hold]\r\nHd1=1\r\nHd2=S\r\nHd4=/shop/work\r\nHd5=FB\r\n"
                             "Hd6=\r\nBackBmpLink=\r\nHd7=/shop/work\r\n\r\n";
    // The file already holds the keys the save writes, blank ones included, since an added key
    // would break the byte comparison.
    Station s(apara, "[Connect]\r\nDS=127.0.0.1\r\nDN=shop\r\n");
    DBVarObj->LoadStartupConfig();
    DBVarObj->SaveStartupConfig();
    EXPECT_EQ(BytesOfFile(AppSetup.AppPath + "APara.ini"), apara);
    DBVarObj->CurComUnitID = "2";
    DBVarObj->SaveStartupConfig();
    QByteArray changed = apara;
    changed.replace("Hd1=1", "Hd1=2");
    EXPECT_EQ(BytesOfFile(AppSetup.AppPath + "APara.ini"), changed);
}

TEST(StartupConfig, SqlServerTakesTheStoredPassword) {
    Station s("[Hold]\nHd5=SQL\n", "[Connect]\nDS=\nDN=shop\n");
    // Stored before the load, which is what picks it up. The semicolon and quote must survive the
    // round trip unchanged.
    SavePassword("pw;'x");
    DBVarObj->LoadStartupConfig();
    EXPECT_EQ(AppSetup.DBUser, "sa");
    EXPECT_EQ(AppSetup.DBPassword, "pw;'x");
}

TEST(StartupConfig, MissingSettingsFileIsReportedAndNeverCreated) {
    Station s(QByteArray(), "[Connect]\nDS=127.0.0.1\nDN=shop\n");
    const QString path = AppSetup.AppPath + "APara.ini";
    EXPECT_EQ(DBVarObj->ReadAPara("LocalPara", "OutGetDays", "15"), "");
    // Neither this write nor the read above may create the file or show a message: the single
    // dialog counted below covers all four calls.
    DBVarObj->WriteAPara("LocalPara", "OutGetDays", "7");
    DBVarObj->LoadStartupConfig();
    DBVarObj->SaveStartupConfig();
    // Without the file the database mode is unknown: the start says the file is missing and what
    // a new one must hold, and stops; its exit writes back no settings, nor tells it again.
    const QStringList texts = s.u.dialogs.texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("初始化文件" + path + "不存在\r\n")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("\r\n[Hold]\r\nHd5=FB")) << texts[0].toStdString();
    EXPECT_FALSE(texts[0].contains("缺少")) << "no key is missing from a file that is not there";
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ApplicationTerminated());
}

TEST(StartupConfig, ALostConnectionSettingIsToldWithItsFileAndKeyAndNeverTakenForAnotherMode) {
    const struct {
        const char* what;
        QByteArray apara, exeIni;
        const char* file;
        QStringList told;   // pieces of the last message
    } cases[] = {
        {"emptied settings", "", "[Connect]\nDS=127.0.0.1\nDN=shop\n", "APara.ini", {"APara.ini", "[Hold]", "Hd5", "Hd5=FB"}},
        {"mode lost, rest kept", "[Hold]\nHd1=2\n", "[Connect]\nDS=127.0.0.1\nDN=shop\n", "APara.ini", {"APara.ini", "[Hold]", "Hd5=FB"}},
        {"blank mode", "[Hold]\nHd5= \n", "[Connect]\nDS=127.0.0.1\nDN=shop\n", "APara.ini", {"Hd5=FB"}},
        {"emptied connection", "[Hold]\nHd5=FB\n", "", "orvomedi.ini", {"orvomedi.ini", "[Connect]", "DN", "DN=orvomedi"}},
    };
    for (const auto& c : cases) {
        // The "" entries are non-null, so those files exist with no content, unlike the missing
        // file of the previous test.
        Station s(c.apara, c.exeIni);
        DBVarObj->LoadStartupConfig();
        EXPECT_TRUE(ApplicationTerminated()) << c.what;
        // With no dialogs the index is -1 and value() yields an empty string, so the checks below
        // fail instead of reading out of range.
        const QString last = s.u.dialogs.texts().value(s.u.dialogs.texts().size() - 1);
        for (const QString& piece : c.told) EXPECT_TRUE(last.contains(piece)) << c.what << ": " << last.toStdString();
        EXPECT_TRUE(last.contains(AppSetup.AppPath + c.file)) << c.what;
        // A lost mode must not fall back to SQL, which would also bring in the "sa" login.
        EXPECT_NE(AppSetup.DBMode, "SQL") << c.what;
        EXPECT_TRUE(AppSetup.DBUser.isEmpty() && AppSetup.DBPassword.isEmpty()) << c.what << ": no SQL Server login";
    }
}

TEST(StartupConfig, ASettingsFileThatCannotBeReadStopsTheStartAndIsNeverWrittenOver) {
    Station s(QByteArray(), "[Connect]\nDS=127.0.0.1\nDN=shop\n");
    const QString path = AppSetup.AppPath + "APara.ini";
    // The null array above left this path free. A directory there makes the path exist while it
    // cannot be opened as a file, which separates unreadable from missing.
    ASSERT_TRUE(QDir().mkdir(path));   // there, but no file to read
    DBVarObj->LoadStartupConfig();
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_EQ(s.u.dialogs.texts().size(), 1);
    EXPECT_TRUE(s.u.dialogs.texts().value(0).contains("无法读取文件 " + path)) << s.u.dialogs.texts().value(0).toStdString();
    EXPECT_NE(AppSetup.DBMode, "SQL");
    // The directory is still in place, so the load did not replace it with a new settings file.
    EXPECT_TRUE(QFileInfo(path).isDir());
}
