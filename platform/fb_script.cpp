/*
 * Cuts a script into statements and looks for single characters, both with one scanner that passes
 * over quoted texts and comments. SplitFbScript scans for the current terminator, handles the
 * piece before it and repeats on the rest, so a SET TERM takes effect from the next piece on.
 * ContainsOutsideQuotes stops at the first hit.
 */
#include "platform/fb_script.h"

#include <QRegularExpression>

namespace {
// Walks the text, calling onChar(i) for every character outside quotes and comments.
template <typename F>
void scanOutsideQuotes(const QString& s, F onChar) {
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c == '\'' || c == '"') {
            // For 'it''s' the quote at 3 is followed by another, so the search goes on from 5 and
            // ends at 6. An unclosed quote takes the rest of the text.
            const int close = s.indexOf(c, i + 1);
            // Doubled quotes inside a text are two quotes in a row: keep scanning past them.
            int j = close;
            while (j >= 0 && j + 1 < n && s[j + 1] == c) j = s.indexOf(c, j + 2);
            i = j < 0 ? n : j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            const int eol = s.indexOf('\n', i);
            i = eol < 0 ? n : eol + 1;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const int end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if (!onChar(i)) return;
        ++i;
    }
}
}  // namespace

// A quote character given as ch is never found, since the scanner hands no quote to the callback.
bool ContainsOutsideQuotes(const QString& sql, QChar ch) {
    bool found = false;
    scanOutsideQuotes(sql, [&](int i) {
        if (sql[i] == ch) found = true;
        return !found;
    });
    return found;
}

QStringList SplitFbScript(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString term = QStringLiteral(";");
    QString rest = script;
    while (true) {
        int cut = -1;
        scanOutsideQuotes(rest, [&](int i) {
            if (rest.mid(i, term.size()) == term) {
                cut = i;
                return false;
            }
            return true;
        });
        const QString statement = (cut < 0 ? rest : rest.left(cut)).trimmed();
        if (!statement.isEmpty()) {
            const auto m = setTerm.match(statement);
            // "SET TERM ^ ;" ends at the old terminator, makes ^ the new one and is not added to
            // the list itself.
            if (m.hasMatch()) term = m.captured(1);
            else if (!QString(statement).remove(QRegularExpression(QStringLiteral("--[^\n]*|/\\*.*?\\*/"),
                                                                   QRegularExpression::DotMatchesEverythingOption))
                          .trimmed()
                          .isEmpty())
                statements << statement;
        }
        // No terminator is left: the remaining text was handled above, so a final statement needs
        // none.
        if (cut < 0) break;
        rest = rest.mid(cut + term.size());
        // The terminator may have changed inside the statement just read.
    }
    return statements;
}
