#pragma once
#include "core/sql_lang.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Values as the document saves write them: dates as 'YYYY-MM-DD', an empty
// date as 1900-01-01, numbers without exponent, texts quoted for the SQL Server batches.
namespace document_values {
inline QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
inline QVariant day(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? QVariant(d) : QVariant(QDate(1900, 1, 1));
}
inline QString num(double x) { return QString::number(x, 'g', 15); }
inline QString q(const QString& s) { return QuotedStr(s); }
}  // namespace document_values
