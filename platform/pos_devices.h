#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The receipt printer, cash drawer, pole display and voice player of the front desk.  A port
// is named in the settings as the shop knows it ("LPT1", "COM1"), as a device or file path, or
// as a raw print queue ("cups:小票机"); the display and the voice are configured programs.

// Text as the receipt printer takes it: GBK bytes.
QByteArray PosBytes(const QString& text);

// Where a port name leads on this machine.  "LPTn" (and "PRN" for LPT1) is the first existing
// of /dev/usb/lp(n-1) and /dev/lp(n-1), "COMn" is /dev/ttyS(n-1), "cups:QUEUE" a raw CUPS
// queue, and a name with a "/" that device or file.  Any other name is no port: it never
// becomes a file in the working folder.
struct PosRoute {
    enum Kind { None, LinePrinter, Serial, Queue, File };
    Kind kind = None;
    QStringList devices;   // LinePrinter and Serial: the device paths tried, in order
    QString target;        // the device, file or queue written to (a device that is missing: the first tried)
    bool exists = false;   // the device or queue can be tried (a file is made when missing)
};
PosRoute RoutePosPort(const QString& name);
// Two port names that lead to one device, file or queue.
bool SamePosPort(const QString& a, const QString& b);
// The folder the devices are looked for under ("/" on a real machine); tests set their own.
void SetPosDeviceRoot(const QString& root);

struct PosPortOptions {
    bool append = false;   // a file is added to instead of emptied (a drawer kick never empties a receipt)
    int baud = 9600;       // the speed a serial port is set to
};

// A port opened for writing for one output; closed when it goes.  A file is emptied unless
// the options append, and is written whole when the port closes (or keeps what it held); a
// serial port is set to raw 8N1 at the options' speed; a queue collects
// the bytes and hands them to the print system as one raw job when it is closed.  Errors are
// told in Chinese with the system's reason.
class PosPort {
public:
    PosPort() = default;
    ~PosPort();
    PosPort(const PosPort&) = delete;
    PosPort& operator=(const PosPort&) = delete;
    bool Open(const QString& name, QString& error, const PosPortOptions& options = {});
    bool Write(const QByteArray& bytes, QString& error);
    bool Close(QString& error);
    bool IsOpen() const { return fd_ >= 0 || queued_ || toFile_; }
    // The device, file or queue written to.
    QString Path() const { return path_; }

private:
    bool writeFile(const QByteArray& job, QString& error) const;
    int fd_ = -1;
    bool queued_ = false;
    bool toFile_ = false;
    bool append_ = false;
    QByteArray job_;
    QString path_;
};

// Starts a program with its arguments and does not wait for it; no shell in between.  False
// when it could not be started.
bool StartProgramDetached(const QString& program, const QStringList& arguments);
// Sends a text file to the default printer (lp).
bool PrintTextFile(const QString& fileName);

// The clock the receipts and slips print; tests may fix it (an empty function: the real one).
QDateTime PosNow();
void SetPosClock(std::function<QDateTime()> clock);
