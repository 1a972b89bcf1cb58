// Money is rounded half away from zero on its decimal value, in the grids, the footers and
// the prices that are stored.
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "purchase/purchase_orders.h"
#include "tests/common/picker_tables.h"
#include "tests/support/test_database.h"

#include <cmath>
#include <iomanip>
#include <random>
#include <vector>
#include <gtest/gtest.h>

TEST(MoneyRounding, HalfAwayFromZeroOnTheDecimalValue) {
    TestDatabase t;
    SysPara.ZeroAmtToNull = "N";
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {8.5 * 1.13, 2, "9.61"},   // 9.604999… as a double
        {9.605, 2, "9.61"},       {1.005, 2, "1.01"},       {2.675, 2, "2.68"},   {-2.675, 2, "2.68"},
        {0.125, 2, "0.13"},       {1.45, 1, "1.5"},         {0.5, 0, "1"},        {2.5, 0, "3"},
        {999.995, 2, "1000.00"},  {0.0049999, 2, "0.00"},   {0.006, 2, "0.01"},   {1e-20, 2, "0.00"},
        {0.0004, 2, "0.00"},      {123456789.125, 2, "123456789.13"},           {0.1 + 0.2, 2, "0.30"},
        {1.0005, 3, "1.001"},     {12.3456, 4, "12.3456"},  {0, 2, "0.00"},       {100, 0, "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundedDigits(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << ' ' << c.decimals;
        const double back = QString::fromLatin1(c.text).toDouble();
        EXPECT_EQ(RoundMoney(c.value, c.decimals), c.value < 0 ? -back : back) << c.value;
    }
    // Every display of an amount goes the same way.
    EXPECT_EQ(FormatAmt(8.5 * 1.13), "9.61");
    EXPECT_EQ(FormatAmt(-1.005), "-1.01");
    EXPECT_EQ(FormatAmtSep(1234.565), "1,234.57");
    EXPECT_EQ(FormatFloatPicture(2.675, "0.##"), "2.68");
    // The taxed price of a purchase is stored as the operator reckons it.
    EXPECT_EQ(TaxedPrice(8.5, 0.13), 9.61);
    EXPECT_EQ(TaxedPrice(1.005, 0), 1.01);
    SysPara.ZeroAmtToNull.text.clear();
}

// RoundMoney reads the rounded figures without building their text: it gives what the text
// reads back for amounts of every size, prices times quantities on half cents, and values whose
// sixteenth digit is an exact half.
TEST(MoneyRounding, TheNumberIsWhatTheRoundedTextReadsBack) {
    std::vector<double> values;
    for (int i = -20000; i <= 200000; ++i) values.push_back(i / 1000.0);
    for (int q = 1; q <= 60; ++q)
        for (int k = 0; k < 2000; ++k) values.push_back(q * (k * 0.005 + 0.335));
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i)
        values.push_back(std::ldexp(double(random() >> 11), -52) * std::pow(10.0, double(random() % 21) - 6));
    for (int k = 1; k <= 12; ++k)
        for (long long n : {1LL, 123LL, 99999LL, 12345678901LL, 999999999999LL}) values.push_back(double(n) + 1.0 / double(1LL << k));
    int differ = 0;
    for (const double v : values)
        for (int decimals = 0; decimals <= 4; ++decimals) {
            const double text = RoundedDigits(v, decimals).toDouble();
            if (RoundMoney(v, decimals) != (v < 0 ? -text : text) && ++differ <= 5)
                ADD_FAILURE() << std::setprecision(17) << v << " to " << decimals << ": " << RoundMoney(v, decimals) << " vs " << text;
        }
    EXPECT_EQ(differ, 0);
}

TEST(MoneyRounding, FooterTotalsEqualTheDatabaseSums) {
    TestDatabase t;
    EnsureTable(QStringLiteral("tMoneyRows"), QStringLiteral("create table tMoneyRows (Row_ID integer, Out_Amt double precision)"));
    const double amounts[] = {8.5 * 1.13, 1.005, 2.675, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1};
    int id = 0;
    for (const double a : amounts) ASSERT_TRUE(ExecBound("insert into tMoneyRows values (?, ?)", {++id, a}));
    QWidget form;
    form.setObjectName(QStringLiteral("QryMoney_F"));
    auto* grid = new TResultGrid(&form);
    grid->SetCaptions({"Row_ID", "Out_Amt"}, {"序号", "金额"});
    ASSERT_TRUE(grid->Open(QStringLiteral("select * from tMoneyRows")));
    const int amt = grid->Model()->FieldIndex(QStringLiteral("Out_Amt"));
    EXPECT_EQ(grid->FooterText(amt), "13.99");   // 9.605 + 1.005 + 2.675 + 0.7
    EXPECT_EQ(grid->FooterText(amt), FormatAmt(SqlValue("select sum(Out_Amt) from tMoneyRows")));
    EXPECT_EQ(grid->Model()->Text(0, amt), "9.61");
}
