/*
 * Turns database rows into the text of exchange files, and takes that text apart again for the
 * import. On the way out ReadTableRows hands over each row as texts made by ValueText, and
 * RowStatements or StockBlock wrap them into SQL, quoting values with AppendLiteral. On the way in
 * the order is fixed: SplitExchangeEnd checks the raw bytes, DecodeExchangeText makes text of the
 * body, Tokenize splits it, and TypedValue converts single values for their columns. No state is
 * kept between calls, so the two directions agree only through the formats here, and changing one
 * side means changing its counterpart.
 */
#include "config/exchange_format.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "core/sql_transaction.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <cstdio>

// Goes by the type the driver reports, not the SQL type name. A decimal column that a driver
// delivers as a string is therefore Text, and its null is written as an empty value instead of 0.
ValueKind KindOfField(const QSqlField& field) {
    switch (field.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return ValueKind::Integer;
    case QMetaType::Float:
    case QMetaType::Double: return ValueKind::Float;
    case QMetaType::QTime: return ValueKind::Time;
    case QMetaType::QDate: return ValueKind::Date;
    case QMetaType::QDateTime: return ValueKind::DateTime;
    default: return ValueKind::Text;
    }
}

namespace {
// Gives a number without exponent or trailing zeros: 12.5 is first "12.5000000000" and then
// "12.5".
QString numberText(double v) {
    // The bound of 1e15 keeps the cast well inside qint64; whole numbers below it need no
    // trimming.
    if (std::isfinite(v) && std::fabs(v) < 1e15 && v == std::floor(v)) return QString::number(qint64(v));
    // Ten decimals are the precision of the files: 0.00000000001 becomes "0.0000000000", then
    // "0.", then "0". For a large whole number the point stops the trimming, so its own zeros
    // stay.
    QString text = QString::number(v, 'f', 10);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text;
}

// Dates and times are written for every row of the big tables: formatted by hand.
QString dateText(const QDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(text);
}

// Fractions of a second are dropped: 14:05:09.730 is written as 14:05:09.
QString timeText(const QTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return QString::fromLatin1(text);
}

bool numeric(ValueKind kind) { return kind == ValueKind::Integer || kind == ValueKind::Float; }
}  // namespace

QString ValueText(const QVariant& value, ValueKind kind, bool firstColumn) {
    // Blanks alone make a text empty; a value of another kind is empty only when it is null.
    const bool empty = value.isNull() || (kind == ValueKind::Text && value.toString().trimmed().isEmpty());
    if (empty) {
        if (numeric(kind)) return QStringLiteral("0");
        if (firstColumn) return QString();
        if (kind == ValueKind::Time) return QStringLiteral("0");
        if (kind == ValueKind::Date || kind == ValueKind::DateTime) return QStringLiteral("1900-01-01");
        return QString();
    }
    switch (kind) {
    case ValueKind::Integer: return QString::number(value.toLongLong());
    case ValueKind::Float: return numberText(value.toDouble());
    case ValueKind::Time: return timeText(value.toTime());
    case ValueKind::Date: return dateText(value.toDate());
    case ValueKind::DateTime: {
        const QDateTime at = value.toDateTime();
        // Leaving out midnight loses nothing, because TypedValue adds 00:00:00 to a text that
        // holds only a date.
        if (at.time() == QTime(0, 0)) return dateText(at.date());
        return dateText(at.date()) + ' ' + timeText(at.time());
    }
    case ValueKind::Text: break;
    }
    return value.toString().trimmed();
}

QString SqlLiteral(const QString& text) {
    QString quoted;
    AppendLiteral(quoted, text);
    return quoted;
}

// The inverse of ValueText for one column. An empty text gives a null of the column's own type,
// except in a text column, where it stays an empty string. *value is set even when the result is
// false, so it may be used only after true.
bool TypedValue(const QString& text, const QSqlField& field, QVariant* value) {
    const QMetaType type = field.metaType();
    bool ok = true;
    switch (KindOfField(field)) {
    // A fraction such as "12.5" is no integer for toLongLong, so it is reported as wrong and not
    // rounded.
    case ValueKind::Integer: *value = text.isEmpty() ? QVariant(type) : QVariant(text.toLongLong(&ok)); break;
    case ValueKind::Float: *value = text.isEmpty() ? QVariant(type) : QVariant(text.toDouble(&ok)); break;
    case ValueKind::Time: {
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        // "0" is no valid HH:mm:ss text, yet it is what ValueText writes for a null time, so it
        // has to be let through here.
        ok = t.isValid() || text == QLatin1String("0") || text.isEmpty();
        *value = t.isValid() ? QVariant(t) : text == QLatin1String("0") ? QVariant(QTime(0, 0)) : QVariant(type);
        break;
    }
    case ValueKind::Date:
    case ValueKind::DateTime: {
        if (text.isEmpty()) {
            *value = QVariant(type);
            break;
        }
        // The long form is tried first. "2024-03-05" fails it, matches the short one and becomes
        // 2024-03-05 00:00:00; a text that fits neither leaves an invalid date and so a false
        // result.
        QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!at.isValid()) at = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        ok = at.isValid();
        if (KindOfField(field) == ValueKind::Date) *value = at.date();
        else *value = at;
        break;
    }
    case ValueKind::Text: *value = text; break;
    }
    return ok;
}

// Used in both directions: ReadTableRows leaves the column out, and the import refuses an insert
// that names it.
bool IsSecretColumn(const QString& table, const QString& column) {
    return table.compare(QLatin1String("sOperator"), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
}

// The value of Para_ID decides, so the complete row is needed. Case is ignored in names and value
// alike, and a row without that column is not secret.
bool IsSecretRow(const QString& table, const QStringList& columns, const QStringList& values) {
    if (table.compare(QLatin1String("sPaEx"), Qt::CaseInsensitive) != 0) return false;
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i)
        if (columns[i].compare(QLatin1String("Para_ID"), Qt::CaseInsensitive) == 0)
            return values[i].compare(QLatin1String("PosB_DWP"), Qt::CaseInsensitive) == 0;
    return false;
}

// The table, the condition and the order are joined into the statement as they are, so `where` and
// `orderBy` must bring their own leading blank and keyword.
void ReadTableRows(QSqlDatabase db, const QString& table, const QString& where, const QString& orderBy,
                   const std::function<void(const TableText& table, const QStringList& values)>& row) {
    const QString sql = QStringLiteral(" select * from ") + table + where + orderBy;
    QSqlQuery query(db);
    // Each row is visited once, so the query need not hold a big table in memory.
    query.setForwardOnly(true);
    if (!query.exec(sql)) throw SqlError(sql, query.lastError().text(), query.lastError().nativeErrorCode());
    const QSqlRecord record = query.record();
    TableText text;
    // Maps a place in the output to a column of the query. With column 1 of four being secret it
    // holds 0, 2, 3, and columns, kinds and values all follow that shorter numbering.
    QList<int> kept;
    for (int i = 0; i < record.count(); ++i) {
        if (IsSecretColumn(table, record.fieldName(i))) continue;
        kept << i;
        text.columns << record.fieldName(i);
        text.kinds << KindOfField(record.field(i));
    }
    QStringList values;
    while (query.next()) {
        values.clear();
        // The first column is the first one kept, which need not be column 0 of the query.
        for (qsizetype c = 0; c < kept.size(); ++c) values << ValueText(query.value(kept[c]), text.kinds[c], c == 0);
        if (IsSecretRow(table, text.columns, values)) continue;
        row(text, values);
    }
    // next() also returns false when reading breaks off; without this test a half-read table would
    // pass for a complete one.
    if (query.lastError().isValid()) throw SqlError(sql, query.lastError().text(), query.lastError().nativeErrorCode());
}

namespace {
QString quotedList(const QStringList& values) {
    QString text;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        AppendLiteral(text, values[i]);
    }
    return text;
}

// A column that is not there, or has no value, gives an empty string, which SqlLiteral turns into
// ''.
QString valueOf(const QStringList& columns, const QStringList& values, const QString& column) {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0) return values.value(i);
    return QString();
}
}  // namespace

QStringList KeyColumns(QSqlDatabase db, const QString& table, int keys) {
    if (keys <= 0) return {};
    // This table's key is fixed here and wins over whatever primary key the database declares.
    if (table.compare(QLatin1String("cMaterialTinyType"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("MaterialBigType_ID"), QStringLiteral("MidType_ID"), QStringLiteral("MaterialTinyType_ID")};
    QStringList key;
    const QSqlIndex primary = db.primaryIndex(table);
    for (int i = 0; i < primary.count(); ++i) key << primary.fieldName(i);
    // A declared key is returned whole, even when it has more or fewer columns than `keys`.
    if (!key.isEmpty()) return key;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < keys && i < record.count(); ++i) key << record.fieldName(i);
    return key;
}

// Tokenize undoes the doubling: 5' pipe is written '5'' pipe' and read back as 5' pipe. The copy
// for replacing is made only when there is a quote to double.
void AppendLiteral(QString& out, const QString& text) {
    out += '\'';
    if (text.contains('\'')) out += QString(text).replace('\'', QStringLiteral("''"));
    else out += text;
    out += '\'';
}

RowStatements::RowStatements(const QString& table, const QString& where, const QStringList& columns,
                             const QStringList& keyColumns)
    : deletePrefix_(QStringLiteral(" delete from ") + table + where),
      insertPrefix_(QStringLiteral(" insert into ") + table + '(' + columns.join(',') + ')' + QStringLiteral(" Values(")) {
    // Finds each key's place in the row once, so the many rows that follow need no search by name.
    // A key that is not among the columns keeps -1.
    for (const QString& key : keyColumns) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < columns.size() && at < 0; ++i)
            if (columns[i].compare(key, Qt::CaseInsensitive) == 0) at = i;
        // Each condition starts with "and", so with key columns `where` must already open the
        // clause: " where 1=1" and key A with value 7 give " delete from T where 1=1 and A='7'".
        keys_.append({QStringLiteral(" and ") + key + '=', at});
    }
}

// A key without a value is compared with '' and not skipped, since dropping the condition would
// make the delete reach more rows.
void RowStatements::AppendDelete(QString& out, const QStringList& values) const {
    out += deletePrefix_;
    for (const auto& [condition, at] : keys_) {
        out += condition;
        AppendLiteral(out, at < 0 ? QString() : values.value(at));
    }
}

// The values must be as many as the columns given to the constructor; the import refuses a row
// where they differ. Neither this nor AppendDelete writes the ";" that the import expects after
// the statement.
void RowStatements::AppendInsert(QString& out, const QStringList& values) const {
    out += insertPrefix_;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        AppendLiteral(out, values[i]);
    }
    out += ')';
}

QString DeleteStatement(const QString& table, const QString& where, const QStringList& columns,
                        const QStringList& values, const QStringList& keyColumns) {
    QString text;
    RowStatements(table, where, columns, keyColumns).AppendDelete(text, values);
    return text;
}

QString InsertStatement(const QString& table, const QStringList& columns, const QStringList& values) {
    QString text;
    RowStatements(table, QString(), columns, {}).AppendInsert(text, values);
    return text;
}

// Names a row by unit, document number and line number, and writes both branches for it. A table
// other than aAuditor is handled as aOutMemo. The import calls this function again and compares
// the result with the file, so a change in wording here makes blocks written before it
// unacceptable.
QString StockBlock(bool firebird, const QString& table, const QStringList& columns, const QStringList& values) {
    const bool stock = table.compare(QLatin1String("aAuditor"), Qt::CaseInsensitive) == 0;
    const auto v = [&](const char* column) { return valueOf(columns, values, QString::fromLatin1(column)); };
    const QString unit = SqlLiteral(v("ComUnit_ID"));
    const QString doc = SqlLiteral(v(stock ? "InWare_No" : "OutBase_No"));
    const QString row = v(stock ? "List_No" : "Order_ID");
    const QString docCol = stock ? QStringLiteral("InWare_No") : QStringLiteral("OutBase_No");
    const QString rowCol = stock ? QStringLiteral("List_No") : QStringLiteral("Order_ID");
    const QString rowKey = QStringLiteral("ComUnit_ID=") + unit + QStringLiteral(" and ") + docCol + '=' + doc +
                           QStringLiteral(" and ") + rowCol + '=' + row;
    QString text = firebird ? QStringLiteral(" if (EXISTS (select ") + rowCol + QStringLiteral(" from ") + table +
                                  QStringLiteral(" where ") + rowKey + QStringLiteral(")) THEN ")
                            : QStringLiteral(" if (select count(*) from ") + table + QStringLiteral(" where  ") + rowKey +
                                  QStringLiteral(") = '1' ");
    // Covers all lines of the document, not just this row. With lines of 2 x 10 and 3 x 5,
    // changing the second quantity to 4 gives 20 + 20 = 40, which is right only because the
    // quantity is updated before the sums are taken.
    const QString docSum = QStringLiteral(" where   ComUnit_ID=") + unit + QStringLiteral(" and ") + docCol + '=' + doc;
    text += QStringLiteral(" begin ");
    if (stock) {
        text += QStringLiteral(" update aAuditor set In_Num=") + SqlLiteral(v("In_Num")) + QStringLiteral(",Out_Num=") +
                SqlLiteral(v("Out_Num")) + QStringLiteral(" where   ") + rowKey + QStringLiteral("; ");
        text += QStringLiteral(" update aAuditor set Should_Amt=(select sum(In_Num*Unit_Price) from aAuditor") + docSum +
                QStringLiteral(") where   ComUnit_ID=") + unit + QStringLiteral(" and aOrder_ID=1 and InWare_No=") + doc +
                QStringLiteral("; ");
        text += QStringLiteral(" update aSupplierPay set sPay_Amt=(select sum(In_Num*Unit_Price) from aAuditor") + docSum +
                QStringLiteral(") where   ComUnit_ID=") + unit + QStringLiteral(" and InListNo=") + doc + QStringLiteral("; ");
    } else {
        text += QStringLiteral(" update aOutMemo set PerOut_Num=") + SqlLiteral(v("PerOut_Num")) +
                QStringLiteral(" where   ") + rowKey + QStringLiteral("; ");
        text += QStringLiteral(" update aOutMemo set OShould_Amt=(select sum(PerOut_Num*Out_UnitPrice) from aOutMemo") +
                docSum + QStringLiteral(") where   ComUnit_ID=") + unit + QStringLiteral(" and RowNo=1 and OutBase_No=") +
                doc + QStringLiteral("; ");
        text += QStringLiteral(" update aShouldGet set sGet_Amt=(select sum(PerOut_Num*Out_UnitPrice) from aOutMemo") +
                docSum + QStringLiteral(") where   ComUnit_ID=") + unit + QStringLiteral(" and OutListNo=") + doc +
                QStringLiteral("; ");
    }
    // The import looks for "else begin" and reads the row from the insert behind it, so this
    // branch has to carry every column that the updates above take values from.
    text += QStringLiteral(" end else begin ") + QStringLiteral("  insert into ") + table + '(' + columns.join(',') +
            QStringLiteral(")   Values(") + quotedList(values) + QStringLiteral(")") + QStringLiteral("; ") +
            QStringLiteral(" end ");
    return text;
}

namespace {
// The length of the UTF-8 character at i, 0 when the bytes there are none: a stray or missing
// continuation byte, an overlong form, a surrogate or a code past U+10FFFF.
qsizetype utf8CharacterAt(const QByteArray& bytes, qsizetype i) {
    // Reading past the end gives 0, which is no continuation byte, so a character cut off at the
    // end fails the tests below without a length check.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u; };
    const unsigned lead = at(i);
    if (lead < 0x80) return 1;
    qsizetype length;
    unsigned low = 0x80, high = 0xBF;   // the bounds of the second byte
    // C0 and C1 could only begin overlong forms of codes below 0x80; they end in the refusal, like
    // a continuation byte standing in first place.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, so after E0 the second byte starts
        // at A0. After ED it stops at 9F, because ED A0 80 would be the surrogate U+D800.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (qsizetype k = 2; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return length;
}
}  // namespace

// Checks all bytes before converting, because fromUtf8 reports no error and puts replacement
// characters in place of bad bytes. *text is set only on success, *refusal only on failure.
bool DecodeExchangeText(const QByteArray& bytes, QString* text, QString* refusal) {
    int line = 1;
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Only LF counts, so a CR LF pair is one line end.
        if (c == '\n') ++line;
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
            *refusal = QStringLiteral("文件第%1行含有控制字符（编码%2），不是本软件导出的文件").arg(line).arg(c);
            return false;
        }
        const qsizetype length = utf8CharacterAt(bytes, i);
        if (length == 0) {
            *refusal = QStringLiteral("文件第%1行的文字不是UTF-8编码（可能是GBK等其他编码），不是本软件导出的文件").arg(line);
            return false;
        }
        i += length;
    }
    *text = QString::fromUtf8(bytes);
    return true;
}

// Appends to *tokens without clearing it, and leaves the tokens read so far there when it returns
// false.
bool Tokenize(const QString& text, QList<SqlToken>* tokens) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) return false;
            tokens->append({SqlToken::Comment, text.mid(i + 2, end - i - 2)});
            i = end + 2;
            continue;
        }
        if (c == '\'') {
            QString value;
            ++i;
            // A doubled quote adds one quote and reading goes on: 'a''b' gives a, then ', then b.
            // Semicolons and comment marks between quotes are therefore plain text and can never
            // end a statement.
            for (;;) {
                if (i >= n) return false;
                const qsizetype quote = text.indexOf('\'', i);
                if (quote < 0) return false;
                value += QStringView(text).mid(i, quote - i);
                if (quote + 1 < n && text[quote + 1] == '\'') {
                    value += '\'';
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            tokens->append({SqlToken::Quoted, value});
            continue;
        }
        // The dot belongs to a word, so 12.5 and a.b are one token each; the import refuses dotted
        // words as column names.
        if (c.isLetterOrNumber() || c == '_' || c == '$' || c == '.') {
            const qsizetype start = i;
            while (i < n && (text[i].isLetterOrNumber() || text[i] == '_' || text[i] == '$' || text[i] == '.')) ++i;
            tokens->append({SqlToken::Word, text.mid(start, i - start)});
            continue;
        }
        // Any other character is a token by itself, so a two-character operator arrives as two
        // tokens.
        tokens->append({SqlToken::Punct, QString(c)});
        ++i;
    }
    return true;
}

// Has to fit the pattern in SplitExchangeEnd: a kind that is not empty, no blanks in kind or unit,
// 64 lower-case hex digits. The default row count of -1 would not match it.
QByteArray ExchangeEndLine(const ExchangeEnd& end) {
    return "/*end " + end.kind.toUtf8() + " from=" + end.from.toUtf8() + " rows=" + QByteArray::number(end.rows) +
           " sha256=" + end.sha256 + "*/\r\n";
}

bool SplitExchangeEnd(const QByteArray& bytes, QByteArray* body, ExchangeEnd* end, QString* why) {
    const auto refuse = [why](const QString& text) {
        *why = text;
        return false;
    };
    // Only a copy is shortened, and only at its tail, so `start` is also the right offset in
    // `bytes`. Extra line ends after the end line do no harm.
    QByteArray text = bytes;
    while (text.endsWith('\n') || text.endsWith('\r')) text.chop(1);
    // When there is no line break lastIndexOf gives -1, so the last line starts at 0 and the body
    // is empty.
    const qsizetype start = text.lastIndexOf('\n') + 1;
    const QByteArray last = text.mid(start);
    static const QRegularExpression form(
        QStringLiteral("^/\\*end (\\S+) from=(\\S*) rows=(\\d+) sha256=([0-9a-f]{64})\\*/$"));
    const auto m = form.match(QString::fromUtf8(last));
    if (!m.hasMatch()) return refuse(QStringLiteral("文件不完整：缺少结尾标记，文件可能在复制或传送时被截断"));
    *body = bytes.left(start);
    end->kind = m.captured(1);
    end->from = m.captured(2);
    end->rows = m.captured(3).toLongLong();
    end->sha256 = m.captured(4).toLatin1();
    // Taken over the bytes before any decoding, line breaks included, so a copy that turned CR LF
    // into LF is refused too. *body and *end are already filled at this point; only the return
    // value says whether they count.
    if (QCryptographicHash::hash(*body, QCryptographicHash::Sha256).toHex() != end->sha256)
        return refuse(QStringLiteral("文件已被改动或损坏：校验和与结尾标记不符"));
    return true;
}
