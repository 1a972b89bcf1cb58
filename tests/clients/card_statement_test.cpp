// 客户消费明细表 on a fresh embedded database: the client's sales of the range by day and goods
// with the card's real balance after each line (only sales the card paid lower it, top-ups
// raise it on their day), the refusals, and the balances worked out on their own.
#include "clients/card_statement.h"

#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "shell/shell_services.h"
#include "tests/core/business_rows.h"
#include "tests/clients/unit_desk.h"
#include "tests/shell/shell_fixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {
class CardStatementTest : public ShellTest {
protected:
    void SetUp() override {
        ShowMainWindowAt("01", QDate(2024, 3, 20));
        DBVarObj->CurComUnitName = "总店";
        // 300 on 03-01, 50 by card on 03-02, 100 more on 03-03, 30 in cash on 03-04, 20 by card on 03-05.
        ExecBound("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Leaguer_Card,Card_Status,CardAdd_Amt,"
                         "CardRemain_Amt) values('01','M1','王芳','01','C01','Y',400,330)");
        int list = 0;
        for (const auto& [date, amount] : {std::pair{"2024-03-01", 300}, std::pair{"2024-03-03", 100}})
            InsertRow(MainDatabase(), "aCardInAmt", {{"ListNo", ++list}, {"ComUnit_ID", "01"}, {"Leaguer_Card", "C01"},
                                                     {"ThisAdd_Amt", amount}, {"Card_Agio", 0.95}, {"Input_Date", date}});
        const struct {
            const char* no;
            const char* date;
            const char* goods;
            double amount;
            const char* mode;
        } sales[] = {{"X1", "2024-03-02", "阿莫西林", 50, "-1"}, {"X2", "2024-03-04", "板蓝根", 30, "1"}, {"X3", "2024-03-05", "维C", 20, "-1"}};
        int order = 0;
        for (const auto& s : sales)
            InsertRow(MainDatabase(), "aMaterial", {{"Material_ID", QString("G") + s.no}, {"Material_Name", s.goods}});
        for (const auto& s : sales)
            InsertRow(MainDatabase(), "aOutMemo",
                      {{"ComUnit_ID", "01"}, {"OutBase_No", s.no}, {"Order_ID", ++order}, {"RowNo", 1}, {"Client_ID2", "M1"},
                       {"Material_ID", QString("G") + s.no}, {"PerOut_Num", 1}, {"Out_UnitPrice", s.amount},
                       {"PerOut_Date", s.date}, {"AmtMode_ID", s.mode}, {"oBillType_ID", 1}, {"Co_Seller", "小刘"}});
    }
    static TQryClientCardMemo_F* open() {
        OpenFunctionWindow("OpenQryClientCardMemo", Main_F);
        QMdiSubWindow* sub = Main_F->FindOpenForm("QryClientCardMemo_F");
        return sub ? qobject_cast<TQryClientCardMemo_F*>(sub->widget()) : nullptr;
    }
    static QStringList line(TQryClientCardMemo_F* w, int row) {
        QStringList cells;
        for (int c = 1; c <= 7; ++c) cells << w->StringGrid1->Cells(c, row);
        return cells;
    }
};
}  // namespace

TEST_F(CardStatementTest, TheBalanceAfterEachLineIsTheCardsRealOne) {
    TQryClientCardMemo_F* w = open();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->eLeaguer_Card, "C01");
    EXPECT_EQ(w->eClient_ID->text(), "M1");
    EXPECT_EQ(w->eClient_Name->text(), "王芳");
    w->eStartDate->setDate(QDate(2024, 3, 1));
    w->eEndDate->setDate(QDate(2024, 3, 4));
    QTest::keyClick(w->eLeaguer_Card, Qt::Key_Return);
    EXPECT_EQ(line(w, 1), (QStringList{"2024-03-02", "GX1", "阿莫西林", "小刘", "50", "250.00", ""}));
    EXPECT_EQ(line(w, 2), (QStringList{"2024-03-04", "GX2", "板蓝根", "小刘", "30", "350.00", ""}));
    EXPECT_EQ(w->StringGrid1->RowCount(), 3);
    EXPECT_EQ(w->pSubTitle->text(), "客户姓名:王芳 会员卡号：C01 统计日期：2024-03-01 至 2024-03-04");
    EXPECT_EQ(w->pFooter->text(), "卡内现有余额：  330.00           总店");
    Screenshot(w, "card_statement");
}

TEST_F(CardStatementTest, ItRefusesAnEmptyClientAndAReversedRange) {
    TQryClientCardMemo_F* w = open();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w->eLeaguer_Card, "C09");
    EXPECT_EQ(w->eClient_ID->text(), "") << "a card of no client of the unit";
    w->btnOK->click();
    w->eLeaguer_Card->setText("C01");
    w->eStartDate->setDate(QDate(2024, 3, 5));
    w->eEndDate->setDate(QDate(2024, 3, 4));
    w->btnOK->click();
    EXPECT_EQ(Messages(), (QStringList{"客户不能为空！", "起始日期不能大于截至日期！"}));
    EXPECT_EQ(w->StringGrid1->Cells(1, 1), "");
    EXPECT_TRUE(w->btnOK->isEnabled());
}

// Backwards from the balance now: the card's later payments come back, the later top-ups go.
TEST(CardStatementBalances, WorkedOutBackwardsFromTheBalanceNow) {
    const auto day = [](int d) { return QDate(2024, 3, d); };
    QList<CardStatementLine> lines(3);
    lines[0] = {day(2), "", "", "", "", 50, true};
    lines[1] = {day(2), "", "", "", "", 10, false};
    lines[2] = {day(6), "", "", "", "", -20, true};   // a return paid back onto the card
    WorkOutCardBalances(lines, 400, 40, {{day(4), 100}, {day(6), 30}, {day(9), 70}});
    EXPECT_DOUBLE_EQ(lines[2].balance, 370);   // 400 + 40 paid later - 70 topped up later
    // Before the return 350; before the top-ups of the 4th and the 6th (ahead of that day's sales) 220.
    EXPECT_DOUBLE_EQ(lines[1].balance, 220);
    EXPECT_DOUBLE_EQ(lines[0].balance, 220) << "a cash sale leaves the card alone";
}
