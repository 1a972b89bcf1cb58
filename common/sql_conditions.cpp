/*
 * Edits select texts by searching them for clause words, without parsing the SQL, so that
 * conditions can be added, moved or dropped. A text can be made ready with WithWhere, have its
 * conditions appended and then go through MoveConditions, or be cut with SplitForCondition and
 * joined again around a condition. LikeCondition and LikePattern return the condition text and
 * append its bound value, so values must be appended in the order in which their '?' stand.
 * ReadFromNarrower swaps the table read, but only after scanning the words of the rest.
 */
#include "common/sql_conditions.h"
#include "core/app_setup.h"
#include "core/sql_lang.h"

#include <QRegularExpression>

namespace {
// Moves the first " and ..." run after `pos` (the start of a trailing clause) in front of it.
QString moveBefore(const QString& s, int g) {
    const QString head = s.left(g);
    const int a = s.indexOf(QLatin1String(" and "), g);
    if (a < 0) return s;
    const QString clause = s.mid(g, a - g);
    const QString rest = s.mid(a);
    return head + ' ' + rest + ' ' + clause;
}
}  // namespace

QString MoveConditions(const QString& sql) {
    const QString lower = sql.toLower();
    // GROUP BY is looked for first because an ORDER BY after it must move with it: in "group by A
    // order by B and F=1" the clause cut out is "group by A order by B".
    int g = lower.indexOf(QLatin1String("group by "));
    if (g < 0) g = lower.indexOf(QLatin1String("order by "));
    if (g < 0) return sql;
    return moveBefore(sql, g);
}

QString WithWhere(const QString& sql) {
    const QString lower = sql.toLower();
    if (lower.contains(QLatin1String(" where "))) return sql;
    // In front of a trailing GROUP BY or ORDER BY, where the clause is valid.
    int at = lower.indexOf(QLatin1String("group by "));
    if (at < 0) at = lower.indexOf(QLatin1String("order by "));
    if (at < 0) return sql + QStringLiteral(" where 1=1 ");
    return sql.left(at) + QStringLiteral(" where 1=1 ") + sql.mid(at);
}

SqlSplit SplitForCondition(const QString& sql) {
    const QString lower = sql.toLower();
    const int group = lower.indexOf(QLatin1String("group by "));
    // The tail starts one character early, so the space before GROUP BY is in both parts and a
    // condition put between them cannot run into the clause. The test for 1 keeps that index from
    // going negative.
    if (group >= 1) return {sql.left(group), sql.mid(group - 1)};
    const int order = lower.indexOf(QLatin1String("order by "));
    if (order >= 1) return {sql.left(order), QString()};
    return {sql, QString()};
}

bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

QString LikeCondition(const QString& column, const QString& typed, QVariantList& values,
                      const QString& wrapFunc) {
    // Escaping comes before the wildcards are added, so only the two outer % act as wildcards.
    return LikePattern(column, QStringLiteral("%") + LikeEscaped(typed) + QStringLiteral("%"), values, wrapFunc);
}

QString LikePattern(const QString& column, const QString& pattern, QVariantList& values, const QString& wrapFunc) {
    values << pattern;
    // The widest text a Firebird UTF8 value can be; SQL Server binds a text at its own length.
    QString param = AppSetup.IsFirebird() ? QStringLiteral("cast(? as varchar(8191))") : QStringLiteral("?");
    if (!wrapFunc.isEmpty()) param = wrapFunc + '(' + param + ')';
    return column + QStringLiteral(" like ") + param + QStringLiteral(" escape '\\'");
}

QString DropCondition(const QString& sql, const QString& marker) {
    const int at = sql.indexOf(marker);
    if (at < 0) return sql;
    int end = at + int(marker.size());
    if (end < sql.size() && sql[end] == '\'') {
        ++end;
        while (end < sql.size()) {
            if (sql[end] == '\'') {
                // A doubled quote belongs to the value: after the marker, 'A''B' is removed whole,
                // not just 'A'.
                if (end + 1 < sql.size() && sql[end + 1] == '\'') {
                    end += 2;
                    continue;
                }
                ++end;
                break;
            }
            ++end;
        }
    }
    return sql.left(at) + sql.mid(end);
}

namespace {
// The words a condition's text may hold besides column names.
bool isSqlWord(const QString& upper) {
    static const QSet<QString> words{"AND", "OR", "NOT", "IS", "NULL", "LIKE", "ESCAPE", "BETWEEN", "IN", "WHERE", "ORDER", "BY",
                                     "ASC", "DESC", "UPPER", "LOWER", "TRIM", "LTRIM", "RTRIM", "CAST", "AS", "VARCHAR",
                                     "COALESCE", "CONTAINING", "STARTING", "WITH"};
    return words.contains(upper);
}

// True when every identifier of `text` outside its quoted literals is a SQL word or one of
// `columns`.
bool namesOnly(const QString& text, const QSet<QString>& columns) {
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == '\'') {
            // A literal to its closing quote; a doubled quote stands inside it.
            for (++i; i < text.size(); ++i) {
                if (text.at(i) != '\'') continue;
                if (i + 1 < text.size() && text.at(i + 1) == '\'') ++i;
                else break;
            }
            // Steps past the closing quote; an unclosed literal has already reached the end of the
            // text.
            ++i;
        } else if (c.isLetter() || c == '_') {
            int end = i;
            while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == '_' || text.at(end) == '$')) ++end;
            const QString word = text.mid(i, end - i).toUpper();
            // One unknown word, such as JOIN, a table alias or a function not listed above, makes
            // the whole text unfit, unless the column set holds it.
            if (!isSqlWord(word) && !columns.contains(word)) return false;
            i = end;
        } else if (c.isDigit()) {
            while (i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == '.')) ++i;
        } else {
            ++i;
        }
    }
    return true;
}
}  // namespace

QString ReadFromNarrower(const QString& sql, const QString& view, const QString& source, const QSet<QString>& columns) {
    static const QRegularExpression head(QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(\\w+)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch() || m.captured(1).compare(view, Qt::CaseInsensitive) != 0) return sql;
    // Starts right after the view's name, so the conditions, their '?' and their order are carried
    // over unchanged.
    const QString rest = sql.mid(m.capturedEnd());
    if (!namesOnly(rest, columns)) return sql;
    return QStringLiteral(" select * from ") + source + rest;
}
