/*
 * Tests the password dialog and the server dialog by clicking and typing, with the answers to
 * message boxes queued beforehand. The password dialog is tried both as a login that may be
 * abandoned and as the cash drawer's lock. The server dialog must refuse an empty or silent
 * server, and after a good one write the setting and restart the program.
 */
#include "config/connection_dialogs.h"
#include "common/secret_hash.h"
#include "core/app_setup.h"
#include "core/local_files.h"
#include "core/sys_para.h"
#include "platform/app_control.h"
#include "tests/core/sql_server_station.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(PasswordDialog, LeavingWithoutPasswordAsksFirst) {
    SqlServerStation s([](const QString&, QString* e) { return refuseLogin(e); });
    TInputPwd_F d;
    d.show();
    // The answers are used up in order: the first click meets No and the dialog stays, the second
    // meets Yes, which closes it and ends the program.
    s.u.dialogs.answers = {IDNO, IDYES};
    QTest::mouseClick(d.btn_Exit, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(ApplicationTerminated());
    QTest::mouseClick(d.btn_Exit, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_EQ(s.u.dialogs.shown[0].text, "系统尚未登录，确实要退出吗？");
}

TEST(PasswordDialog, CashDrawerPasswordIsComparedThroughItsHash) {
    UtilityObject u;
    SysPara.PosB_DWP = HashSecret("8899");
    TInputPwd_F d;
    d.SetCashBoxMode();
    d.show();
    EXPECT_EQ(d.windowTitle(), "钱箱密码");
    EXPECT_FALSE(d.lPwd->isVisible());
    QTest::keyClicks(d.EInPwd, "1234");
    QTest::keyClick(d.EInPwd, Qt::Key_Return);
    // ResultFlag stays true while the password is wrong and turns false once it is accepted, so
    // false is the good outcome here.
    EXPECT_TRUE(d.ResultFlag);
    EXPECT_EQ(u.dialogs.texts(), QStringList({"密码错误"}));
    d.EInPwd->setText("8899");
    QTest::mouseClick(d.BtnInstall, Qt::LeftButton);
    EXPECT_FALSE(d.ResultFlag) << "the drawer opens";
    EXPECT_FALSE(d.isVisible());
    // SysPara is shared by the whole test program, so the hash is taken out again.
    SysPara.PosB_DWP.clear();
}

TEST(ServerDialog, FirebirdServerChangeRestartsTheProgram) {
    TestDatabase t;
    QString restartedIn;
    // The handler writes to a local variable, so it must be taken off again before the test ends.
    SetRestartHandler([&](const QString& home) { restartedIn = home; });
    TServerLink_F d;
    d.show();
    EXPECT_FALSE(d.btnTool->isVisible()) << "the tool is for SQL Server";
    FailureShot(&d, QStringLiteral("orvo_server_link"));
    d.eDBServerName->clear();
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts(), QStringList({"服务器名称不能为空！"}));

    // A server that does not answer: the connection stays closed, nothing is written.
    AppSetup.SeriesLetter = "L";
    // Port 1 on the own machine, where no server is expected to answer.
    QTest::keyClicks(d.eDBServerName, "127.0.0.1/1");
    QTest::keyClick(d.eDBServerName, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(t.dialogs.texts().last(), "配置失败！请检查网络是否畅通以及连接协议或服务器别名设置是否正确。");
    EXPECT_TRUE(restartedIn.isEmpty());

    AppSetup.SeriesLetter = "S";
    d.eDBServerName->setText("127.0.0.1");
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts().last(), "服务器连接设置成功,需要重新启动，请点击确定");
    EXPECT_EQ(restartedIn, t.home());
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_TRUE(ReadTextFile(t.home() + "orvomedi.ini").contains("DS=127.0.0.1"));
    SetRestartHandler(nullptr);
}
