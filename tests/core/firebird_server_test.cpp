// The program's connection in server mode, against a real Firebird server started for the
// test on the loopback address with its own configuration, port and security database.
#include "core/app_setup.h"
#include "core/data_module.h"
#include "core/sql_exec.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"
#include "tests/support/server_workstation.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FirebirdServerMode, ClientWorkstationOpensTheShopDatabaseThroughTheServer) {
    // Not the built-in default: the workstation reads it from its connection file.
    const QString password = QStringLiteral("Shop-Server-7");
    // A client workstation: deployment letter L, the server's address in the connection file.
    ServerWorkstation station;
    const QString why = station.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(station.dialogs.shown.isEmpty()) << station.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(AppSetup.ServerName, station.server.Address());
    EXPECT_EQ(AppSetup.Networked, 'Y');
    EXPECT_FALSE(QFile::exists(station.home + "Data/orvoshop.fdb")) << "nothing is created locally";

    EXPECT_EQ(SqlValue("select mon$remote_protocol from mon$attachments where mon$attachment_id = current_connection"),
              "TCPv4");
    ASSERT_TRUE(ExecSql("create table tShop (Id integer, Remark varchar(20))"));
    ASSERT_TRUE(ExecSql("insert into tShop values (1, 'a''b;c'); insert into tShop values (2, 'x')"));
    EXPECT_EQ(SqlValue("select Remark from tShop where Id = ?", {1}), "a'b;c");
    EXPECT_EQ(SqlValue("select count(*) from tShop"), "2");
}
