// Levelling a stock check under each stock-out algorithm, one row or the whole check, on a new
// check or one reopened to modify: the levelled row keeps the stock the goods really has, so
// that levelling the check again is accepted until the goods move, and refused after.
#include "core/operator.h"
#include "core/sys_para.h"
#include "config/config_services.h"
#include "platform/dialog_host.h"
#include "tests/goods/stock_check_driver.h"
#include "tests/goods/stock_check_fixture.h"
#include "tests/goods/stock_fixture.h"
#include "tests/purchase/query_rows.h"
#include "tests/support/sql_shortcuts.h"
#include "tests/support/test_database.h"

#include <QTest>
#include <gtest/gtest.h>

namespace stock_check_levelling_test {
using stock_check_driver::start;
using stock_check_driver::typeCount;

enum class Way { OneRow, WholeCheck };

struct Algorithm {
    const char* outArith;    // 出库算法: F 先进先出, B 按批号
    const char* byBatch;     // 按批号进行库存盘点 (按批号 turns it on)
    const char* batch;       // the batch number the goods came in under; nullptr: none stored
    bool numbered = false;   // an older stock-in of 5 under batch P1 besides
    // What the check's row 1 shows and its rows keep after the first levelling.
    int firstRow = 8;
    const char* levelled = "10|10";
    // The second check, after one more came in: its rows as listed (batch=book stock), and the
    // stock and returns per batch once its row 1 is counted 3 short and levelled.
    const char* listed = "=11";
    const char* batches = "|8|3";
};

std::string describe(const Algorithm& a, Way way, bool reopened) {
    return std::string(a.outArith) + "/" + a.byBatch + "/" + (a.batch ? "'" + std::string(a.batch) + "'" : "NULL") +
           (a.numbered ? "+P1" : "") + (way == Way::OneRow ? " 找平当前行库存" : " 找平库存") + (reopened ? " 修改" : " 新盘点");
}

void setUp(const Algorithm& a) {
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    CurOperator.P1 = true;
    SysPara.GoodsTitle = QStringLiteral("药品");
    SysPara.DigitNumOfNum = QStringLiteral("2");
    ApplyDigitFormats();
    SysPara.OutArith = QString::fromLatin1(a.outArith);
    SysPara.ListByBatNo = QString::fromLatin1(a.byBatch);
    SysPara.PermitOut = QStringLiteral("N");
    stock_fixture::SetPara("OutArith", a.outArith);
    stock_fixture::SetPara("ListByBatNo", a.byBatch);
    stock_fixture::SetPara("PermitOut", "N");
    stock_fixture::AddBatch("G1", 8, "2024-04-01", 1, QString::fromLatin1(a.batch ? a.batch : ""));
    if (!a.batch) ExecSql("update aAuditor set Batch_No=NULL");
    if (a.numbered) stock_fixture::AddBatch("G1", 5, "2024-03-01", 1, QStringLiteral("P1"));
}

// A check of warehouse 1 started with every row counted as it stands, then row 1 counted.
void startCounted(TChkIn_F& w, RecordingDialogHost& dialogs, int row1) {
    start(w, w.btnAddBat);
    dialogs.answers = {IDYES};   // 确实要自动填写所有行的盘点数吗？
    w.btnAutoInChkNum->click();
    typeCount(w, 1, QString::number(row1));
}

// The check's row 1 counted 2 over its book stock, saved unlevelled.
QString savedUnlevelled(const Algorithm& a, RecordingDialogHost& dialogs) {
    TChkIn_F w;
    w.show();
    startCounted(w, dialogs, a.firstRow + 2);
    dialogs.answers = {IDYES};   // 盈亏总数不为0…确实要保存吗？
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
    return value("select max(Chk_No) from aCheck");
}

void levelOneRow(TChkIn_F& w, RecordingDialogHost& dialogs) {
    w.StringGrid1->setFocus();
    w.StringGrid1->setCurrentCell(0, w.col(iChk_Num) - 1);
    dialogs.answers = {IDYES, IDYES};
    w.NAutoEqualClick();
    QTest::keyClick(w.StringGrid1, Qt::Key_F5);
}

void levelWholeCheck(TChkIn_F& w, RecordingDialogHost& dialogs) {
    dialogs.answers = {IDYES, IDYES};
    w.btnAutoEqua->click();
}

// 找平库存 on the saved check reopened to modify: the last message it shows.
QString levelAgain(const QString& no, RecordingDialogHost& dialogs) {
    TChkIn_F w;
    if (!w.LoadCheck('E', no)) return QStringLiteral("no check ") + no;
    w.show();
    levelWholeCheck(w, dialogs);
    const QString said = dialogs.texts().value(dialogs.texts().size() - 1);
    w.btnOK->setEnabled(false);   // a refused run leaves the window open: close it without the save question
    return said;
}

// The rows of a check window with a goods, each as batch=book stock.
QString listed(const TChkIn_F& w) {
    QStringList rows;
    for (int r = 1; r < w.StringGrid1->RowCount(); ++r)
        if (!stock_check_driver::cell(w, iName, r).isEmpty())
            rows << stock_check_driver::cell(w, iBatch_No, r) + '=' + stock_check_driver::cell(w, iRemain_Num, r);
    return rows.join(' ');
}
// G1's stock and booked returns per batch, '' and NULL as one.
QString batches() {
    return QueryRows("select coalesce(Batch_No,''), sum(In_Num-Out_Num), sum(Back_Num) from aAuditor where Material_ID='G1' "
                     "group by 1 order by 1")
        .join(' ');
}
}  // namespace stock_check_levelling_test

TEST(StockCheckLevelling, TheLevelledRowKeepsTheRealStockUnderEveryAlgorithm) {
    using namespace stock_check_levelling_test;
    const Algorithm algorithms[] = {
        {"F", "N", ""},
        {"F", "Y", ""},
        {"B", "Y", ""},
        {"B", "Y", nullptr},
        {"B", "Y", "P1", false, 8, "10|10", "P1=11", "P1|8|3"},
        // Counted by batch, the unnumbered row stands for the '' and NULL batches, not for P1,
        // and only they are returned from.
        {"B", "Y", nullptr, true, 8, "10|10 5|5", "=11 P1=5", "|8|3 P1|5|0"},
        {"F", "Y", "", true, 8, "10|10 5|5", "=11 P1=5", "|8|3 P1|5|0"},
        // Not by batch, one row for the goods, returned from its oldest batch.
        {"F", "N", nullptr, true, 13, "15|15", "=16", "|11|0 P1|2|3"},
    };
    for (const Algorithm& a : algorithms)
        for (Way way : {Way::OneRow, Way::WholeCheck})
            for (bool reopened : {false, true}) {
                const std::string what = describe(a, way, reopened);
                TestDatabase t;
                stock_check_fixture::CheckShop shop;
                setUp(a);
                QString no;
                if (reopened) {
                    no = savedUnlevelled(a, t.dialogs);
                    TChkIn_F w;
                    ASSERT_TRUE(w.LoadCheck('E', no)) << what << t.dialogs.texts().join('|').toStdString();
                    w.show();
                    way == Way::OneRow ? levelOneRow(w, t.dialogs) : levelWholeCheck(w, t.dialogs);
                    EXPECT_FALSE(w.isVisible()) << what << ": the modified check is saved and the window closes";
                } else {
                    TChkIn_F w;
                    w.show();
                    startCounted(w, t.dialogs, a.firstRow + 2);
                    way == Way::OneRow ? levelOneRow(w, t.dialogs) : levelWholeCheck(w, t.dialogs);
                    EXPECT_EQ(w.ActionCode, '0') << what << ": the new check is saved";
                    no = value("select max(Chk_No) from aCheck");
                }
                EXPECT_EQ(QueryRows("select In_Num, Head_No from aAuditor where iBillType_ID=8").join(' '), "2|" + no) << what;
                EXPECT_EQ(QueryRows("select Remain_Num, Chk_Num from aCheck where Chk_No=? order by Row_No", {no}).join(' '),
                          a.levelled)
                    << what;

                // Nothing moved: levelling the check again finds it level and adds nothing.
                EXPECT_EQ(levelAgain(no, t.dialogs), "找平成功！") << what;
                EXPECT_EQ(value("select count(*) from aAuditor where iBillType_ID=8").toInt(), 1) << what;
                // One more came in since: the check's book stock is out of date.
                stock_fixture::AddBatch("G1", 1, "2024-05-20", 1, QString::fromLatin1(a.batch ? a.batch : ""));
                EXPECT_EQ(levelAgain(no, t.dialogs),
                          QStringLiteral("G1 阿莫西林胶囊 最新库存为%1，请审核无误后再重新找平").arg(a.firstRow + 3))
                    << what;

                // The next check lists the goods' batches as levelled, saves and levels them.
                TChkIn_F next;
                next.show();
                startCounted(next, t.dialogs, a.firstRow);
                EXPECT_EQ(listed(next), a.listed) << what;
                levelWholeCheck(next, t.dialogs);
                EXPECT_EQ(t.dialogs.texts().value(t.dialogs.texts().size() - 1), "找平成功！") << what;
                const QString second = value("select max(Chk_No) from aCheck");
                EXPECT_NE(second, no) << what;
                EXPECT_EQ(value("select count(*) from aCheck where Chk_No=? and Remain_Num<>Chk_Num", {second}).toInt(), 0)
                    << what;
                EXPECT_EQ(batches(), a.batches) << what;
            }
}
