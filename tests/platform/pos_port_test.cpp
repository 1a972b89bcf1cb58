// The ports of the front desk: a shop's port names lead to this machine's devices, a serial
// port runs at its speed, a print queue gets one raw job, and nothing becomes a file by accident.
#include "platform/pos_devices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
// A file that cannot be opened gives the same empty array as an empty file. The tests compare with
// non-empty bytes, so a missing file still fails them.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The parent folders come first because QFile does not create them. A failed assertion here leaves
// only this helper; the calling test goes on.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Devices under a folder of the test's own.
class PosPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        SetPosDeviceRoot(root.path());
    }
    // The root is set through a free function and outlives the fixture, so it is replaced before
    // the temporary folder is deleted.
    void TearDown() override { SetPosDeviceRoot(QString()); }
    QString dev(const QString& name) const { return root.filePath("dev/" + name); }
    QTemporaryDir root;
};
}  // namespace

// The number in a name counts from one and the device from zero: LPT2 leads to lp1, COM3 to ttyS2,
// and LPT0 to nothing. Only dev/lp0 exists at first, so LPT1 falls to its second candidate, while
// LPT2, with no device at all, names its first candidate and exists is false. The queue and the
// plain file count as existing though the test makes neither.
TEST_F(PosPortTest, PortNamesLeadToTheDevicesOfThisMachine) {
    Touch(dev("lp0"));
    const struct {
        const char* name;
        PosRoute::Kind kind;
        QString target;
        bool exists;
    } cases[] = {
        {"LPT1", PosRoute::LinePrinter, dev("lp0"), true},
        {"prn", PosRoute::LinePrinter, dev("lp0"), true},
        {"LPT2:", PosRoute::LinePrinter, dev("usb/lp1"), false},
        {"COM3", PosRoute::Serial, dev("ttyS2"), false},
        {"cups:小票机", PosRoute::Queue, "小票机", true},
        {"/var/spool/receipt.txt", PosRoute::File, "/var/spool/receipt.txt", true},
        {"LPT1.txt", PosRoute::None, "", false},
        {"receipt", PosRoute::None, "", false},
        {"LPT0", PosRoute::None, "", false},
        {"cups:", PosRoute::None, "", false},
    };
    for (const auto& c : cases) {
        const PosRoute r = RoutePosPort(QString::fromUtf8(c.name));
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
        EXPECT_EQ(r.exists, c.exists) << c.name;
    }
    EXPECT_EQ(RoutePosPort("LPT1").devices, (QStringList{dev("usb/lp0"), dev("lp0")}));
    // The USB printer comes first once it is there.
    Touch(dev("usb/lp0"));
    EXPECT_EQ(RoutePosPort("LPT1").target, dev("usb/lp0"));
    EXPECT_TRUE(SamePosPort("LPT1", "PRN"));
    // A port name and a path are the same port when they lead to the same device, which holds here
    // because usb/lp0 now exists. A name without a route does not even equal itself.
    EXPECT_TRUE(SamePosPort("LPT1", dev("usb/lp0")));
    EXPECT_FALSE(SamePosPort("LPT1", "COM1"));
    EXPECT_FALSE(SamePosPort("receipt", "receipt"));
}

TEST_F(PosPortTest, AMissingDeviceIsToldAndNeverBecomesAFile) {
    const QString cwd = QDir::currentPath();
    // Work in the empty root, so that a port name taken for a relative file name would show up in
    // the listing below.
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    PosPort port;
    QString error;
    EXPECT_FALSE(port.Open("LPT1", error));
    EXPECT_EQ(error, "端口 LPT1 对应的设备 " + dev("usb/lp0") + "、" + dev("lp0") + " 不存在");
    EXPECT_FALSE(port.Open("LPT1", error, {.append = true}));
    EXPECT_FALSE(port.Open("COM2", error));
    EXPECT_EQ(error, "端口 COM2 对应的设备 " + dev("ttyS1") + " 不存在");
    EXPECT_FALSE(port.Open("小票机", error));
    EXPECT_TRUE(error.startsWith("端口“小票机”无法识别")) << error.toStdString();
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{});
    QDir::setCurrent(cwd);

    // The device that is there is written.
    Touch(dev("usb/lp0"));
    ASSERT_TRUE(port.Open("LPT1", error)) << error.toStdString();
    EXPECT_EQ(port.Path(), dev("usb/lp0"));
    ASSERT_TRUE(port.Write("receipt", error));
    ASSERT_TRUE(port.Close(error));
    EXPECT_EQ(FileBytes(dev("usb/lp0")), "receipt");
}

TEST_F(PosPortTest, AFileIsEmptiedUnlessAddedTo) {
    const QString file = root.filePath("out.txt");
    const struct {
        bool append;
        const char* bytes;
        const char* after;
    } steps[] = {{false, "AB", "AB"}, {true, "C", "ABC"}, {false, "D", "D"}};
    // The steps share one file and depend on their order: C is added to AB, then D alone must
    // remain. Writing over the start without emptying would leave DBC.
    for (const auto& s : steps) {
        PosPort port;
        QString error;
        ASSERT_TRUE(port.Open(file, error, {.append = s.append}));
        ASSERT_TRUE(port.Write(s.bytes, error));
        ASSERT_TRUE(port.Close(error));
        EXPECT_EQ(FileBytes(file), s.after);
    }
}

// A pseudo terminal stands for the serial line: its settings are what the port set.
TEST_F(PosPortTest, ASerialPortRunsRawAtTheSpeedOfTheSettings) {
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. The other
    // side can be opened only after grantpt and unlockpt.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    QDir().mkpath(dev(""));
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(::ptsname(master)), dev("ttyS1")));

    PosPort port;
    QString error;
    EXPECT_FALSE(port.Open("COM2", error, {.baud = 12345}));
    EXPECT_TRUE(error.contains("串口速率 12345 无效")) << error.toStdString();
    ASSERT_TRUE(port.Open("COM2", error, {.baud = 19200})) << error.toStdString();
    termios t{};
    // On Linux the master side reports the settings made on the other side, so the port's own
    // descriptor is not needed.
    ASSERT_EQ(::tcgetattr(master, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), speed_t(B19200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_oflag & OPOST, tcflag_t(0)) << "bytes leave as they are";
    // The length is given because the third byte is zero and would end a C string. The closing CR
    // LF shows whether line ends are translated on the way.
    ASSERT_TRUE(port.Write(QByteArray("\x1b\x70\x00\r\n", 5), error));
    QByteArray got;
    pollfd p{master, POLLIN, 0};
    // The bytes may arrive in pieces, so reading goes on until all five are there or nothing comes
    // for ten seconds.
    while (got.size() < 5 && ::poll(&p, 1, 10000) > 0) {
        char buf[16];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, n);
    }
    EXPECT_EQ(got, QByteArray("\x1b\x70\x00\r\n", 5));
    port.Close(error);
    ::close(master);
}

// A fake lp on the path stands for the print system.
TEST_F(PosPortTest, AQueueGetsTheReceiptAsOneRawJob) {
    const QString bin = root.filePath("bin");
    QDir().mkpath(bin);
    const auto fakeLp = [&](const QString& body) {
        QFile lp(bin + "/lp");
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lp.write(("#!/bin/sh\n" + body).toUtf8());
        lp.close();
        lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH");
    // The path holds this folder alone, so no lp of the machine can be found, and the first open
    // fails before the script is written. For the same reason the script calls cat by its full
    // path.
    qputenv("PATH", bin.toLocal8Bit());
    PosPort port;
    QString error;
    EXPECT_FALSE(port.Open("cups:小票机", error));
    EXPECT_EQ(error, "本机没有打印程序 lp（CUPS），无法使用打印队列 小票机");

    // The script writes each argument followed by a bar and saves its standard input. Both files
    // are overwritten at each run, so two writes sent as two jobs would leave only the second in
    // the job file.
    fakeLp("printf '%s|' \"$@\" > '" + root.filePath("args") + "'\n/bin/cat > '" + root.filePath("job") + "'\n");
    ASSERT_TRUE(port.Open("cups:小票机", error)) << error.toStdString();
    EXPECT_EQ(port.Path(), "小票机");
    ASSERT_TRUE(port.Write("小票", error));
    ASSERT_TRUE(port.Write("\x1b\x70", error));
    ASSERT_TRUE(port.Close(error)) << error.toStdString();
    EXPECT_EQ(QString::fromUtf8(FileBytes(root.filePath("args"))), "-d|小票机|-o|raw|");
    EXPECT_EQ(FileBytes(root.filePath("job")), QByteArray("小票\x1b\x70"));

    fakeLp("echo 'lp: 队列不存在' >&2\nexit 1\n");
    ASSERT_TRUE(port.Open("cups:小票机", error));
    ASSERT_TRUE(port.Write("x", error));
    // Open and Write succeed even though this lp refuses; the refusal arrives at Close, with the
    // words lp wrote to its error output.
    EXPECT_FALSE(port.Close(error));
    EXPECT_EQ(error, "打印队列 小票机 未接受小票：lp: 队列不存在");
    qputenv("PATH", path);
}
