#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The old record versions the upgrade's rewrites leave behind.  Firebird removes the version
// a rewrite superseded only when a later transaction reads the row; left alone, that falls to
// the first reader after the upgrade (the first sales query, the first scan of each barcode,
// the first validity warning), which then cleans and writes back page after page.  The
// upgrade reads the tables it rewrote through itself, once its rewrites are committed.

// How many rows of each table this connection has updated or deleted so far, triggers and
// procedures included, as the engine counts them for the attachment.  Throws SqlError.
using RewrittenRows = QHash<QString, qint64>;
RewrittenRows ReadRewrittenRows(QSqlDatabase db);
// The tables whose count rose from `before` to `after`, by name.
QStringList TablesRewrittenBetween(const RewrittenRows& before, const RewrittenRows& after);
// Lets the program's shared queries go: one left on its rows (the parameters read at login)
// keeps its transaction open, and every version superseded after that transaction began stays
// until it ends, each further rewrite of a row adding one more.
void ReleaseSharedQueries();
// Reads each table through in a transaction of its own, so that the versions its rewrites
// superseded are removed now; each table shows on the login form.  The program's shared
// queries are closed first.  Throws SqlError.
void ReadThrough(QSqlDatabase db, const QStringList& tables);
