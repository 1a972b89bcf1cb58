#pragma once
#include <QSet>
#include <QString>
#include <QVariantList>

// Conditions appended to a select text. Every condition begins with " and "; values are
// bound ('?'), never spliced into the text.

// Moves the conditions appended at the end of a text that ends with GROUP BY or ORDER BY in
// front of that clause, so that " ... order by X and F like ?" becomes " ... and F like ? order by X".
QString MoveConditions(const QString& sql);

// The text with " where 1=1 " added when it has no " where " (case-insensitive), so that
// every appended " and ..." condition is valid; it goes before a GROUP BY or ORDER BY.
QString WithWhere(const QString& sql);

// A select text split where a condition can be added: the head (up to GROUP BY or, when
// there is none, ORDER BY) and the tail that goes back after the condition (the GROUP BY
// clause; an ORDER BY clause is dropped).
struct SqlSplit {
    QString head;
    QString tail;
};
SqlSplit SplitForCondition(const QString& sql);

// A column name taken from a query result may stand in SQL text only when it is a plain
// identifier.
bool IsPlainIdentifier(const QString& name);

// A LIKE condition on a column for a typed text: the text matches literally (%, _ and '
// included), the pattern is bound.  Adds one value to `values`.
QString LikeCondition(const QString& column, const QString& typed, QVariantList& values,
                      const QString& wrapFunc = QString());
// The same for a pattern already made (LikeEscaped text and wildcards).  Firebird would give
// the bound pattern the column's own width and fail on a longer one, so it is bound as a
// wide text: a pattern longer than the column compares instead of failing.
QString LikePattern(const QString& column, const QString& pattern, QVariantList& values,
                    const QString& wrapFunc = QString());

// The text without the first condition that begins with `marker` (" and StorePos_ID=" …):
// the marker and the quoted value that follows it, when one does.  Every other condition and
// the ORDER BY stay.
QString DropCondition(const QString& sql, const QString& marker);

// The text reading `source` instead of `view` where the text is "select * from <view> ..."
// and its conditions name only `columns` (upper case) and SQL words: a narrower source of the
// same column names (a view's rows without its name look-ups) that serves a statement needing
// no other column.  Otherwise the text unchanged.
QString ReadFromNarrower(const QString& sql, const QString& view, const QString& source, const QSet<QString>& columns);
