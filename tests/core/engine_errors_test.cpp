// Engine errors reach people in Chinese words by their kind, whatever statement met them; the
// engine's own text goes to the error log only.
#include "core/database_errors.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "tests/support/error_log_text.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(EngineErrors, EachKindHasItsOwnWords) {
    const struct { const char* engine; EngineErrorKind kind; const char* words; } cases[] = {
        {"arithmetic exception, numeric overflow, or string truncation - string right truncation - expected length 200, "
         "actual 201 Unable to execute query",
         EngineErrorKind::TooLong, "录入的文字超长，最长200位，未作修改！请缩短后再保存。"},
        {"Dynamic SQL Error - SQL error code = -104 - Malformed string Unable to execute query", EngineErrorKind::Malformed,
         "录入的文字含有无法识别的字符（编码不正确），未作修改！请检查后重新录入。"},
        {"database file appears corrupt (/home/x/Data/orvo.fdb) - wrong page type - page 211 wrong type (expected data "
         "page 5 encountered 7) 无法准备语句",
         EngineErrorKind::Damaged, "数据库已损坏，无法读取其中的数据！请退出本软件后重新启动，在登录窗口用[系统修复]修复数据库。"},
        {"lock conflict on no wait transaction - deadlock - update conflicts with concurrent update", EngineErrorKind::Conflict,
         "其他工作站正在修改相同的数据，请稍后重试"},
        {"gbak: ERROR:expected backup description record gbak:Exiting before completion due to errors",
         EngineErrorKind::NotBackup, "所选文件不是本软件的备份文件，未作任何修改！请选择本软件备份的文件。"},
        {"violation of PRIMARY or UNIQUE KEY constraint \"PK_SPAEX\" on table \"SPAEX\"", EngineErrorKind::Other, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngineErrorKindOf(c.engine), c.kind) << c.engine;
        EXPECT_EQ(EngineErrorWords(c.engine), QString::fromUtf8(c.words)) << c.engine;
    }
}

// A text the engine finds too long, on a statement built as text: the operator reads Chinese,
// the log keeps the engine's words (without what was typed).
TEST(EngineErrors, ARefusedStatementSpeaksChineseAndLogsTheEnginesWords) {
    TestDatabase t;
    SqlExec(t.db(), "create table Remarks (Remark varchar(200))");
    const QString typed = QString(201, 'x');
    EXPECT_FALSE(ExecSql("insert into Remarks(Remark) values('" + typed + "')"));
    ASSERT_EQ(t.dialogs.texts().size(), 1);
    const QString shown = t.dialogs.texts()[0];
    EXPECT_TRUE(shown.contains("录入的文字超长，最长200位")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("truncation")) << shown.toStdString();
    const QString log = ReadErrorLog();
    EXPECT_TRUE(log.contains("string right truncation")) << log.toStdString();
    EXPECT_FALSE(log.contains(typed)) << "what was typed stays out of the log";

    // The error a save throws carries the words, and the engine's text beside them.
    try {
        RunSave(t.db(), [&](SqlTransaction& tx) { tx.Exec("insert into Remarks(Remark) values('" + typed + "')"); });
        FAIL() << "the engine must refuse the text";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message.startsWith("录入的文字超长")) << e.message.toStdString();
        EXPECT_TRUE(e.EngineText().contains("string right truncation")) << e.EngineText().toStdString();
    }
    QSqlQuery rows = SqlExec(t.db(), "select count(*) from Remarks");
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 0);
}
