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
};

std::string describe(const Algorithm& a, Way way, bool reopened) {
    return std::string(a.outArith) + "/" + a.byBatch + "/" + (a.batch ? "'" + std::string(a.batch) + "'" : "NULL") +
           (way == Way::OneRow ? " 找平当前行库存" : " 找平库存") + (reopened ? " 修改" : " 新盘点");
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
}

// A check of warehouse 1 with G1 counted 10 against its book stock of 8, saved unlevelled.
QString savedUnlevelled(RecordingDialogHost& dialogs) {
    TChkIn_F w;
    w.show();
    start(w, w.btnAddBat);
    typeCount(w, 1, "10");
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
}  // namespace stock_check_levelling_test

TEST(StockCheckLevelling, TheLevelledRowKeepsTheRealStockUnderEveryAlgorithm) {
    using namespace stock_check_levelling_test;
    const Algorithm algorithms[] = {
        {"F", "N", ""},
        {"F", "Y", ""},
        {"B", "Y", ""},
        {"B", "Y", nullptr},
        {"B", "Y", "P1"},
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
                    no = savedUnlevelled(t.dialogs);
                    TChkIn_F w;
                    ASSERT_TRUE(w.LoadCheck('E', no)) << what << t.dialogs.texts().join('|').toStdString();
                    w.show();
                    way == Way::OneRow ? levelOneRow(w, t.dialogs) : levelWholeCheck(w, t.dialogs);
                    EXPECT_FALSE(w.isVisible()) << what << ": the modified check is saved and the window closes";
                } else {
                    TChkIn_F w;
                    w.show();
                    start(w, w.btnAddBat);
                    typeCount(w, 1, "10");
                    way == Way::OneRow ? levelOneRow(w, t.dialogs) : levelWholeCheck(w, t.dialogs);
                    EXPECT_EQ(w.ActionCode, '0') << what << ": the new check is saved";
                    no = value("select max(Chk_No) from aCheck");
                }
                EXPECT_EQ(QueryRows("select In_Num, Head_No from aAuditor where iBillType_ID=8").join(' '), "2|" + no) << what;
                EXPECT_EQ(QueryRows("select Remain_Num, Chk_Num from aCheck where Chk_No=?", {no}).join(' '), "10|10") << what;

                // Nothing moved: levelling the check again finds it level and adds nothing.
                EXPECT_EQ(levelAgain(no, t.dialogs), "找平成功！") << what;
                EXPECT_EQ(value("select count(*) from aAuditor where iBillType_ID=8").toInt(), 1) << what;
                // One more came in since: the check's book stock is out of date.
                stock_fixture::AddBatch("G1", 1, "2024-05-20", 1, QString::fromLatin1(a.batch ? a.batch : ""));
                EXPECT_EQ(levelAgain(no, t.dialogs), "G1 阿莫西林胶囊 最新库存为11，请审核无误后再重新找平") << what;
            }
}
