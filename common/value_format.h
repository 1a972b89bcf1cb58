#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <stdexcept>

class QLineEdit;
class QSqlQueryModel;

// A typed value that cannot be used: the save that checked it stops here.
class InputError : public std::runtime_error {
public:
    explicit InputError(const QString& message);
    QString message;
};

// Money, prices and rates are rounded half away from zero on the decimal value the operator
// typed or sees (8.50 × 1.13 = 9.605 gives 9.61), never on the binary double nearest to it
// (9.60499…).  The text has exactly `decimals` decimals and no sign ("9.61", "0.50").
QString RoundedDigits(double magnitude, int decimals);
// The value so rounded, as a number (the double nearest to the rounded decimal).
double RoundMoney(double value, int decimals = 2);
// An amount or price rounded to the decimals the amount format shows (2, or up to 4).
double RoundAmount(double value);
// A quantity rounded to the decimals the quantity format shows: what its cell reads back.
double RoundQuantity(double value);

// Formats a number with a picture: '#' optional digit, '0' required digit, ',' thousands
// grouping, '.' decimal point ("###,##0.00", "0.##").
QString FormatFloatPicture(double value, const QString& picture);

// The header-data role under which SetQueryFormats leaves each number column's picture.
constexpr int kDisplayFormatRole = 0x0100 + 40;

// Discards the keys that a number edit must not take (RejectNumKey, or
// RejectSignedKey when signed); editing keys without text pass.
class TNumKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit TNumKeyFilter(QObject* parent, bool allowSign = false);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowSign_;
};

// Amounts and quantities shown in the formats the login chose (AmtFormat, QtyFormat); a zero
// is blank where the parameters say so.
QString FormatAmt(const QVariant& v);
QString FormatAmtSep(const QVariant& v);
QString FormatAmtSepVar(const QVariant& v);
QString FormatQty(const QVariant& v);
QString FormatQtyRaw(const QVariant& v);
QString FormatShort(const QVariant& v);
// A share that is no quantity (a tax rate, a discount, a commission rate, a single dose) with the
// digits it was saved with, up to four, whatever digits quantities are shown with.
QString FormatFraction(const QVariant& v);
QString FormatRate(double x);
QString ZeroToBlank(const QString& s);
QString VarToNumText(const QVariant& v);
QString AmountToCapital(const QVariant& v);
bool IsMoneyCaption(const QString& caption);
void SetQueryFormats(QSqlQueryModel* query);

// Numbers typed by the operator: what cannot be read counts as 0.
double StrToFloatSafe(const QString& s);
int StrToIntSafe(const QString& s);
QString CheckNumText(const QString& s);
void CheckNumLimit(const QString& s);   // throws InputError

// Dates in the login's date format; an empty text is the login date.
QDate TextToDate(const QString& s);   // throws InputError
QString DateToYMD(const QDate& date);
QString DateCode(int len, const QDate& date);
QString YearText(const QDate& date);
QString MonthText(const QDate& date);
QString DayText(const QDate& date);
QString HourText();
QString WeekdayText(const QDate& date);
QString QuoteDateText(const QString& s);   // throws InputError
QString DateOrDefault(const QString& s);
bool CheckDateEdit(QLineEdit* edit);
bool CheckDateText(QString& s);
QString StripDateSeparators(const QString& s);

// The keys a number edit refuses.
bool RejectNumKey(QChar key, const QString& text);
bool RejectSignedKey(QChar key, const QString& text);

// Codes and small text operations.
QString NextCode(const QString& code);   // throws InputError
QString NextCodePad(const QString& code, int width);
QString PadText(const QString& s, char mode, int width);
QString RemoveChar(const QString& s, QChar ch);
QString RemoveSpaces(const QString& s);
QString StripQuotes(const QString& s);
QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText);
QString ToQuotedList(const QString& s);
