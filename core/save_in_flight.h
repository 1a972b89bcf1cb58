#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class SqlTransaction;

// A save that its window may offer again after the link to the server broke.  Each run writes
// a mark of its own with its change; when the answer to the commit is lost with the link, the
// window cannot tell whether the change was saved, and the save is in doubt until the mark is
// looked for: the change is never saved twice, nor given up when it never arrived.
//  A mark outlives its commit: the window's next save removes it in its own transaction, so a
// save commits once; the marks of windows closed since go at the next login.
class SaveInFlight {
public:
    // In the run's transaction, before its change: the window's earlier mark goes, its own is written.
    void Mark(SqlTransaction& tx);
    // The run's commit gave no answer: whether it was saved is known only to the database.
    void CommitLost() { inDoubt_ = !token_.isEmpty(); }
    // The run's commit answered: its mark stays for the next save to remove.
    void Committed();
    bool InDoubt() const { return inDoubt_; }
    // Whether the run in doubt was saved, asked of the database; the doubt ends with the answer.
    // Throws SqlError while the database cannot be asked.
    bool WasSaved(QSqlDatabase db);
    // A new document on screen: the doubt of an earlier one is not its own.
    void Forget();

    QString result;   // what the run computed (the document number): the window's when it was saved
    // What the run was given that its window may no longer hold (the payment a box took): a run
    // found saved later goes on with it.
    QStringList given;

private:
    QString token_;
    QString committed_;   // the mark of the window's last save, still in the table
    bool inDoubt_ = false;
};

// How long a mark is kept at most: far beyond any doubt a window still holds, since a doubt
// ends at that window's next save or with the program.
inline constexpr int kSaveMarkKeptDays = 7;
// At login: the marks older than that, left by windows closed after their last save.  A failure
// goes to the error log only: the rows wait for the next login.
void ClearOldSaveMarks(QSqlDatabase db, const QDateTime& now = QDateTime::currentDateTime());
