/*
 * Walks the manual window through two linked HTML pages written to a temporary folder, checking
 * that its back and forward buttons follow the browsing history. It also checks that the exit
 * button empties the function caption of the main window, so a main window is created first and
 * deleted at the end.
 */
#include "shell/help_viewer.h"

#include "shell/main_window.h"
#include "tests/config/record_window_fixture.h"
#include "shell/shell_services.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

TEST_F(RecordWindowTest, TheManualGoesBackAndForwardAndItsCloseClearsTheFunctionCaption) {
    QTemporaryDir dir;
    const auto write = [&](const char* name, const char* html) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    };
    write("orvomediHelp.htm", "<html><body><h1>操作手册</h1><a href='sales.htm'>销售</a></body></html>");
    write("sales.htm", "<html><body><h1>销售出库</h1></body></html>");
    // The pointer is not kept here: the test reaches the window through Main_F.
    new TMain_F;
    ShowFunctionCaption("操作手册");
    TUserHelp_F help(dir.filePath("orvomediHelp.htm"));
    help.show();
    EXPECT_FALSE(help.btnBack->isEnabled());
    EXPECT_FALSE(help.btnForward->isEnabled());
    help.WebBrowser1->setSource(QUrl::fromLocalFile(dir.filePath("sales.htm")));
    EXPECT_TRUE(help.WebBrowser1->toPlainText().contains("销售出库"));
    help.btnBack->click();
    EXPECT_TRUE(help.WebBrowser1->toPlainText().contains("操作手册"));
    EXPECT_TRUE(help.btnForward->isEnabled());
    help.btnForward->click();
    EXPECT_FALSE(help.btnForward->isEnabled());
    help.btnExit->click();
    EXPECT_EQ(Main_F->pFunction->text(), "");
    delete Main_F;
}
