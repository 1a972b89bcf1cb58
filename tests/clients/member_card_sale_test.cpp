// The member card in the sales window on a fresh embedded database: the card typed brings its
// member, the discount of its newest top-up that added money with a discount, payment by the
// card and the member line, and the sale paid by it lowers its balance; a card without such a
// top-up or without a member, and a disabled card at the save; the sale's points group.
#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace sale_fixture;

namespace {
const char* const kVBar = "6923456789029";

class MemberCardSaleTest : public ShellTest {
protected:
    void SetUp() override {
        shop_ = OpenSalesUnit(QDate(2024, 5, 20));
        SysPara.ScanBar = QStringLiteral("Y");
        SysPara.ViewSeller = QStringLiteral("Y");
        ExecBound("update aMaterial set Retail_Price=20, Bar_No=?, M_Abbr='X' where Material_ID=?", {kVBar, kV});
        // 王芳's card holds 300; 李强's card has top-ups without a discount only.
        ExecBound("update aClient set CardAdd_Amt=300,CardRemain_Amt=300,Sex='女',C_Seller='小刘',Mobile='13900000000' "
                         "where Client_ID='m001'");
        AddClient(QStringLiteral("c002"), QStringLiteral("李强"), 50);
        const struct {
            const char* unit;
            const char* card;
            const char* date;
            double amount, agio;
        } topUps[] = {
            {"1", "Cm001", "2024-01-10", 100, 0.9},    // booked earlier the same day
            {"1", "Cm001", "2024-01-10", 300, 0.95},
            {"1", "Cm001", "2024-02-10", 100, 0},      // no discount: never the card's terms
            {"1", "Cm001", "2024-03-10", -100, 0.8},   // money taken back: neither
            {"2", "Cm001", "2024-04-10", 100, 0.7},    // another unit's card of the number
            {"1", "Cc002", "2024-01-10", 50, 0},
        };
        int no = 0;
        for (const auto& u : topUps)
            ExecBound("insert into aCardInAmt(ComUnit_ID,ListNo,Leaguer_Card,ThisAdd_Amt,Card_Agio,Input_Date) "
                             "values(?,?,?,?,?,?)",
                             {u.unit, ++no, u.card, u.amount, u.agio, u.date});
    }
    TOutMemo_F* open() {
        w_.reset(OpenOutMemo('N'));
        w_->resize(1024, 720);
        w_->show();
        return w_.get();
    }
    void typeCard(const QString& card) {
        w_->eLeaguer_Card->clear();
        w_->eLeaguer_Card->setFocus();
        QTest::keyClicks(w_->eLeaguer_Card, card);
    }
    // A barcode scanned into the next row, as the till's scanner types it.
    void scan(const char* bar) {
        w_->StringGrid1->setFocus();
        QTest::keyClicks(w_->StringGrid1, bar);
        QTest::keyClick(w_->StringGrid1, Qt::Key_Return);
    }
    void setQty(int row, const char* quantity) {
        const QModelIndex i = w_->StringGrid1->model()->index(row - 1, w_->col(iNum) - 1);
        QTest::mouseClick(w_->StringGrid1->viewport(), Qt::LeftButton, {}, w_->StringGrid1->visualRect(i).center());
        while (!w_->StringGrid1->Cells(w_->col(iNum), row).isEmpty()) QTest::keyClick(w_->StringGrid1, Qt::Key_Backspace);
        QTest::keyClicks(w_->StringGrid1, quantity);
    }
    void sellFive() {
        scan(kVBar);
        setQty(1, "5");
    }
    QString rowPoints(int rows) const {
        QStringList points;
        for (int r = 1; r <= rows; ++r) points << w_->StringGrid1->Cells(w_->col(iScore), r);
        return points.join('|');
    }

    std::unique_ptr<Shop> shop_;
    std::unique_ptr<TOutMemo_F> w_;
};
}  // namespace

TEST_F(MemberCardSaleTest, TheTypedCardBringsItsTermsAndTheSalePaysFromItsBalance) {
    TOutMemo_F* w = open();
    typeCard("Cm001");
    EXPECT_EQ(w->eClientType_ID->text(), "01");
    EXPECT_EQ(w->eClient_ID2->text(), "m001");
    EXPECT_EQ(w->eClient_Name->text(), "王芳");
    EXPECT_EQ(w->eCo_Seller->text(), "小刘");
    EXPECT_EQ(w->eTotalOut_Agio->text(), "0.95") << "the newest top-up that added money with a discount";
    EXPECT_EQ(w->eAmtMode_ID->text(), "-1");
    EXPECT_EQ(w->lReturnHint->text(), "女 年龄未知 卡内余额:300.00 电话:0571-1234 13900000000");
    EXPECT_TRUE(w->lReturnHint->isVisible());
    QTest::keyClick(w->eLeaguer_Card, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->eCo_Seller) << "Enter moves on to the salesperson";

    sellFive();
    EXPECT_EQ(w->StringGrid1->Cells(w->col(iAgio), 1), "0.95");
    EXPECT_EQ(w->eOShould_Amt->text(), "95.00");
    Screenshot(w, "member_card_sale");
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    EXPECT_DOUBLE_EQ(CardRemain("m001"), 205);
    // The next document starts without the card, and without its member line.
    EXPECT_EQ(w->ActionCode, 'A');
    EXPECT_TRUE(w->eLeaguer_Card->text().isEmpty());
    EXPECT_FALSE(w->lReturnHint->isVisible());
    EXPECT_FALSE(w->lReturnHint->text().contains("卡内余额"));
}

TEST_F(MemberCardSaleTest, ACardWithoutTermsOrWithoutAMemberChangesOnlyWhatItBrings) {
    TOutMemo_F* w = open();
    w->eTotalOut_Agio->setText("1.0");
    w->eAmtMode_ID->setText("1");
    typeCard("Cc002");
    EXPECT_EQ(w->eClient_ID2->text(), "c002");
    EXPECT_EQ(w->eTotalOut_Agio->text(), "1.0") << "no top-up with a discount";
    EXPECT_EQ(w->eAmtMode_ID->text(), "1");
    EXPECT_FALSE(w->lReturnHint->isVisible());

    typeCard("C9");
    for (QLineEdit* e : {static_cast<QLineEdit*>(w->eClientType_ID), static_cast<QLineEdit*>(w->eClient_ID2),
                         static_cast<QLineEdit*>(w->eCo_Seller)})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_EQ(w->eClient_Name->text(), "");
}

TEST_F(MemberCardSaleTest, ADisabledCardDoesNotPay) {
    ExecBound("update aClient set Card_Status='N' where Client_ID='m001'");
    TOutMemo_F* w = open();
    typeCard("Cm001");
    sellFive();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{"此客户的会员卡已被禁用！在会员管理中可以对会员卡状态进行设置。"});
    EXPECT_DOUBLE_EQ(CardRemain("m001"), 300);
}

// The points group: the manual points and the points spent balance the document, the member's
// earlier balances (上期结余, after 积分查询) add up to 累计结余分, and the save keeps the seven
// saved fields on the first row, which the reopened document shows again without the member's
// balances.
TEST_F(MemberCardSaleTest, ThePointsGroupBalancesTheDocumentAndTheSaveKeepsItsPoints) {
    ExecBound("insert into aOutMemo(ComUnit_ID,OutBase_No,Order_ID,RowNo,Client_ID2,Material_ID,PerOut_Num,Balance_Integral) "
                     "values('1','XS-OLD',900,1,'m001',?,1,40)",
                     {kV});
    TOutMemo_F* w = open();
    EXPECT_FALSE(w->btnScoreClear->isEnabled()) << "no client yet";
    typeCard("Cm001");
    EXPECT_TRUE(w->btnScoreClear->isEnabled());
    sellFive();
    EXPECT_EQ(w->eIndividual_Integral->text(), "95.00") << "the rows' points";
    const auto type = [](QLineEdit* e, const char* keys) {
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, QLatin1String(keys));
    };
    type(w->eProduct_AddCent, "1a0");   // a letter is refused
    type(w->eEnlist_AddCent, "5");
    type(w->eIntegral_Consume, "20");
    EXPECT_EQ(w->eProduct_AddCent->text(), "10");
    EXPECT_EQ(w->eBalance_Integral->text(), "90.00");
    QTest::keyClick(w->eIntegral_Consume, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->eOReal_Amt) << "from the points spent on to the amount received";

    QTimer::singleShot(0, [] {
        if (QWidget* query = QApplication::activeModalWidget()) query->close();
    });
    w->btnScoreQry->click();
    EXPECT_EQ(w->eBeginBalance->text(), "40.00");
    EXPECT_EQ(w->eEndBalance->text(), "130.00");
    Screenshot(w, "sale_points");

    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    const QString no = Value("select OutBase_No from aOutMemo where ComUnit_ID='1' and OutBase_No<>'XS-OLD' and RowNo=1").toString();
    const char* const columns[] = {"Individual_Integral", "Product_AddCent", "Enlist_AddCent", "Halve_Enjoyment", "Other_AddCent",
                                   "Integral_Consume", "Balance_Integral"};
    const double saved[] = {95, 10, 5, 0, 0, 20, 90};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(Value(QString("select %1 from aOutMemo where ComUnit_ID='1' and OutBase_No=? and RowNo=1").arg(columns[i]), {no}).toDouble(),
                         saved[i])
            << columns[i];

    QStringList shown;
    bool balancesShown = true;
    QTimer::singleShot(0, [&] {
        auto* reopened = qobject_cast<TOutMemo_F*>(QApplication::activeModalWidget());
        if (!reopened) return;
        for (QLineEdit* e : reopened->ScoreFields().mid(0, 7)) shown << e->text();
        balancesShown = reopened->eBeginBalance->isVisibleTo(reopened) || reopened->eEndBalance->isVisibleTo(reopened);
        reopened->close();
    });
    ReopenDocument(QStringLiteral("ReopenOutMemo"), 'B', no, QStringLiteral("浏览出库单"));
    EXPECT_EQ(shown.join('|'), "95.00|10.00|5.00|0.00|0.00|20.00|90.00");
    EXPECT_FALSE(balancesShown);
}

// 积分清零 in the sale clears the member's points as the clearing service does, after its
// question, and 上期结余 follows; answered No nothing changes.
TEST_F(MemberCardSaleTest, ClearingPointsInTheSaleZeroesTheMembersBalance) {
    ExecBound("insert into aOutMemo(ComUnit_ID,OutBase_No,Order_ID,RowNo,Client_ID2,Material_ID,PerOut_Num,Balance_Integral) "
                     "values('1','XS-OLD',900,1,'m001',?,1,40)",
                     {kV});
    TOutMemo_F* w = open();
    typeCard("Cm001");
    t.dialogs.answers = {IDNO};
    w->btnScoreClear->click();
    EXPECT_DOUBLE_EQ(Value("select sum(Balance_Integral) from aOutMemo where Client_ID2='m001'").toDouble(), 40);
    t.dialogs.answers = {IDYES};
    w->btnScoreClear->click();
    EXPECT_DOUBLE_EQ(Value("select sum(Balance_Integral) from aOutMemo where Client_ID2='m001'").toDouble(), 0);
    EXPECT_EQ(w->eBeginBalance->text(), "0.00");
    EXPECT_EQ(Messages().last(), " 客户编号为m001的积分清零成功！");
}

// Points per goods: yuan per point (G: 2), else points per unit scaled by the discount (V: 2);
// 设置 of the total discount gives every row its points again at the new discount.
TEST_F(MemberCardSaleTest, RowPointsFollowEachGoodsRuleAndTheTotalDiscount) {
    SysPara.EverySRate = QStringLiteral("Y");
    ExecBound("update aMaterial set Mate_ScoreFix=2 where Material_ID=?", {kV});
    ExecBound("update aMaterial set Retail_Price=10, Bar_No='6923456789012', M_Abbr='X', Mate_ScoreRate=2 where Material_ID=?", {kG});
    TOutMemo_F* w = open();
    scan(kVBar);
    scan("6923456789012");
    setQty(1, "3");
    EXPECT_EQ(rowPoints(2), "6.00|5.00");
    w->eTotalOut_Agio->setFocus();
    w->eTotalOut_Agio->clear();
    QTest::keyClicks(w->eTotalOut_Agio, "0.9");
    t.dialogs.answers = {IDYES};
    w->btnAgio->click();
    EXPECT_EQ(t.dialogs.texts().value(0), "当前单据的所有折扣都将被设置为0.9，继续吗？");
    EXPECT_EQ(rowPoints(2), "5.40|4.50");
    EXPECT_EQ(w->eIndividual_Integral->text(), "9.90");
}
