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
