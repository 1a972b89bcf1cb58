#pragma once
#include <QSqlDatabase>
#include <QString>

class SqlTransaction;

// A save that its window may offer again after the link to the server broke.  Each run writes
// a mark of its own with its change; when the answer to the commit is lost with the link, the
// window cannot tell whether the change was saved, and the save is in doubt until the mark is
// looked for: the change is never saved twice, nor given up when it never arrived.
class SaveInFlight {
public:
    // In the run's transaction, before its change.
    void Mark(SqlTransaction& tx);
    // The run's commit gave no answer: whether it was saved is known only to the database.
    void CommitLost() { inDoubt_ = !token_.isEmpty(); }
    // The run's commit answered: its mark is dropped (a failure to drop it leaves one small row).
    void Committed(QSqlDatabase db);
    bool InDoubt() const { return inDoubt_; }
    // Whether the run in doubt was saved, asked of the database; the doubt ends with the answer.
    // Throws SqlError while the database cannot be asked.
    bool WasSaved(QSqlDatabase db);
    // A new document on screen: the doubt of an earlier one is not its own.
    void Forget();

    QString result;   // what the run computed (the document number): the window's when it was saved

private:
    QString token_;
    bool inDoubt_ = false;
};
