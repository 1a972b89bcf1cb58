/*
 * Checks how typed or stored values become the text the program shows and saves: amounts, number
 * pictures, dates, codes and padded columns, along with the key filter of number fields. Each test
 * first creates a UtilityObject, which points MVars at its own variables and records messages in
 * dialogs instead of showing them. SysPara and AppSetup are global and outlive that object, so a
 * test that depends on them sets them itself. No database is opened here.
 */
#include "common/value_format.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/sql_lang.h"
#include "tests/common/utility_fixture.h"
#include "tests/support/global_state.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(AmountToCapital, ExamplesOfTheBill) {
    UtilityObject u;
    // The amount is a QVariant, so numbers and text go through the same conversion: 1234.56 and
    // "1234.56" give one result. A gap of zeros is read as a single 零, as in 1005. Zero, negative
    // amounts and text that is no number give an empty string.
    const struct { QVariant amount; const char* text; } cases[] = {
        {1234.56, "壹仟贰佰叁拾肆元伍角陆分整"}, {100.05, "壹佰元零伍分整"}, {1005, "壹仟零伍元整"},
        {110, "壹佰壹拾元整"},                   {0.5, "伍角整"},             {0.05, "零伍分整"},
        {100000, "壹拾万整"},                    {20000.3, "贰万叁角整"},      {100000000, "壹亿元整"},
        {101000, "壹拾万壹仟元整"},              {"1234.56", "壹仟贰佰叁拾肆元伍角陆分整"},
        {10.1, "壹拾元壹角整"},                  {9999999999999.99, "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整"},
        {0, ""},                                 {-5, ""},                    {"abc", ""},      {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountToCapital(c.amount), QString::fromUtf8(c.text)) << c.amount.toString().toStdString();
}

TEST(NumberDisplay, PicturesAndZeroAsBlank) {
    UtilityObject u;
    // "N" keeps zeros visible; FormatShort still blanks them. The second half repeats the zeros
    // under "Y".
    SysPara.ZeroAmtToNull = "N";
    SysPara.ZeroNumToNull = "N";
    EXPECT_EQ(FormatAmtSep(1234567.5), "1,234,567.50");
    EXPECT_EQ(FormatAmtSep("1,234.50"), "1,234.50");
    EXPECT_EQ(FormatAmt("1,234.50"), "0.00") << "a separator makes the text invalid";
    EXPECT_EQ(FormatAmt(-12.345), "-12.35");
    EXPECT_EQ(FormatAmt(0), "0.00");
    EXPECT_EQ(FormatQty(2.5), "2.5");
    EXPECT_EQ(FormatQty(3), "3");
    EXPECT_EQ(FormatQty(0), "0");
    EXPECT_EQ(FormatShort(0), "");
    EXPECT_EQ(FormatRate(0.17), "0.170000");
    EXPECT_EQ(FormatFloatPicture(1234.5678, "###,##0.00##"), "1,234.5678");
    // Rounding to two decimals leaves zero, and the minus sign goes with it.
    EXPECT_EQ(FormatFloatPicture(-0.001, "0.##"), "0");
    EXPECT_EQ(FormatFloatPicture(999.999, "######0.00"), "1000.00");
    SysPara.ZeroAmtToNull = "Y";
    SysPara.ZeroNumToNull = "Y";
    EXPECT_EQ(FormatAmtSep(0), "");
    EXPECT_EQ(FormatAmt("0.00"), "");
    // The invalid text counts as zero, so with "Y" it turns blank instead of "0.00".
    EXPECT_EQ(FormatAmt("1,234.50"), "");
    EXPECT_EQ(FormatQty("0"), "");
    EXPECT_EQ(FormatQtyRaw(0), "0");
    // These settings outlive the test; a "Y" left here would blank zeros in tests that run later.
    SysPara.ZeroAmtToNull.text.clear();
    SysPara.ZeroNumToNull.text.clear();
}

TEST(DateEntry, CompletedFromTheLoginDate) {
    UtilityObject u;
    MVars->LogDate = QDate(2024, 1, 20);
    MVars->LogDateText = "2024-01-20";
    // Missing parts come from the login date: "5" takes year and month, "0305" only the year.
    // Dashes allow single digits, as in "2024-3-5", but points do not.
    const struct { const char* typed; bool ok; const char* result; } cases[] = {
        {"5", true, "2024-01-05"},          {"0305", true, "2024-03-05"},     {"240305", true, "2024-03-05"},
        {"20240305", true, "2024-03-05"},   {"2024.03.05", true, "2024-03-05"}, {"2024-3-5", true, "2024-03-05"},
        {"2024/03/05", true, "2024-03-05"}, {"2024-03-05", true, "2024-03-05"}, {"s", true, "2024-01-20"},
        {"2024.3.5", false, "2024.3.5"},    {"123", false, "123"},            {"20240230", false, "20240230"},
        {"abcd", false, "abcd"},
    };
    for (const auto& c : cases) {
        QLineEdit edit(QString::fromUtf8(c.typed));
        EXPECT_EQ(CheckDateEdit(&edit), c.ok) << c.typed;
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.result)) << c.typed;
    }
    MVars->LogDate = QDate(2024, 2, 20);
    QLineEdit edit("31");
    EXPECT_FALSE(CheckDateEdit(&edit)) << "no 31 February";
    EXPECT_EQ(edit.text(), "31") << "a rejected date leaves what was typed";
    // Unlike the edit version, CheckDateText writes the completed text back even when it returns
    // false, so a caller must test the result before using the text.
    QString text = "31";
    EXPECT_FALSE(CheckDateText(text));
    EXPECT_EQ(text, "2024-02-31");
}

TEST(NumberChecks, BadNumbersAreRefused) {
    UtilityObject u;
    EXPECT_EQ(CheckNumText("1,234.5"), "1234.5");
    // Entries with no digit at all count as zero silently; only real garbage such as "12a" brings
    // up the warning.
    for (const char* empty : {"", ".", "-", ".-", "-.", "   "}) EXPECT_EQ(CheckNumText(empty), "0") << empty;
    EXPECT_TRUE(u.dialogs.shown.isEmpty());
    EXPECT_EQ(CheckNumText("12a"), "0");
    ASSERT_EQ(u.dialogs.shown.size(), 1);
    EXPECT_EQ(u.dialogs.shown[0].caption, "警告");
    EXPECT_EQ(u.dialogs.shown[0].text, "录入错误： 12a 不是有效的数字格式，该值将以0进行保存");

    // Thirteen nines is the largest number accepted, separators included; one more shows the
    // message and throws.
    EXPECT_NO_THROW(CheckNumLimit("9,999,999,999,999"));
    EXPECT_NO_THROW(CheckNumLimit("-"));
    EXPECT_THROW(CheckNumLimit("10000000000000"), InputError);
    ASSERT_EQ(u.dialogs.shown.size(), 2);
    EXPECT_EQ(u.dialogs.shown[1].caption, "出错");
    EXPECT_EQ(u.dialogs.shown[1].text, "数字越界，数字不能大于9999999999999");
    EXPECT_THROW(CheckNumLimit("abc"), InputError);

    EXPECT_EQ(StrToFloatSafe(" 12.5 "), 12.5);
    // Separators are not stripped here: "1,000" gives 0, whereas CheckNumText reads "1,234.5" as
    // 1234.5.
    for (const char* bad : {"", "-", ".", "1,000", "x"}) EXPECT_EQ(StrToFloatSafe(bad), 0) << bad;
    EXPECT_EQ(StrToIntSafe("x"), 0);
    EXPECT_THROW(TextToDate("2024-13-01"), InputError);
    EXPECT_EQ(TextToDate(""), MVars->LogDate);
}

TEST(NumberKeys, OnlyDigitsAndOnePoint) {
    UtilityObject u;
    // True means the key is swallowed; the second argument is the text already in the field.
    EXPECT_FALSE(RejectNumKey('7', "12"));
    EXPECT_FALSE(RejectNumKey('.', "12"));
    EXPECT_TRUE(RejectNumKey('.', "1.2"));
    EXPECT_TRUE(RejectNumKey('a', ""));
    EXPECT_TRUE(RejectNumKey('-', ""));
    // Character 8 is Backspace, which must pass or a typing error could not be corrected.
    EXPECT_FALSE(RejectNumKey(QChar(8), "1"));
    EXPECT_FALSE(RejectSignedKey('-', ""));
    EXPECT_TRUE(RejectSignedKey('-', "-1"));

    QLineEdit edit;
    // The edit is the filter's parent and deletes it.
    edit.installEventFilter(new TNumKeyFilter(&edit));
    QTest::keyClicks(&edit, "12a.3.4x");
    EXPECT_EQ(edit.text(), "12.34");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12.3");
}

TEST(CodesAndTexts, Table) {
    UtilityObject u;
    EXPECT_EQ(NextCode("0099"), "0100");
    EXPECT_EQ(NextCode("99"), "100");
    EXPECT_EQ(NextCode("  "), "");
    EXPECT_THROW(NextCode("A1"), InputError);
    EXPECT_EQ(NextCodePad("", 4), "0001");
    // The width is a minimum: 9999 + 1 needs five digits and keeps them all.
    EXPECT_EQ(NextCodePad("9999", 3), "10000");
    // Five places are spare; half of them, rounded down to two, go in front and none are added
    // behind.
    EXPECT_EQ(PadText("ab", 'C', 7), "  ab");
    EXPECT_EQ(PadText("abc", 'R', 2), "abc");
    EXPECT_EQ(PadText("ab", 'R', 4), "  ab");
    EXPECT_EQ(PadText("ab", 'L', 4), "ab  ");
    EXPECT_EQ(PadText("盒", 'L', 5), "盒   ") << "a Chinese character takes two places";
    EXPECT_EQ(PadText("板蓝根", 'R', 5), "板蓝根");
    for (const char* list : {"a,b", "a,b,", "a,,b"}) EXPECT_EQ(ToQuotedList(list), "'a','b'") << list;
    EXPECT_EQ(ToQuotedList("o'k"), "'o''k'");
    EXPECT_EQ(StripQuotes("'a'(b),c"), "abc");
    EXPECT_EQ(ZeroToBlank("0.000"), "");
    EXPECT_EQ(ZeroToBlank("0.0"), "0.0");
    EXPECT_TRUE(IsMoneyCaption("进货金额"));
    EXPECT_TRUE(IsMoneyCaption("债权"));
    EXPECT_FALSE(IsMoneyCaption("数量"));
    EXPECT_EQ(DateCode(6, QDate(2024, 3, 5)), "202435");
    EXPECT_EQ(DateCode(4, QDate(2024, 3, 5)), "24.3.5");
    EXPECT_EQ(WeekdayText(QDate(2024, 1, 21)), "星期日");
    EXPECT_EQ(QuoteDateText("2024-3-5"), "' 2024-03-05' ");
    AppSetup.DBMode = "FB";
    FillSQLLang(SQLLang, true);
    EXPECT_EQ(DateOrDefault(" "), "1900-01-01");
    // From here on the same blank date comes back unchanged, where the Firebird setting above
    // turned it into 1900-01-01.
    SqlServerMode sqlServer;
    EXPECT_EQ(DateOrDefault(" "), " ");
}
