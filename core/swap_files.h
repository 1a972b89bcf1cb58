#pragma once
#include <QString>

// The files the program makes while it puts a new database file in the place of the old (a
// restore, the rewrite that drops old record versions).  Each is a whole copy of the shop: they
// live in a folder of their own beside the database that only its owner may enter (the engine
// makes each database file it writes readable by its group, whatever the process asks), and
// only as long as the swap that made them.
struct SwapFiles {
    QString folder;          // <database's name>.swap
    QString restoring;       // a restore's new file, checked and upgraded before it takes the place
    QString rewriteBackup;   // the rewrite's backup of the database
    QString rewriteFresh;    // the rewrite's new file, restored from that backup
    QString replaced;        // the old file, moved aside while the new one takes its place
    QString rewritePending;  // beside the database: a note that it still owes a rewrite (no copy of the shop)
};
SwapFiles SwapFilesBeside(const QString& database);

// The folder of one swap: made anew for its owner alone, and removed with what is left in it
// when the swap ends, unless it holds the old file while nothing took the database's name
// (the next start puts it back).
class SwapFolder {
public:
    explicit SwapFolder(const QString& database);
    ~SwapFolder();
    SwapFolder(const SwapFolder&) = delete;
    SwapFolder& operator=(const SwapFolder&) = delete;

    // False when the folder could not be made: nothing may be written.
    bool Made() const { return made_; }
    // Why the folder could not be made, with the system's own words (a full disk, no write
    // permission), so that the failure is told by its kind.
    QString WhyNotMade() const;
    const SwapFiles& Files() const { return files_; }

private:
    QString database_;
    SwapFiles files_;
    bool made_ = false;
    QString systemWords_;
};

// At the start, before the database opens: the copies a swap left when the program was ended
// in its middle are removed, and an old file moved aside is put back when nothing took the
// database's name.  Each is told in the error log, a copy that cannot be removed to the
// operator too.  Only for a database file of this computer, while this copy of the program
// holds its home folder: nothing else may be half-way through a swap of it.
void ClearSwapLeftovers(const QString& database);
