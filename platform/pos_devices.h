#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The receipt printer, cash drawer, pole display and voice player of the front desk.  A port
// is a device or file path from the settings (a USB line-printer device, a serial device or a
// plain file); the display and the voice are configured programs.

// Text as the receipt printer takes it: GBK bytes.
QByteArray PosBytes(const QString& text);

// A port opened for writing (truncating) for one output; closed when it goes.
class PosPort {
public:
    PosPort() = default;
    ~PosPort();
    PosPort(const PosPort&) = delete;
    PosPort& operator=(const PosPort&) = delete;
    bool Open(const QString& path, QString& error);
    bool Write(const QByteArray& bytes, QString& error);
    bool Close(QString& error);
    bool IsOpen() const { return fd_ >= 0; }
    QString Path() const { return path_; }

private:
    int fd_ = -1;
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
