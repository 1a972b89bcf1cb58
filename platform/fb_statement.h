#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Statements prepared once per Firebird connection through the client library (isc_*), for
// the statements that run again and again: Qt's Firebird driver prepares a statement anew for
// every run, and a statement it keeps cannot run in a later transaction.  A statement is
// prepared at its first run on the connection and kept until the connection closes, and runs
// in whichever transaction it is given; values are bound by their own type (text, whole
// number, number, date, time stamp, null) and the engine converts them to the parameter's
// type.

struct FbFailure {
    QString message;   // the engine's words, " - " between its lines
    QString code;      // the SQL code, "-913" …
    QString column = {};   // a text too long for its column: the column the message names ("字段 <column> ")
};

// Runs a select on the connection's attachment in a read-only, read-committed transaction and
// returns its rows (at most maxRows, all when negative).  On the main thread the selects of
// one burst (those run before the event loop next turns) share one such transaction, which
// the turn of the loop commits; elsewhere each has its own.  False with the failure filled
// when the engine refuses; a connection that is not an open Firebird connection is a failure
// too.
bool FbSelectRows(QSqlDatabase db, const QString& sql, const QVariantList& values, QList<QVariantList>* rows,
                  FbFailure* failure, int maxRows = -1);

// Commits the shared read transaction of the connection now: before it closes (an attachment
// with a transaction open cannot be closed).
void FbEndReads(QSqlDatabase db);

// The next transaction the driver starts on this thread (with QSqlDatabase::transaction())
// reads committed data and waits its turn on the rows another transaction holds, at most
// lockTimeoutSeconds, instead of the driver's snapshot; 0 leaves the driver's own kind.  The
// wish holds for that one start only.
void FbQueueNextDriverTransaction(int lockTimeoutSeconds);

// The transaction that the connection's driver started last on this thread, taken once: call
// it right after QSqlDatabase::transaction().  0 when the start was not seen (the program
// then keeps to the driver's own statements).
unsigned FbTakeDriverTransaction(QSqlDatabase db);

// Runs a statement in the given transaction of the connection (one the driver started and
// has not ended) and returns the rows it yields: those of a select or a selectable
// procedure (at most maxRows, all when negative), the one row of an executed procedure's
// outputs, none for a change.
bool FbRunRows(QSqlDatabase db, unsigned transaction, const QString& sql, const QVariantList& values,
               QList<QVariantList>* rows, FbFailure* failure, int maxRows = -1);

// The attachment of an open Firebird connection, as a number that another thread may hand to
// FbCancelRunning; 0 for any other connection.
unsigned FbAttachmentOf(QSqlDatabase db);
// Asks the engine to stop the statement the attachment is running now, which then fails as
// cancelled; from any thread, while the attachment is open.
void FbCancelRunning(unsigned attachment);
// Drops a cancel that came after the attachment's last statement had ended: the engine keeps
// it for the next call, and a close that it cancels leaves the attachment open.
void FbDropPendingCancel(QSqlDatabase db);

// Runs a one-off statement (a read or a change with bound values) through the statements kept
// for the connection: prepared at its first run, kept from its second (a bounded number, the
// longest unused dropped first), in the given transaction of the driver's, or with 0 in one
// of its own as the driver would start (committed once a change has run or a read's last row
// is fetched or its query let go).  Values are bound, and columns read, as Qt's driver binds
// and reads them; the query gives the count of rows a change touched.  Declined (nothing ran)
// for what the driver must run itself: DDL, blobs, a count of values that does not fit.
// Any DDL the thread prepares first drops the statements kept on its connections, so a kept
// statement never holds a table or procedure that is being dropped or recreated.
enum class FbKept { Ran, Failed, Declined };
FbKept FbKeptExec(QSqlDatabase db, unsigned transaction, const QString& sql, const QVariantList& values, QSqlQuery* query,
                  FbFailure* failure);
// Ends what the program keeps for the connection (its shared reads, its statements): before
// it closes.
void FbCloseKept(QSqlDatabase db);

// The statements kept for the connection (the attachment), for the benchmarks and tests.
int FbPreparedCount(QSqlDatabase db);
