/*
 * Finds where quoted text ends, and cuts SQL into pieces on top of ScanTopLevel.
 */
#include "core/sql_text_scan.h"

int ClosingQuote(const QString& s, int open) {
    // In 'a''b' the pair at 2 and 3 is stepped over, so the quote at 5 closes.
    int i = s.indexOf('\'', open + 1);
    while (i >= 0 && i + 1 < s.size() && s[i + 1] == '\'') i = s.indexOf('\'', i + 2);
    return i < 0 ? s.size() : i;
}

QStringList SplitTopLevel(const QString& s, QChar separator) {
    QStringList parts;
    int start = 0;
    ScanTopLevel(s, 0, [&](int i) {
        if (s[i] == separator) {
            parts << s.mid(start, i - start);
            start = i + 1;
        }
        return true;
    });
    return parts << s.mid(start);
}
