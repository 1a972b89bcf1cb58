/*
 * Checks the operation log from the queued detail lines to the stored rows. Each test sets the
 * global operator, computer, input date and MVars->LogList it depends on, then calls DBVarObj,
 * which reads them at that moment. One form of WriteOpLog joins the caller's transaction; the
 * other takes only the action text and reports success as a bool. The rows are then read back from
 * sLog with value().
 */
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "shell/main_window.h"
#include "core/operator.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QProgressBar>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
// Replaces whatever an earlier step queued, so the row counts below depend on this call alone.
// Numbering starts at 1: queue(3) gives lines ending in 1, 2 and 3 where %1 stands.
void queue(int lines, const QString& text = QStringLiteral("数量：%1 单价：2.50")) {
    MVars->LogList.clear();
    for (int i = 0; i < lines; ++i) MVars->LogList << text.arg(i + 1);
}
}  // namespace

// A row's text is the action, the queued line and the computer name, joined by spaces. The date
// comes from InputDateText with a time of day added.
TEST(OperationLog, EveryLineOfAChangeIsOneRowOfItsTransaction) {
    TestDatabase t;
    CurOperator.OperatorName = "张会计";
    AppSetup.ComputerName = "前台1";
    MVars->InputDateText = "2024-01-15";
    queue(120);
    {
        SqlTransaction tx;
        tx.Exec("insert into sPaEx(Para_ID,Para_Name) values('LogCase','1')");
        DBVarObj->WriteOpLog(tx, "删除行 出库单号:P2401-00001");
        tx.Commit();
    }
    EXPECT_EQ(value("select count(*) from sLog"), "120");
    EXPECT_EQ(value("select min(LogID) || '-' || max(LogID) from sLog"), "1-120");
    EXPECT_EQ(value("select Opr_Text from sLog where LogID=1"), "删除行 出库单号:P2401-00001 数量：1 单价：2.50 电脑前台1");
    EXPECT_EQ(value("select Operator_Name from sLog where LogID=120"), "张会计");
    EXPECT_EQ(value("select count(distinct Opr_Date) from sLog"), "1") << "one moment per call";
    EXPECT_TRUE(value("select cast(Opr_Date as varchar(30)) from sLog where LogID=1").startsWith("2024-01-15 "));

    // A change that fails leaves no log behind.
    queue(3);
    {
        // LogCase was committed above, so inserting it again throws. The block then ends without
        // Commit, and the three log rows written just before go with the rollback.
        SqlTransaction tx;
        DBVarObj->WriteOpLog(tx, "入库单号:240115001");
        EXPECT_THROW(tx.Exec("insert into sPaEx(Para_ID,Para_Name) values('LogCase','2')"), SqlError);
    }
    EXPECT_EQ(value("select count(*) from sLog"), "120");
}

TEST(OperationLog, TextsAreStoredVerbatimAndCutAtAHundredCharacters) {
    TestDatabase t;
    AppSetup.ComputerName = "PC";
    queue(1, "客户名称:O'Brien;药品 %1");
    EXPECT_TRUE(DBVarObj->WriteOpLog("删除单据 入库单号:240115001"));
    EXPECT_EQ(value("select Opr_Text from sLog"), "删除单据 入库单号:240115001 客户名称:O'Brien;药品 1 电脑PC");

    // The action takes 2 characters and the space 1, so 97 of the 150 fit in the hundred; the line
    // number and the computer name fall off the end.
    queue(1, QString(150, QChar(0x836F)) + "%1");   // 150 × 药
    EXPECT_TRUE(DBVarObj->WriteOpLog("动作"));
    const QString stored = value("select Opr_Text from sLog where LogID=2");
    EXPECT_EQ(stored.size(), 100);
    EXPECT_TRUE(stored.endsWith(QString(97, QChar(0x836F))));

    // With no queued lines the call still succeeds, but the action alone makes no row.
    MVars->LogList.clear();
    EXPECT_TRUE(DBVarObj->WriteOpLog("无内容"));
    EXPECT_EQ(value("select count(*) from sLog"), "2");
    EXPECT_TRUE(t.dialogs.shown.isEmpty());
}

TEST(OperationLog, SqlServerTextTakesTheNextIdUnderALock) {
    TestDatabase t;
    CurOperator.OperatorName = "ADMIN";
    AppSetup.ComputerName = "PC";
    MVars->InputDateText = "2024-01-15";
    // The quote must come out doubled, since here the values are written into the text as
    // literals.
    queue(2, "a'b %1");
    const QString sql = DBVarObj->OpLogSqlServerText("删除行");
    EXPECT_TRUE(sql.startsWith(" declare @logID int  select @logID=max(logID)+1 from sLog with(UPDLOCK,HOLDLOCK) "));
    EXPECT_EQ(sql.count("insert into sLog"), 2);
    EXPECT_TRUE(sql.contains(",'ADMIN','删除行 a''b 1 电脑PC')"));
    MVars->LogList.clear();
    EXPECT_EQ(DBVarObj->OpLogSqlServerText("x"), "");
}

// The main window's bar follows the lines and is gone afterwards, also after a failed write.
TEST(OperationLog, ProgressBarFollowsTheLines) {
    TestDatabase t;
    std::unique_ptr<TMain_F> main(new TMain_F);
    main->show();
    QList<int> positions;
    QObject::connect(main->SMProgressBar1, &QProgressBar::valueChanged, [&](int v) { positions << v; });
    MVars->InputDateText = "2024-01-15";
    queue(3);
    EXPECT_TRUE(DBVarObj->WriteOpLog("删除行 出库单号:P2401-00001"));
    // Three lines move the bar by 30 each: 10, 40, 70, then back to 0. The signal fires only when
    // the value changes.
    EXPECT_EQ(positions, (QList<int>{10, 40, 70, 0}));
    EXPECT_FALSE(main->SMProgressBar1->isVisible());

    positions.clear();
    MVars->InputDateText = "2024-13-45";   // not a date: the write fails
    EXPECT_FALSE(DBVarObj->WriteOpLog("删除行 出库单号:P2401-00001"));
    // The failure comes before the bar's second step, so 10 is followed directly by the reset.
    EXPECT_EQ(positions, (QList<int>{10, 0}));
    EXPECT_FALSE(main->SMProgressBar1->isVisible());
    EXPECT_EQ(value("select count(*) from sLog"), "3");
}
