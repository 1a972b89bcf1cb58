/*
 * Pins down the pinyin abbreviations and the lunar calendar with fixed examples. The pinyin tests
 * go from whole names to single characters. The calendar tests compare day captions, numeric lunar
 * dates and the conversion back to solar dates, then derive leap months and solar terms by walking
 * over those same functions.
 */
#include "common/lunar_calendar.h"
#include "common/pinyin.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(Pinyin, AbbreviationsOfNames) {
    // GetAbbr stops at eight characters, so the first name ends at "0." and loses "25G". Spaces,
    // quotes, commas, semicolons and underscores vanish, while the hyphen and the point stay. Ⅻ
    // reads "12" but gives only its first character, 1.
    const struct { const char* name; const char* abbr; } cases[] = {
        {"阿莫西林胶囊0.25g", "AMXLJN0."},
        {"板蓝 根", "BLG"},
        {"长行重乐药中", "ZHZLYZ"},
        {"维生素Ｃ片", "WSSCP"},
        {"Ⅻ号①", "1H1"},
        {"α-干扰素", "A-GRS"},
        {"a'b,c;d_e", "ABCDE"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetAbbr(QString::fromUtf8(c.name)), QString::fromUtf8(c.abbr)) << c.name;
    // Twelve letters come through here, past the eight at which GetAbbr cuts.
    EXPECT_EQ(GetAbbr30("普通个人客户普通个人客户"), "PTGRKHPTGRKH");
    EXPECT_EQ(GetAbbrN("普通个人客户", 3), "PTG");
    EXPECT_EQ(PinyinInitials("阿a"), "aa") << "initials are neither cut nor upper-cased";
}

TEST(Pinyin, ReadingsOfSingleCharacters) {
    // Full-width letters become plain ones but keep their case.
    const struct { const char* ch; const char* reading; } cases[] = {
        {"长", "zhang"}, {"行", "hang"}, {"重", "zhong"}, {"乐", "le"}, {"药", "yao"}, {"中", "zhong"},
        {"阿", "a"}, {"Ａ", "A"}, {"ｚ", "z"}, {"Ⅻ", "12"}, {"⒇", "20"}, {"㈩", "10"}, {"Ω", "o"}, {"θ", "th"},
        {" ", ""}, {"_", ""}, {"@", "@"}, {"、", ""}, {"😀", ""},
    };
    // at(0) takes one UTF-16 unit, so the emoji arrives as half a surrogate pair and has no
    // reading.
    for (const auto& c : cases) EXPECT_EQ(PinyinOf(QString::fromUtf8(c.ch).at(0)), QString::fromUtf8(c.reading)) << c.ch;
}

TEST(LunarCalendar, CaptionsOfTellingDays) {
    // A caption ends in a space when the day has no solar term. The year name changes on the first
    // day of the first month, not at 立春: 2024-02-04 still belongs to 癸卯.
    const struct { QDate date; const char* caption; } cases[] = {
        {{2024, 2, 10}, "甲辰龙年正月初一 "},
        {{2024, 2, 4}, "癸卯兔年十二月廿五 立春"},
        {{2023, 3, 22}, "癸卯兔年二月初一 "},
        {{1949, 10, 1}, "己丑牛年八月初十 "},
        {{2024, 12, 21}, "甲辰龙年十一月廿一 冬至"},
        {{2024, 2, 29}, "甲辰龙年正月二十 "},
        {{2024, 2, 9}, "癸卯兔年十二月三十 "},
        {{2024, 2, 20}, "甲辰龙年正月十一 "},
        {{1901, 1, 1}, "庚子鼠年十一月十一 "},
        {{1901, 1, 6}, "庚子鼠年十一月十六 小寒"},
    };
    for (const auto& c : cases) EXPECT_EQ(LunarDayCaption(c.date), QString::fromUtf8(c.caption)) << c.date.toString().toStdString();
}

// Two characters are easily mistaken: the year of the rabbit is 兔, not 免, and the twentieth
// day is 二十, not 廿十 (廿 is twenty by itself: the 21st is 廿一).
TEST(LunarCalendar, TheRabbitYearAndTheTwentiethDayTakeTheirOwnCharacters) {
    const struct { QDate date; const char* caption; const char* misprint; } cases[] = {
        {{2011, 2, 3}, "辛卯兔年正月初一 ", "免"},
        {{2024, 3, 29}, "甲辰龙年二月二十 ", "廿十"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LunarDayCaption(c.date), QString::fromUtf8(c.caption)) << c.date.toString().toStdString();
        EXPECT_FALSE(LunarDayCaption(c.date).contains(QString::fromUtf8(c.misprint)));
    }
}

TEST(LunarCalendar, DatesAndTheirRange) {
    // A leap month repeats the number of the month before it, so 2023-02-20 and 2023-03-22 both
    // give "2023-2-1". Dates outside the supported range give an empty text.
    const struct { QDate date; const char* text; } cases[] = {
        {{2024, 2, 10}, "2024-1-1"}, {{2023, 3, 22}, "2023-2-1"}, {{2023, 2, 20}, "2023-2-1"},
        {{1901, 1, 1}, "1900-11-11"}, {{1901, 2, 18}, "1900-12-30"}, {{1901, 2, 19}, "1901-1-1"},
        {{1987, 6, 26}, "1987-6-1"}, {{1987, 7, 26}, "1987-6-1"},
        {{1900, 12, 31}, ""}, {{2051, 6, 1}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LunarDateText(c.date), c.text) << c.date.toString().toStdString();
    // The QDate only carries the lunar year, month and day in its fields; it is not a solar date
    // here.
    EXPECT_EQ(LunarToSolarText({2024, 1, 1}), "2024-02-10");
    EXPECT_EQ(LunarToSolarText({2024, 3, 5}), "2024-04-13");
    EXPECT_EQ(LunarToSolarText({2024, 12, 30}), "") << "lunar 2024-12-30 is more than 100 days on";
}

TEST(LunarCalendar, LeapMonths) {
    // The leap month is the month number whose first day occurs twice in the lunar year.
    auto leapMonth = [](int year) {
        int found = 0;
        QMap<QString, int> firsts;
        // The scan runs into the next spring because the lunar year ends there.
        for (QDate d(year, 1, 1); d <= QDate(year + 1, 3, 1); d = d.addDays(1)) {
            const QStringList p = LunarDateText(d).split('-');
            // The year is tested first: it drops days of neighbouring lunar years, and an empty
            // date text, which splits into one part, never reaches p[2]. In 2023 the second
            // "2023-2-1" raises the count to 2, so found becomes 2.
            if (p[0].toInt() == year && p[2] == "1" && ++firsts[p[1]] == 2) found = p[1].toInt();
        }
        return found;
    };
    const int expected[][2] = {{2020, 4}, {2023, 2}, {2024, 0}, {2025, 6}, {1917, 2}, {1922, 5}, {2033, 11}};
    for (const auto& e : expected) EXPECT_EQ(leapMonth(e[0]), e[1]) << e[0];
}

TEST(LunarCalendar, SolarTermsOfKnownYears) {
    // Days of the 24 terms from 小寒 to 冬至.
    const struct { int year; int days[24]; } years[] = {
        {2024, {6, 20, 4, 19, 5, 20, 4, 19, 5, 20, 5, 21, 6, 22, 7, 22, 7, 22, 8, 23, 7, 22, 6, 21}},
        {2023, {5, 20, 4, 19, 6, 21, 5, 20, 6, 21, 6, 21, 7, 23, 8, 23, 8, 23, 8, 24, 8, 22, 7, 22}},
        {2025, {5, 20, 3, 18, 5, 20, 4, 20, 5, 21, 5, 21, 7, 22, 7, 23, 7, 23, 8, 23, 7, 22, 7, 21}},
    };
    for (const auto& y : years)
        for (int k = 0; k < 24; ++k) {
            // Each month has two terms: k = 2 gives February, and for 2024 days[2] = 4, the day of
            // 立春.
            const QDate d(y.year, k / 2 + 1, y.days[k]);
            const QString caption = LunarDayCaption(d);
            EXPECT_FALSE(caption.endsWith(' ')) << d.toString(Qt::ISODate).toStdString();
            // A bare next day shows that the term is captioned on its own day and does not run on.
            // Which term is named is not compared here.
            EXPECT_TRUE(LunarDayCaption(d.addDays(1)).endsWith(' ')) << d.toString(Qt::ISODate).toStdString();
        }
}
