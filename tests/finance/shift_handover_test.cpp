// The cashier's shift handover on a fresh embedded database: the drawer cash corrected, the
// takings handed over and booked, and what a refused or failed handover leaves.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "finance/shift_handover.h"
#include "platform/dialog_host.h"
#include "sales/drawer_cash.h"
#include "shell/main_window.h"
#include "tests/common/desktop_recorder.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
QString journal() {
    return SqlValue("select count(*) || '|' || min(List_No) || '|' || min(Biz_Type) || '|' || cast(min(Add_Amt) as integer) || '|' || "
                           "cast(min(Rid_Amt) as integer) || '|' || cast(min(HoldAmt) as integer) || '|' || min(Input_Man) || '|' || "
                           "min(Remark) from aCashFlow where ComUnit_ID='01'");
}

struct Till {
    Till() {
        DBVarObj->CurComUnitID = "01";
        CurOperator.OperatorID = kAdminID;
        CurOperator.OperatorName = "王收银";
        d.show();
    }
    void type(QLineEdit* e, const QString& text) {
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    TChangeCasher_F d;
};
}  // namespace

// A fresh machine's drawer is corrected to 800 at the start of the shift; 350 handed over
// books one journal row and leaves 450.00 in the drawer.
TEST(ShiftHandover, CorrectedDrawerThenHandoverBooksOneRowAndKeepsTheRemainder) {
    TestDatabase t;
    Till till;
    TChangeCasher_F& d = till.d;
    EXPECT_TRUE(d.eNowAmt->text().isEmpty()) << "no drawer cash yet";
    EXPECT_FALSE(d.pChangeAmt->isVisible());

    QTest::mouseClick(d.btnGoChange, Qt::LeftButton);
    ASSERT_TRUE(d.pChangeAmt->isVisible());
    till.type(d.eChangedAmt, "8a00");   // a letter is no amount
    EXPECT_EQ(d.eChangedAmt->text(), "800");
    QTest::mouseClick(d.btnChangeAmt, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts(), QStringList{"调整成功"});
    EXPECT_EQ(DrawerCashText(), "800");
    EXPECT_EQ(d.eNowAmt->text(), "800.00");
    EXPECT_EQ(SqlValue("select count(*) from aCashFlow"), "0") << "an adjustment books nothing";

    till.type(d.eRidAmt, "350");
    EXPECT_EQ(d.eRemainAmt->text(), "450.00");
    FailureShot(&d, QStringLiteral("w4_pos_handover"));
    t.dialogs.shown.clear();
    t.dialogs.answers = {IDNO};
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.texts(), (QStringList{"显示交班条吗？", "处理金额已加到流水帐"}));
    EXPECT_TRUE(d.ResultFlag);
    EXPECT_EQ(journal(), "1|1|零售营业额|350|0|350|王收银|交班前钱箱金额450.00元");
    EXPECT_EQ(DrawerCashText(), "450.00");
}

// The drawer's cash shows as money, whatever the till kept it as.
TEST(ShiftHandover, TheDrawerCashShowsWithTwoDecimals) {
    TestDatabase t;
    const struct { const char* kept; const char* shown; } cases[] = {
        {"700", "700.00"}, {"450.5", "450.50"}, {"1,200", "1200.00"}, {"", ""},
    };
    for (const auto& c : cases) {
        SetDrawerCash(c.kept);
        Till till;
        EXPECT_EQ(till.d.eNowAmt->text(), c.shown) << c.kept;
    }
    SetDrawerCash("");
    AddShiftCash(700);   // a sale paid in cash
    Till till;
    EXPECT_EQ(till.d.eNowAmt->text(), "700.00");
    FailureShot(&till.d, QStringLiteral("windows-drawer"));
}

// What stops a handover leaves the drawer cash and the journal as they were: a remainder below
// zero, Cancel at the slip's question, a booking the database refuses; without right WH the
// drawer cash cannot be corrected.
TEST(ShiftHandover, AStoppedHandoverLeavesDrawerAndJournalAsTheyWere) {
    TestDatabase t;
    SqlExec(t.db(), "CREATE EXCEPTION E_INJECTED 'injected failure'");
    SqlExec(t.db(), "CREATE TRIGGER T_INJECTED FOR aCashFlow BEFORE INSERT AS BEGIN "
                    "IF (NEW.Add_Amt = 777) THEN EXCEPTION E_INJECTED; END");
    const struct {
        const char* handed;
        QList<int> answers;
        const char* message;
    } cases[] = {
        {"900", {}, "余额不能为负数"},
        {"350", {IDCANCEL}, "显示交班条吗？"},
        {"777", {IDNO}, "injected failure"},
    };
    for (const auto& c : cases) {
        SetDrawerCash("800");
        t.dialogs.shown.clear();
        t.dialogs.answers = c.answers;
        Till till;
        till.type(till.d.eRidAmt, c.handed);
        QTest::mouseClick(till.d.btnOK, Qt::LeftButton);
        EXPECT_TRUE(t.dialogs.texts().join('|').contains(c.message)) << c.handed << ' ' << t.dialogs.texts().join('|').toStdString();
        EXPECT_FALSE(till.d.ResultFlag);
        EXPECT_TRUE(till.d.isVisible()) << "the dialog stays for another try";
        EXPECT_EQ(DrawerCashText(), "800") << c.handed;
        EXPECT_EQ(SqlValue("select count(*) from aCashFlow"), "0") << c.handed;
    }

    ASSERT_TRUE(ExecBound("insert into sGroup(Group_ID,Group_Name) values('C','收银组')"));
    ASSERT_TRUE(ExecBound("insert into sGroupPower(Group_ID,Function_ID) values('C','WG')"));
    Till till;
    CurOperator.OperatorID = "C01";
    CurOperator.GroupID = "C";
    t.dialogs.shown.clear();
    QTest::mouseClick(till.d.btnGoChange, Qt::LeftButton);
    EXPECT_FALSE(till.d.pChangeAmt->isVisible());
    EXPECT_EQ(t.dialogs.texts(), QStringList{"权限不够，请与超级管理员联系！"});
}

// 交班条 steps the main window's progress bar while the slip is written; the bar is gone by the
// time the slip opens, not left standing behind it.
TEST(ShiftHandover, TheSlipOpensWithNoProgressBarBehindIt) {
    TestDatabase t;
    DesktopRecorder desktop;
    std::unique_ptr<TMain_F> main(new TMain_F);
    main->show();
    SetDrawerCash("800");
    Till till;
    till.type(till.d.eRidAmt, "350");
    QStringList barAtOpening;
    desktop.whenOpened = [&] {
        barAtOpening << (main->SMProgressBar1->isVisible() ? QString::number(main->SMProgressBar1->value()) + '%' : QStringLiteral("hidden"));
    };
    QTest::mouseClick(till.d.btnPrnBar, Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.first().endsWith("交班条.txt"));
    EXPECT_EQ(barAtOpening, QStringList{"hidden"});
    EXPECT_FALSE(main->SMProgressBar1->isVisible());
    EXPECT_TRUE(till.d.btnPrnBar->isEnabled());
}
