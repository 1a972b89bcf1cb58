#pragma once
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
// The statements of the text, rendered for the dialect; one view per statement.
QStringList RenderViewStatements(const QString& text, bool firebird);
// The suffix of a stock view's twin that does not split its stock by audit state.
inline constexpr char kWholeStockSuffix[] = "Whole";
