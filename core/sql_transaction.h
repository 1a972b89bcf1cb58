#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

// A failed statement: the text (values are bound, so it carries none), the driver's error and
// its native code (Firebird: the SQLCODE).
class SqlError : public std::runtime_error {
public:
    SqlError(const QString& sql, const QString& message, const QString& code = QString());
    QString sql;
    QString message;
    QString code;
    QString engineText;   // the engine's own words, when message is the person's words for them
    // What the engine said: its own words, or the message when that is all there is.
    QString EngineText() const { return engineText.isEmpty() ? message : engineText; }
};
// The error of an engine's refusal as a person reads it: a kind with words of its own (text
// too long, malformed text, a damaged page, a lock conflict) gives those words, with the
// engine's text kept beside them and written to the error log; any other keeps its text.
SqlError EngineError(const QString& sql, const QString& engineText, const QString& code);

// How a save meets another station saving the same rows at the same moment.
//  Snapshot: the save sees the database as it stood when it began; a row that another station
//    changed meanwhile fails it with an update conflict, and RunSave runs it again from its start.
//  Queue (Firebird): the save reads what is committed and waits its turn on a row that another
//    save holds, then goes on with the row as that one left it; saves that take the same rows in
//    the same order (the document number first) so pass one after another.  Only a wait longer
//    than kSaveLockWaitSeconds, or the rare conflict the wait does not cover, runs it again.
enum class SaveIsolation { Snapshot, Queue };
inline constexpr int kSaveLockWaitSeconds = 3;

// One transaction on a connection: statements with bound values run in it; it is rolled
// back unless Commit() is reached, so a save is all or nothing.
class SqlTransaction {
public:
    explicit SqlTransaction(QSqlDatabase db, SaveIsolation isolation = SaveIsolation::Snapshot);
    SqlTransaction();   // on the program's connection
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // A change (insert, update, delete) that runs again in the same transaction keeps its
    // prepared statement until the transaction ends.
    QSqlQuery Exec(const QString& sql, const QVariantList& values = {});    // throws SqlError
    QVariant Value(const QString& sql, const QVariantList& values = {});    // first column, null when no row or no select
    // The same for a statement that runs again and again (the lines of a document): on
    // Firebird prepared once per connection and kept for later transactions, elsewhere kept
    // until this transaction ends.
    QVariant RepeatValue(const QString& sql, const QVariantList& values);
    void Commit();
    void Rollback();
    QSqlDatabase Database() const { return db_; }

private:
    QSqlQuery& repeat(const QString& sql, const QVariantList& values);
    QSqlDatabase db_;
    bool open_ = false;
    unsigned fbTransaction_ = 0;   // the driver's Firebird transaction, when known
    std::map<QString, std::unique_ptr<QSqlQuery>> repeated_;
    QHash<QString, int> changesRun_;   // the changes run once, not kept yet
};

// A save: one function that writes the whole change inside the transaction it is given.
// RunSave commits it; when it meets another workstation's change (an update conflict or a
// deadlock) it is rolled back and run again from its start in a fresh transaction, a bounded
// number of times after a short random pause, and only then reported with
// kSaveConflictMessage.  Any other failure rolls back and throws at once.  The function may
// run more than once: it shows nothing and keeps what it computes in the variables it sets.
//  Given a SaveInFlight (a save its window may offer again), each run marks itself, and a commit
// whose answer is lost with the link to the server leaves the save in doubt there.
using SaveFunction = std::function<void(SqlTransaction&)>;
class SaveInFlight;
void RunSave(QSqlDatabase db, const SaveFunction& save, SaveIsolation isolation = SaveIsolation::Snapshot,
             SaveInFlight* inFlight = nullptr);
void RunSave(const SaveFunction& save);   // on the program's connection
inline constexpr int kSaveAttempts = 100;
extern const QString kSaveConflictMessage;
// True when the error is another workstation's concurrent change, which a fresh run may pass.
bool IsSaveConflict(const SqlError& error);
// True when the link to the database server broke: nothing is known of what the statement did.
bool IsConnectionLost(const SqlError& error);
// Saves that had to run again since the program started (the cost of conflicts).
int SaveRetryCount();

// A statement with bound values outside any explicit transaction (committed at once).
QSqlQuery SqlExec(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
// The program's connection.
QSqlDatabase MainDatabase();
// The rows of a select that runs again and again outside a save (the stock of a goods item):
// on Firebird prepared once per connection and read committed, so each run sees the stock
// as it stands.  At most maxRows rows, all when negative.  Throws SqlError.
QList<QVariantList> SqlRows(QSqlDatabase db, const QString& sql, const QVariantList& values, int maxRows = -1);
