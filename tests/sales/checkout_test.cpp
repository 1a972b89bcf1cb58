/*
 * Drives the charge dialog through the real ShowChargeDialog and checks what comes back in the
 * ChargeFields handed to it and which messages were put up. The dialog holds the caller until it
 * closes, so each of these tests hands its key strokes to WhenShown first and then opens the
 * dialog. Answers to questions are queued in the TestDatabase before that, and the texts asked are
 * read from it afterwards. The last test builds the two windows directly and only looks at how
 * they show their amounts.
 */
#include "core/dbvar.h"
#include "core/mvars.h"
#include "platform/dialog_host.h"
#include "sales/checkout.h"
#include "tests/common/modal_driver.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Types the cash into the dialog and leaves it with the key given.
void TypeCash(const QString& cash, Qt::Key leave, QString* changeSeen = nullptr) {
    // The lambda copies its arguments because TypeCash returns before the dialog appears; the
    // string behind changeSeen must therefore outlive the ShowChargeDialog call.
    WhenShown<TPopCharge_F>([=](TPopCharge_F* d) {
        d->eAmt->clear();
        d->eAmt->setFocus();
        QTest::keyClicks(d->eAmt, cash);
        // The change is read before the leaving key is pressed, as that key may close the dialog.
        if (changeSeen) *changeSeen = d->eChange->text();
        QTest::keyClick(d->eAmt, leave);
    });
}
}  // namespace

TEST(Checkout, CashDecidesTheModeAndTheAmountReceived) {
    // Cash of 20 on 35.50 gives 20 − 35.50 = −15.50 and a question: Yes moves the mode to 0 and
    // the received amount to 20, No leaves both as they were passed in. Cash equal to the total
    // asks nothing, for a refund of −25.00 too.
    const struct {
        const char* total;
        const char* cash;
        int answer;            // to the question, when one is asked
        bool accepted;
        const char* change;
        const char* mode;
        const char* real;
        QStringList asked;
    } cases[] = {
        {"35.50", "20", IDYES, true, "-15.50", "0", "20", {"少收了钱，付款方式将改为 [欠款]，保存吗？"}},
        {"35.50", "20", IDNO, false, "-15.50", "1", "35.50", {"少收了钱，付款方式将改为 [欠款]，保存吗？"}},
        {"35.50", "0", IDYES, true, "-35.50", "5", "0", {"收现0，付款方式将改为 [未付款]，保存吗？"}},
        {"-25.00", "-25", IDYES, true, "0.00", "1", "-25", {}},
        {"58.60", "58.6", IDYES, true, "0.00", "1", "58.6", {}},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        // Queued for every case, though only short cash uses it up.
        t.dialogs.answers = {c.answer};
        ChargeFields f{"1", "", c.total, "", "", c.total};
        QString change;
        TypeCash(c.cash, Qt::Key_F5, &change);
        EXPECT_EQ(ShowChargeDialog(nullptr, f, false), c.accepted) << c.cash;
        EXPECT_EQ(change, c.change) << c.cash;
        EXPECT_EQ(t.dialogs.texts(), c.asked) << c.cash;
        EXPECT_EQ(f.amtMode, c.mode) << c.cash;
        // The typed text is what comes back: 58.6, not the 58.60 the field started with.
        EXPECT_EQ(f.realAmt, c.real) << c.cash;
    }
}

namespace checkout_test {
// The amount format of a login, for one test.
struct LoginAmountFormat {
    // The old format is kept before the body overwrites it, so the destructor can put it back at
    // the end of each case.
    LoginAmountFormat() : before(MVars->AmtFormat) { MVars->AmtFormat = QStringLiteral("######0.00"); }
    ~LoginAmountFormat() { MVars->AmtFormat = before; }
    QString before;
};
}  // namespace checkout_test

// Cash with more whole digits than the amount format holds is no cash (a barcode scanned into
// 收现): told, the cursor back on it with the text selected for the next try, nothing accepted.
// Up to that bound it pays as any other amount.
TEST(Checkout, CashBeyondWhatAnAmountHoldsIsRefused) {
    // The format has seven places before the point, so 10000000 is one digit too long with or
    // without a minus, while 9999999.99 passes with 9999999.99 − 35.50 = 9999964.49 as change.
    const struct {
        const char* total;
        const char* cash;
        bool accepted;
        const char* change;
        const char* told;
    } cases[] = {
        {"35.50", "6900000000002", false, "", "收现金额6900000000002超出范围，金额最多7位整数，请重新输入！"},
        {"35.50", "10000000", false, "", "收现金额10000000超出范围，金额最多7位整数，请重新输入！"},
        {"-25.00", "-10000000", false, "", "收现金额-10000000超出范围，金额最多7位整数，请重新输入！"},
        {"35.50", "9999999.99", true, "9999964.49", nullptr},
        {"35.50", "100", true, "64.50", nullptr},
    };
    for (const auto& c : cases) {
        TestDatabase t;
        const checkout_test::LoginAmountFormat format;
        ChargeFields f{"1", "", c.total, "", "", c.total};
        bool stayed = false, selected = false;
        WhenShown<TPopCharge_F>([&](TPopCharge_F* d) {
            QTest::keyClicks(d->eAmt, c.cash);
            QTest::keyClick(d->eAmt, Qt::Key_Return);
            stayed = d->isVisible();
            // Both are needed for the next try: focus on the field, and its whole text selected so
            // that typing replaces it.
            selected = d->focusWidget() == d->eAmt && d->eAmt->selectedText() == d->eAmt->text();
        });
        EXPECT_EQ(ShowChargeDialog(nullptr, f, false), c.accepted) << c.cash;
        EXPECT_EQ(stayed, !c.accepted) << c.cash;
        EXPECT_EQ(t.dialogs.texts(), c.told ? QStringList{c.told} : QStringList{}) << c.cash;
        if (c.accepted) EXPECT_EQ(f.change, c.change) << c.cash;
        else EXPECT_TRUE(selected) << c.cash;
    }
}

TEST(Checkout, EscapeCancelsAndChangeShowsInTheResultWindow) {
    TestDatabase t;
    ChargeFields f{"", "", "58.60", "", "", "58.60"};
    TypeCash("100", Qt::Key_Escape);
    EXPECT_FALSE(ShowChargeDialog(nullptr, f, true));
    EXPECT_FALSE(DBVarObj->DataChanged);

    // No mode of the form's: the second of the list by ID (欠款 after 储值卡刷卡).
    QString seenMode, resultChange;
    WhenShown<TPopCharge_F>([&](TPopCharge_F* d) {
        seenMode = d->eAmtMode_Name->currentText();
        d->eAmt->setFocus();
        QTest::keyClicks(d->eAmt, "1x00");   // letters do not enter the cash
        // Registered before Return is pressed, because Return opens the result window while this
        // lambda is still running.
        WhenShown<TPopChargeRlt_F>([&](TPopChargeRlt_F* r) {
            resultChange = r->lChange->text();
            QTest::keyClick(r, Qt::Key_Space);
        });
        QTest::keyClick(d->eAmt, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowChargeDialog(nullptr, f, true));
    EXPECT_EQ(seenMode, "欠款");
    EXPECT_EQ(f.cash, "100");
    EXPECT_EQ(f.change, "41.40");
    EXPECT_EQ(resultChange, "41.40");
    EXPECT_EQ(f.realAmt, "58.60") << "with change the amount received stays";
}

TEST(Checkout, BothWindowsDrawTheirAmounts) {
    TestDatabase t;
    TPopCharge_F d;
    d.LoadAmtModes();
    d.SelectAmtMode("1");
    d.eAmtSum->setText("58.60");
    d.eAmt->setText("100");
    d.show();
    // The change follows the text of the cash field without a key press: 100 − 58.60 = 41.40.
    EXPECT_EQ(d.eChange->text(), "41.40");
    FailureShot(&d, QStringLiteral("orvo_checkout"));
    TPopChargeRlt_F r;
    r.lAmtSum->setText("58.60");
    r.lAmt->setText("100");
    r.lChange->setText("41.40");
    r.show();
    FailureShot(&r, QStringLiteral("orvo_checkout_result"));
}
