/*
 * Checks how small settings files are read, written, appended and copied, and how a stored setting
 * picks the application's style. The read and write tests point AppSetup.AppPath to a temporary
 * folder before their first call, so a bare file name given to the helpers lands there. Results
 * are compared as raw bytes, and a file's inode tells whether a write replaced it or left it
 * alone. The style test makes and destroys a UtilityObject for each setting and looks at the
 * application's style during and after its life.
 */
#include "common/value_format.h"
#include "core/local_files.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "platform/ini_file.h"
#include "platform/skin.h"
#include "tests/common/utility_fixture.h"

#include <QApplication>
#include <QStyle>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A file written again gets a new inode (the save replaces it); one left alone keeps it.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
}  // namespace

TEST(LocalFiles, OneValueFilesHoldOneLine) {
    QTemporaryDir dir;
    UtilityObject u;
    AppSetup.AppPath = dir.path() + '/';
    EXPECT_EQ(ReadLineFile("LPTPort.emd"), "");
    WriteLineFile("LPTPort.emd", "A");
    // The second write replaces the line and does not add to it; the newline is stored but not
    // given back by ReadLineFile.
    WriteLineFile("LPTPort.emd", "B");
    EXPECT_EQ(bytesOf(AppSetup.AppPath + "LPTPort.emd"), "B\n");
    EXPECT_EQ(ReadLineFile(AppSetup.AppPath + "LPTPort.emd"), "B");

    // H is a heading that goes in once, when the file is new. Two appends of x and one of an empty
    // text therefore leave H, x, x.
    AppendLineFile("H", "x", "log.txt");
    AppendLineFile("H", "x", "log.txt");
    AppendLineFile("H", "", "log.txt");
    EXPECT_EQ(ReadTextFile("log.txt"), "H\nx\nx\n");
    // A missing folder is made with its first file; one that cannot be made fails the write.
    WriteLineFile(AppSetup.AppPath + "1-vtx/a.emd", "x");
    EXPECT_EQ(bytesOf(AppSetup.AppPath + "1-vtx/a.emd"), "x\n");
    // LPTPort.emd is already a file, so no folder of that name can be made and the write has to
    // throw.
    EXPECT_THROW(WriteLineFile(AppSetup.AppPath + "LPTPort.emd/a.emd", "x"), std::runtime_error);

    QFile gbk(AppSetup.AppPath + "old.emd");
    gbk.open(QIODevice::WriteOnly);
    gbk.write("\xc1\xf8\xd6\xdd\r\nsecond\r\n");   // "柳州" in GBK, as older files hold it
    gbk.close();
    // Only the first line comes back, turned from GBK into Unicode and without the carriage return
    // of its line end.
    EXPECT_EQ(ReadLineFile("old.emd"), "柳州");

    EXPECT_EQ(LoadRichText("missing.sql"), "");
    EXPECT_EQ(u.dialogs.texts(), QStringList({"文件missing.sql丢失！"}));
}

// Settings are written on every print; one that keeps its value must not wait for the disk, and
// one that changes, if only in case, must still be written.
TEST(LocalFiles, WritingWhatAFileHoldsLeavesItAsItIs) {
    QTemporaryDir dir;
    UtilityObject u;
    AppSetup.AppPath = dir.path() + '/';
    const QString line = AppSetup.AppPath + "StyleOut.emd", ini = AppSetup.AppPath + "APara.ini";
    WriteLineFile("StyleOut.emd", "样式一");
    TIniFile(ini).WriteString("Prn", "PrnFW", "N");
    // The cases run in order on the same two files and build on each other: the fifth turns N into
    // n, and the sixth expects that n. In the fourth, section and key match in another case, and
    // the file keeps its own spelling.
    const struct {
        std::function<void()> write;
        const QString& file;
        bool rewritten;
        QByteArray holds;
    } cases[] = {
        {[] { WriteLineFile("StyleOut.emd", "样式一"); }, line, false, "样式一\n"},
        {[] { WriteTextFile("StyleOut.emd", "样式一\n"); }, line, false, "样式一\n"},
        {[] { WriteLineFile("StyleOut.emd", "样式一 "); }, line, true, "样式一 \n"},
        {[ini] { TIniFile(ini).WriteString("prn", "prnfw", "N"); }, ini, false, "[Prn]\nPrnFW=N\n\n"},
        {[ini] { TIniFile(ini).WriteString("Prn", "PrnFW", "n"); }, ini, true, "[Prn]\nPrnFW=n\n\n"},
        {[ini] { TIniFile(ini).WriteString("Prn", "LinkPage", "n"); }, ini, true, "[Prn]\nPrnFW=n\nLinkPage=n\n\n"},
    };
    for (const auto& c : cases) {
        const ino_t before = inodeOf(c.file);
        c.write();
        EXPECT_EQ(inodeOf(c.file) != before, c.rewritten) << c.holds.constData();
        EXPECT_EQ(bytesOf(c.file), c.holds);
    }
}

TEST(LocalFiles, PathsCopiesAndClipboard) {
    UtilityObject u;
    EXPECT_EQ(JoinPath("/data/", "a.txt"), "/data/a.txt");
    EXPECT_EQ(JoinPath("/data", "a.txt"), "/data/a.txt");
    // An empty folder gives an empty path and not the bare file name.
    EXPECT_EQ(JoinPath("", "a.txt"), "");
    // Just the first doubled separator is reduced, for backslashes and slashes alike; the later
    // one stays.
    EXPECT_EQ(FixDoubleBackslash("C:\\\\x\\\\y"), "C:\\x\\\\y");
    EXPECT_EQ(FixDoubleBackslash("/home//x//y"), "/home/x//y");
    EXPECT_EQ(FixDoubleBackslash("/home/x"), "/home/x");

    QTemporaryDir dir;
    const QString home = dir.path() + '/';
    QDir().mkpath(home + "bfFile/bin");
    QFile f(home + "bfFile/bin/gds32.dll");
    f.open(QIODevice::WriteOnly);
    f.write("lib");
    f.close();
    // The doubled slash in the source is accepted, and the folder System, which nothing has made
    // yet, comes into being with the copy.
    EXPECT_TRUE(CopyFiles(home + "bfFile//bin/gds32.dll", home + "System/gds32.dll"));
    EXPECT_EQ(bytesOf(home + "System/gds32.dll"), "lib");
    // Copying a folder puts its contents under the target name: bfFile/bin becomes copy/bin, not
    // copy/bfFile/bin.
    EXPECT_TRUE(CopyFiles(home + "bfFile", home + "copy"));
    EXPECT_TRUE(QFile::exists(home + "copy/bin/gds32.dll"));
    EXPECT_FALSE(CopyFiles(home + "none.dll", home + "System/none.dll"));

    CopyToClipboard("阿莫西林 0.25g");
    EXPECT_EQ(PasteFromClipboard(), "阿莫西林 0.25g");
}

TEST(UtilityObject, TheSkinStyleFollowsAParaAsAQtStyle) {
    QTemporaryDir dir;
    AppSetup = TrSetup();
    AppSetup.AppPath = dir.path() + '/';
    // Read before the first UtilityObject of this test, as the style that each round must leave
    // behind.
    const QString desktop = QApplication::style()->name();
    const auto write = [](const QByteArray& ini) {
        QFile apara(AppSetup.AppPath + "APara.ini");
        apara.open(QIODevice::WriteOnly | QIODevice::Truncate);
        apara.write(ini);
    };
    const struct { QByteArray ini; const char* style; bool active; const char* qtStyle; } cases[] = {
        {"[Hold]\nSoftSkinStyle=1\n", "1", false, "windows"},
        {"[Hold]\nSoftSkinStyle=2\n", "0", true, "fusion"},   // an unknown style is the skinned one
        {"[Hold]\n", "0", true, "fusion"},
    };
    for (const auto& c : cases) {
        write(c.ini);
        // A value no case expects, so the check shows that making the UtilityObject read the
        // setting anew.
        SysPara.SoftSkinStyle = "unread";
        {
            // The inner block ends the object's life before the style is read again, because its
            // destruction is what brings the desktop's style back.
            UtilityObject u;
            ASSERT_NE(MVars->SkinData, nullptr);
            EXPECT_EQ(SysPara.SoftSkinStyle, c.style) << c.ini.constData();
            EXPECT_EQ(MVars->SkinData->Active(), c.active);
            EXPECT_EQ(QApplication::style()->name().toLower(), c.qtStyle);
        }
        EXPECT_EQ(QApplication::style()->name(), desktop) << "the desktop's style is back";
    }
    UtilityObject u;
    EXPECT_EQ(DateToYMD(QDate(2006, 1, 2)), "2006-01-02");
    EXPECT_EQ(TextToDate("2006-01-02"), QDate(2006, 1, 2));
}
