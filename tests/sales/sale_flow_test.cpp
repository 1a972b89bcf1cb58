/*
 * Follows whole saves through SaveSaleDocument: the checkout window, the questions, the stored
 * rows, the drawer cash and the receipt. Replies and checkout keystrokes must be prepared before
 * the call, because the dialogs come up while it runs. It returns whether the document was saved
 * and hands back its number; the tests then read the tables, files and focus to see what a
 * completed or a stopped save left behind.
 */
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "sales/checkout.h"
#include "sales/sale_flow.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/test_database.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace sale_fixture;

namespace {
// Only prepares the action: the keys are typed when TPopCharge_F appears during a later
// SaveSaleDocument, so the values are captured by copy. selectAll makes cash replace what the
// field already holds. leave decides the outcome: Escape gives up, F5 pays.
void PayCash(const QString& cash, Qt::Key leave) {
    WhenShown<TPopCharge_F>([=](TPopCharge_F* d) {
        d->eAmt->selectAll();
        QTest::keyClicks(d->eAmt, cash);
        QTest::keyClick(d->eAmt, leave);
    });
}
double DrawerCash() { return StrToFloatSafe(ReadLineFile("NowCasherAmt.emd")); }
}  // namespace

TEST(SaleFlow, CheckoutDecidesWhatIsSavedAndCancelSavesNothing) {
    TestDatabase t;
    Shop s;
    SysPara.PopCashForm = "Y";
    SysPara.NonePopAmtView = "Y";
    SaleCheckFocus focus;
    QString no;

    TSaleDoc cancelled = Sale({Line(kG, 2, 17.75)});
    PayCash("20", Qt::Key_Escape);
    EXPECT_FALSE(SaveSaleDocument(nullptr, cancelled, false, focus, no));
    EXPECT_EQ(Count("aOutMemo"), 0);

    TSaleDoc d = Sale({Line(kG, 2, 17.75)});
    // Due is 2 x 17.75 = 35.5 and 20 is paid, so the sale is 15.5 short. Yes stores it with mode 0
    // and the 20 actually received.
    t.dialogs.answers = {IDYES};
    PayCash("20", Qt::Key_F5);
    ASSERT_TRUE(SaveSaleDocument(nullptr, d, false, focus, no)) << t.dialogs.texts().join('|').toStdString();
    // The list covers both calls, so it also shows that cancelling asked nothing.
    EXPECT_EQ(t.dialogs.texts(), QStringList{"少收了钱，付款方式将改为 [欠款]，保存吗？"});
    EXPECT_EQ(Value("select AmtMode_ID from aOutMemo where OutBase_No=? and RowNo=1", {no}).toInt(), 0);
    EXPECT_DOUBLE_EQ(Value("select OReal_Amt from aOutMemo where OutBase_No=? and RowNo=1", {no}).toDouble(), 20);
    EXPECT_EQ(DBVarObj->ReadAPara("Prn", "LastOutBase_No", ""), no);
}

TEST(SaleFlow, DrawerCashFollowsCommittedSalesOnly) {
    TestDatabase t;
    Shop s;
    SaleCheckFocus focus;
    QString no;

    // A failure in the middle (the database refuses line 60) writes no drawer cash.
    SqlExec(t.db(), "CREATE EXCEPTION E_INJECTED 'injected failure'");
    SqlExec(t.db(), "CREATE TRIGGER T_INJECTED FOR aOutMemo BEFORE INSERT AS BEGIN "
                    "IF (NEW.Row_Remark = 'line 60') THEN EXCEPTION E_INJECTED; END");
    QList<TSaleLine> lines;
    for (int i = 1; i <= 120; ++i) lines << Line(i % 2 ? kG : kV, 0.1, 1);
    lines[59].rowRemark = "line 60";
    TSaleDoc failing = Sale(lines);
    EXPECT_FALSE(SaveSaleDocument(nullptr, failing, true, focus, no));
    EXPECT_FALSE(QFile::exists(AppSetup.AppPath + "NowCasherAmt.emd"));
    EXPECT_EQ(failing.lines.size(), 120) << "the document keeps its lines";
    EXPECT_EQ(Count("aOutMemo"), 0);
    EXPECT_TRUE(t.dialogs.texts().join('|').contains("injected failure")) << t.dialogs.texts().join('|').toStdString();
    t.dialogs.shown.clear();

    TSaleDoc card = Sale({Line(kV, 10, 15)}, "m001");
    card.amtMode = "-1";
    ASSERT_TRUE(SaveSaleDocument(nullptr, card, true, focus, no)) << t.dialogs.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(DrawerCash(), 150);

    // The first save put 150 on a card holding 200. The change to 10 at 12 makes 120: the drawer
    // drops by 30 to 120, and the card ends at 200 - 120 = 80 because the earlier 150 no longer
    // counts.
    TSaleDoc changed = Reopen(no);
    changed.realAmt = "120";
    changed.shouldAmt = "120";
    changed.lines[0].unitPrice = "12";
    ASSERT_TRUE(SaveSaleDocument(nullptr, changed, true, focus, no)) << t.dialogs.texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(DrawerCash(), 120);
    EXPECT_DOUBLE_EQ(CardRemain("m001"), 80);
}

TEST(SaleFlow, ReceiptAfterSaveGoesToThePortWithTheKick) {
    TestDatabase t;
    Shop s;
    CurOperator.OperatorID = "ADMIN";
    SysPara.PrintPOSAfterSave = "Y";
    SysPara.PosCopys = "1";
    // Both ports are one ordinary file in the test's home, so that what was sent can be read back
    // and the kick checked to come last.
    SysPara.LPTPort = SysPara.CashBoxPort = t.home() + "/lp0";
    TSaleDoc d = Sale({Line(kG, 3, 12.5)});
    d.cash = "40";
    d.change = "2.50";
    SaleCheckFocus focus;
    QString no;
    ASSERT_TRUE(SaveSaleDocument(nullptr, d, true, focus, no)) << t.dialogs.texts().join('|').toStdString();
    QFile port(SysPara.LPTPort);
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    const QByteArray out = port.readAll();
    EXPECT_TRUE(out.contains(no.toLatin1()));
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    EXPECT_TRUE(out.endsWith(QByteArray("\x1b\x70\x00\x12\x16\r\n\r\n", 9)));
}

// A saved sale under the audit state the auditor chose: passing it is confirmed first (No saves
// nothing and leaves the window to save again), 不通过 needs no word, 未审核 in the audit window
// asks for a state; without audit the letter is 'D' and nobody is asked.
TEST(SaleFlow, TheAuditStateChosenDecidesTheQuestionAndTheLetter) {
    const QString pass = "确认要审核通过吗？\r\n提示：审核通过后的单据将不能再审核和修改！\r\n"
                         "如需更正审核通过后的单据，可新建一个相反数量的单据进行冲回！";
    const struct {
        const char* what;
        const char* needAudit;
        const char* choice;
        bool auditCaption;
        int answer;
        QStringList dialogs;
        bool saved;
        const char* state;   // stored afterwards
        double outNum;       // taken from the older batch afterwards
        const char* field;   // where the cursor goes
    } cases[] = {
        {"通过, No", "Y", "V", false, IDNO, {pass}, false, "I", 0, ""},
        {"通过, Yes", "Y", "V", false, IDYES, {pass}, true, "V", 3, ""},
        {"不通过", "Y", "U", false, IDYES, {}, true, "U", 0, ""},
        {"未审核 in the audit window", "Y", "I", true, IDYES, {"请选择审核状态！"}, false, "I", 0, "eAudit_State"},
        {"未审核 elsewhere", "Y", "I", false, IDYES, {}, true, "I", 0, ""},
        {"without audit", "N", "", false, IDYES, {}, true, "D", 3, ""},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        Shop s;
        Para("NeedAudit", c.needAudit);
        const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 9.5)}));
        TSaleDoc d = Reopen(no);
        d.auditShown = true;
        d.auditChoice = c.choice;
        d.auditMan = "审核员";
        d.auditCaption = c.auditCaption;
        // The new remark tells whether the second save happened: it must still be empty where the
        // save was stopped.
        d.remark = "改过";
        t.dialogs.answers = {c.answer};
        SaleCheckFocus focus;
        QString savedNo;
        EXPECT_EQ(SaveSaleDocument(nullptr, d, false, focus, savedNo), c.saved) << c.what;
        EXPECT_EQ(t.dialogs.texts(), c.dialogs) << c.what;
        EXPECT_EQ(Value("select Audit_State from aOutMemo where OutBase_No=?", {no}).toString().trimmed(), c.state) << c.what;
        EXPECT_EQ(Value("select OutRemark from aOutMemo where OutBase_No=?", {no}).toString(), c.saved ? "改过" : "") << c.what;
        EXPECT_EQ(stock_fixture::OutNum(s.g1), c.outNum) << c.what;
        EXPECT_EQ(Value("select count(*) from aShouldGet where OutListNo=?", {no}).toInt(), c.outNum > 0 ? 1 : 0) << c.what;
        EXPECT_EQ(focus.field, c.field) << c.what;
        EXPECT_FALSE(focus.closeWindow) << c.what;
    }
}
