#pragma once
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

// One copy of the program on a home folder: the first copy holds a lock file there (let go
// by the system when the copy ends, however it ends) and listens on a local socket named by
// the folder; a later copy finds the lock held, knocks on that socket and goes, and the first
// copy brings its window forward.
class THomeFolderClaim {
public:
    THomeFolderClaim(const QString& home, std::function<void()> comeForward);
    ~THomeFolderClaim();
    THomeFolderClaim(const THomeFolderClaim&) = delete;
    THomeFolderClaim& operator=(const THomeFolderClaim&) = delete;

    // False when another copy holds the folder (it has been asked to come forward), or when
    // the lock file could not be made (Problem says why): no copy may then start on it.
    bool Held() const { return lock_ != nullptr; }
    // Why the lock file could not be made; None when the folder is held, by this copy or another.
    enum class LockProblem { None, DiskFull, CannotWrite };
    LockProblem Problem() const { return problem_; }
    // The lock file, to be named when it cannot be made.
    static QString LockFileOf(const QString& home);
    // Lets go of the folder: before a copy started anew takes it over.
    void Release();

private:
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    LockProblem problem_ = LockProblem::None;
};

// Lets go of every claim this process holds.
void ReleaseHomeFolderClaims();
