/*
 * Types figures into the tax and fee calculator and reads the result fields after each change,
 * with no button pressed in between. One window serves a whole test, so earlier inputs stay in
 * place while the next group is tried. Clearing an input has to blank its results, not show zero.
 */
#include "finance/tax_fee_calculator.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class TaxFeeCalculatorTest : public ::testing::Test {
protected:
    TestDatabase t;
    TTaxFeeCal_F w;

    // Sends real key presses so the field's input filter applies. The Backspace is needed for an
    // empty text, where keyClicks sends nothing and the old value would stay.
    static void retype(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    static QStringList texts(std::initializer_list<QLineEdit*> edits) {
        QStringList out;
        for (const QLineEdit* e : edits) out << e->text();
        return out;
    }
};
}  // namespace

TEST_F(TaxFeeCalculatorTest, EachGroupFollowsItsInputAsTyped) {
    w.show();
    // Tax starts above 2000: 500 over it gives 25.00 at 5%, and the next yuan adds 0.10 at 10%. At
    // 4000 that makes 25 + 150 = 175.00.
    const struct {
        QString wage;
        const char* tax;
    } wages[] = {{"2500", "25.00"}, {"2501", "25.10"}, {"4000", "175.00"}, {"25000", "4,375.00"}, {"2000", ""}, {"1500", ""}, {"", ""}};
    for (const auto& c : wages) {
        retype(w.eWageAmt, c.wage);
        EXPECT_EQ(w.eSingleTax->text(), c.tax) << c.wage.toStdString();
    }

    retype(w.eEarnAmt, "10000");
    w.ecess->setCurrentText("3");
    // 3% of 10000 is 300; the next two fields are 5% and 3% of that 300, not of the 10000, and the
    // last is the sum, 324.
    EXPECT_EQ(texts({w.eSaleTax, w.eCityTax, w.eEduFee, w.eEarnTaxSun}), QStringList({"300.00", "15.00", "9.00", "324.00"}));
    w.ecess->setCurrentIndex(w.ecess->findText("5"));
    EXPECT_EQ(texts({w.eSaleTax, w.eCityTax, w.eEduFee, w.eEarnTaxSun}), QStringList({"500.00", "25.00", "15.00", "540.00"}));
    w.ecess->setCurrentText("");
    EXPECT_EQ(texts({w.eSaleTax, w.eCityTax, w.eEduFee, w.eEarnTaxSun}), QStringList({"", "", "", ""}));
    w.ecess->setCurrentText("5");
    retype(w.eEarnAmt, "");
    EXPECT_EQ(texts({w.eSaleTax, w.eCityTax, w.eEduFee, w.eEarnTaxSun}), QStringList({"", "", "", ""}));

    retype(w.eFixAmt, "6000");
    EXPECT_EQ(w.eDepreciaAmt->text(), "95.00");
    retype(w.eTotalWage, "10000");
    // 14% and 1.5% of 10000, then their sum.
    EXPECT_EQ(texts({w.eWealFee, w.eTeachFee, w.eWageFeeSum}), QStringList({"1,400.00", "150.00", "1,550.00"}));
    w.resize(w.sizeHint());
    FailureShot(&w, QStringLiteral("finance_tax_fee_calculator"));
    retype(w.eTotalWage, "");
    EXPECT_EQ(texts({w.eWealFee, w.eTeachFee, w.eWageFeeSum}), QStringList({"", "", ""}));
    retype(w.eFixAmt, "");
    EXPECT_EQ(w.eDepreciaAmt->text(), "");
}

TEST_F(TaxFeeCalculatorTest, InputsTakeOnlyANumberAndEscapeCloses) {
    w.show();
    // The letter, the minus sign and the second point are dropped one by one, while the digits
    // around them stay.
    retype(w.eWageAmt, "3a0-0.5.5");
    EXPECT_EQ(w.eWageAmt->text(), "300.55");
    EXPECT_TRUE(w.eSingleTax->isReadOnly());
    QTest::keyClick(w.eWageAmt, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}
