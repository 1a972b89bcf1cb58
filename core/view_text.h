#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// A view is written once (<folder>/schema/name.view.sql) and rendered for each dialect.  The
// text is the view as both dialects read it, with the column list in the header, and these
// marks where they differ:
//   N'…'                    a text literal: SQL Server keeps the N, Firebird drops it
//   {{top N}}               "first N" / "top N"
//   {{empty_date X}}        X, null where the date is empty (Firebird '1900-01-01', SQL Server
//                           also '')
//   {{trim X}}              X without leading and trailing blanks
//   {{add_days D, X}}       the date X plus D days
//   {{year X}}, {{month X}} the year and month of the date X as numbers
//   {{state_column X}}, {{state_group X}}
//                           the audit state X of a stock view: a view that holds them is
//                           rendered twice, as written (one row per audit state) and under its
//                           name + "Whole", where the state splits no stock (shown where all
//                           its batches share it)
// Views that show the same columns share them through a column list
// (<folder>/schema/name.columns.sql): a select list whose columns each carry their name, as
// "expression as Name" or as a bare "t.Name", with {{Word}} placeholders for what each view
// words its own way (core/text_template.h).  A view takes one in its select list with
//   {{columns name Word=text; Other=text}}
// where each text (a word, or columns of the view's own, or nothing) fills its placeholder.
// A view that takes one in its outer select list leaves the column list out of its header:
// "CREATE VIEW V AS select …" is rendered with the header naming each column of that select
// list, in order (a list in a subquery keeps its "as" names there).

// The column lists by name ("name" of name.columns.sql) and their text.
using ViewColumnLists = QHash<QString, QString>;
inline constexpr char kColumnListSuffix[] = ".columns.sql";

// The statements of the text, rendered for the dialect; one view per statement.  Throws
// std::runtime_error, saying why, for a column list that does not exist, a placeholder left
// unfilled or filled but not there, and a column of a headerless view without a name.
QStringList RenderViewStatements(const QString& text, bool firebird, const ViewColumnLists& columnLists = {});
// The suffix of a stock view's twin that does not split its stock by audit state.
inline constexpr char kWholeStockSuffix[] = "Whole";
