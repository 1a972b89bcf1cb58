// A client workstation started while its database server is away: the login form says that
// the connection failed and why, naming the server and the database of its settings.
#include "core/app_setup.h"
#include "core/connection.h"
#include "core/data_module.h"
#include "platform/db_connection.h"
#include "shell/login.h"
#include "tests/support/failure_shots.h"
#include "tests/support/firebird_server.h"
#include "tests/support/recording_dialog_host.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LoginServerAway, TheFormSaysTheServerCannotBeReachedNamingServerAndDatabase) {
    const QString password = QStringLiteral("Login-Away-3");
    FirebirdServer server;
    ASSERT_EQ(server.StartOnFreshDatabase(password), "");
    QTemporaryDir home;
    server.PrepareClientWorkstation(home.path() + '/', password);
    server.Stop();
    RecordingDialogHost dialogs;
    TDM_F dm;
    dm.ACDMCreate();
    ASSERT_FALSE(SharedDb.Connection->Connected());
    ASSERT_EQ(AppSetup.ConnError, "SVR");

    Tlog_F login;
    login.show();
    EXPECT_TRUE(login.lDBErr->isVisible());
    EXPECT_EQ(login.lDBErr->text().toStdString(),
              ("数据库连接失败！数据库 " + server.DatabaseAddress() + " 所在的服务器无法连接，请检查服务器是否运行、网络是否连通。")
                  .toStdString());
    EXPECT_FALSE(login.lDBErr->text().contains("network")) << "the engine's words stay in the log";
    EXPECT_FALSE(login.btnOK->isVisible());
    FailureShot(&login, QStringLiteral("lost-login_server_away"));
}
