#include "core/view_text.h"

#include "core/sql_text_scan.h"
#include "core/text_template.h"
#include "platform/fb_script.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {
enum class StateForm { AsWritten, Whole };

[[noreturn]] void refuse(const QString& why) { throw std::runtime_error(why.toStdString()); }

// The index of the first word outside quotes, comments and parentheses from index from on.
int topLevelWord(const QString& s, int from, QLatin1String word) {
    const auto isWordChar = [&](int i) { return i >= 0 && i < s.size() && (s[i].isLetterOrNumber() || s[i] == '_'); };
    int found = -1;
    ScanTopLevel(s, from, [&](int i) {
        if (s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0 && !isWordChar(i - 1) && !isWordChar(i + word.size()))
            found = i;
        return found < 0;
    });
    return found;
}

QString withoutComments(const QString& s) {
    QString out;
    int kept = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '\'') {
            i = ClosingQuote(s, i);
        } else if (s[i] == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            out += s.mid(kept, i - kept);
            const int eol = s.indexOf('\n', i);
            kept = i = eol < 0 ? s.size() : eol;
        }
    }
    return out + s.mid(kept);
}

QString emptyDate(const QString& x, bool fb) {
    const QString test = fb ? QStringLiteral("%1 = '1900-01-01'") : QStringLiteral("%1 = '' or %1 = '1900-01-01'");
    return QStringLiteral("case when ") + test.arg(x) + QStringLiteral(" then null else ") + x + QStringLiteral(" end");
}

// The first comma outside parentheses.
int topLevelComma(const QString& s) {
    int at = -1;
    ScanTopLevel(s, 0, [&](int i) {
        if (s[i] == ',') at = i;
        return at < 0;
    });
    return at;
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

// A view statement's start up to its name: the comments before it and "CREATE [OR ALTER] VIEW ".
constexpr char kViewStart[] = "^((?:\\s*--[^\n]*\n)*\\s*CREATE\\s+(?:OR\\s+ALTER\\s+)?VIEW\\s+";

const QRegularExpression& viewHead() {
    static const QRegularExpression head(QLatin1String(kViewStart) + QStringLiteral(")([A-Za-z0-9_]+)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return head;
}

// ---- Column lists ----

const QString kColumnListWord = QStringLiteral("列清单");

// The text of a column list with its placeholders filled: name, then "Word=text" separated by ';'.
QString filledColumnList(const QString& mark, const ViewColumnLists& lists) {
    const TemplateUse use = ParseTemplateUse(mark, kColumnListWord);
    const auto list = lists.constFind(use.name);
    if (list == lists.cend()) refuse(QStringLiteral("视图引用的列清单“%1”不存在").arg(use.name));
    const QString text = FillPlaceholders(withoutComments(*list), use, kColumnListWord);
    // A placeholder filled with nothing leaves no column.
    QStringList columns;
    for (const QString& c : SplitTopLevel(text, ','))
        if (!c.trimmed().isEmpty()) columns << c.trimmed();
    return columns.join(QLatin1String(",\n  "));
}

// The text with each {{columns …}} mark replaced by its filled column list.  Done before the
// text is split into statements: a mark's fills are separated by ';'.
QString withColumnLists(const QString& text, const ViewColumnLists& lists) {
    return ReplaceMarks(text, QStringLiteral("columns"), [&](const QString& mark) { return filledColumnList(mark, lists); },
                        kColumnListWord);
}

// A column of a select list: its expression and the name it carries.
struct NamedColumn {
    QString expression;
    QString name;
};

NamedColumn namedColumn(const QString& view, const QString& column) {
    static const QRegularExpression aliased(QStringLiteral("^(.*\\S)\\s+as\\s+([A-Za-z_]\\w*)$"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression bare(QStringLiteral("^(?:[A-Za-z_]\\w*\\.)?([A-Za-z_]\\w*)$"));
    if (const auto m = aliased.match(column); m.hasMatch()) return {m.captured(1), m.captured(2)};
    if (const auto m = bare.match(column); m.hasMatch()) return {column, m.captured(1)};
    refuse(QStringLiteral("视图 %1 的列“%2”没有名字，请用 as 给出").arg(view, column));
}

// A view written without the column list in its header gets the names of its select list
// there, each column's expression staying in the select list.
QString withHeaderColumns(const QString& s) {
    static const QRegularExpression headless(QLatin1String(kViewStart) + QStringLiteral("([A-Za-z0-9_]+))\\s+AS\\s+select\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = headless.match(s);
    if (!m.hasMatch()) return s;
    const QString view = m.captured(2);
    const int first = m.capturedEnd(0);
    const int from = topLevelWord(s, first, QLatin1String("from"));
    if (from < 0) refuse(QStringLiteral("视图 %1 的查询没有 from").arg(view));
    QStringList names, expressions;
    for (const QString& written : SplitTopLevel(s.mid(first, from - first), ',')) {
        const QString column = withoutComments(written).trimmed();
        if (column.isEmpty()) continue;
        const NamedColumn c = namedColumn(view, column);
        names << c.name;
        expressions << c.expression;
    }
    return m.captured(1) + QStringLiteral(" (\n  ") + names.join(QLatin1String(",\n  ")) + QStringLiteral("\n) AS\nselect ") +
           expressions.join(QLatin1String(",\n  ")) + QLatin1Char('\n') + s.mid(from);
}

QString render(const QString& statement, bool fb, StateForm state) {
    QString s = withHeaderColumns(renderMarks(statement, fb, state));
    const auto head = viewHead().match(s);
    if (head.hasMatch()) {
        QString name = head.captured(2);
        if (state == StateForm::Whole) name += QLatin1String(kWholeStockSuffix);
        s.replace(head.capturedStart(2), head.capturedLength(2), name);
    }
    return fb ? withoutNationalPrefix(s) : s;
}
}  // namespace

QStringList RenderViewStatements(const QString& text, bool firebird, const ViewColumnLists& columnLists) {
    QStringList out;
    for (const QString& statement : SplitFbScript(withColumnLists(text, columnLists))) {
        if (statement.trimmed().isEmpty()) continue;
        out << render(statement, firebird, StateForm::AsWritten);
        if (statement.contains(QLatin1String("{{state_"))) out << render(statement, firebird, StateForm::Whole);
    }
    return out;
}
