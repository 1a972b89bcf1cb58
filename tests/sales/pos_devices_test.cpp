/*
 * Checks what the till writes to its devices by pointing the port settings at plain files under
 * the test's home folder and reading the bytes back. Tests create their TestDatabase first and
 * only then set the globals (SysPara, DBVarObj, the POS clock) that the sales functions read, so
 * settings made before it are not relied on. Receipt tests save a sale and pass its number to
 * PrintReceipt, while drawer tests call OpenCashBox, which takes its port from SysPara. Text files
 * are GB18030, so expected text is encoded or the file is decoded before comparing. Warnings are
 * read from the recorded dialogs.
 */
#include "config/connection_dialogs.h"
#include "common/secret_hash.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "sales/pos_devices.h"
#include "platform/pos_devices.h"
#include "sales/sale_save.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/sales/sale_fixture.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace sale_fixture;

namespace {
// A missing or unreadable file gives the same empty array as an empty one, so tests that care
// about absence ask QFile::exists instead.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// encode() returns a lazy object tied to the encoder. The QByteArray return type forces the
// conversion while the local encoder still exists.
QByteArray Gbk(const QString& text) {
    QStringEncoder gbk("GB18030");
    return gbk.encode(text);
}

// Adds to Shop what a printed receipt shows: operator, shop name, a fixed time and a unit for each
// of the two goods. Its constructor runs SQL, so a TestDatabase must already exist. The updates
// rely on the rows for kG and kV being there, as an update that matches no row changes nothing.
struct PosShop : Shop {
    PosShop() {
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        DBVarObj->CurComUnitID = stock_fixture::kUnit;
        DBVarObj->CurComUnitName = QStringLiteral("康民大药房");
        SysPara.LPTPort = QStringLiteral("LPT1");
        // The fixed time makes the receipt's date lines predictable, and also the name of a kept
        // receipt file, which ends in 20240305_103000.
        SetPosClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0)); });
        ExecBound("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('01','盒')");
        ExecBound("insert into cMaterialUnit(MaterialUnit_ID,MaterialUnit_Name) values('02','瓶')");
        ExecBound("update aMaterial set Material_Unit='01' where Material_ID=?", {kG});
        ExecBound("update aMaterial set Material_Unit='02' where Material_ID=?", {kV});
    }
};

}  // namespace

TEST(PosReceipt, WideStyleThreeWithPaymentBlockTwiceToAFile) {
    TestDatabase t;
    PosShop s;
    SysPara.PosPageWidth = "75mm";
    SysPara.PosSelStyle = "3";
    SysPara.PosAmtMode = "Y";
    SysPara.PosCopys = "2";
    SysPara.PosNullNums = "1";
    // The drawer gets a path of its own, so that any kick would show up as a new file there.
    SysPara.CashBoxPort = t.home() + "/drawer";
    const QString no = SaveSale(t.db(), Sale({Line(kG, 3, 12.5), Line(kV, 2, 8.8)}));
    const QString target = t.home() + "/小票.txt";
    PrintReceipt(target, no, "现金", "5", "55.10", "60", "4.90", "");

    // Worked through: 3 x 12.50 = 37.50 and 2 x 8.80 = 17.60 add up to 55.10 for 5 pieces, and
    // 60.00 paid leaves 4.90 change. Column padding counts a Chinese character as two positions,
    // so the spaces matter.
    const QString copy = QString(
                             "                康民大药房\r\n"
                             "收银员：tester       单号：%1\r\n"
                             "日期：2024-03-05      时间：10:30:00\r\n"
                             "客户：普通个人客户    积分：0.00\r\n"
                             "------------------------------------------\r\n"
                             "     名称        单位  数量   单价    金额\r\n"
                             "------------------------------------------\r\n"
                             "板蓝根颗粒       盒     3   12.50    37.50\r\n"
                             "维生素C片        瓶     2    8.80    17.60\r\n"
                             "-------------------合计-------------------\r\n"
                             "数量：        5  金额：    55.10\r\n"
                             "-----------------付款方式-----------------\r\n"
                             "支付：现金\r\n"
                             "金额：    60.00  找零：     4.90\r\n"
                             "\r\n")
                             .arg(no);
    QStringDecoder fromGbk("GB18030");
    // PosCopys is 2, so the same text is expected twice in a row with nothing between. The decoded
    // comparison gives a readable failure, and the byte comparison after it pins the encoding
    // itself.
    EXPECT_EQ(QString(fromGbk.decode(FileBytes(target))), copy + copy);
    EXPECT_EQ(FileBytes(target), Gbk(copy + copy));
    EXPECT_FALSE(QFile::exists(SysPara.CashBoxPort)) << "a .txt receipt never kicks the drawer";
}

TEST(PosReceipt, PortsDecideWhatIsWritten) {
    TestDatabase t;
    PosShop s;
    SysPara.PosCopys = "1";
    const QString no = SaveSale(t.db(), Sale({Line(kG, 1, 12.5)}));
    const QString device = t.home() + "/lp0";

    // No receipt port: a warning, nothing written.
    SysPara.LPTPort.clear();
    PrintReceipt(device, no, "现金", "1", "12.50", "", "", "");
    EXPECT_EQ(t.dialogs.texts(), QStringList{"请在参数设置->本机中设置Pos机打印端口"});
    EXPECT_FALSE(QFile::exists(device));

    // Receipt and drawer on one device: the kick follows the receipt.
    SysPara.LPTPort = device;
    SysPara.CashBoxPort = device;
    SysPara.CashBoxNotNullLine = "Y";
    PrintReceipt(device, no, "现金", "1", "12.50", "", "", "");
    const QByteArray out = FileBytes(device);
    EXPECT_TRUE(out.contains(Gbk("板蓝根颗粒"))) << out.toStdString();
    // The length is passed explicitly because the bytes include a zero, at which a plain C string
    // would end.
    EXPECT_TRUE(out.endsWith(QByteArray("\x1b\x70\x00\x12\x16\r\n", 7)));

    SysPara.PrnPOSNotCashBox = "Y";
    PrintReceipt(device, no, "现金", "1", "12.50", "", "", "");
    // The same file held a kick after the previous print. Finding none now shows both that the
    // setting suppresses it and that a new receipt replaces the file's old content.
    EXPECT_FALSE(FileBytes(device).contains('\x1b'));
}

// The first line of the kick is the same in all three cases, and the command setting decides what
// follows. A filled command is written as typed, not evaluated: 7 + 24 + 2 = 33 bytes. With "N" an
// empty command still adds its line end, giving 9 bytes, while with "Y" a command of blanks adds
// nothing, leaving 7.
TEST(PosDrawer, KickBytesFollowTheCommandSetting) {
    const struct {
        const char* notNullLine;
        const char* command;
        QByteArray bytes;
    } cases[] = {
        {"Y", "chr(27)+chr(112)+chr(07)", QByteArray("\x1b\x70\x00\x12\x16\r\nchr(27)+chr(112)+chr(07)\r\n", 33)},
        {"N", "", QByteArray("\x1b\x70\x00\x12\x16\r\n\r\n", 9)},
        {"Y", "  ", QByteArray("\x1b\x70\x00\x12\x16\r\n", 7)},
    };
    for (const auto& c : cases) {
        // A new database per case gives each kick its own home folder. Kicks are appended, so a
        // shared drawer file would still hold the bytes of the case before.
        TestDatabase t;
        SysPara.CashBoxPort = t.home() + "/drawer";
        SysPara.CashBoxNotNullLine = c.notNullLine;
        SysPara.CashBoxCMD = c.command;
        OpenCashBox();
        EXPECT_EQ(FileBytes(SysPara.CashBoxPort), c.bytes) << c.notNullLine << c.command;
    }
    TestDatabase t;
    SysPara.CashBoxPort.clear();
    OpenCashBox();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"请在参数设置->本机中设置开钱箱端口"});
}

TEST(PosDrawer, PasswordGuardsTheKick) {
    TestDatabase t;
    SysPara.CashBoxPort = t.home() + "/drawer";
    SysPara.NPForBox = "Y";
    // The setting holds the hash, while the dialog is given the plain password.
    SysPara.PosB_DWP = HashSecret("8888");

    // A wrong password is refused and the dialog stays; cancelled, the drawer stays shut.
    WhenShown<TInputPwd_F>([](TInputPwd_F* d) {
        // The handler is registered before OpenCashBox because that call does not return until the
        // password dialog has closed. Escape can only cancel if the wrong password left the dialog
        // open.
        d->EInPwd->setText("1234");
        QTest::mouseClick(d->BtnInstall, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    OpenCashBox();
    EXPECT_EQ(t.dialogs.texts(), QStringList{"密码错误"});
    EXPECT_FALSE(QFile::exists(SysPara.CashBoxPort));

    WhenShown<TInputPwd_F>([](TInputPwd_F* d) {
        QTest::keyClicks(d->EInPwd, "8888");
        QTest::mouseClick(d->BtnInstall, Qt::LeftButton);
    });
    OpenCashBox();
    // Only the first five bytes are compared, since what follows depends on command settings this
    // test leaves alone.
    EXPECT_EQ(FileBytes(SysPara.CashBoxPort).left(5), QByteArray("\x1b\x70\x00\x12\x16", 5));
}

TEST(PosDisplay, StartsTheProgramWithTheDigitAndAmount) {
    TestDatabase t;
    SysPara.UseClientScreen = "Y";
    // Missing: a warning, and the sale goes on.
    EXPECT_FALSE(CustomerDisplay("SX", "100"));
    EXPECT_EQ(t.dialogs.texts(), QStringList{AppSetup.AppPath + "doscreen文件不存在,请将该文件拷贝到相应路径下"});

    const QString args = t.home() + "/args";
    QFile program(AppSetup.AppPath + "doscreen");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // The script writes each argument followed by a bar, so "3|100.00|" proves both the number and
    // the order of the arguments. It writes to a .tmp file and renames it, so the waiting loop
    // below never reads a half-written result.
    program.write(QString("#!/bin/sh\nprintf '%s|' \"$@\" > '" + args + ".tmp' && mv '" + args + ".tmp' '" + args + "'\n").toUtf8());
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The code picks the digit (SX 3, ZJ 2, ZL 4, QL 0), and the amount is brought to two
    // decimals, so "4.9" arrives as 4.90.
    const struct {
        const char* code;
        const char* amount;
        const char* shown;
    } cases[] = {{"SX", "100", "3|100.00|"}, {"ZJ", "61.85", "2|61.85|"}, {"ZL", "4.9", "4|4.90|"}, {"QL", "0", "0|0.00|"}};
    for (const auto& c : cases) {
        // Without this the wait would end at once on the previous case's result.
        QFile::remove(args);
        EXPECT_TRUE(CustomerDisplay(c.code, c.amount));
        // The program runs on its own: wait for what it wrote.
        QDeadlineTimer deadline(20000);
        while (!QFile::exists(args) && !deadline.hasExpired()) QThread::msleep(10);
        EXPECT_EQ(FileBytes(args), QByteArray(c.shown)) << c.code;
    }
    SysPara.UseClientScreen = "N";
    QFile::remove(args);
    // A display that is switched off counts as success, unlike the missing program above, which
    // returns false.
    EXPECT_TRUE(CustomerDisplay("ZJ", "1"));
    EXPECT_FALSE(QFile::exists(args)) << "not in use: nothing runs";
}

TEST(PosPreview, EveryStyleOnNarrowPaperFromTheSample) {
    TestDatabase t;
    SetPosClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0)); });
    DBVarObj->CurComUnitName = "康民大药房";
    SysPara.SeriesNo = "1";
    PosPreviewOptions o;
    o.printAmtMode = true;
    o.noScore = true;
    o.tail1 = "谢谢惠顾";
    PosStylePreview(o);
    QStringDecoder fromGbk("GB18030");
    const QString text = fromGbk.decode(FileBytes(PosStylePreviewFile()));
    const QStringList lines = text.split("\r\n");
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"         === 样式一 ===", "           康民大药房", "收银员：小张     单号：040300003",
                                           "日期：2024-03-05 时间：10:30:00", "客户：张军       "}));
    EXPECT_TRUE(lines.contains("泰诺感冒片      1  61.85   61.85")) << text.toStdString();
    EXPECT_TRUE(lines.contains("支付金额：    62.00 找零：  0.15"));
    EXPECT_TRUE(lines.contains("  通用名     规格  单位 批准文号"));
    EXPECT_TRUE(lines.contains("强生制药  060608   1 61.85 61.85"));
    // Counting the tail together with its empty line counts the samples, so adding or dropping a
    // preview sample changes the 14.
    EXPECT_EQ(text.count("谢谢惠顾\r\n\r\n"), 14) << "each sample ends with the tails and one empty line";
}

// Two sellers, one sale each: 2 x 10 = 20.00 for S01 and 5.50 for S02, together 25.50. Each of the
// three groupings closes with that same total, hence the count of 3 at the end. The opened file is
// taken from the desktop recorder.
TEST(PosShiftSlip, TodaysTakingsOfTheOperatorGroupedThreeWays) {
    TestDatabase t;
    Shop s;
    DesktopRecorder desktop;
    SetPosClock([] { return QDateTime(QDate(2024, 3, 5), QTime(18, 0, 0)); });
    SysPara.SellerTitle = "业务员";
    TSaleDoc a = Sale({Line(kG, 2, 10)});
    a.coSeller = "S01";
    SaveSale(t.db(), a);
    TSaleDoc b = Sale({Line(kV, 1, 5.5)});
    b.coSeller = "S02";
    SaveSale(t.db(), b);
    ShowShiftSlip(WriteShiftSlip("100", "-50", "75.5"));
    const QString file = JoinPath(AppSetup.WorkPath, "交班条.txt");
    ASSERT_EQ(desktop.opened, QStringList{file});
    QStringDecoder fromGbk("GB18030");
    const QStringList lines = QString(fromGbk.decode(FileBytes(file))).split("\r\n");
    EXPECT_EQ(lines[1], "======  2024-03-05 交班条 ======");
    EXPECT_TRUE(lines.contains("今日总营业额：    25.50"));
    EXPECT_TRUE(lines.contains("处理金额：       -50.00"));
    EXPECT_TRUE(lines.contains("---------   按业务员   ---------"));
    EXPECT_TRUE(lines.contains("S01            20.00"));
    EXPECT_TRUE(lines.contains("S02             5.50"));
    EXPECT_EQ(lines.count("合计： 25.50"), 3);
}

// A receipt printer named as the shop knows it ("LPT1") that this machine does not have: the
// receipt goes into the home folder's receipts folder and the cashier is told where; nothing
// is written into the working folder, and the drawer on that port says it did not open.
TEST(PosReceipt, WithoutItsPrinterTheReceiptIsKeptAndTheCashierTold) {
    TestDatabase t;
    PosShop s;
    // Device paths are looked up below this folder instead of the real root, so the outcome does
    // not depend on the printers of the machine running the test. The setting is global and is
    // reset at the end.
    SetPosDeviceRoot(t.home() + "/machine");
    SysPara.PosCopys = "1";
    SysPara.CashBoxPort = "LPT1";
    const QString no = SaveSale(t.db(), Sale({Line(kG, 1, 12.5)}));
    const QString cwd = QDir::currentPath();
    // With the home folder as working folder, a port name mistaken for a relative file name would
    // leave a file LPT1 there, which is checked further down.
    ASSERT_TRUE(QDir::setCurrent(t.home()));
    PrintReceipt("LPT1", no, "现金", "1", "12.50", "20", "7.50", "");
    const QString kept = AppSetup.AppPath + "receipts/小票_" + no + "_20240305_103000.txt";
    const QString devices = t.home() + "/machine/dev/usb/lp0、" + t.home() + "/machine/dev/lp0";
    // One dialog covers both failures, because the drawer shares the receipt's port.
    EXPECT_EQ(t.dialogs.texts(), QStringList{"打印小票时出错，请检查小票打印机连接是否正常？\r\n错误: 端口 LPT1 对应的设备 " + devices +
                                             " 不存在\r\n小票已存入文件：" + kept + "\r\n钱箱接在同一端口上，也未能打开。\r\n"
                                             "如果保存销售单时不自动打印小票，请去除参数设置->设备：保存销售单后自动打印小票 的对勾"});
    EXPECT_TRUE(FileBytes(kept).contains(Gbk("板蓝根颗粒"))) << kept.toStdString();
    // A second receipt in the same second keeps the first.
    PrintReceipt("LPT1", no, "现金", "1", "12.50", "20", "7.50", "");
    EXPECT_TRUE(QFile::exists(AppSetup.AppPath + "receipts/小票_" + no + "_20240305_103000_2.txt"));

    // F7 on the same port: the error names the devices, and no file appears.
    try {
        // On its own the drawer reports a missing device by throwing, whereas PrintReceipt shows a
        // dialog and returns.
        OpenCashBox();
        ADD_FAILURE() << "the drawer kick should fail";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), "打开钱箱端口出错：端口 LPT1 对应的设备 " + devices + " 不存在");
    }
    QDir::setCurrent(cwd);
    EXPECT_FALSE(QFile::exists(t.home() + "/LPT1"));

    // Once the printer is there, receipt and drawer kick go to it.
    QDir().mkpath(t.home() + "/machine/dev/usb");
    // An empty file at the first of the two device paths is enough for the port to count as
    // present.
    QFile printer(t.home() + "/machine/dev/usb/lp0");
    ASSERT_TRUE(printer.open(QIODevice::WriteOnly));
    printer.close();
    t.dialogs.shown.clear();
    PrintReceipt("LPT1", no, "现金", "1", "12.50", "20", "7.50", "");
    EXPECT_TRUE(t.dialogs.texts().isEmpty()) << t.dialogs.texts().join('|').toStdString();
    const QByteArray out = FileBytes(printer.fileName());
    EXPECT_TRUE(out.contains(Gbk("板蓝根颗粒")));
    EXPECT_TRUE(out.contains(QByteArray("\x1b\x70\x00\x12\x16", 5)));
    SetPosDeviceRoot(QString());
}

// The drawer kicked on its own never empties a receipt written to the same file.
TEST(PosDrawer, AKickNeverEmptiesAReceipt) {
    TestDatabase t;
    PosShop s;
    SysPara.PosCopys = "1";
    // Keeps the kick out of the print, so the file holds the receipt alone and the later kick can
    // be told apart from it.
    SysPara.PrnPOSNotCashBox = "Y";
    const QString port = t.home() + "/lp0";
    SysPara.LPTPort = SysPara.CashBoxPort = port;
    const QString no = SaveSale(t.db(), Sale({Line(kG, 1, 12.5)}));
    PrintReceipt(port, no, "现金", "1", "12.50", "", "", "");
    const QByteArray receipt = FileBytes(port);
    ASSERT_TRUE(receipt.contains(Gbk("板蓝根颗粒")));
    OpenCashBox();
    // The receipt must still be there byte for byte with the kick after it, so OpenCashBox has to
    // append where PrintReceipt replaces.
    EXPECT_EQ(FileBytes(port), receipt + QByteArray("\x1b\x70\x00\x12\x16\r\n\r\n", 9));
}
