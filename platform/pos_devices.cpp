/*
 * Turns a port name from the settings into a route and sends bytes along it. RoutePosPort decides
 * between queue, file, serial line and line printer, and PosPort::Open prepares that kind. Devices
 * get their bytes during Write, but queues and plain files only collect them, so their real output
 * and its errors come from Close. The clock and the device root are settings shared by the whole
 * process and are read and set without a lock.
 */
#include "platform/pos_devices.h"

#include "platform/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
std::function<QDateTime()>& posClock() {
    static std::function<QDateTime()> c;
    return c;
}
QString& deviceRoot() {
    static QString root;
    return root;
}
QString lastError() { return QString::fromLocal8Bit(std::strerror(errno)); }
// The leading slash is cut because QDir::filePath returns an absolute path unchanged. With the
// root "/tmp/t", "/dev/lp0" becomes "/tmp/t/dev/lp0".
QString device(const QString& path) { return deviceRoot().isEmpty() ? path : QDir(deviceRoot()).filePath(path.mid(1)); }

constexpr const char* kQueuePrefix = "cups:";

speed_t speedOf(int baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // B0 marks an unsupported rate. To a terminal it means hanging up, so setSerial must turn it
    // away before setting a speed.
    default: return B0;
    }
}

// Raw bytes, 8 data bits, no parity, one stop bit, no modem lines waited for.
bool setSerial(int fd, int baud, QString& error) {
    const speed_t speed = speedOf(baud);
    if (speed == B0) {
        error = QStringLiteral("串口速率 %1 无效（可用 1200、2400、4800、9600、19200、38400、57600、115200）").arg(baud);
        return false;
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        error = lastError();
        return false;
    }
    ::cfmakeraw(&t);
    // CSIZE is a field of several bits and has to be cleared before CS8 is put in. CLOCAL makes
    // the line ignore the modem signals.
    t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    if (::cfsetospeed(&t, speed) != 0 || ::cfsetispeed(&t, speed) != 0 || ::tcsetattr(fd, TCSANOW, &t) != 0) {
        error = lastError();
        return false;
    }
    return true;
}

// The raw job of a queue: the bytes on lp's input, no shell in between.
bool printRaw(const QString& queue, const QByteArray& job, QString& error) {
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted()) {
        error = QStringLiteral("无法启动打印程序 lp：") + lp.errorString();
        return false;
    }
    lp.write(job);
    // lp reads its input to the end, so without closing the channel it would go on waiting and the
    // wait below would run out after 60 seconds.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString reason = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        error = QStringLiteral("打印队列 ") + queue + QStringLiteral(" 未接受小票") + (reason.isEmpty() ? QString() : QStringLiteral("：") + reason);
        return false;
    }
    return true;
}
}  // namespace

void SetPosDeviceRoot(const QString& root) { deviceRoot() = root; }

PosRoute RoutePosPort(const QString& name) {
    PosRoute r;
    const QString n = name.trimmed();
    if (n.startsWith(QLatin1String(kQueuePrefix), Qt::CaseInsensitive)) {
        r.kind = PosRoute::Queue;
        r.target = n.mid(int(std::strlen(kQueuePrefix))).trimmed();
        r.exists = !r.target.isEmpty();
        // "cups:" without a queue name is no port, so Open reports it as not recognised.
        if (!r.exists) r.kind = PosRoute::None;
        return r;
    }
    if (n.contains('/')) {
        r.kind = PosRoute::File;
        // A relative name is fixed to the working folder of this moment.
        r.target = QFileInfo(n).absoluteFilePath();
        r.exists = true;
        return r;
    }
    // Numbers run from 1 to 99 with an optional colon, so "LPT0" and "COM100" are no ports.
    static const QRegularExpression dos(QStringLiteral("^(LPT|COM)([1-9][0-9]?):?$|^PRN:?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = dos.match(n);
    if (!m.hasMatch()) return r;
    // Device numbers start at 0: "COM3" gives "2" and so /dev/ttyS2. PRN captures neither a word
    // nor a number, gets "0" and falls into the line printer branch.
    const QString number = m.captured(2).isEmpty() ? QStringLiteral("0") : QString::number(m.captured(2).toInt() - 1);
    if (m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0) {
        r.kind = PosRoute::Serial;
        r.devices = QStringList{device(QStringLiteral("/dev/ttyS") + number)};
    } else {
        r.kind = PosRoute::LinePrinter;
        r.devices = QStringList{device(QStringLiteral("/dev/usb/lp") + number), device(QStringLiteral("/dev/lp") + number)};
    }
    r.target = r.devices.first();
    for (const QString& d : r.devices)
        if (QFileInfo::exists(d)) {
            r.target = d;
            r.exists = true;
            break;
        }
    return r;
}

bool SamePosPort(const QString& a, const QString& b) {
    const PosRoute ra = RoutePosPort(a), rb = RoutePosPort(b);
    // Unrecognised names have empty targets, which would compare equal without the checks of kind.
    // "PRN" and "lpt1:" are the same port.
    return ra.kind != PosRoute::None && rb.kind != PosRoute::None && ra.target == rb.target;
}

QByteArray PosBytes(const QString& text) {
    QStringEncoder gbk("GB18030");
    // GB18030 contains GBK. Where this Qt has no such codec, the text goes out in the locale's
    // encoding.
    return gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toLocal8Bit();
}

PosPort::~PosPort() {
    // A queue job or file still held is sent here too, but its error is lost. Callers that must
    // know the outcome call Close themselves first.
    QString ignored;
    Close(ignored);
}

bool PosPort::Open(const QString& name, QString& error, const PosPortOptions& options) {
    QString ignored;
    // Output of an earlier Open is finished before its path and buffer are reused; a failure of it
    // is not reported.
    Close(ignored);
    const PosRoute route = RoutePosPort(name);
    path_ = route.target;
    switch (route.kind) {
    case PosRoute::None:
        error = QStringLiteral("端口“") + name.trimmed() +
                QStringLiteral("”无法识别：请填写 LPT1、COM1 这样的端口名，设备或文件的完整路径（如 /dev/usb/lp0），或 cups:打印队列名");
        return false;
    case PosRoute::Queue:
        // Looking for lp now reports its absence before a whole receipt has been collected.
        if (QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty()) {
            error = QStringLiteral("本机没有打印程序 lp（CUPS），无法使用打印队列 ") + path_;
            return false;
        }
        queued_ = true;
        job_.clear();
        return true;
    case PosRoute::LinePrinter:
    case PosRoute::Serial:
        if (!route.exists) {
            error = QStringLiteral("端口 ") + name.trimmed().toUpper() + QStringLiteral(" 对应的设备 ") + route.devices.join(QStringLiteral("、")) +
                    QStringLiteral(" 不存在");
            return false;
        }
        break;
    case PosRoute::File:
        // A file (not a device) is written whole when the port closes: a receipt cut short by
        // a full disk would leave half a receipt, or an emptied one.
        if (!QFileInfo::exists(path_) || QFileInfo(path_).isFile()) {
            toFile_ = true;
            append_ = options.append;
            job_.clear();
            return true;
        }
        break;
    }
    // A device is written as it is; a file is made, and emptied unless it is added to.  A
    // serial line is opened without waiting for its carrier.
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (route.kind == PosRoute::File) flags |= O_CREAT | (options.append ? O_APPEND : O_TRUNC);
    fd_ = ::open(QFile::encodeName(path_).constData(), flags, 0644);
    if (fd_ < 0) {
        error = QStringLiteral("无法打开 ") + path_ + QStringLiteral("：") + lastError();
        return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    // The test is on the opened device, not on the kind of route, so a serial adapter named by its
    // path gets its speed as well.
    if (::isatty(fd_)) {
        QString reason;
        if (!setSerial(fd_, options.baud, reason)) {
            error = QStringLiteral("无法设置串口 ") + path_ + QStringLiteral("：") + reason;
            // The failure of closing goes to another string, so the reason for the failed setup
            // stays in error.
            Close(ignored);
            return false;
        }
    }
    return true;
}

bool PosPort::Write(const QByteArray& bytes, QString& error) {
    if (queued_ || toFile_) {
        // Success here means only that the bytes were collected.
        job_ += bytes;
        return true;
    }
    if (fd_ < 0) {
        error = QStringLiteral("端口未打开：") + path_;
        return false;
    }
    qsizetype done = 0;
    // The system may take fewer bytes than offered, so the loop goes on from the first one not
    // taken. A signal that interrupts the call only repeats it. After an error, the part already
    // sent stays sent.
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
    if (queued_) {
        // The flag and the buffer are cleared before printing, so a second Close, or the
        // destructor, cannot print the receipt twice even when lp failed. An empty job is not
        // sent.
        queued_ = false;
        const QByteArray job = std::exchange(job_, QByteArray());
        return job.isEmpty() || printRaw(path_, job, error);
    }
    if (toFile_) {
        toFile_ = false;
        // Unlike a queue, a file is written even when nothing was collected: opening without
        // append and closing at once leaves it empty.
        return writeFile(std::exchange(job_, QByteArray()), error);
    }
    if (fd_ < 0) return true;
    const int r = ::close(fd_);
    // The descriptor is forgotten even after an error, as Linux has released the number by then
    // and a second close could hit another open file.
    fd_ = -1;
    if (r != 0) error = lastError();
    return r == 0;
}

bool PosPort::writeFile(const QByteArray& job, QString& error) const {
    QByteArray bytes;
    QFile old(path_);
    if (append_ && old.exists()) {
        if (old.open(QIODevice::ReadOnly)) bytes = old.readAll();
        // This catches both a failed open and a read broken off midway. Writing on regardless
        // would replace the old content with the new job alone.
        if (old.error() != QFileDevice::NoError) {
            error = QStringLiteral("无法读取 ") + path_ + QStringLiteral("：") + old.errorString();
            return false;
        }
    }
    const FileWriteResult written = WriteWholeFile(path_, bytes + job);
    if (!written.ok)
        error = QStringLiteral("无法写入 ") + path_ + QStringLiteral("：") + FileWriteWords(written);
    return written.ok;
}

bool StartProgramDetached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool PrintTextFile(const QString& fileName) { return QProcess::startDetached(QStringLiteral("lp"), {fileName}); }

QDateTime PosNow() { return posClock() ? posClock()() : QDateTime::currentDateTime(); }

void SetPosClock(std::function<QDateTime()> c) { posClock() = std::move(c); }
