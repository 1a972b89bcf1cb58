// Member management on a fresh embedded database: the top-up raises the card's total and
// balance with one history row, refuses empty, unknown and disabled cards, numbers its rows
// over every unit and touches only the current unit's card; 禁用/启用 follows the focused card;
// the history opens on the focused card; the card change carries top-ups and sales over to the
// new number.
#include "clients/card_change.h"
#include "clients/card_top_up.h"
#include "clients/member_query.h"
#include "config/config_services.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "tests/clients/list_rows.h"
#include "tests/purchase/query_rows.h"
#include "tests/clients/unit_desk.h"
#include "tests/shell/shell_fixture.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {
// The main window of an operator (LI) working in unit 01 on 2024-12-25.
class MemberTest : public ShellTest {
protected:
    // The operator name is set after ShowMainWindowAt, which loads the ADMIN operator. The top-up
    // test finds the name again in Input_Man of the history row.
    void SetUp() override {
        ShowMainWindowAt("01", QDate(2024, 12, 25));
        CurOperator.OperatorName = "LI";
    }
    // A member of a unit with its card and card state.
    static void member(const char* unit, const char* id, const char* card, const QVariant& status) {
        // Total and balance start at 0, so the amounts a test reads later come from its own
        // top-ups. The status is a QVariant so that a test can also store null in Card_Status.
        ASSERT_TRUE(ExecBound("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Leaguer_Card,Card_Status,"
                                     "CardAdd_Amt,CardRemain_Amt,Code_Status) values(?,?,?,'01',?,?,0,0,'使用')",
                                     {unit, id, QString(id) + "客户", card, status}));
    }
    // Opens the member list through its menu action, lets the pending events run and then looks
    // the form up among the main window's children. Returns null when no such form is open or it
    // is of another type, so callers assert on the result before using it.
    static TInsiderQry_F* open() {
        Main_F->Item("NInsiderQry")->trigger();
        QApplication::processEvents();
        QMdiSubWindow* sub = Main_F->FindOpenForm("InsiderQry_F");
        return sub ? qobject_cast<TInsiderQry_F*>(sub->widget()) : nullptr;
    }
    // Gives one "total|balance" text per matching row, so comparing with a one-element list also
    // proves that exactly one row matched. The casts drop the decimal places: 300.00 reads as 300.
    static QStringList card(const char* unit, const char* id) {
        return QueryRows(QStringLiteral("select cast(CardAdd_Amt as integer) || '|' || cast(CardRemain_Amt as integer) from aClient "
                                        "where ComUnit_ID='%1' and Client_ID='%2'")
                             .arg(unit, id));
    }
};
}  // namespace

// Quantities are shown whole: the card's discount keeps its places all the same.
TEST_F(MemberTest, ATopUpRaisesTheCardOfTheUnitAndKeepsItsDiscount) {
    // Set before the list and the dialog are created. A discount rounded to these places would
    // reach the history row as 1 instead of 0.95.
    SysPara.DigitNumOfNum = QStringLiteral("0");
    ApplyDigitFormats();
    member("01", "M1", "C0001", "Y");
    member("02", "M9", "C0001", "Y");   // the same number in another unit
    TInsiderQry_F* q = open();
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->btnInCash->isEnabled()) << "no member listed yet";
    q->bAppend->click();
    FocusRow(q, "Client_ID", "M1");
    // Answer and handler must both be in place before btnInCash is clicked: the click opens the
    // modal dialog and comes back only after the handler has pressed OK. IDYES answers the
    // question whether to refresh the list.
    t.dialogs.answers = {IDYES};
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TCardInAmt_F*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->eLeaguer_Card->text(), "C0001");
        EXPECT_EQ(d->eClient_Name->text(), "M1客户");
        d->eThisAdd_Amt->setText("300");
        d->eCard_Agio->setText("0.95");
        Screenshot(d, "member_top_up");
        d->btnOK->click();
    });
    q->btnInCash->click();
    EXPECT_EQ(Messages(), QStringList{"充值成功！要刷新数据吗？"});
    EXPECT_EQ(card("01", "M1"), QStringList{"300|300"});
    EXPECT_EQ(card("02", "M9"), QStringList{"0|0"}) << "the other unit's card of the same number";
    // One text per history row, so the single expected element also shows that one click books one
    // row.
    EXPECT_EQ(QueryRows("select ListNo || '|' || ComUnit_ID || '|' || Leaguer_Card || '|' || cast(ThisAdd_Amt as integer) || '|' || "
                        "cast(Card_Agio as numeric(5, 2)) || '|' || "
                        "Input_Man from aCardInAmt"),
              QStringList{"1|01|C0001|300|0.95|LI"});
    // The refresh reads the list anew; the focused row must again be M1, now with the balance just
    // paid in.
    EXPECT_EQ(q->FocusedText("CardRemain_Amt").toDouble(), 300) << "listed again at the member";
    Screenshot(q, "member_management");

    // The key counts over every unit.
    DBVarObj->CurComUnitID = "02";
    // This dialog is filled and confirmed directly, without a modal loop, so it needs no handler.
    // With the current unit switched to 02, the same number C0001 now stands for M9; IDNO declines
    // the refresh, as no list belongs to this dialog.
    TCardInAmt_F other;
    other.eLeaguer_Card->setText("C0001");
    other.eThisAdd_Amt->setText("50");
    t.dialogs.answers = {IDNO};
    other.btnOKClick();
    EXPECT_EQ(card("02", "M9"), QStringList{"50|50"});
    // The first top-up of unit 02 gets number 2, not 1, because unit 01 already used 1.
    EXPECT_EQ(QueryRows("select ListNo from aCardInAmt order by ListNo"), (QStringList{"1", "2"}));
}

TEST_F(MemberTest, ATopUpIsRefusedForAnEmptyUnknownOrDisabledCard) {
    member("01", "M1", "C0001", "N");
    // A null card status is refused with the same message as 'N'.
    member("01", "M2", "C0002", QVariant());
    member("02", "M3", "C0003", "Y");   // another unit's card
    const struct {
        const char* card;
        const char* message;
    } cases[] = {
        {"", "会员卡号不能为空！"},
        {"C0009", "会员卡号不正确！"},
        {"C0003", "会员卡号不正确！"},
        {"C0001", "此会员卡已禁用！"},
        {"C0002", "此会员卡已禁用！"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        TCardInAmt_F d;
        d.eLeaguer_Card->setText(c.card);
        // The amount is valid in every case, so the refusal can come from the card alone.
        d.eThisAdd_Amt->setText("100");
        d.btnOKClick();
        EXPECT_EQ(Messages(), QStringList{c.message}) << c.card;
        // Booked where the dialog's look no longer holds (the card changed at another station).
        if (!*c.card) continue;
        // The same card now goes straight to BookCardTopUp, past the dialog's own checks. The
        // refusal arrives as an SqlError out of RunSave and must carry the same text as the
        // dialog's; if nothing is thrown, the text stays empty and the comparison fails.
        QString refused;
        try {
            RunSave([&](SqlTransaction& tx) { BookCardTopUp(tx, CardTopUp{"01", c.card, 100, 1, "2024-12-25", "LI", ""}); });
        } catch (const SqlError& e) {
            refused = e.message;
        }
        EXPECT_EQ(refused, c.message) << c.card;
    }
    // Neither the five attempts through the dialog nor the four direct ones may leave a history
    // row or a changed balance behind.
    EXPECT_EQ(QueryRows("select count(*) from aCardInAmt"), QStringList{"0"});
    EXPECT_EQ(QueryRows("select sum(CardRemain_Amt) from aClient"), QStringList{"0"});

    // The member list refuses the disabled card before the dialog.
    TInsiderQry_F* q = open();
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    FocusRow(q, "Client_ID", "M1");
    // The messages of the cases above are dropped, so that the list's own refusal stands alone. No
    // modal handler is set, since the dialog is not meant to open.
    t.dialogs.shown.clear();
    q->btnInCash->click();
    EXPECT_EQ(Messages(), QStringList{"此卡已禁用！"});
}

TEST_F(MemberTest, DisablingAndEnablingFollowTheFocusedCard) {
    member("01", "M1", "C0001", "Y");
    member("01", "M2", "", "Y");   // no card number: only its own row changes
    // M3 shares the empty card number of M2. A change made by card number would therefore show up
    // here as M3N.
    member("01", "M3", "", "Y");
    TInsiderQry_F* q = open();
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    FocusRow(q, "Client_ID", "M2");
    EXPECT_EQ(q->btnStop->text(), "禁用&S");
    t.dialogs.answers = {IDYES};
    q->btnStop->click();
    EXPECT_EQ(Messages(), (QStringList{"确实要 [禁用] 当前的会员卡吗？ M2客户", "设置成功！"}));
    EXPECT_EQ(QueryRows("select Client_ID || Card_Status from aClient order by Client_ID"), (QStringList{"M1Y", "M2N", "M3Y"}));
    EXPECT_EQ(q->btnStop->text(), "启用&Y") << "back at the disabled card";
    // The caption follows the focus, not the last action: M1 is still enabled, so the button
    // offers to disable again. Going back to M2 then tests the opposite direction.
    FocusRow(q, "Client_ID", "M1");
    EXPECT_EQ(q->btnStop->text(), "禁用&S");
    FocusRow(q, "Client_ID", "M2");
    t.dialogs.answers = {IDYES};
    q->btnStop->click();
    EXPECT_EQ(QueryRows("select Client_ID || Card_Status from aClient order by Client_ID"), (QStringList{"M1Y", "M2Y", "M3Y"}));
}

TEST_F(MemberTest, TheHistoryOpensOnTheFocusedCardsTopUps) {
    member("01", "M1", "C0001", "Y");
    member("01", "M2", "C0002", "Y");
    // The three top-ups are numbered 1, 2 and 3 in the order of the loop, so C0001 owns 1 and 3
    // and C0002 owns 2.
    RunSave([](SqlTransaction& tx) {
        for (const char* c : {"C0001", "C0002", "C0001"})
            BookCardTopUp(tx, CardTopUp{"01", c, 100, 0.9, "2024-12-20", "LI", ""});
    });
    TInsiderQry_F* q = open();
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    FocusRow(q, "Client_ID", "M1");
    // Filled inside the handler while the history window is open and compared after the click has
    // returned, when that window has been closed.
    QStringList listed, all;
    OnNextModal([&](QWidget* w) {
        auto* h = qobject_cast<TCardInAmtQry_F*>(w);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->windowTitle(), "充值历史查询");
        for (int r = 0; r < h->dxDBGrid1->RecordCount(); ++r) listed << h->dxDBGrid1->Model()->Text(r, 0);
        // The query button drops the restriction to the focused card: the count goes from 2 to all
        // 3 rows.
        h->bAppend->click();
        all << QString::number(h->dxDBGrid1->RecordCount());
        h->close();
    });
    q->btnCardInAmtQry->click();
    EXPECT_EQ(listed, (QStringList{"1", "3"}));
    EXPECT_EQ(all, QStringList{"3"}) << "查询 lists the unit's top-ups";
}

TEST(CardTopUpText, TheSqlServerCallQuotesEveryValue) {
    // A quote inside a value is doubled, C'1 becoming 'C''1', and numbers are passed as quoted
    // text as well. The blanks at both ends are part of the expected text.
    EXPECT_EQ(CardTopUpSqlServerText(CardTopUp{"01", "C'1", 300, 0.95, "2024-12-25", "LI", "a'b"}),
              " exec P_aCardInAmt '0','01','C''1','300','0.95','2024-12-25','LI','a''b' ");
}

TEST_F(MemberTest, ACardChangeIsRefusedUntilBothNumbersAreRight) {
    member("01", "M1", "C0001", "Y");
    member("01", "M2", "C0002", "N");
    member("01", "M3", "C0003", "Y");
    const struct {
        const char* oldCard;
        const char* newCard;
        const char* message;
        bool atSave;   // refused again where the change is made (another station changed the card)
    } cases[] = {
        {"", "9001", "原会员卡号不能为空！", false},
        {"C0009", "9001", "原会员卡号不正确！", true},
        {"C0002", "9001", "原会员卡已禁用！", true},
        {"C0001", " ", "新会员卡号不能为空！", false},
        {"C0001", "C0003", "新会员卡号已存在，请输入别的号！", true},
    };
    // A new number made of a blank counts as empty. In the last two cases the old card is valid,
    // so the refusal can come from the new number alone.
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        TCardChange_F d;
        d.eLeaguer_Card->setText(c.oldCard);
        d.eLeaguerCardNew->setText(c.newCard);
        d.btnOKClick();
        EXPECT_EQ(Messages(), QStringList{c.message}) << c.oldCard << "→" << c.newCard;
        if (!c.atSave) continue;
        QString refused;
        try {
            // Calls the change itself, past the dialog, so the checks must hold inside the
            // transaction too. A change that went through would leave the text empty and fail the
            // comparison.
            RunSave([&](SqlTransaction& tx) { ChangeCardNumber(tx, "01", c.oldCard, c.newCard); });
        } catch (const SqlError& e) {
            refused = e.message;
        }
        EXPECT_EQ(refused, c.message) << c.oldCard << "→" << c.newCard;
    }
    // All three members keep their numbers after the dialog attempts and the direct ones.
    EXPECT_EQ(QueryRows("select Leaguer_Card from aClient order by Client_ID"), (QStringList{"C0001", "C0002", "C0003"}));
}

TEST_F(MemberTest, ACardChangeCarriesTheTopUpsAndSalesOfTheUnitToTheNewNumber) {
    member("01", "M1", "C0001", "Y");
    // M9 holds the old number in another unit and must keep it, together with its top-up.
    member("02", "M9", "C0001", "Y");
    member("02", "M8", "9001", "Y");   // the new number is another unit's: accepted
    // Top-up 1 belongs to unit 01 and top-up 2 to unit 02. The sale has two rows, so that a change
    // reaching just one row of a document would be noticed.
    RunSave([](SqlTransaction& tx) {
        BookCardTopUp(tx, CardTopUp{"01", "C0001", 200, 0.9, "2024-12-20", "LI", ""});
        BookCardTopUp(tx, CardTopUp{"02", "C0001", 100, 1, "2024-12-20", "LI", ""});
        for (int row : {1, 2})
            tx.Exec("insert into aOutMemo(ComUnit_ID,OutBase_No,Order_ID,RowNo,Client_ID2,Leaguer_Card) values('01','P1',?,?,'M1','C0001')",
                    {row, row});
    });
    TInsiderQry_F* q = open();
    ASSERT_NE(q, nullptr);
    q->bAppend->click();
    FocusRow(q, "Client_ID", "M1");
    // Prepared before the click on btnChange, which returns only once the handler has closed the
    // dialog; the answer is for the refresh question.
    t.dialogs.answers = {IDYES};
    OnNextModal([](QWidget* w) {
        auto* d = qobject_cast<TCardChange_F*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->eLeaguer_Card->text(), "C0001");
        QTest::keyClicks(d->eLeaguerCardNew, "9001");
        Screenshot(d, "member_card_change");
        d->btnOK->click();
    });
    q->btnChange->click();
    EXPECT_EQ(Messages(), QStringList{"换卡成功！要刷新数据吗？"});
    // Each text joins unit, member and card: "01M19001" is unit 01, member M1, card 9001.
    EXPECT_EQ(QueryRows("select ComUnit_ID || Client_ID || Leaguer_Card from aClient order by ComUnit_ID, Client_ID"),
              (QStringList{"01M19001", "02M89001", "02M9C0001"}));
    // Read as unit and card: top-up 1 moved to 9001, top-up 2 of unit 02 stayed at C0001.
    EXPECT_EQ(QueryRows("select ComUnit_ID || Leaguer_Card from aCardInAmt order by ListNo"), (QStringList{"019001", "02C0001"}));
    // Row number and card: rows 1 and 2 both carry 9001.
    EXPECT_EQ(QueryRows("select RowNo || Leaguer_Card from aOutMemo order by RowNo"), (QStringList{"19001", "29001"}));
    EXPECT_EQ(q->FocusedText("Leaguer_Card"), "9001") << "listed again at the member";
}
