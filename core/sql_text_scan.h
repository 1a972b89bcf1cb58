#pragma once
#include <QString>
#include <QStringList>

// Reading SQL text written for the schema: what stands inside quotes, comments, parentheses
// and {{…}} marks is skipped as a whole.

// The index of the quote that closes the text opened at open ('' inside stands for a quote).
int ClosingQuote(const QString& s, int open);

// Calls at(i) for each character of s from index from on that stands outside quotes, comments,
// parentheses and marks; at returns false to stop.
template <typename F>
void ScanTopLevel(const QString& s, int from, F at) {
    int depth = 0;
    for (int i = from; i < s.size(); ++i) {
        const QChar c = s[i], next = i + 1 < s.size() ? s[i + 1] : QChar();
        if (c == '\'') {
            i = ClosingQuote(s, i);
        } else if (c == '-' && next == '-') {
            const int eol = s.indexOf('\n', i);
            i = eol < 0 ? s.size() : eol;
        } else if (c == '(' || (c == '{' && next == '{')) {
            ++depth;
            if (c == '{') ++i;
        } else if (c == ')' || (c == '}' && next == '}')) {
            --depth;
            if (c == '}') ++i;
        } else if (depth == 0 && !at(i)) {
            return;
        }
    }
}

// The pieces of s between the separators that stand outside quotes, comments, parentheses and marks.
QStringList SplitTopLevel(const QString& s, QChar separator);
