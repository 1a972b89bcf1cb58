/*
 * Drives the SQL layer's statements, batches and single-value reads against a TestDatabase, then
 * checks what is left in the tables, in CodeResult, in the recorded dialogs and in the error log.
 * The calls take no connection, so a test that reaches the database makes its TestDatabase first.
 * The dialect test compares text only.
 */
#include "core/code_result.h"
#include "core/app_setup.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
int countOf(const QString& sql) { return SqlValue(sql).toInt(); }
QString readLog() {
    QFile f(LastErrorLogPath());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
}  // namespace

TEST(SqlExecution, FailingThirdStatementLeavesNothingAndReportsOnce) {
    TestDatabase t;
    // The third row repeats key A1, so the batch fails after two good inserts; the marked value
    // sits in the failing row, where a logged statement would show it.
    const QString batch = "insert into sPaEx(Para_ID,Para_Name) values('A1','x');"
                          "insert into sPaEx(Para_ID,Para_Name) values('A2','y');"
                          "insert into sPaEx(Para_ID,Para_Name) values('A1','secretvalue');";
    EXPECT_FALSE(ExecSql(batch));
    // Zero rather than two: the inserts before the failure are undone with it.
    EXPECT_EQ(countOf("select count(*) from sPaEx where Para_ID in ('A1','A2')"), 0);
    ASSERT_EQ(t.dialogs.shown.size(), 1);
    EXPECT_EQ(t.dialogs.shown[0].caption, "出错");
    const QString log = readLog();
    EXPECT_EQ(log.count('\n'), 1);
    EXPECT_FALSE(log.contains("secretvalue")) << "values stay out of the log";
}

TEST(SqlExecution, QuotedValueRoundTripsVerbatim) {
    TestDatabase t;
    // The quote could end a literal early and the semicolon could split the batch.
    const QString remark = "a'b;c";
    // R1 goes in as a literal and R2 as a bound value.
    ASSERT_TRUE(ExecSql("insert into sPaEx(Para_ID,Para_Name) values('R1'," + QuotedStr(remark) + ")"));
    EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID=?", {"R1"}), remark);
    ASSERT_TRUE(ExecBound("insert into sPaEx(Para_ID,Para_Name) values(?,?)", {"R2", remark}));
    EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='R2'"), remark);
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(SqlExecution, DialectWrappers) {
    EXPECT_EQ(ChangeBatchText("update a set b=1", false),
              "SET XACT_ABORT ON begin tran update a set b=1 commit tran select 0");
    // A semicolon inside quotes separates nothing, so this counts as one statement and gets no
    // block.
    EXPECT_EQ(ChangeBatchText("update a set b='x;y'", true), "update a set b='x;y'");
    EXPECT_EQ(ChangeBatchText("update a set b=1; update c set d=2", true),
              "EXECUTE BLOCK AS begin update a set b=1; update c set d=2; end");
}

TEST(SqlExecution, NumberedSaveWithoutNumberIsAFailure) {
    TestDatabase t;
    // A leftover number, to prove that the failed save clears it.
    CodeResult.crNewNo = "old";
    // The insert is valid, but the select finds no row and RltNo stays null; that alone fails the
    // save and takes N1 back.
    EXPECT_FALSE(ExecSqlNo("insert into sPaEx(Para_ID,Para_Name) values('N1','x'); RltNo = null; "
                                  "select Para_Name from sPaEx where Para_ID='none' into RltNo"));
    EXPECT_TRUE(CodeResult.crNewNo.isEmpty());
    EXPECT_EQ(countOf("select count(*) from sPaEx where Para_ID='N1'"), 0);
    EXPECT_TRUE(ExecSqlNo("insert into sPaEx(Para_ID,Para_Name) values('N2','x'); RltNo = 'P2401-00001'"));
    EXPECT_EQ(CodeResult.crNewNo, "P2401-00001");
}

TEST(SqlExecution, SilentReadsGiveEmptyText) {
    TestDatabase t;
    QString v = "keep";
    GetSqlValue("select nothing from nowhere", v);
    EXPECT_TRUE(v.isEmpty());
    v = "keep";
    // Empty SQL leaves the variable alone, while the failed read above emptied it.
    GetSqlValue("", v);
    EXPECT_EQ(v, "keep");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
    QString date;
    GetServerDate(date);
    EXPECT_EQ(date, QDate::currentDate().toString("yyyy-MM-dd"));
}
