// The Chinese lunar calendar for the lunar years 1901 to 2050: lunar dates, their names and
// the solar terms, read from generated tables.
#include "common/lunar_calendar.h"

namespace {
#include "common/generated/lunar_tables.inc"

// The tables are indexed by the year less kFirstYear without a range check, so a year must lie
// within these bounds before the helpers below see it.
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2050;
const QDate kTableStart(1901, 1, 1);

// One byte holds two years: 1901 is the high half of byte 0, 1902 its low half. 0 means a year
// without a leap month.
int leapMonthOf(int year) {
    const unsigned char b = kLunarLeapMonths[(year - kFirstYear) / 2];
    return (year - kFirstYear) % 2 == 0 ? b >> 4 : b & 0x0F;
}
// The months take one bit each from bit 15 down, a set bit meaning 30 days. A leap month stands
// after the month it follows and pushes the later ones down: with leap month 4, month 4 is bit 12,
// its leap month bit 11, month 5 bit 10. Ask for a leap month only when leapMonthOf is not 0.
int monthLength(int year, int month, bool leapMonth) {
    const int leap = leapMonthOf(year);
    const int bit = leapMonth ? 15 - leap : (leap == 0 || month <= leap) ? 16 - month : 15 - month;
    return (kLunarMonthBits[year - kFirstYear] >> bit) & 1 ? 30 : 29;
}
int yearLength(int year) {
    int days = 0;
    for (int m = 1; m <= 12; ++m) days += monthLength(year, m, false);
    return leapMonthOf(year) ? days + monthLength(year, leapMonthOf(year), true) : days;
}

struct LunarDate {
    int year = 0, month = 0, day = 0;
    bool valid() const { return year != 0; }
};

LunarDate lunarOf(const QDate& date) {
    qint64 n = kTableStart.daysTo(date);
    // daysTo gives 0 for an invalid date too, which would pass for the first day of the table.
    if (!date.isValid() || n < 0) return {};
    // These 49 days belong to lunar 1900, which the tables lack: n = 0 is 1900-11-11, n = 19 opens
    // month 12, and n = 49 (1901-02-19) is the first day of lunar 1901.
    if (n <= 48) return n <= 18 ? LunarDate{1900, 11, int(n) + 11} : LunarDate{1900, 12, int(n) - 18};
    n -= 49;
    int year = kFirstYear;
    while (n >= yearLength(year)) {
        n -= yearLength(year);
        // Leaves before the loop condition can read the tables past their last year.
        if (++year > kLastYear) return {};
    }
    // A day of the leap month keeps the number of the month it follows.
    for (int month = 1; month <= 12; ++month) {
        if (n < monthLength(year, month, false)) return {year, month, int(n) + 1};
        n -= monthLength(year, month, false);
        if (month == leapMonthOf(year)) {
            if (n < monthLength(year, month, true)) return {year, month, int(n) + 1};
            n -= monthLength(year, month, true);
        }
    }
    return {};
}

const QString kStems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString kBranches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
// The rabbit is 兔; its look-alike 免 ("to spare") is no animal.
const QString kAnimals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
const QString kMonthWords = QStringLiteral("正二三四五六七八九十");
const QString kDayTens = QStringLiteral("初十廿三");
const QString kDayUnits = QStringLiteral("一二三四五六七八九十");
const char* const kSolarTerms[24] = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                                     "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                                     "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

QString yearName(int y) {
    // Year 4 opens a cycle of sixty; the second modulo keeps the index from going negative. 2024
    // gives 40, so stem 0 and branch 4: 甲辰龙年.
    const int i = ((y - 4) % 60 + 60) % 60;
    return kStems.mid(i % 10, 1) + kBranches.mid(i % 12, 1) + kAnimals.mid(i % 12, 1) + QStringLiteral("年");
}
QString monthName(int m) {
    const QString word = m <= 10 ? kMonthWords.mid(m - 1, 1) : QStringLiteral("十") + kDayUnits.mid(m - 11, 1);
    return word + QStringLiteral("月");
}
QString dayName(int d) {
    // The twentieth is 二十 as almanacs print it; 廿 alone already means twenty, so never 廿十.
    if (d == 20) return QStringLiteral("二十");
    if (d == 30) return QStringLiteral("三十");
    return kDayTens.mid((d - 1) / 10, 1) + kDayUnits.mid((d - 1) % 10, 1);
}

// Goes by the solar year and month. The high half of the byte counts back from the 15th, the low
// half forward: in February, halves of 11 and 4 would mean 立春 on the 4th and 雨水 on the 19th.
QString solarTermOf(const QDate& date) {
    if (date.year() < kFirstYear || date.year() > kLastYear) return QString();
    const unsigned char b = kSolarTermDays[date.year() - kFirstYear][date.month() - 1];
    const int m = date.month();
    if (date.day() <= 14 && date.day() == 15 - (b >> 4)) return QString::fromUtf8(kSolarTerms[2 * (m - 1)]);
    if (date.day() >= 15 && date.day() == 15 + (b & 0x0F)) return QString::fromUtf8(kSolarTerms[2 * m - 1]);
    return QString();
}
}  // namespace

QString LunarDateText(const QDate& date) {
    const LunarDate l = lunarOf(date);
    if (!l.valid()) return QString();
    return QStringLiteral("%1-%2-%3").arg(l.year).arg(l.month).arg(l.day);
}

// Reads the date's numbers as a lunar date and tries the solar days from the same-numbered one
// onwards, since the lunar date lags behind. 1901-01-01 is found after 49 days, as 1901-02-19.
// Where a leap month repeats the numbers, the first match, the ordinary month, wins.
QString LunarToSolarText(const QDate& date) {
    const QString wanted = QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
    for (int i = 0; i <= 100; ++i)
        if (LunarDateText(date.addDays(i)) == wanted) return date.addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
    return QString();
}

QString LunarDayCaption(const QDate& date) {
    const LunarDate l = lunarOf(date);
    if (!l.valid()) return QString();
    return yearName(l.year) + monthName(l.month) + dayName(l.day) + ' ' + solarTermOf(date);
}
