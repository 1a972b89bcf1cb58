#include "platform/home_folder_claim.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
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
    auto lock = std::make_unique<QLockFile>(QDir(home).filePath(QStringLiteral(".orvo-running.lock")));
    lock->setStaleLockTime(0);   // only a copy that no longer runs leaves a stale lock
    const QString name = socketName(home);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) {
        knock(name);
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
