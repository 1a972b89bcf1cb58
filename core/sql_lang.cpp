/*
 * Fills the shared table of words that differ between Firebird and the other dialect, and turns
 * values into quoted literals and LIKE patterns. Until FillSQLLang has run, the words in SQLLang
 * are empty.
 */
#include "core/sql_lang.h"

TSQLLang SQLLang;

void FillSQLLang(TSQLLang& l, bool fb) {
    l.StmtSep = fb ? ";" : "";
    l.NullDate = fb ? "1900-01-01" : "";
    l.ExecWord = fb ? " EXECUTE PROCEDURE " : " exec ";
    l.TopWord = fb ? " FIRST " : " top ";
    l.TodayFunc = fb ? " CURRENT_DATE " : " getdate() ";
    l.TruncWord = fb ? " delete from " : " truncate table ";
    l.ArgOpen = fb ? "(" : "";
    l.ArgClose = fb ? ")" : "";
    l.DateTimeType = fb ? "TIMESTAMP" : "datetime";
    l.TrimFunc = fb ? " trim " : " ltrim ";
}

QString QuotedStr(const QString& value) {
    QString v = value;
    v.replace('\'', QStringLiteral("''"));
    return '\'' + v + '\'';
}

QString LikeEscaped(const QString& value) {
    QString v = value;
    // The backslash goes first: replaced later, it would double the ones just put before % and _.
    v.replace('\\', QStringLiteral("\\\\"));
    v.replace('%', QStringLiteral("\\%"));
    v.replace('_', QStringLiteral("\\_"));
    return v;
}
