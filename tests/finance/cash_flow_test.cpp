/*
 * Exercises the till journal in aCashFlow: querying it by days and operator, booking an
 * adjustment, and two stations booking at once. Rows seeded in SetUp go straight into the table,
 * while later ones go through the window's button or AppendCashFlow and get the unit's next
 * List_No and the balance after them. The tests read the journal back from the database and
 * compare it as text. Answers to questions are queued in t.dialogs before the click that raises
 * them.
 */
#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/cash_flow.h"
#include "platform/db_connection.h"
#include "platform/dialog_host.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Unit 1's till: 张三 took in 800 on Mar 5 (morning and evening), 李四 gave out 300 on Mar 6;
// unit 2 has a movement of its own on Mar 5.
class CashFlowTest : public ::testing::Test {
protected:
    TestDatabase t;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        CurOperator.OperatorName = "王五";
        MVars->LogDate = QDate(2024, 3, 20);
        // HoldAmt is not seeded, so a right balance after these rows has to come from the amounts
        // in and out: 500 + 300 - 300 = 500 in unit 1.
        const struct { const char* unit; int no; const char* time; double add, rid; const char* man; } rows[] = {
            {"1", 1, "2024-03-05 08:00:00", 500, 0, "张三"},
            {"1", 2, "2024-03-05 21:30:00", 300, 0, "张三"},
            {"1", 3, "2024-03-06 10:00:00", 0, 300, "李四"},
            {"2", 1, "2024-03-05 09:00:00", 70, 0, "张三"},
        };
        for (const auto& r : rows)
            InsertRow(t.db(), "aCashFlow", {{"ComUnit_ID", r.unit}, {"List_No", r.no}, {"Biz_Type", "零售营业额"},
                                            {"Biz_Time", QDateTime::fromString(r.time, "yyyy-MM-dd HH:mm:ss")}, {"Add_Amt", r.add},
                                            {"Rid_Amt", r.rid}, {"Input_Man", r.man}});
    }
    // One line per movement in number order. A movement without a remark ends in a space, which
    // the expected texts keep.
    QStringList journal(const char* unit = "1") {
        QStringList out;
        for (const QVariantList& r : SqlRows(t.db(), "select List_No,Biz_Type,Add_Amt,Rid_Amt,HoldAmt,Input_Man,Remark from aCashFlow "
                                                     "where ComUnit_ID=? order by List_No", {unit}))
            out << QStringList{r[0].toString(), r[1].toString(), FormatAmt(r[2]), FormatAmt(r[3]), FormatAmt(r[4]),
                               r[5].toString(), r[6].toString()}
                       .join(' ');
        return out;
    }
    static QStringList listed(const TCashFlow_F& w) {
        QStringList out;
        for (int r = 0; r < w.dxDBGrid1->RecordCount(); ++r) out << w.dxDBGrid1->Model()->Text(r, w.dxDBGrid1->Model()->FieldIndex("List_No"));
        return out;
    }
};
}  // namespace

TEST_F(CashFlowTest, QueryListsTheUnitsMovementsOfWholeDays) {
    TCashFlow_F w;
    w.show();
    EXPECT_FALSE(w.btnSave->isEnabled());
    // March 5 alone must take in the 21:30 movement, so the end date counts to the end of its day.
    // An empty name means no limit by operator, and 李 finds nothing because the name has to match
    // whole.
    const struct {
        QDate from, to;
        const char* man;
        QStringList rows;
    } cases[] = {
        {QDate(2024, 3, 5), QDate(2024, 3, 5), "", {"1", "2"}},
        {QDate(2024, 3, 1), QDate(2024, 3, 20), "", {"1", "2", "3"}},
        {QDate(2024, 3, 1), QDate(2024, 3, 20), "李四", {"3"}},
        {QDate(2024, 3, 1), QDate(2024, 3, 20), "李", {}},
        {QDate(2024, 3, 7), QDate(2024, 3, 20), "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString("MM-dd").toStdString() + " " + c.man);
        w.eStartDate->setDate(c.from);
        w.eEndDate->setDate(c.to);
        w.eOperator_Name->setText(c.man);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_EQ(listed(w), c.rows);
        EXPECT_EQ(w.btnSave->isEnabled(), !c.rows.isEmpty());
    }
    w.eOperator_Name->clear();
    w.eStartDate->setDate(QDate(2024, 3, 1));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_EQ(w.dxDBGrid1->FooterText(w.dxDBGrid1->Model()->FieldIndex("Add_Amt")), "800.00");
    w.resize(1000, 500);
    FailureShot(&w, QStringLiteral("finance_cash_flow"));

    // The end date is still March 20 from the last case, so March 21 is one day past it. The
    // handler is called directly for its result: false, with one message and the query button left
    // usable.
    w.eStartDate->setDate(QDate(2024, 3, 21));
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(t.dialogs.texts(), QStringList({"起始日期不能大于截至日期！"}));
    EXPECT_TRUE(w.btnOK->isEnabled());
}

TEST_F(CashFlowTest, AnAdjustmentBooksItsAmountWithTheBalanceAfterIt) {
    TCashFlow_F w;
    w.show();
    w.PageControl1->setCurrentIndex(1);
    // Zero, blank and unreadable input end alike, with the message and no question.
    for (const char* typed : {"0", "", "abc", "-0"}) {
        w.eChange_Amt->clear();
        QTest::keyClicks(w.eChange_Amt, typed);
        t.dialogs.shown.clear();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        EXPECT_EQ(t.dialogs.texts(), QStringList({"请输入金额"})) << typed;
    }
    // The cases build on one another. From 500 in the till, taking out 100 leaves 400 as row 4;
    // the refused 50.5 uses up no number; adding -20 gives 380 as row 5 and keeps its sign in
    // Add_Amt instead of moving to Rid_Amt.
    const struct {
        const char* typed;
        bool adding;
        int answer;
        const char* question;
        const char* row;   // empty: nothing written
    } cases[] = {
        {"100", false, IDYES, "确实要 减少 金额(100)吗？", "4 金额调整 0.00 100.00 400.00 王五 交给药店经理"},
        {"50.5", true, IDNO, "确实要 增加 金额(50.5)吗？", ""},
        {"-20", true, IDYES, "确实要 增加 金额(-20)吗？", "5 金额调整 -20.00 0.00 380.00 王五 交给药店经理"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Taken before Return is pressed in the amount field, so a row written by that key alone
        // would show up in the comparison.
        const QStringList before = journal();
        w.eChange_Amt->clear();
        QTest::keyClicks(w.eChange_Amt, c.typed);
        QTest::keyClick(w.eChange_Amt, Qt::Key_Return);
        w.eRemark->setCurrentText("交给药店经理");
        (c.adding ? w.rbAddAmt : w.rbRidAmt)->setChecked(true);
        t.dialogs.shown.clear();
        t.dialogs.answers << c.answer;
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        ASSERT_GE(t.dialogs.texts().size(), 1);
        EXPECT_EQ(t.dialogs.texts()[0], c.question);
        if (*c.row) {
            EXPECT_EQ(journal(), before + QStringList{c.row});
            EXPECT_EQ(t.dialogs.texts().value(1), "调整成功！");
            EXPECT_EQ(w.eChange_Amt->text(), "");
        } else {
            EXPECT_EQ(journal(), before);
            EXPECT_EQ(w.eChange_Amt->text(), c.typed);
        }
    }
    w.resize(700, 400);
    FailureShot(&w, QStringLiteral("finance_cash_flow_adjust"));
    EXPECT_EQ(journal("2"), QStringList({"1 零售营业额 70.00 0.00 0.00 张三 "})) << "another unit's till is its own";

    // A unit's first movement is number 1 and holds its own amount.
    DBVarObj->CurComUnitID = "3";
    RunSave([](SqlTransaction& tx) { AppendCashFlow(tx, "3", "零售营业额", QDateTime::currentDateTime(), 250, 0, "张三", "交班前钱箱金额0.00元"); });
    EXPECT_EQ(journal("3"), QStringList({"1 零售营业额 250.00 0.00 250.00 张三 交班前钱箱金额0.00元"}));
}

// Another station books 50 while this one adjusts by 100: both rows are written, numbered and
// balanced in the order they were committed.
TEST_F(CashFlowTest, TwoStationsAdjustingAtOnceGetTheirRowsInOrder) {
    // Fulfilled once the other station's row is written but not yet committed, which is the moment
    // this station has to start.
    std::promise<void> booked;
    QString error;
    std::thread other([&] {
        // Opened inside the thread, because Qt allows a connection to be used only in the thread
        // that created it.
        TConnection c("other_till");
        try {
            if (!c.OpenFirebird(QString(), FirebirdDbFile(), QString(), QString(), &error)) throw SqlError(QString(), error);
            SqlTransaction tx(c.Database());
            AppendCashFlow(tx, "1", "金额调整", QDateTime::currentDateTime(), 50, 0, "张三", "营业外收入");
            booked.set_value();
            // Keeps the transaction open for a while after the signal, so that the adjustment
            // below meets an uncommitted row.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tx.Commit();
        } catch (const SqlError& e) {
            error = e.message;
            // Signalled when opening or booking fails as well, or the wait below would not end.
            booked.set_value();
        }
    });
    booked.get_future().wait();
    TCashFlow_F w;
    QTest::keyClicks(w.eChange_Amt, "100");
    w.rbAddAmt->setChecked(true);
    t.dialogs.answers << IDYES;
    const bool written = w.BitBtn1Click();
    // Joined before error is read, since the thread writes to it; the other station has committed
    // or failed by then.
    other.join();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(written) << t.dialogs.texts().join('|').toStdString();
    // mid(3) skips the seeded rows. The first commit gives 500 + 50 = 550, the second 550 + 100 =
    // 650, so the adjustment has taken the other station's row into account.
    EXPECT_EQ(journal().mid(3), QStringList({"4 金额调整 50.00 0.00 550.00 张三 营业外收入", "5 金额调整 100.00 0.00 650.00 王五 "}));
}
