#pragma once
#include <QString>

// The SQL words that differ between the two dialects, set once from the database mode.
struct TSQLLang {
    QString StmtSep;
    QString NullDate;
    QString ExecWord;
    QString TopWord;
    QString TodayFunc;
    QString TruncWord;
    QString ArgOpen;
    QString ArgClose;
    QString DateTimeType;
    QString TrimFunc;
};

extern TSQLLang SQLLang;

void FillSQLLang(TSQLLang& lang, bool firebird);

// The one quoting function for values that must stand in SQL text: the value between single
// quotes with every quote doubled, the same in both dialects.
QString QuotedStr(const QString& value);
// A value for a LIKE pattern: the wildcards and the escape character typed by the operator
// match literally; use with " escape '\\'".
QString LikeEscaped(const QString& value);
