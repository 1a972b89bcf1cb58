/*
 * Does the work of a grouped select in memory: the ungrouped lines are read in RowNo order and
 * merged as they arrive. groupedHere parses the select, group and order texts and accepts one
 * narrow form. linesStatement and open parse them again and take the results unchecked through
 * value(), so call them only after groupedHere has returned true. open runs linesStatement, finds
 * each line's group through a hash of its key values, and hands the finished groups to the
 * caller's row set.
 */
#include "printing/grouped_out_rows.h"

#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "layouts/engine/report.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

namespace {
// source is the column read from the lines and name the column of the result; they differ only
// where an aggregate gives another name after "as".
struct TColumn {
    enum Kind { Grouped, FirstLine, Sum } kind;
    QString source, name;
};

// The select list as columns, or nothing when an item is of another form.
std::optional<std::vector<TColumn>> columnsOf(const QString& select) {
    static const QRegularExpression plain(QStringLiteral("^\\w+$"));
    static const QRegularExpression aggregate(QStringLiteral("^(min|sum)\\s*\\(\\s*(\\w+)\\s*\\)\\s+as\\s+(\\w+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString list = select.trimmed();
    if (!list.startsWith(QLatin1String("select "), Qt::CaseInsensitive)) return std::nullopt;
    std::vector<TColumn> columns;
    // The split knows nothing of brackets, so a call with two arguments breaks into pieces such as
    // "f(a" and "b)" that match neither form, and the whole select is refused.
    for (const QString& piece : list.mid(7).split(',')) {
        const QString item = piece.trimmed();
        if (plain.match(item).hasMatch()) {
            columns.push_back({TColumn::Grouped, item, item});
            continue;
        }
        const auto m = aggregate.match(item);
        if (!m.hasMatch()) return std::nullopt;
        const bool min = m.captured(1).compare(QLatin1String("min"), Qt::CaseInsensitive) == 0;
        // Only the first line's number is taken as the smallest: the lines come in its order.
        if (min && (!columns.empty() || m.captured(2).compare(QLatin1String("RowNo"), Qt::CaseInsensitive) != 0)) return std::nullopt;
        columns.push_back({min ? TColumn::FirstLine : TColumn::Sum, m.captured(2), m.captured(3)});
    }
    if (columns.empty() || columns.front().kind != TColumn::FirstLine) return std::nullopt;
    return columns;
}

// The keys after ") group by"; ") group by Material_ID,Tel" gives Material_ID and Tel. Nothing is
// returned without the leading bracket or when a key is more than a plain name.
std::optional<QStringList> keysOf(const QString& groupBy) {
    static const QRegularExpression head(QStringLiteral("^\\)\\s*group\\s+by\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(QStringLiteral("^\\w+$"));
    QString list = groupBy.trimmed();
    const auto m = head.match(list);
    if (!m.hasMatch()) return std::nullopt;
    QStringList keys;
    for (const QString& piece : list.mid(m.capturedLength()).split(',')) {
        const QString key = piece.trimmed();
        if (!plain.match(key).hasMatch()) return std::nullopt;
        keys << key;
    }
    return keys;
}

// "1" and "RowNo" count as the same order because columnsOf accepts only selects whose first
// column is min(RowNo).
bool orderedByFirstLine(const QString& orderBy) {
    static const QRegularExpression first(QStringLiteral("^order\\s+by\\s+(1|RowNo)$"), QRegularExpression::CaseInsensitiveOption);
    return first.match(orderBy.trimmed()).hasMatch();
}

// A grouped value as the database compares it: texts without their trailing blanks, no value
// apart from every value.
QString keyText(const QVariant& v) {
    // A control character stands for null, so null and the empty text stay two groups.
    if (v.isNull()) return QStringLiteral("\x1e");
    QString t = v.toString();
    if (v.typeId() == QMetaType::QString)
        while (t.endsWith(' ')) t.chop(1);
    return t;
}
}  // namespace

bool TGroupedOutRows::groupedHere() const {
    const auto columns = columnsOf(select);
    const auto keys = keysOf(groupBy);
    if (!columns || !keys || !orderedByFirstLine(orderBy)) return false;
    // Summed columns need not be keys. A key that is not selected is allowed too and still
    // separates groups.
    for (const TColumn& c : *columns)
        if (c.kind == TColumn::Grouped && !keys->contains(c.source, Qt::CaseInsensitive)) return false;
    return true;
}

QString TGroupedOutRows::linesStatement(const QString& from) const {
    const std::vector<TColumn> columns = columnsOf(select).value();
    const QStringList keys = keysOf(groupBy).value();
    QStringList read{QStringLiteral("RowNo")};
    for (const TColumn& c : columns)
        if (c.kind == TColumn::Sum && !read.contains(c.source, Qt::CaseInsensitive)) read << c.source;
    // Grouped columns of the select need no loop of their own: groupedHere has made sure that each
    // is among the keys.
    for (const QString& k : keys)
        if (!read.contains(k, Qt::CaseInsensitive)) read << k;
    return QStringLiteral(" select ") + read.join(',') + from + QStringLiteral(") order by RowNo ");
}

bool TGroupedOutRows::open(TRowSet& rows, const QString& from, const QVariantList& values) const {
    const std::vector<TColumn> columns = columnsOf(select).value();
    const QStringList keys = keysOf(groupBy).value();
    const QString sql = linesStatement(from);
    QSqlQuery q;
    try {
        q = SqlExec(MainDatabase(), sql, values);
    } catch (const SqlError& e) {
        ReportSqlError(sql, QStringLiteral("  ") + e.message);
        return false;
    }
    QStringList names;
    for (const TColumn& c : columns) names << c.name;
    rows = TRowSet();
    rows.setColumns(names);
    const QSqlRecord record = q.record();
    std::vector<int> keyAt, columnAt;
    for (const QString& k : keys) keyAt.push_back(record.indexOf(k));
    for (const TColumn& c : columns) columnAt.push_back(record.indexOf(c.kind == TColumn::FirstLine ? QStringLiteral("RowNo") : c.source));

    std::vector<QVariantList> groups;
    std::vector<std::vector<bool>> summed;   // a sum stays empty while its lines hold no value
    QHash<QString, int> groupOf;
    while (q.next()) {
        QString key;
        // The separator after each value keeps "AB","C" apart from "A","BC".
        for (int at : keyAt) key += keyText(q.value(at)) + QChar(0x1f);
        auto it = groupOf.constFind(key);
        if (it == groupOf.constEnd()) {
            QVariantList row;
            std::vector<bool> any(columns.size(), false);
            for (size_t i = 0; i < columns.size(); ++i) {
                const QVariant v = q.value(columnAt[i]);
                any[i] = !v.isNull();
                row << (columns[i].kind == TColumn::Sum && !v.isNull() ? QVariant(v.toDouble()) : v);
            }
            // The hash holds the index into groups, which grows in order of first appearance; that
            // gives the result its RowNo order.
            it = groupOf.insert(key, int(groups.size()));
            groups.push_back(row);
            summed.push_back(any);
            continue;
        }
        QVariantList& row = groups[size_t(*it)];
        for (size_t i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(columnAt[i]);
            if (v.isNull()) continue;
            if (columns[i].kind == TColumn::FirstLine && row[qsizetype(i)].isNull()) row[qsizetype(i)] = v;
            if (columns[i].kind != TColumn::Sum) continue;
            // An empty value is skipped above, so lines with null, 2 and 3 sum to 0 + 2 = 2 and
            // then 5, while a group of nulls alone stays null.
            row[qsizetype(i)] = (summed[size_t(*it)][i] ? row[qsizetype(i)].toDouble() : 0.0) + v.toDouble();
            summed[size_t(*it)][i] = true;
        }
    }
    for (const QVariantList& row : groups) rows.append(row);
    rows.first();
    return true;
}
