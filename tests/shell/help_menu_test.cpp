// The 帮助 menu's look and home page items, as the operator chooses them from the menu.
#include "tests/shell/shell_fixture.h"

#include "core/app_setup.h"
#include "core/file_write_notice.h"
#include "core/sys_para.h"
#include "platform/app_control.h"
#include "platform/ini_file.h"
#include "platform/skin.h"
#include "shell/help_menu.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTest>

namespace {
class HelpMenu : public ShellTest {
protected:
    void SetUp() override {
        DBVarObj->LoadOperator("ADMIN");
        new TMain_F;
        Main_F->show();
        SetupMainMenu();
        SetRestartHandler([this](const QString& home) { restartedIn = home; });
    }
    QString storedStyle() const {
        return TIniFile(AppSetup.AppPath + "APara.ini").ReadString("Hold", "SoftSkinStyle", "none");
    }
    QString restartedIn;
};
}  // namespace

TEST_F(HelpMenu, EachSkinStyleActsOnlyFromTheOtherAndOffersTheRestart) {
    ASSERT_NE(MVars->SkinData, nullptr);
    ASSERT_TRUE(MVars->SkinData->Active());   // a fresh home starts in XP风格: Qt's Fusion
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    QAction* xp = Main_F->Item("NXPStyle");
    QAction* classic = Main_F->Item("NWindowsStyle");
    EXPECT_TRUE(xp->isChecked());
    EXPECT_FALSE(classic->isChecked());

    xp->trigger();   // already the style on: nothing stored, nothing asked
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(storedStyle(), "none");
    EXPECT_TRUE(xp->isChecked());

    t.dialogs.answers = {IDNO};
    classic->trigger();
    EXPECT_EQ(Messages(), QStringList{"设置完毕，[Windows经典风格] 需要重新启动才生效，重新启动吗？"});
    EXPECT_EQ(storedStyle(), "1");
    EXPECT_EQ(SysPara.SoftSkinStyle, "1");
    EXPECT_TRUE(classic->isChecked());
    EXPECT_FALSE(xp->isChecked());
    EXPECT_TRUE(restartedIn.isEmpty());
    EXPECT_FALSE(ApplicationTerminated());

    // Started again in the classic style: XP风格 acts now, and Yes restarts on this home.
    MVars->SkinData->SetActive(false);
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
    t.dialogs.shown.clear();
    classic->trigger();
    EXPECT_TRUE(Messages().isEmpty());
    t.dialogs.answers = {IDYES};
    xp->trigger();
    EXPECT_EQ(Messages(), QStringList{"设置完毕，[XP风格] 需要重新启动才生效，重新启动吗？"});
    EXPECT_EQ(storedStyle(), "0");
    EXPECT_TRUE(xp->isChecked());
    EXPECT_EQ(restartedIn, AppSetup.AppPath);
    EXPECT_TRUE(ApplicationTerminated());
    Screenshot(Main_F, "classic_style");
}

// A style the settings file cannot keep (a full disk) is said to be not kept, even when the
// file's failure was told before: no "设置完毕", no restart, the tick on the style kept, and
// nothing of the choice written later; with room again it is kept.
TEST_F(HelpMenu, AStyleTheDiskCannotKeepIsSaidNotKeptAndLeavesTheTick) {
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    const QString home = AppSetup.AppPath;
    AppSetup.AppPath = disk.Path();
    const QString path = disk.Path() + "APara.ini";
    QAction* xp = Main_F->Item("NXPStyle");
    QAction* classic = Main_F->Item("NWindowsStyle");
    const QString before = SysPara.SoftSkinStyle;
    const QString told = "界面风格的选择没能保存：无法写入文件 " + path + "（磁盘已满）。\r\n界面风格仍为[XP风格]。";
    const struct {
        const char* what;
        bool saleToldBefore;   // a sale's keys failed on the same file first, and were told
        QStringList messages;
    } cases[] = {
        {"the first failure of the file", false, {told}},
        {"the file told before", true, {told}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        disk.Free();
        const QByteArray apara = "[Hold]\r\nHd5=FB\r\n";
        PutFile(path, apara);
        ASSERT_TRUE(disk.Fill());
        t.dialogs.shown.clear();
        if (c.saleToldBefore) {
            EXPECT_FALSE(TIniFile(path).WriteString("Prn", "LastOutAmt", "20"));
        }
        t.dialogs.answers = {IDYES};
        classic->trigger();
        QStringList messages = Messages();
        if (c.saleToldBefore) messages.removeFirst();   // the sale's own notice
        EXPECT_EQ(messages, c.messages) << Messages().join("|").toStdString();
        EXPECT_EQ(SysPara.SoftSkinStyle, before);
        EXPECT_TRUE(xp->isChecked());
        EXPECT_FALSE(classic->isChecked());
        EXPECT_TRUE(restartedIn.isEmpty());
        EXPECT_FALSE(ApplicationTerminated());
        disk.Free();
        WritePutOffFilesAtExit();
        EXPECT_EQ(storedStyle(), "none") << "the choice not kept is not written later";
        EXPECT_EQ(TIniFile(path).ReadString("Prn", "LastOutAmt", ""), c.saleToldBefore ? "20" : "");
        ForgetToldFileWriteFailures();
    }

    t.dialogs.shown.clear();
    t.dialogs.answers = {IDNO};
    classic->trigger();
    EXPECT_EQ(Messages(), QStringList{"设置完毕，[Windows经典风格] 需要重新启动才生效，重新启动吗？"});
    EXPECT_EQ(storedStyle(), "1");
    EXPECT_TRUE(classic->isChecked());
    AppSetup.AppPath = home;
}

TEST_F(HelpMenu, TheHomePageLinkIsAskedKeptAndOpened) {
    AppSetup.BackBmpLink.clear();
    WhenShown<QInputDialog>([](QInputDialog* box) {
        EXPECT_EQ(box->windowTitle(), "设置首页            ");
        EXPECT_EQ(box->labelText(), "请输入首页网址：           ");
        EXPECT_EQ(box->textValue(), DefaultHomePage());
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, "https://shop.example/home");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Main_F->Item("NSetHomePage")->trigger();
    EXPECT_EQ(AppSetup.BackBmpLink, "https://shop.example/home");

    DesktopRecorder desktop(QStringLiteral("https"));
    Main_F->Item("NLinkHome")->trigger();
    EXPECT_EQ(desktop.opened, QStringList{"https://shop.example/home"});

    // Cancel keeps the link; an empty entry falls back to the default.
    WhenShown<QInputDialog>([](QInputDialog* box) { box->reject(); });
    Main_F->Item("NSetHomePage")->trigger();
    EXPECT_EQ(AppSetup.BackBmpLink, "https://shop.example/home");
    WhenShown<QInputDialog>([](QInputDialog* box) {
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Main_F->Item("NSetHomePage")->trigger();
    EXPECT_EQ(AppSetup.BackBmpLink, DefaultHomePage());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// 快捷键帮助 names itself in its box's caption.
TEST_F(HelpMenu, TheShortcutHelpIsABoxOfItsOwnName) {
    Main_F->Item("NShortHelp")->trigger();
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_EQ(t.dialogs.shown[0].caption, "快捷键帮助");
    EXPECT_EQ(t.dialogs.shown[0].text, "F5 　＝　保存\r\nF2 　＝　弹出代码选择框\r\nEsc　＝　取消\r\n");
}

// 全部最小化 stands in the 帮助 menu after 排列图标 for code that looks it up by name, is never
// offered, and run anyway leaves the open windows as they are.
TEST_F(HelpMenu, MinimiseAllStandsUnseenAndDoesNothing) {
    auto* help = Main_F->findChild<QMenu*>("NHMenu");
    ASSERT_NE(help, nullptr);
    QStringList names;
    for (QAction* a : help->actions()) names << a->objectName();
    ASSERT_EQ(names.indexOf("N32"), names.indexOf("NIcons") + 1) << names.join(' ').toStdString();
    QAction* item = Main_F->Item("N32");
    EXPECT_EQ(item->text(), "全部最小化");
    EXPECT_FALSE(item->isVisible());
    help->popup(QPoint(0, 0));
    Screenshot(help, "shell_help_menu");
    help->hide();
    QMdiSubWindow* child = Main_F->MdiArea->addSubWindow(new QWidget);
    child->show();
    item->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(child->isMinimized());
    EXPECT_EQ(Main_F->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    SetupMainMenu();   // as after another login
    EXPECT_FALSE(item->isVisible());
}
