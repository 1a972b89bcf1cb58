// The member card in the sales window on a fresh embedded database: the card typed brings its
// member, the discount of its newest top-up that added money with a discount, payment by the
// card and the member line, and the sale paid by it lowers its balance; a card without such a
// top-up or without a member, and a disabled card at the save.
#include "common/button_edit.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace sale_fixture;

namespace {
const char* const kVBar = "6923456789029";

class MemberCardSaleTest : public ShellTest {
protected:
    void SetUp() override {
        MVars->ExecBound("delete from cComUnit");
        MVars->ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,OutBase_Fmt) values('1','总店','XS;YYMM-00001')");
        shop_ = std::make_unique<Shop>();
        DBVarObj->LoadNumberFormats();
        MVars->LogDate = QDate(2024, 5, 20);
        MVars->LogDateText = QStringLiteral("2024-05-20");
        DBVarObj->LoadOperator("ADMIN");
        CurOperator.OperatorName = QStringLiteral("张三");
        SysPara.ScanBar = QStringLiteral("Y");
        SysPara.DigitNumOfNum = QStringLiteral("0");
        SysPara.ViewSeller = QStringLiteral("Y");
        MVars->ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,'主仓库')");
        MVars->ExecBound("update aMaterial set Retail_Price=20, Bar_No=?, M_Abbr='X' where Material_ID=?", {kVBar, kV});
        // 王芳's card holds 300; 李强's card has top-ups without a discount only.
        MVars->ExecBound("update aClient set CardAdd_Amt=300,CardRemain_Amt=300,Sex='女',C_Seller='小刘',Mobile='13900000000' "
                         "where Client_ID='m001'");
        AddClient(QStringLiteral("c002"), QStringLiteral("李强"), 50);
        const struct {
            const char* unit;
            const char* card;
            const char* date;
            double amount, agio;
        } topUps[] = {
            {"1", "Cm001", "2024-01-10", 300, 0.95},
            {"1", "Cm001", "2024-02-10", 100, 0},      // no discount: never the card's terms
            {"1", "Cm001", "2024-03-10", -100, 0.8},   // money taken back: neither
            {"2", "Cm001", "2024-04-10", 100, 0.7},    // another unit's card of the number
            {"1", "Cc002", "2024-01-10", 50, 0},
        };
        int no = 0;
        for (const auto& u : topUps)
            MVars->ExecBound("insert into aCardInAmt(ComUnit_ID,ListNo,Leaguer_Card,ThisAdd_Amt,Card_Agio,Input_Date) "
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
    void sellFive() {
        w_->StringGrid1->setFocus();
        QTest::keyClicks(w_->StringGrid1, kVBar);
        QTest::keyClick(w_->StringGrid1, Qt::Key_Return);
        const QModelIndex i = w_->StringGrid1->model()->index(0, w_->col(iNum) - 1);
        QTest::mouseClick(w_->StringGrid1->viewport(), Qt::LeftButton, {}, w_->StringGrid1->visualRect(i).center());
        while (!w_->StringGrid1->Cells(w_->col(iNum), 1).isEmpty()) QTest::keyClick(w_->StringGrid1, Qt::Key_Backspace);
        QTest::keyClicks(w_->StringGrid1, "5");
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
    MVars->ExecBound("update aClient set Card_Status='N' where Client_ID='m001'");
    TOutMemo_F* w = open();
    typeCard("Cm001");
    sellFive();
    QTest::keyClick(w->StringGrid1, Qt::Key_F5);
    EXPECT_EQ(Messages(), QStringList{"此客户的会员卡已被禁用！在会员管理中可以对会员卡状态进行设置。"});
    EXPECT_DOUBLE_EQ(CardRemain("m001"), 300);
}
