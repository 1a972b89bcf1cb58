#pragma once
#include <QObject>
#include <QString>
#include <stdexcept>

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

// Discards the keys that a number edit must not take (TMVars::RejectNumKey, or
// RejectSignedKey when signed); editing keys without text pass.
class TNumKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit TNumKeyFilter(QObject* parent, bool allowSign = false);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowSign_;
};
