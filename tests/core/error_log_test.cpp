// The error log (sql.txt): written before the operator is told it holds the engine's words,
// keeping the last errors rather than only the last one, and never what was typed.
#include "core/database_errors.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/error_log_text.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Reads the log at the moment a message is shown.
class LogReadingHost : public RecordingDialogHost {
public:
    int messageBox(const MessageRequest& request) override {
        logWhenShown << ReadErrorLog();
        return RecordingDialogHost::messageBox(request);
    }
    QStringList logWhenShown;
};
}  // namespace

TEST(ErrorLog, TheEnginesWordsAreInTheLogBeforeTheMessageSaysSo) {
    TestDatabase t;
    LogReadingHost host;
    ReportDatabaseFault("无法打开数据库：", "select 1 from rdb$database", "I/O error during \"open\" operation");
    ASSERT_EQ(host.texts().size(), 1);
    EXPECT_TRUE(host.texts()[0].contains("数据库引擎的原始提示已记入 " + LastErrorLogPath()));
    EXPECT_TRUE(host.logWhenShown[0].contains("I/O error during")) << host.logWhenShown[0].toStdString();

    // A failed statement: also in the log before its message shows.
    EXPECT_FALSE(ExecSqlPlain("select * from NoSuchTable"));
    ASSERT_EQ(host.logWhenShown.size(), 2);
    EXPECT_TRUE(host.logWhenShown[1].contains("NoSuchTable")) << host.logWhenShown[1].toStdString();
    EXPECT_TRUE(host.logWhenShown[1].contains("I/O error during")) << "the earlier error stays";
}

TEST(ErrorLog, TheLastErrorsAreKeptWithoutTheValuesTyped) {
    TestDatabase t;
    ASSERT_TRUE(ExecBound("insert into sPaEx(Para_ID,Para_Name) values(?,?)", {"KeyTyped", "x"}));
    // The engine repeats the key value in its message: it stays out of the log.
    EXPECT_FALSE(ExecBound("insert into sPaEx(Para_ID,Para_Name) values(?,?)", {"KeyTyped", "secret"}));
    QString log = ReadErrorLog();
    EXPECT_EQ(log.count('\n'), 1);
    EXPECT_TRUE(log.contains("insert into sPaEx(Para_ID,Para_Name) values(?,?)")) << log.toStdString();
    EXPECT_FALSE(log.contains("KeyTyped")) << log.toStdString();
    EXPECT_FALSE(log.contains("secret")) << log.toStdString();

    // The log keeps the last errors in order, bounded.
    for (int i = 1; i <= kErrorLogEntries + 5; ++i)
        WriteErrorLog(QStringLiteral("select %1 from rdb$database").arg(i), " failed");
    log = ReadErrorLog();
    const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kErrorLogEntries);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("select 6 from")));
    EXPECT_TRUE(lines.last().contains(QStringLiteral("select %1 from").arg(kErrorLogEntries + 5)));
}
