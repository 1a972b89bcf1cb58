#include "core/view_text.h"

#include "platform/fb_script.h"

#include <QRegularExpression>

namespace {
enum class StateForm { AsWritten, Whole };

QString emptyDate(const QString& x, bool fb) {
    const QString test = fb ? QStringLiteral("%1 = '1900-01-01'") : QStringLiteral("%1 = '' or %1 = '1900-01-01'");
    return QStringLiteral("case when ") + test.arg(x) + QStringLiteral(" then null else ") + x + QStringLiteral(" end");
}

// The first comma outside parentheses.
int topLevelComma(const QString& s) {
    int depth = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        else if (s[i] == ')') --depth;
        else if (s[i] == ',' && depth == 0) return i;
    }
    return -1;
}

QString addDays(const QString& args, bool fb) {
    const int comma = topLevelComma(args);
    const QString days = args.left(comma).trimmed(), date = args.mid(comma + 1).trimmed();
    return fb ? date + QStringLiteral(" + ") + days : QStringLiteral("dateadd(day, %1, %2)").arg(days, date);
}

QString datePart(const QString& part, const QString& x, bool fb) {
    return fb ? QStringLiteral("extract(%1 from %2)").arg(part, x) : QStringLiteral("%1(%2)").arg(part, x);
}

// One mark, its word and what follows the word.
QString renderMark(const QString& word, const QString& arg, bool fb, StateForm state) {
    if (word == QLatin1String("top")) return (fb ? QStringLiteral("first ") : QStringLiteral("top ")) + arg;
    if (word == QLatin1String("empty_date")) return emptyDate(arg, fb);
    if (word == QLatin1String("trim")) return fb ? QStringLiteral("trim(%1)").arg(arg) : QStringLiteral("ltrim(rtrim(%1))").arg(arg);
    if (word == QLatin1String("add_days")) return addDays(arg, fb);
    if (word == QLatin1String("year") || word == QLatin1String("month")) return datePart(word, arg, fb);
    if (word == QLatin1String("state_column"))
        return state == StateForm::AsWritten ? arg : QStringLiteral("case when min(%1) = max(%1) then min(%1) end").arg(arg);
    if (word == QLatin1String("state_group")) return state == StateForm::AsWritten ? QStringLiteral(", ") + arg : QString();
    return QStringLiteral("{{%1 %2}}").arg(word, arg);   // unknown: left for the engine to refuse
}

QString renderMarks(QString s, bool fb, StateForm state) {
    // The innermost mark first, so that a mark may hold another.
    static const QRegularExpression mark(QStringLiteral("\\{\\{(\\w+)\\s+((?:(?!\\{\\{|\\}\\}).)*)\\}\\}"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto m = mark.match(s); m.hasMatch(); m = mark.match(s)) {
        const QString out = renderMark(m.captured(1), m.captured(2).trimmed(), fb, state);
        if (out.startsWith(QLatin1String("{{"))) break;
        s.replace(m.capturedStart(), m.capturedLength(), out);
    }
    return s;
}

// Firebird reads a text literal without the N of SQL Server's national literals.
QString withoutNationalPrefix(const QString& s) {
    QString out;
    out.reserve(s.size());
    bool quoted = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quoted && c == '-' && i + 1 < s.size() && s[i + 1] == '-') {   // a comment runs to the line's end
            const int end = s.indexOf('\n', i);
            out += s.mid(i, end < 0 ? -1 : end - i);
            if (end < 0) break;
            i = end - 1;
            continue;
        }
        if (c == '\'') quoted = !quoted;
        const bool national = !quoted && (c == 'N' || c == 'n') && i + 1 < s.size() && s[i + 1] == '\'' &&
                              (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == '_'));
        if (!national) out += c;
    }
    return out;
}

const QRegularExpression& viewHead() {
    static const QRegularExpression head(
        QStringLiteral("^((?:\\s*--[^\n]*\n)*\\s*CREATE\\s+(?:OR\\s+ALTER\\s+)?VIEW\\s+)([A-Za-z0-9_]+)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return head;
}

QString render(const QString& statement, bool fb, StateForm state) {
    QString s = renderMarks(statement, fb, state);
    const auto head = viewHead().match(s);
    if (head.hasMatch()) {
        QString name = head.captured(2);
        if (state == StateForm::Whole) name += QLatin1String(kWholeStockSuffix);
        s.replace(head.capturedStart(2), head.capturedLength(2), name);
    }
    return fb ? withoutNationalPrefix(s) : s;
}
}  // namespace

QStringList RenderViewStatements(const QString& text, bool firebird) {
    QStringList out;
    for (const QString& statement : SplitFbScript(text)) {
        if (statement.trimmed().isEmpty()) continue;
        out << render(statement, firebird, StateForm::AsWritten);
        if (statement.contains(QLatin1String("{{state_"))) out << render(statement, firebird, StateForm::Whole);
    }
    return out;
}
