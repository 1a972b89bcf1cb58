// Generates common/generated/pinyin_tables.inc and common/generated/lunar_tables.inc.
//
//   tools/gen_text_tables.sh        (builds this program against ICU and runs it)
//
// Pinyin: every double-byte GBK code (lead 0x81-0xFE, trail 0x40-0xFE) is decoded with ICU's
// GBK converter; Han characters take ICU's Han-Latin reading, tones removed, with a fixed
// reading for the polyphonic characters listed below.  The symbol rows 0xA2 (numbered
// symbols), 0xA3 (full-width forms) and 0xA6 (Greek letters) get their fixed texts.
// Lunar calendar: month lengths and leap months of the lunar years 1901-2050 from
// icu::ChineseCalendar; the 24 solar terms from the apparent longitude of the sun (VSOP87,
// truncated, with nutation and aberration) at Beijing time, cross-checked against ICU's
// months: a leap month holds no major term, every other month one.
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "%s: %s\n", what, u_errorName(status));
        std::exit(1);
    }
}

// ---------------------------------------------------------------- pinyin
const std::map<std::u16string, std::string> kFixedReadings = {
    {u"长", "zhang"}, {u"行", "hang"}, {u"重", "zhong"}, {u"乐", "le"}, {u"药", "yao"}, {u"中", "zhong"},
};

std::string greek(int i) {
    static const char* names[] = {"a", "b", "g", "d", "e", "z", "e", "th", "i", "k", "l", "m",
                                  "n", "x", "o", "p", "r", "s", "t", "u", "ph", "kh", "ps", "o"};
    return names[i];
}

// The fixed text of a symbol-row code, empty when it has none.
std::string symbolText(int lead, int trail) {
    auto range = [&](int from, int to, int first) -> std::string {
        return trail >= from && trail <= to ? std::to_string(first + trail - from) : std::string();
    };
    if (lead == 0xA2) {
        for (auto [from, to] : {std::pair{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8}, {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}}) {
            std::string t = range(from, to, 1);
            if (!t.empty()) return t;
        }
        return {};
    }
    if (lead == 0xA3) {
        const bool kept = trail == 0xA8 || trail == 0xA9 || (trail >= 0xB0 && trail <= 0xB9) || (trail >= 0xC1 && trail <= 0xDB) ||
                          trail == 0xDD || (trail >= 0xE1 && trail <= 0xFA);
        return kept ? std::string(1, char(trail - 0x80)) : std::string();
    }
    if (lead == 0xA6) {
        if (trail >= 0xA1 && trail <= 0xB8) return greek(trail - 0xA1);
        if (trail >= 0xC1 && trail <= 0xD8) return greek(trail - 0xC1);
    }
    return {};
}

void writePinyin(const char* path) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* gbk = ucnv_open("GBK", &status);
    check(status, "GBK converter");
    std::unique_ptr<icu::Transliterator> toLatin(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII; Lower", UTRANS_FORWARD, status));
    check(status, "Han-Latin");

    std::map<char16_t, std::string> han;      // character -> syllable
    std::map<char16_t, std::string> symbols;  // symbol-row character -> text
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const char bytes[2] = {char(lead), char(trail)};
            char16_t out[4];
            status = U_ZERO_ERROR;
            const int32_t n = ucnv_toUChars(gbk, reinterpret_cast<UChar*>(out), 4, bytes, 2, &status);
            if (U_FAILURE(status) || n != 1 || out[0] == 0xFFFD || out[0] == 0x1A) continue;
            const char16_t c = out[0];
            if (lead == 0xA2 || lead == 0xA3 || lead == 0xA6) {
                const std::string t = symbolText(lead, trail);
                if (!t.empty()) symbols[c] = t;
                continue;
            }
            status = U_ZERO_ERROR;
            if (uscript_getScript(c, &status) != USCRIPT_HAN || !u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC)) continue;
            const std::u16string key(1, c);
            std::string reading;
            if (auto f = kFixedReadings.find(key); f != kFixedReadings.end()) {
                reading = f->second;
            } else {
                icu::UnicodeString u(c);
                toLatin->transliterate(u);
                std::string s;
                u.toUTF8String(s);
                for (char ch : s)
                    if (ch >= 'a' && ch <= 'z') reading += ch;
                    else if (!reading.empty()) break;   // a second syllable: keep the first
                if (reading.empty() || reading.size() > 6) continue;
            }
            han[c] = reading;
        }
    }
    ucnv_close(gbk);

    std::set<std::string> syllables;
    for (auto& [c, r] : han) syllables.insert(r);
    std::map<std::string, int> number;
    int i = 1;
    for (auto& s : syllables) number[s] = i++;

    FILE* f = std::fopen(path, "w");
    std::fprintf(f, "// Generated by tools/gen_text_tables.cpp from ICU %s; do not edit.\n", U_ICU_VERSION);
    std::fprintf(f, "// %zu syllables; %zu characters with a reading; %zu symbol texts.\n", syllables.size(), han.size(), symbols.size());
    std::fprintf(f, "static const char* const kSyllables[] = {\n    \"\",");
    i = 0;
    for (auto& s : syllables) std::fprintf(f, "%s\"%s\",", (i++ % 12 == 0) ? "\n    " : " ", s.c_str());
    std::fprintf(f, "\n};\n\n// Character and syllable number, sorted by character.\n");
    std::fprintf(f, "static const PinyinEntry kHanReadings[] = {");
    i = 0;
    for (auto& [c, r] : han) std::fprintf(f, "%s{0x%04X, %d},", (i++ % 8 == 0) ? "\n    " : " ", unsigned(c), number[r]);
    std::fprintf(f, "\n};\n\n// Symbol-row character and its text, sorted by character.\n");
    std::fprintf(f, "static const SymbolEntry kSymbolTexts[] = {");
    i = 0;
    for (auto& [c, t] : symbols) std::fprintf(f, "%s{0x%04X, \"%s\"},", (i++ % 8 == 0) ? "\n    " : " ", unsigned(c), t.c_str());
    std::fprintf(f, "\n};\n");
    std::fclose(f);
    std::printf("pinyin: %zu syllables, %zu characters, %zu symbols\n", syllables.size(), han.size(), symbols.size());
}

// ---------------------------------------------------------------- solar terms
constexpr double kPi = 3.14159265358979323846;

struct Term { double a, b, c; };
// Earth's heliocentric longitude, VSOP87 series truncated to the terms that matter here.
const std::vector<Term> kL0 = {
    {175347046, 0, 0}, {3341656, 4.6692568, 6283.0758500}, {34894, 4.62610, 12566.15170}, {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231}, {3136, 3.6277, 77713.7715}, {2676, 4.4181, 7860.4194}, {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698}, {1273, 2.0371, 529.6910}, {1199, 1.1096, 1577.3435}, {990, 5.233, 5884.927},
    {902, 2.045, 26.298}, {857, 3.508, 398.149}, {780, 1.179, 5223.694}, {753, 2.533, 5507.553},
    {505, 4.583, 18849.228}, {492, 4.205, 775.523}, {357, 2.920, 0.067}, {317, 5.849, 11790.629},
    {284, 1.899, 796.298}, {271, 0.315, 10977.079}, {243, 0.345, 5486.778}, {206, 4.806, 2544.314},
    {205, 1.869, 5573.143}, {202, 2.458, 6069.777}, {156, 0.833, 213.299}, {132, 3.411, 2942.463},
    {126, 1.083, 20.775}, {115, 0.645, 0.980}, {103, 0.636, 4694.003}, {102, 0.976, 15720.839},
    {102, 4.267, 7.114}, {99, 6.21, 2146.17}, {98, 0.68, 155.42}, {86, 5.98, 161000.69},
    {85, 1.30, 6275.96}, {85, 3.67, 71430.70}, {80, 1.81, 17260.15}, {79, 3.04, 12036.46},
    {75, 1.76, 5088.63}, {74, 3.50, 3154.69}, {74, 4.68, 801.82}, {70, 0.83, 9437.76},
    {62, 3.98, 8827.39}, {61, 1.82, 7084.90}, {57, 2.78, 6286.60}, {56, 4.39, 14143.50},
    {56, 3.47, 6279.55}, {52, 0.19, 12139.55}, {52, 1.33, 1748.02}, {51, 0.28, 5856.48},
    {49, 0.49, 1194.45}, {41, 5.37, 8429.24}, {41, 2.40, 19651.05}, {39, 6.17, 10447.39},
    {37, 6.04, 10213.29}, {37, 2.57, 1059.38}, {36, 1.71, 2352.87}, {36, 1.78, 6812.77},
    {33, 0.59, 17789.85}, {30, 0.44, 83996.85}, {30, 2.74, 1349.87}, {25, 3.16, 4690.48},
};
const std::vector<Term> kL1 = {
    {628331966747, 0, 0}, {206059, 2.678235, 6283.075850}, {4303, 2.6351, 12566.1517}, {425, 1.590, 3.523},
    {119, 5.796, 26.298}, {109, 2.966, 1577.344}, {93, 2.59, 18849.23}, {72, 1.14, 529.69},
    {68, 1.87, 398.15}, {67, 4.41, 5507.55}, {59, 2.89, 5223.69}, {56, 2.17, 155.42},
    {45, 0.40, 796.30}, {36, 0.47, 775.52}, {29, 2.65, 7.11}, {21, 5.34, 0.98},
    {19, 1.85, 5486.78}, {19, 4.97, 213.30}, {17, 2.99, 6275.96}, {16, 0.03, 2544.31},
    {16, 1.43, 2146.17}, {15, 1.21, 10977.08}, {12, 2.83, 1748.02}, {12, 3.26, 5088.63},
    {12, 5.27, 1194.45}, {12, 2.08, 4694.00}, {11, 0.77, 553.57}, {10, 1.30, 6286.60},
    {10, 4.24, 1349.87}, {9, 2.70, 242.73}, {9, 5.64, 951.72}, {8, 5.30, 2352.87},
    {6, 2.65, 9437.76}, {6, 4.67, 4690.48},
};
const std::vector<Term> kL2 = {
    {52919, 0, 0}, {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.30}, {16, 3.68, 155.42}, {10, 0.76, 18849.23}, {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34}, {4, 1.03, 7.11}, {4, 3.44, 5573.14},
    {3, 5.14, 796.30}, {3, 6.05, 5507.55}, {3, 1.19, 242.73}, {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57}, {2, 4.38, 5223.69}, {2, 3.75, 0.98},
};
const std::vector<Term> kL3 = {{289, 5.844, 6283.076}, {35, 0, 0}, {17, 5.49, 12566.15}, {3, 5.20, 155.42},
                               {1, 4.72, 3.52}, {1, 5.30, 18849.23}, {1, 5.97, 242.73}};
const std::vector<Term> kL4 = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
const std::vector<Term> kL5 = {{1, 3.14, 0}};

double series(const std::vector<Term>& terms, double tau) {
    double s = 0;
    for (const Term& t : terms) s += t.a * std::cos(t.b + t.c * tau);
    return s;
}

// Apparent geocentric longitude of the sun in degrees at a Julian ephemeris day.
double apparentSunLongitude(double jde) {
    const double tau = (jde - 2451545.0) / 365250.0;
    const double l = (series(kL0, tau) + tau * (series(kL1, tau) + tau * (series(kL2, tau) +
                     tau * (series(kL3, tau) + tau * (series(kL4, tau) + tau * series(kL5, tau)))))) / 1e8;
    double lon = l * 180 / kPi + 180;
    const double t = tau * 10;
    const double omega = (125.04452 - 1934.136261 * t) * kPi / 180;
    const double ls = (280.4665 + 36000.7698 * t) * kPi / 180;
    const double lm = (218.3165 + 481267.8813 * t) * kPi / 180;
    const double nutation = -17.20 * std::sin(omega) - 1.32 * std::sin(2 * ls) - 0.23 * std::sin(2 * lm) + 0.21 * std::sin(2 * omega);
    const double r = 1.00014 - 0.01671 * std::cos((357.52911 + 35999.05029 * t) * kPi / 180);
    lon += (-0.09033 + nutation - 20.4898 / r) / 3600;
    return std::fmod(std::fmod(lon, 360) + 360, 360);
}

// TT - UT in seconds (polynomials of Espenak and Meeus).
double deltaT(double year) {
    double t;
    if (year < 1920) { t = year - 1900; return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t; }
    if (year < 1941) { t = year - 1920; return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t; }
    if (year < 1961) { t = year - 1950; return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547; }
    if (year < 1986) { t = year - 1975; return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718; }
    if (year < 2005) {
        t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
    }
    t = year - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
}

double julianDay(int y, int m, double d) {
    if (m <= 2) { y -= 1; m += 12; }
    const int a = y / 100;
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + d + b - 1524.5;
}

void calendarDate(double jd, int& y, int& m, int& d) {
    jd += 0.5;
    const double z = std::floor(jd);
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    const double a = z + 1 + alpha - std::floor(alpha / 4);
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double dd = std::floor(365.25 * c);
    const double e = std::floor((b - dd) / 30.6001);
    d = int(b - dd - std::floor(30.6001 * e));
    m = int(e < 14 ? e - 1 : e - 13);
    y = int(m > 2 ? c - 4716 : c - 4715);
}

// Day of the month (Beijing time) on which term k (0 = 小寒 … 23 = 冬至) of a year falls.
int termDay(int year, int k, int& month) {
    const double target = std::fmod(285.0 + 15.0 * k, 360.0);
    double jde = julianDay(year, 1, 6.0) + 15.2184 * k;
    for (int i = 0; i < 50; ++i) {
        double diff = target - apparentSunLongitude(jde);
        diff = std::fmod(diff + 540, 360) - 180;
        jde += diff * 365.2422 / 360;
        if (std::fabs(diff) < 1e-7) break;
    }
    const double jdUt = jde - deltaT(year + (k + 0.5) / 24.0) / 86400.0;
    int y, d;
    calendarDate(jdUt + 8.0 / 24.0, y, month, d);
    return d;
}

// ---------------------------------------------------------------- lunar months
struct LunarMonth { int year, month; bool leap; int length; int startJd; };

void writeLunar(const char* path) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    check(status, "Chinese calendar");
    std::vector<LunarMonth> months;
    const double start = julianDay(1901, 1, 1.0);
    const double end = julianDay(2051, 3, 1.0);
    for (double jd = start; jd < end; jd += 1) {
        const UDate when = (jd + 0.5 - 2440587.5) * 86400000.0;   // noon UTC of the day
        chinese->setTime(when, status);
        const int year = chinese->get(UCAL_EXTENDED_YEAR, status) - 2637;
        const int month = chinese->get(UCAL_MONTH, status) + 1;
        const bool leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
        const int day = chinese->get(UCAL_DATE, status);
        check(status, "Chinese date");
        if (day == 1) months.push_back({year, month, leap, 0, int(jd + 0.5)});
        if (!months.empty()) months.back().length = day;
    }
    // The term days of every Gregorian month, and the cross-check against the lunar months.
    std::vector<std::vector<int>> termDays(151, std::vector<int>(24));
    std::vector<int> majorTermJd;
    for (int y = 1901; y <= 2050; ++y)
        for (int k = 0; k < 24; ++k) {
            int m;
            const int d = termDay(y, k, m);
            if (m != k / 2 + 1) { std::fprintf(stderr, "term %d of %d falls in month %d\n", k, y, m); std::exit(1); }
            termDays[y - 1901][k] = d;
            if (k % 2 == 1) majorTermJd.push_back(int(julianDay(y, m, d) + 0.5));
        }
    auto majorTerms = [&](const LunarMonth& mo) {
        int count = 0;
        for (int jd : majorTermJd) count += jd >= mo.startJd && jd < mo.startJd + mo.length;
        return count;
    };
    // ICU places a few leap months one month late (1917, 1922, 1987): its month M holds no
    // major term and its leap M does.  The first month without a major term is the leap one.
    for (size_t i = 0; i + 1 < months.size(); ++i) {
        LunarMonth& a = months[i];
        LunarMonth& b = months[i + 1];
        if (!a.leap && b.leap && b.month == a.month && majorTerms(a) == 0 && majorTerms(b) > 0) {
            std::printf("lunar: %d leap month %d becomes %d\n", a.year, a.month, a.month - 1);
            a.leap = true;
            a.month -= 1;
            b.leap = false;
        }
    }
    int mismatches = 0;
    for (const LunarMonth& mo : months) {
        if (mo.year < 1901 || mo.year > 2050) continue;
        const int count = majorTerms(mo);
        if (mo.leap ? count != 0 : count == 0) {
            std::printf("lunar: %d-%s%d has %d major terms\n", mo.year, mo.leap ? "leap " : "", mo.month, count);
            ++mismatches;
        }
    }

    unsigned short bits[150] = {};
    int leapOf[150] = {};
    for (const LunarMonth& mo : months)
        if (mo.year >= 1901 && mo.year <= 2050 && mo.leap) leapOf[mo.year - 1901] = mo.month;
    for (const LunarMonth& mo : months) {
        if (mo.year < 1901 || mo.year > 2050 || mo.length != 30) continue;
        const int leap = leapOf[mo.year - 1901];
        const int bit = mo.leap ? 15 - leap : (leap == 0 || mo.month <= leap) ? 16 - mo.month : 15 - mo.month;
        bits[mo.year - 1901] |= 1u << bit;
    }

    FILE* f = std::fopen(path, "w");
    std::fprintf(f, "// Generated by tools/gen_text_tables.cpp (ICU %s Chinese calendar, VSOP87 solar terms); do not edit.\n",
                 U_ICU_VERSION);
    std::fprintf(f, "// Lunar years 1901-2050.  A set bit is a month of 30 days: month m takes bit 16 - m, after\n"
                    "// the leap month bit 15 - m; the leap month L takes bit 15 - L.\n");
    std::fprintf(f, "static const unsigned short kLunarMonthBits[150] = {");
    for (int i = 0; i < 150; ++i) std::fprintf(f, "%s0x%04X,", i % 10 == 0 ? "\n    " : " ", bits[i]);
    std::fprintf(f, "\n};\n\n// Leap month (0 none) of two years per byte, the earlier year in the high half.\n");
    std::fprintf(f, "static const unsigned char kLunarLeapMonths[75] = {");
    for (int i = 0; i < 75; ++i) std::fprintf(f, "%s0x%02X,", i % 12 == 0 ? "\n    " : " ", (leapOf[2 * i] << 4) | leapOf[2 * i + 1]);
    std::fprintf(f, "\n};\n\n// Solar terms, one byte per year and month: the first term on day 15 - high half, the\n"
                    "// second on day 15 + low half.\n");
    std::fprintf(f, "static const unsigned char kSolarTermDays[150][12] = {\n");
    for (int y = 0; y < 150; ++y) {
        std::fprintf(f, "    {");
        for (int m = 0; m < 12; ++m)
            std::fprintf(f, "%s0x%X%X", m ? ", " : "", 15 - termDays[y][2 * m], termDays[y][2 * m + 1] - 15);
        std::fprintf(f, "},  // %d\n", 1901 + y);
    }
    std::fprintf(f, "};\n");
    std::fclose(f);
    std::printf("lunar: %zu months, %d ordinary months without a major term\n", months.size(), mismatches);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s pinyin_tables.inc lunar_tables.inc\n", argv[0]);
        return 2;
    }
    std::printf("sun longitude at 1992-10-13 0h TD: %.5f (expected 199.90606)\n", apparentSunLongitude(2448908.5));
    writePinyin(argv[1]);
    writeLunar(argv[2]);
    return 0;
}
