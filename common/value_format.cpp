// Display of amounts and quantities, amounts in capital figures, forgiving date entry,
// key filters of number edits, safe conversions and small text operations.
#include "common/value_format.h"

#include "common/message_boxes.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/sql_lang.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

// what() carries the text as UTF-8, while message keeps the QString, so a handler can show it
// without converting back.
InputError::InputError(const QString& m) : std::runtime_error(m.toStdString()), message(m) {}

// Rounds on decimal text, since binary arithmetic could turn a typed half into slightly less than
// a half. For 9.605 at 2 decimals the digits are 960500000000000 with one integer digit, so three
// stay; the fourth is a 5, 960 becomes 961, and the point goes back in as 9.61. The sign is
// dropped and left to the callers.
QString RoundedDigits(double magnitude, int decimals) {
    magnitude = std::fabs(magnitude);
    decimals = std::max(0, decimals);
    // Beyond fifteen significant digits a double holds no decimal value of its own.
    if (!std::isfinite(magnitude) || magnitude >= 1e15) return QString::number(std::isfinite(magnitude) ? magnitude : 0, 'f', decimals);
    // The fifteen significant digits a double carries: its decimal value without the binary tail.
    const QString sci = QString::number(magnitude, 'e', 14);   // "9.60500000000000e+00"
    const qsizetype ePos = sci.indexOf('e');
    QString digits = sci.left(ePos).remove('.');
    // The exponent places the point: e+02 means three integer digits. It can be zero or negative:
    // 0.05 is 5e-02 and gives -1, one zero between the point and the first digit.
    int intDigits = sci.mid(ePos + 1).toInt() + 1;               // digits before the point
    const int keep = intDigits + decimals;                       // digits that stay
    // Below zero, even the first dropped place lies ahead of the first digit, so the value rounds
    // to zero: 0.0004 at 2 decimals gives -1. Exactly 0 must still go through the rounding,
    // because 0.005 becomes 0.01.
    if (keep < 0) digits.clear();
    else if (keep < digits.size()) {
        const bool up = digits.at(keep) >= '5';
        digits.truncate(keep);
        if (up) {
            // Carries the one leftwards through the nines. If they run out, the number gains a
            // digit in front and the point must move with it: 9.995 leaves 999, turns to 000, then
            // 1000 with two integer digits, which reads 10.00.
            int i = keep - 1;
            for (; i >= 0 && digits.at(i) == '9'; --i) digits[i] = '0';
            if (i >= 0) digits[i] = QChar(digits.at(i).unicode() + 1);
            else {
                digits.prepend('1');
                ++intDigits;
            }
        }
    }
    // Place the point: pad with zeros on either side as the exponent asks.
    if (intDigits <= 0) {
        digits.prepend(QString(-intDigits, QChar('0')));
        intDigits = 0;
    }
    const int total = intDigits + decimals;
    // Padding serves large values whose decimals lie beyond the fifteen digits, such as
    // 12345678901234 at 2 decimals. The cut after it serves tiny ones: 0.0004 has been given three
    // zeros where only two decimals are wanted.
    if (digits.size() < total) digits.append(QString(total - digits.size(), QChar('0')));
    digits.truncate(total);
    QString text = intDigits == 0 ? QStringLiteral("0") : digits.left(intDigits);
    if (decimals > 0) text += '.' + digits.mid(intDigits);
    return text;
}

namespace {
// RoundedDigits(magnitude, decimals) as a number without building its text: the same fifteen
// significant digits (both ways give them correctly rounded), rounded half up where the text
// is cut. Nothing where the two could differ: a sixteenth digit that may be an exact half
// (std::to_chars rounds that to even, Qt up) or figures beyond 64 bits.
std::optional<double> quickRounded(double magnitude, int decimals) {
    // Expects a magnitude: a minus sign would shift every fixed index into the text below. The
    // limit on decimals keeps the last lookup in kTens within its sixteen entries.
    if (!std::isfinite(magnitude) || magnitude >= 1e15 || decimals > 15) return std::nullopt;
    char text[32];
    const auto sixteen = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15);
    if (sixteen.ec != std::errc() || text[16] == '5') return std::nullopt;   // "d.ddddddddddddddd5e…"
    const auto fifteen = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14);
    if (fifteen.ec != std::errc()) return std::nullopt;
    // The layout is fixed: one digit, the point at index 1, fourteen digits at 2 to 15, the e at
    // 16 and the exponent's sign at 17.
    long long digits = text[0] - '0';
    for (int i = 2; i < 16; ++i) digits = digits * 10 + (text[i] - '0');
    int exponent = 0;
    // std::from_chars reads a minus sign but no plus, so a plus has to be stepped over.
    if (std::from_chars(text[17] == '+' ? text + 18 : text + 17, fifteen.ptr, exponent).ec != std::errc()) return std::nullopt;
    static constexpr long long kTens[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
                                          1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
                                          100000000000000LL, 1000000000000000LL};
    // The value times 10^decimals is digits × 10^shift.
    const int shift = exponent - 14 + decimals;
    // Stays 0 when shift is below -15: digits has fifteen figures, so the value is then less than
    // a tenth of the last kept place.
    long long scaled = 0;
    if (shift >= 0) {
        // Three more places keep the product below 10^18, which fits 64 bits.
        if (shift > 3) return std::nullopt;
        scaled = digits * kTens[shift];
    } else if (shift >= -15) {
        const long long unit = kTens[-shift];
        // Integer division with the remainder deciding the half. For 9.605 at 2 decimals, shift is
        // -12: 960500000000000 / 10^12 is 960, the remainder 500000000000 doubled equals the unit,
        // so the result is 961.
        scaled = digits / unit + (digits % unit * 2 >= unit ? 1 : 0);
    }
    if (scaled >= (1LL << 53)) return std::nullopt;
    return double(scaled) / double(kTens[decimals]);
}
}  // namespace

// Rounds the magnitude and puts the sign back, which makes halves go away from zero on both sides:
// -9.605 gives -9.61. The text route runs only when the quick one declines. NaN and infinities
// come out as zero.
double RoundMoney(double value, int decimals) {
    decimals = std::max(0, decimals);
    const std::optional<double> quick = quickRounded(std::fabs(value), decimals);
    const double magnitude = quick ? *quick : RoundedDigits(value, decimals).toDouble();
    return value < 0 ? -magnitude : magnitude;
}

namespace {
// Counts whatever follows the point, '0' and '#' alike, so a picture must end with its decimals:
// "###,##0.00" gives 2, and one without a point gives 0.
int pictureDecimals(const QString& picture) {
    const qsizetype dot = picture.indexOf('.');
    return dot < 0 ? 0 : int(picture.size() - dot - 1);
}
}  // namespace

double RoundAmount(double value) { return RoundMoney(value, pictureDecimals(MVars->AmtFormat)); }

double RoundQuantity(double value) { return RoundMoney(value, pictureDecimals(MVars->QtyFormat)); }

// Rounds to the most decimals the picture allows, then trims zeros down to the fewest it demands:
// 2.5 under "0.##" becomes 2.50 and then 2.5. Only the counts of '0' and '#' matter, not their
// places, and the integer part is never cut to the picture's width.
QString FormatFloatPicture(double value, const QString& picture) {
    const int dot = int(picture.indexOf('.'));
    const QStringView intPic = dot < 0 ? QStringView(picture) : QStringView(picture).left(dot);
    const QStringView fracPic = dot < 0 ? QStringView() : QStringView(picture).mid(dot + 1);
    const int minInt = int(intPic.count('0'));
    const int minFrac = int(fracPic.count('0'));
    const int maxFrac = minFrac + int(fracPic.count('#'));
    const bool grouped = intPic.contains(',');

    const QString digits = RoundedDigits(value, maxFrac);
    const int point = int(digits.indexOf('.'));
    QStringView intDigits = point < 0 ? QStringView(digits) : QStringView(digits).left(point);
    QStringView frac = point < 0 ? QStringView() : QStringView(digits).mid(point + 1);
    while (frac.size() > minFrac && frac.endsWith('0')) frac.chop(1);
    while (!intDigits.isEmpty() && intDigits.front() == '0') intDigits = intDigits.mid(1);

    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 2);
    if (value < 0) text += '-';
    for (int i = int(intDigits.size()); i < minInt; ++i) text += '0';
    const int n = int(intDigits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes where the digits still to come are a multiple of three: with seven digits
        // that is before the second and the fifth, as in 1,234,567. Zeros added to reach minInt
        // are not grouped.
        if (grouped && i > 0 && (n - i) % 3 == 0) text += ',';
        text += intDigits[i];
    }
    if (!frac.isEmpty()) {
        text += '.';
        text += frac;
    }
    // A value that rounds to zero shows no sign.
    if (value < 0 && !std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= '1' && c <= '9'; }))
        text.remove(0, 1);
    return text;
}

namespace {
// Dates are read as year-month-day with '-'; month and day may have one digit.
QDate readDate(const QString& text) {
    // The pattern lets 2024-2-30 through, but QDate makes it invalid, so callers test isValid()
    // once for both a wrong shape and an impossible day.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString notANumber(const QString& s) { return QStringLiteral("“") + s + QStringLiteral("”不是有效的数字"); }
}  // namespace

// --- Number display

QString FormatAmt(const QVariant& v) {
    const double x = StrToFloatSafe(v.toString());
    // Tests the number before rounding: under a two-decimal format 0.004 still shows as 0.00, not
    // as a blank.
    if (x == 0 && SysPara.ZeroAmtToNull.on()) return QString();
    return FormatFloatPicture(x, MVars->AmtFormat);
}

QString FormatAmtSep(const QVariant& v) {
    const double x = StrToFloatSafe(v.toString().remove(','));
    if (x == 0 && SysPara.ZeroAmtToNull.on()) return QString();
    return FormatFloatPicture(x, MVars->AmtSepFormat);
}

QString FormatAmtSepVar(const QVariant& v) { return FormatAmtSep(v); }

QString FormatQty(const QVariant& v) {
    const double x = StrToFloatSafe(v.toString());
    if (x == 0 && SysPara.ZeroNumToNull.on()) return QString();
    return FormatFloatPicture(x, MVars->QtyFormat);
}

// Unlike FormatQty, shows a zero whatever the parameters say.
QString FormatQtyRaw(const QVariant& v) { return FormatFloatPicture(StrToFloatSafe(v.toString()), MVars->QtyFormat); }

QString FormatShort(const QVariant& v) {
    const double x = StrToFloatSafe(v.toString());
    return x == 0 ? QString() : FormatFloatPicture(x, QStringLiteral("0.##"));
}

QString FormatFraction(const QVariant& v) { return FormatFloatPicture(StrToFloatSafe(v.toString()), QStringLiteral("0.####")); }

QString FormatRate(double x) {
    return x == 0 ? QString() : FormatFloatPicture(x, QStringLiteral("######0.000000"));
}

// Compares text, not value: just these three spellings of zero turn blank, so 0.0000 stays.
QString ZeroToBlank(const QString& s) {
    return (s == QLatin1String("0") || s == QLatin1String("0.00") || s == QLatin1String("0.000")) ? QString() : s;
}

QString VarToNumText(const QVariant& v) { return v.toString().remove(QChar::fromLatin1(MVars->ThousandSep)); }

bool IsMoneyCaption(const QString& caption) {
    static const char* const words[] = {"额", "价", "款", "费", "税", "债权", "债务", "收入", "支出"};
    for (const char* w : words)
        if (caption.contains(QString::fromUtf8(w))) return true;
    return false;
}

// Call it once the query has run and its captions are set: the record supplies the column types,
// and the caption decides between the two pictures. A floating-point column captioned 单价 gets the
// amount format, one captioned 数量 the quantity format; columns of other types are left alone.
void SetQueryFormats(QSqlQueryModel* query) {
    const QSqlRecord rec = query->record();
    for (int i = 0; i < rec.count(); ++i) {
        const int type = rec.field(i).metaType().id();
        if (type != QMetaType::Double && type != QMetaType::Float) continue;
        const QString label = query->headerData(i, Qt::Horizontal).toString();
        query->setHeaderData(i, Qt::Horizontal, IsMoneyCaption(label) ? MVars->AmtFormat : MVars->QtyFormat, kDisplayFormatRole);
    }
}

// --- Amount in capital figures

QString AmountToCapital(const QVariant& v) {
    static const QString caps = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units = QStringLiteral("万仟佰拾亿仟佰拾万仟佰拾元");
    const QString zero = QStringLiteral("零");
    bool ok = false;
    const double value = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0000001) return QString();
    // Whole cents, so that the integer part and the fen never disagree through rounding.
    const qint64 cents = qint64(std::nearbyint(value * 100));
    const QString intPart = QString::number(cents / 100);
    const int fen = int(cents % 100);
    const int n = int(intPart.size());
    if (n > units.size()) return QString();

    QString text;
    bool prevZeroWritten = false;
    for (int i = 0; i < n; ++i) {
        const int d = intPart[i].digitValue();
        const QChar g = caps[d];
        // The units are aligned on the right, so the last digit always meets 元: the four digits of
        // 1005 take 仟, 佰, 拾 and 元.
        const QChar p = units[units.size() - n + i];
        const bool major = p == QChar(u'元') || p == QChar(u'万') || p == QChar(u'亿');
        QChar last = text.isEmpty() ? QChar() : text.back();
        bool keepG = true, keepP = true;
        if (d == 0) {
            // A zero is written only as the first of its run and never directly before 元, 万 or 亿.
            // Its own unit is dropped unless it is one of those three, which name a whole group of
            // digits.
            keepG = !(last == zero[0] || prevZeroWritten || major);
            if (!major) keepP = false;
            else if (last == zero[0]) {
                // The run of zeros reached the end of its group, so the 零 written for it is taken
                // back: 1000 goes from 壹仟零 to 壹仟 and then gets its 元. In 100000000 the group of 万
                // is all zeros, and 万 is left out after 亿, giving 壹亿元整.
                text.chop(1);
                last = text.isEmpty() ? QChar() : text.back();
                if ((p == QChar(u'元') && last == QChar(u'万')) || (p == QChar(u'万') && last == QChar(u'亿'))) keepP = false;
            }
        }
        if (keepG) text += g;
        if (keepP) text += p;
        prevZeroWritten = d == 0 && keepG;
    }
    // An integer part of 0 leaves a lone 元, which is removed so that 0.50 reads 伍角整.
    if (text.size() <= 1) text.clear();

    if (fen == 0) {
        text += QStringLiteral("整");
    } else if (fen < 10) {
        // The 零 stands for the missing jiao: 7.05 reads 柒元零伍分整.
        text += zero + caps[fen] + QStringLiteral("分");
    } else {
        text += caps[fen / 10] + QStringLiteral("角");
        if (fen % 10) text += caps[fen % 10] + QStringLiteral("分");
    }
    if (!text.contains(QStringLiteral("整"))) text += QStringLiteral("整");
    return text;
}

// --- Safe conversions

double StrToFloatSafe(const QString& s) {
    const QString t = s.trimmed();
    bool ok = false;
    const double x = t.toDouble(&ok);
    return ok && std::isfinite(x) ? x : 0;
}

int StrToIntSafe(const QString& s) {
    bool ok = false;
    const int x = s.trimmed().toInt(&ok);
    return ok ? x : 0;
}

// Returns text ready to be stored, with its commas removed: "1,234.5" becomes "1234.5". An empty
// entry or a lone sign or point becomes 0 silently, while other unreadable text also becomes 0 but
// warns the operator first.
QString CheckNumText(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String("-") || t == QLatin1String(".-") ||
        t == QLatin1String("-."))
        return QStringLiteral("0");
    const QString plain = QString(t).remove(',');
    bool ok = false;
    const double x = plain.toDouble(&ok);
    if (!ok || !std::isfinite(x)) {
        ShowWarning(QStringLiteral("录入错误： ") + s + QStringLiteral(" 不是有效的数字格式，该值将以0进行保存"));
        return QStringLiteral("0");
    }
    return plain;
}

// Refuses by throwing where CheckNumText substitutes a zero. Entries that are empty or only begun
// pass, and the limit itself is still allowed.
void CheckNumLimit(const QString& s) {
    const QString t = QString(s).remove(',').trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String(".")) return;
    bool ok = false;
    const double x = t.toDouble(&ok);
    if (!ok || !std::isfinite(x)) throw InputError(notANumber(s));
    if (x > 9999999999999.0) {
        const QString msg = QStringLiteral("数字越界，数字不能大于9999999999999");
        // This case shows its message before throwing, so a handler that also displays the
        // InputError would show it twice.
        ShowError(msg);
        throw InputError(msg);
    }
}

QDate TextToDate(const QString& s) {
    // Only a truly empty text means the login date. Blanks alone go on to readDate and throw,
    // which is why QuoteDateText tests for them before calling.
    if (s.isEmpty()) return MVars->LogDate;
    const QDate d = readDate(s.trimmed());
    if (!d.isValid()) throw InputError(QStringLiteral("“") + s + QStringLiteral("”不是有效的日期"));
    return d;
}

// --- Dates and times

QString DateToYMD(const QDate& date) { return date.toString(MVars->DateFormat); }

QString DateCode(int len, const QDate& date) {
    switch (len) {
    case 8: return date.toString(QStringLiteral("yyyyMMdd"));
    case 6: return date.toString(QStringLiteral("yyyyMd"));
    case 4: return date.toString(QStringLiteral("yy.M.d"));
    default: return QString();
    }
}

QString YearText(const QDate& date) { return date.toString(QStringLiteral("yyyy")); }
QString MonthText(const QDate& date) { return date.toString(QStringLiteral("MM")); }
QString DayText(const QDate& date) { return date.toString(QStringLiteral("dd")); }
QString HourText() { return QString::number(QTime::currentTime().hour()); }

QString WeekdayText(const QDate& date) {
    static const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    // Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to index 0 and leaves the
    // others in place.
    return QString::fromUtf8(names[date.dayOfWeek() % 7]);
}

QString QuoteDateText(const QString& s) {
    QString t = s;
    // A blank entry stays blank instead of becoming the login date; anything else must be a real
    // date and is rewritten in the login's format.
    if (!t.trimmed().isEmpty()) t = DateToYMD(TextToDate(t.trimmed()));
    return QStringLiteral("' ") + t + QStringLiteral("' ");
}

QString DateOrDefault(const QString& s) {
    if (!s.trimmed().isEmpty()) return s;
    // Only Firebird gets a substitute for a blank date. Text that is not blank is returned
    // unchecked.
    return AppSetup.IsFirebird() ? SQLLang.NullDate : s;
}

// Leaves '-' in place, since readDate needs it and CheckDateText uses it to tell a separated date
// from eight bare digits.
QString StripDateSeparators(const QString& s) {
    QString t = s;
    t.remove('.').remove('/').remove('\\');
    return t;
}

// Completes short entries from the login date: 5 becomes day 05 of the login month, 0315 March 15
// of the login year, and any text with an S in it the login date itself. Full dates are tried
// first and return in the login's format.
bool CheckDateText(QString& s) {
    QString t = s.toUpper();
    if (t.contains('S')) t = QStringLiteral("S");
    // Six characters are taken as a date with a two-digit year, so 240315 becomes 20240315 and
    // 24-3-5 becomes 2024-3-5. This has to come before the length tests below.
    if (t.size() == 6) t.prepend(QStringLiteral("20"));
    t = StripDateSeparators(t);
    if (t.size() > 7) {
        if (t.size() == 8 && !t.contains('-')) t = t.left(4) + '-' + t.mid(4, 2) + '-' + t.mid(6, 2);
        const QDate d = readDate(t);
        if (d.isValid()) {
            s = DateToYMD(d);
            return true;
        }
    }
    if (t.size() == 1 && t != QLatin1String("S")) t.prepend('0');
    if (!(t == QLatin1String("S") || t.size() == 2 || t.size() == 4 || t.size() == 8 || t.size() == 10)) return false;
    const QString sep(QChar::fromLatin1(MVars->DateSep));
    if (t == QLatin1String("S")) s = MVars->LogDateText;
    else if (t.size() == 8) s = t.left(4) + sep + t.mid(4, 2) + sep + t.mid(6, 2);
    else if (t.size() == 4) s = YearText(MVars->LogDate) + sep + t.left(2) + sep + t.mid(2, 2);
    else if (t.size() == 2) s = YearText(MVars->LogDate) + sep + MonthText(MVars->LogDate) + sep + t;
    else s = t;
    // Catches impossible days such as 0231, but s has already been rewritten by then. A caller
    // that must keep the typed text on failure passes a copy, as CheckDateEdit does.
    return readDate(s).isValid();
}

bool CheckDateEdit(QLineEdit* edit) {
    // A rejected entry leaves what the operator typed, so that it can be corrected.
    QString text = edit->text();
    if (!CheckDateText(text)) return false;
    edit->setText(text);
    return true;
}

// --- Key filters

bool RejectNumKey(QChar key, const QString& text) {
    // Characters 8 and 13 are Backspace and Enter, which must pass when they arrive as text.
    const bool accepted = key == QChar(8) || key == QChar(13) || (key >= '0' && key <= '9') ||
                          (key == '.' && !text.contains('.'));
    return !accepted;
}

bool RejectSignedKey(QChar key, const QString& text) {
    // Checks only that there is no minus yet, not where it goes, so "5-" can be typed;
    // CheckNumText turns such text into 0 with a warning.
    if (key == '-') return text.contains('-');
    return RejectNumKey(key, text);
}

TNumKeyFilter::TNumKeyFilter(QObject* parent, bool allowSign) : QObject(parent), allowSign_(allowSign) {}

// Returning true swallows the key before the edit sees it; false lets it through.
bool TNumKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !MVars) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    if (typed.size() != 1 || !typed[0].isPrint()) return false;   // editing keys pass
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // For a widget that is no QLineEdit the text counts as empty, so repeated points and signs are
    // not held back there.
    const QString text = edit ? edit->text() : QString();
    return allowSign_ ? RejectSignedKey(typed[0], text) : RejectNumKey(typed[0], text);
}

// --- Codes and texts

QString NextCode(const QString& code) {
    const QString t = code.trimmed();
    if (t.isEmpty()) return QString();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) throw InputError(notANumber(code));
    return QString::number(n + 1).rightJustified(t.size(), '0');
}

QString NextCodePad(const QString& code, int width) {
    // A blank code counts as 0, so numbering starts at 1: width 4 gives 0001. NextCode returns an
    // empty text in that case.
    const QString t = code.trimmed().isEmpty() ? QStringLiteral("0") : code.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) throw InputError(notANumber(code));
    return QString::number(n + 1).rightJustified(width, '0');
}

// Widths are printed widths: GBK bytes, a Chinese character taking two.
QString PadText(const QString& s, char mode, int width) {
    // "单价" takes four of the printed columns, so a width of 6 leaves two spaces. Text already too
    // wide is returned uncut.
    const int spaces = width - GbkLength(s);
    if (spaces <= 0) return s;
    if (mode == 'R') return QString(spaces, ' ') + s;
    // Centring pads only the left side; nothing is added on the right to fill the width.
    if (mode == 'C') return QString(int(std::nearbyint(spaces / 2.0)), ' ') + s;
    return s + QString(spaces, ' ');
}

QString RemoveChar(const QString& s, QChar ch) { return QString(s).remove(ch); }
QString RemoveSpaces(const QString& s) { return QString(s).remove(' '); }

QString StripQuotes(const QString& s) {
    QString t = s;
    for (QChar c : {QChar('\''), QChar('('), QChar(')'), QChar(',')}) t.remove(c);
    return t;
}

QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText) {
    // QString::replace would insert newText between all the characters if oldText were empty.
    return oldText.isEmpty() ? s : QString(s).replace(oldText, newText, Qt::CaseSensitive);
}

QString ToQuotedList(const QString& s) {
    QStringList items;
    // Empty items are skipped, so "a,,b" yields two; blanks around an item stay part of it.
    for (const QString& item : s.split(',', Qt::SkipEmptyParts)) items << QuotedStr(item);
    return items.join(',');
}
