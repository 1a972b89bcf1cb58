/*
 * Expands text templates. ParseTemplateUse reads a template's name and its fills, FillPlaceholders
 * puts those fills into the shared text, and ReplaceMarks swaps the marks of one kind for what a
 * callback returns. Input that breaks the rules ends in an exception whose message quotes the
 * offending part.
 */
#include "core/text_template.h"

#include "core/sql_text_scan.h"

#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

namespace {
[[noreturn]] void refuse(const QString& why) { throw std::runtime_error(why.toStdString()); }
}  // namespace

// The content must begin with the name itself, as leading white space gives an empty name. "Stock
// col = Qty; cond = a = 1" gives the name Stock, col as "Qty" and cond as "a = 1", because only
// the first "=" divides a fill.
TemplateUse ParseTemplateUse(const QString& content, const QString& what) {
    TemplateUse use;
    use.name = content.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    const QString args = content.mid(use.name.size()).trimmed();
    if (args.isEmpty()) return use;
    for (const QString& arg : SplitTopLevel(args, ';')) {
        const int eq = arg.indexOf('=');
        const QString word = arg.left(eq).trimmed();
        // Without an "=", left(-1) returns the whole piece, so testing word alone would not catch
        // it.
        if (eq < 0 || word.isEmpty()) refuse(QStringLiteral("%1“%2”的填写“%3”缺少“=”").arg(what, use.name, arg.trimmed()));
        use.fills.insert(word, arg.mid(eq + 1).trimmed());
    }
    return use;
}

// With col = id and t = goods, "select {{col}} from {{upper t}}" becomes "select id from GOODS".
QString FillPlaceholders(const QString& shared, const TemplateUse& use, const QString& what) {
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{(upper\\s+)?(\\w+)\\}\\}"));
    QString text = shared;
    QSet<QString> used;
    for (auto m = placeholder.match(text); m.hasMatch();) {
        const QString word = m.captured(2);
        if (!use.fills.contains(word)) refuse(QStringLiteral("%1“%2”的占位“%3”没有填写").arg(what, use.name, word));
        used.insert(word);
        const QString fill = m.capturedLength(1) ? use.fills.value(word).toUpper() : use.fills.value(word);
        text.replace(m.capturedStart(), m.capturedLength(), fill);
        // The match still describes the text before the replacement, but its start is the same in
        // both, so the search resumes right behind the fill.
        m = placeholder.match(text, m.capturedStart() + fill.size());   // a fill is not read again
    }
    // A fill that no placeholder used is refused too, so a misspelt word cannot pass unnoticed.
    for (auto it = use.fills.cbegin(); it != use.fills.cend(); ++it)
        if (!used.contains(it.key())) refuse(QStringLiteral("%1“%2”没有占位“%3”").arg(what, use.name, it.key()));
    return text;
}

QString ReplaceMarks(QString text, const QString& kind, const std::function<QString(const QString&)>& replace,
                     const QString& what) {
    const QString open = QStringLiteral("{{") + kind + QLatin1Char(' ');
    for (int at = text.indexOf(open); at >= 0; at = text.indexOf(open, at)) {
        int end = -1;   // the index after the "}}" that closes the mark; marks inside it nest
        // Depth starts at 1 for the opening braces: in "{{use a {{b}} c}}" it goes 2, 1, 0 and the
        // mark ends at the last pair. Quoted text is jumped over so that braces in it do not
        // count.
        for (int i = at + 2, depth = 1; i + 1 < text.size() && end < 0; ++i) {
            const QStringView pair = QStringView(text).mid(i, 2);
            if (text[i] == '\'') {
                i = ClosingQuote(text, i);
            } else if (pair == u"{{" || pair == u"}}") {
                depth += pair == u"{{" ? 1 : -1;
                if (depth == 0) end = i + 2;
                // Steps over the second brace, so "}}}}" counts as two closings and not three.
                ++i;
            }
        }
        if (end < 0) refuse(QStringLiteral("%1的标记没有结束：%2").arg(what, text.mid(at, 60)));
        // For "{{use X}}" at 0, end is 9 and open has 6 characters, which leaves 1 character, "X".
        // Nested marks reach the callback unexpanded.
        const QString replaced = replace(text.mid(at + open.size(), end - 2 - at - open.size()).trimmed());
        text.replace(at, end - at, replaced);
        // The search goes on behind the replacement, so marks that the callback returns are not
        // expanded here.
        at += replaced.size();
    }
    return text;
}
