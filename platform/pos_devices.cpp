#include "platform/pos_devices.h"

#include <QFile>
#include <QProcess>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
std::function<QDateTime()>& posClock() {
    static std::function<QDateTime()> c;
    return c;
}
QString lastError() { return QString::fromLocal8Bit(std::strerror(errno)); }
}  // namespace

QByteArray PosBytes(const QString& text) {
    QStringEncoder gbk("GB18030");
    return gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toLocal8Bit();
}

PosPort::~PosPort() {
    QString ignored;
    Close(ignored);
}

bool PosPort::Open(const QString& path, QString& error) {
    QString ignored;
    Close(ignored);
    path_ = path;
    // A device is written as it is; a file is made or emptied.
    fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) error = lastError();
    return fd_ >= 0;
}

bool PosPort::Write(const QByteArray& bytes, QString& error) {
    if (fd_ < 0) {
        error = QStringLiteral("端口未打开：") + path_;
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            error = lastError();
            return false;
        }
        done += n;
    }
    return true;
}

bool PosPort::Close(QString& error) {
    if (fd_ < 0) return true;
    const int r = ::close(fd_);
    fd_ = -1;
    if (r != 0) error = lastError();
    return r == 0;
}

bool StartProgramDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool PrintTextFile(const QString& fileName) { return QProcess::startDetached(QStringLiteral("lp"), {fileName}); }

QDateTime PosNow() { return posClock() ? posClock()() : QDateTime::currentDateTime(); }

void SetPosClock(std::function<QDateTime()> c) { posClock() = std::move(c); }
