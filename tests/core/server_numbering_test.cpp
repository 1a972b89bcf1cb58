// Document numbers taken by two separate client processes through a Firebird server at the
// same moment: each save takes its number inside its own transaction and commits, as two
// workstations of a shop do.
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// One save per transaction: the number of the out document, then its row.
QString stationScript(int saves) {
    QString s = QStringLiteral("set heading off;\nset term ^ ;\n");
    for (int i = 0; i < saves; ++i)
        s += QStringLiteral(
            "execute block as declare n varchar(40); begin "
            "select NewNo from P_GetMaxNo_Out('1', '2024-01-15') into :n; "
            "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo) values ('1', :n, 1, 1); end^\ncommit^\n");
    return s;
}
}  // namespace

TEST(Numbering, TwoProcessesThroughAServerNeverShareANumber) {
    const QString password = QStringLiteral("Station-Pair-3");
    FirebirdServer server;
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
    const QString unit = server.RunScript(
        password, "insert into cComUnit (ComUnit_ID, ComUnit_Name, OutBase_Fmt) values ('1', 'A', 'P;YYMM-00001');\ncommit;\n");
    ASSERT_TRUE(unit.isEmpty()) << unit.toStdString();

    constexpr int kSaves = 300;
    QProcess stations[2];
    for (QProcess& p : stations) server.StartScript(p, password, stationScript(kSaves));
    for (QProcess& p : stations) {
        ASSERT_TRUE(p.waitForFinished(240000));
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()).trimmed().toStdString(), "");
    }

    QProcess count;
    server.StartScript(count, password,
                       "set heading off;\nselect count(*) || '|' || count(distinct OutBase_No) || '|' || max(OutBase_No) "
                       "from aOutMemo where ComUnit_ID = '1';\n");
    ASSERT_TRUE(count.waitForFinished(30000));
    EXPECT_EQ(QString::fromLocal8Bit(count.readAllStandardOutput()).trimmed().toStdString(), "600|600|P2401-00600");
}
