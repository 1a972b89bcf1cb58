#include "platform/home_folder_claim.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStorageInfo>
#include <algorithm>
#include <vector>

namespace {
std::vector<THomeFolderClaim*>& heldClaims() {
    static std::vector<THomeFolderClaim*> claims;
    return claims;
}

// The socket's name stands for the folder, however the folder was written.
QString socketName(const QString& home) {
    const QString canonical = QDir(home).canonicalPath();
    const QByteArray path = (canonical.isEmpty() ? QDir(home).absolutePath() : canonical).toUtf8();
    return QStringLiteral("orvo-") + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(20));
}

// The lock names no cause of its own; a disk without room is the common one.
THomeFolderClaim::LockProblem lockProblem(const QString& file) {
    const QStorageInfo disk(QFileInfo(file).absolutePath());
    return disk.isValid() && disk.bytesAvailable() == 0 ? THomeFolderClaim::LockProblem::DiskFull
                                                        : THomeFolderClaim::LockProblem::CannotWrite;
}

void knock(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000)) return;
    socket.write("1");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
}
}  // namespace

THomeFolderClaim::THomeFolderClaim(const QString& home, std::function<void()> comeForward) {
    auto lock = std::make_unique<QLockFile>(LockFileOf(home));
    lock->setStaleLockTime(0);   // only a copy that no longer runs leaves a stale lock
    const QString name = socketName(home);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) knock(name);
        else problem_ = lockProblem(lock->fileName());
        return;
    }
    lock_ = std::move(lock);
    heldClaims().push_back(this);
    server_ = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(name);   // left by a copy that ended without closing it
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, comeForward] {
        while (QLocalSocket* s = server_->nextPendingConnection()) s->deleteLater();
        if (comeForward) comeForward();
    });
    server_->listen(name);
}

QString THomeFolderClaim::LockFileOf(const QString& home) { return QDir(home).filePath(QStringLiteral(".orvo-running.lock")); }

THomeFolderClaim::~THomeFolderClaim() { Release(); }

void THomeFolderClaim::Release() {
    std::erase(heldClaims(), this);
    server_.reset();
    lock_.reset();   // unlocks and removes the lock file
}

void ReleaseHomeFolderClaims() {
    const std::vector<THomeFolderClaim*> claims = heldClaims();
    for (THomeFolderClaim* c : claims) c->Release();
}
