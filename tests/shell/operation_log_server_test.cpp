// 日志查询 open on one workstation while another writes to the log through a Firebird server.
#include "core/connection.h"
#include "tests/shell/shell_fixture.h"

#include "common/query_window.h"
#include "platform/db_connection.h"
#include "tests/support/firebird_server.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>

TEST_F(ShellTest, OperationLogQuerySeesAnotherStationsLinesAndDoesNotBlockIt) {
    const QString password = QStringLiteral("Log-Pair-3");
    FirebirdServer server;
    // Start and UseDatabase return an empty text on success and otherwise the reason, which the
    // assertion prints.
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();

    // This workstation works through the server from here on.
    TConnection station(QStringLiteral("log_station"));
    QString error;
    ASSERT_TRUE(station.OpenFirebird(server.Address(), QStringLiteral("orvoshop"), QStringLiteral("SYSDBA"), password,
                                     &error))
        << error.toStdString();
    TConnection* own = SharedDb.Connection;
    SharedDb.Connection = &station;
    // Puts the fixture's connection back on every way out, including a failed ASSERT, which
    // returns early. It is declared after `station` and so destroyed before it: SharedDb does not
    // keep a pointer to a dead connection.
    struct Restore {
        TConnection* own;
        ~Restore() { SharedDb.Connection = own; }
    } restore{own};

    new TMain_F;
    Main_F->show();
    DBVarObj->LoadOperator("ADMIN");
    auto* q = qobject_cast<TQueryWindow*>(Main_F->NVQClick());
    ASSERT_NE(q, nullptr);
    q->cbDate->setChecked(false);
    // A query without conditions, run on the empty log. The window stays open with this result
    // while the other station writes.
    q->bAppend->click();
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 0);

    // The other station's writes commit at once: nothing the open window holds makes them wait.
    QProcess writer;
    server.StartScript(writer, password,
                       "insert into sLog (LogID, Opr_Date, Operator_Name, Opr_Text) values (1, '2024-03-02 10:00:00', '乙', '删除出库单 X1');\n"
                       "insert into sLog (LogID, Opr_Date, Operator_Name, Opr_Text) values (2, '2024-03-02 10:01:00', '乙', '删除出库单 X2');\n"
                       "insert into sLog (LogID, Opr_Date, Operator_Name, Opr_Text) values (3, '2024-03-02 10:02:00', '乙', '修改入库单 R3');\n"
                       "commit;\n");
    // A writer held up by the open window would run into this limit and fail here instead of
    // hanging the test.
    ASSERT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(writer.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(writer.readAllStandardError()).trimmed().toStdString(), "");

    // The same window asks again without being reopened, so its query must see rows committed
    // after its first one.
    q->bAppend->click();
    EXPECT_EQ(q->dxDBGrid1->RecordCount(), 3);
    // Deleted here, while SharedDb still points at the server connection and that connection is
    // alive.
    delete Main_F;
}
