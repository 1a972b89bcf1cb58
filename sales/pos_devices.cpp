// The front desk's devices: the cash drawer and its password, the text receipt in its
// fourteen layouts for two paper widths, the layout sample, the shift slip and the pole
// display.  Text leaves as GBK bytes with CR LF; widths count GBK bytes.
#include "sales/pos_devices.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "config/connection_dialogs.h"
#include "platform/dialog_host.h"
#include "platform/pos_devices.h"
#include "core/command_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <stdexcept>

namespace {
// Turns a stored sales document into receipt text, sends it to a port or file, and drives the cash
// drawer, the pole display, the layout preview and the shift slip. PrintReceipt reads the rows,
// picks a layout by paper width and style, joins header, items and footer for each copy, writes
// the text and then kicks the drawer while the port is still open. The preview runs the narrow
// layouts and the same item code over a sample row. Write failures on a printer or drawer port are
// thrown as runtime_error, while a text file that fails is reported to the operator.
QString crlf(const QString& line) { return line + QStringLiteral("\r\n"); }
QString pad(const QString& s, char mode, int width) { return PadText(s, mode, width); }
// Amounts may arrive with thousands separators, so "1,234.50" is parsed as 1234.50 before it is
// formatted again. The commas are removed from a copy, which leaves the caller's string as it was.
QString amt(const QString& v) { return FormatAmt(StrToFloatSafe(QString(v).remove(','))); }
QString qty(const QString& v) { return FormatQty(StrToFloatSafe(QString(v).remove(','))); }

// One printed receipt row: a goods item at one price and batch.
struct ReceiptRow {
    // The order of these strings matters: receiptRows fills them by position, so moving or
    // inserting one here shifts the values after it without a compile error.
    QString id, name, unit, pattern, date, no, addr, auth, client, clientName, gen, batch;
    double num = 0, price = 0, amount = 0;
};

// A new field also needs its case in fieldText, or its cells print as blanks.
enum Field { fID, fName, fPattern, fUnit, fAddr, fAuth, fGen, fBatch, fQty, fPrice, fAmt };

// A cell of an item line: the field padded to its width; glued cells join the one before
// without the space.
struct Cell {
    Field field;
    char mode;
    int width;
    bool glued = false;
};

// An empty line2 means one printed line per item, and empty heads mean that the style prints no
// item block at all. Each cell's width has to be kept in step with the spacing of the heading text
// by hand.
struct Layout {
    QStringList heads;
    QList<Cell> line1, line2;
};

QString fieldText(const ReceiptRow& r, Field f) {
    switch (f) {
    case fID: return r.id;
    case fName: return r.name;
    case fPattern: return r.pattern;
    case fUnit: return r.unit;
    case fAddr: return r.addr;
    case fAuth: return r.auth;
    case fGen: return r.gen;
    case fBatch: return r.batch;
    case fQty: return FormatQty(r.num);
    case fPrice: return FormatAmt(r.price);
    case fAmt: return FormatAmt(r.amount);
    }
    return {};
}

// The separating space counts towards the paper width. Narrow style 1 has cells of 12, 4, 6 and 7
// with three spaces between them, which makes 32 bytes. A glued cell saves its space, so a 7 byte
// number followed by a glued name of 12 takes 19.
QString itemLine(const ReceiptRow& r, const QList<Cell>& cells) {
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0 && !cells[i].glued) line += ' ';
        line += pad(fieldText(r, cells[i].field), cells[i].mode, cells[i].width);
    }
    return line;
}

// The second line of the two-line narrow styles. Without a batch the callers pass 17 for the
// address, the 9 it has otherwise plus the 8 of the batch, so the line comes to 30 bytes against
// 31.
QList<Cell> tail55(int addrWidth, bool batch) {
    QList<Cell> c{{fAddr, 'L', addrWidth}};
    if (batch) c << Cell{fBatch, 'L', 8};
    return c << Cell{fQty, 'R', 1} << Cell{fPrice, 'R', 4} << Cell{fAmt, 'R', 5};
}
// A batchWidth of 0 leaves the batch out. An address of 11, a space and a batch of 10 take the
// same 22 bytes as the wide address alone, so with a price of 8 both forms fill 42 bytes and the
// figures stay in the same columns.
QList<Cell> tail75(int addrWidth, int batchWidth, int priceWidth) {
    QList<Cell> c{{fAddr, 'L', addrWidth}};
    if (batchWidth) c << Cell{fBatch, 'L', batchWidth};
    return c << Cell{fQty, 'R', 1} << Cell{fPrice, 'R', priceWidth} << Cell{fAmt, 'R', 8};
}

// The layouts of 55 mm paper (32 bytes); an unknown style prints no items there.
Layout layout55(int style) {
    const QString twoHeads = QStringLiteral("产地      批号  数量  单价  金额");
    const QString noBatch = QStringLiteral("产地            数量  单价  金额");
    // Styles 1 to 4 and 8 to 11 print one line per item, the others two. Styles 8 to 12 repeat the
    // cells of 1 to 5 with fGen in place of fName, so a width changed in one of a pair usually has
    // to change in the other.
    switch (style) {
    case 1: return {{QStringLiteral("    名称      数量  单价    金额")}, {{fName, 'L', 12}, {fQty, 'R', 4}, {fPrice, 'R', 6}, {fAmt, 'R', 7}}, {}};
    case 2: return {{QStringLiteral("  名称     规格 数量  单价  金额")}, {{fName, 'L', 11}, {fPattern, 'L', 5}, {fQty, 'R', 2}, {fPrice, 'R', 4}, {fAmt, 'R', 5}}, {}};
    case 3: return {{QStringLiteral("  名称     单位 数量  单价  金额")}, {{fName, 'L', 12}, {fUnit, 'L', 4}, {fQty, 'R', 2}, {fPrice, 'R', 4}, {fAmt, 'R', 5}}, {}};
    case 4: return {{QStringLiteral("编号   名称     数量  单价  金额")}, {{fID, 'L', 7}, {fName, 'L', 6, true}, {fQty, 'R', 1}, {fPrice, 'R', 4}, {fAmt, 'R', 5}}, {}};
    case 5: return {{QStringLiteral("编号   名称          规格   单位"), twoHeads}, {{fID, 'L', 7}, {fName, 'L', 12, true}, {fPattern, 'L', 8}, {fUnit, 'R', 2}}, tail55(9, true)};
    case 6: return {{QStringLiteral("编号   名称          规格   单位"), noBatch}, {{fID, 'L', 7}, {fName, 'L', 12, true}, {fPattern, 'L', 8}, {fUnit, 'R', 2}}, tail55(17, false)};
    case 7: return {{QStringLiteral("       名称        规格     单位"), noBatch}, {{fName, 'L', 18}, {fPattern, 'L', 10}, {fUnit, 'R', 2}}, tail55(17, false)};
    case 8: return {{QStringLiteral("    通用名    数量  单价    金额")}, {{fGen, 'L', 12}, {fQty, 'R', 4}, {fPrice, 'R', 6}, {fAmt, 'R', 7}}, {}};
    case 9: return {{QStringLiteral("  通用名   规格 数量  单价  金额")}, {{fGen, 'L', 11}, {fPattern, 'L', 5}, {fQty, 'R', 2}, {fPrice, 'R', 4}, {fAmt, 'R', 5}}, {}};
    case 10: return {{QStringLiteral("  通用名   单位 数量  单价  金额")}, {{fGen, 'L', 12}, {fUnit, 'L', 4}, {fQty, 'R', 2}, {fPrice, 'R', 4}, {fAmt, 'R', 5}}, {}};
    case 11: return {{QStringLiteral("编号   通用名   数量  单价  金额")}, {{fID, 'L', 7}, {fGen, 'L', 6, true}, {fQty, 'R', 1}, {fPrice, 'R', 4}, {fAmt, 'R', 5}}, {}};
    case 12: return {{QStringLiteral("编号   通用名        规格   单位"), twoHeads}, {{fID, 'L', 7}, {fGen, 'L', 12, true}, {fPattern, 'L', 8}, {fUnit, 'R', 2}}, tail55(9, true)};
    case 13: return {{QStringLiteral("     通用名        规格     单位"), twoHeads}, {{fGen, 'L', 18}, {fPattern, 'L', 10}, {fUnit, 'R', 2}}, tail55(9, true)};
    case 14: return {{QStringLiteral("  通用名    规格  单位 批准文号 "), twoHeads}, {{fGen, 'L', 8}, {fPattern, 'L', 8}, {fUnit, 'R', 2}, {fAuth, 'L', 12}}, tail55(9, true)};
    default: return {};
    }
}

// The layouts of wide paper (42 bytes); an unknown style prints as style 14.
Layout layout75(int style) {
    const QString noBatch = QStringLiteral("产地                  数量    单价    金额");
    const QString genHeads = QStringLiteral("产地          批号      数量   单价   金额");
    // The style numbers mean the same field choice as in layout55, but the widths are set
    // separately here. The preview never uses these layouts, so a change has to be looked at on a
    // real receipt.
    switch (style) {
    case 1: return {{QStringLiteral("      名称         数量    单价     金额")}, {{fName, 'L', 17}, {fQty, 'R', 4}, {fPrice, 'R', 8}, {fAmt, 'R', 8}}, {}};
    case 2: return {{QStringLiteral("    名称       规格     数量  单价    金额")}, {{fName, 'L', 15}, {fPattern, 'L', 7}, {fQty, 'R', 2}, {fPrice, 'R', 7}, {fAmt, 'R', 7}}, {}};
    case 3: return {{QStringLiteral("     名称        单位  数量   单价    金额")}, {{fName, 'L', 16}, {fUnit, 'L', 5}, {fQty, 'R', 2}, {fPrice, 'R', 7}, {fAmt, 'R', 8}}, {}};
    case 4: return {{QStringLiteral("编号     名称         数量   单价     金额")}, {{fID, 'L', 7}, {fName, 'L', 14, true}, {fQty, 'R', 1}, {fPrice, 'R', 7}, {fAmt, 'R', 9}}, {}};
    case 5: return {{QStringLiteral("编号      名称             规格       单位"), QStringLiteral("产地         批号     数量    单价    金额")}, {{fID, 'L', 7}, {fName, 'L', 18, true}, {fPattern, 'L', 12}, {fUnit, 'R', 2}}, tail75(11, 10, 8)};
    case 6: return {{QStringLiteral("编号      名称             规格       单位"), noBatch}, {{fID, 'L', 7}, {fName, 'L', 18, true}, {fPattern, 'L', 12}, {fUnit, 'R', 2}}, tail75(22, 0, 8)};
    case 7: return {{QStringLiteral("          名称           规格         单位"), noBatch}, {{fName, 'L', 24}, {fPattern, 'L', 14}, {fUnit, 'R', 2}}, tail75(22, 0, 8)};
    case 8: return {{QStringLiteral("       通用名       数量    单价      金额")}, {{fGen, 'L', 18}, {fQty, 'R', 4}, {fPrice, 'R', 8}, {fAmt, 'R', 9}}, {}};
    case 9: return {{QStringLiteral("    通用名     规格     数量   单价   金额")}, {{fGen, 'L', 15}, {fPattern, 'L', 7}, {fQty, 'R', 2}, {fPrice, 'R', 7}, {fAmt, 'R', 7}}, {}};
    case 10: return {{QStringLiteral("     通用名      单位 数量    单价    金额")}, {{fGen, 'L', 16}, {fUnit, 'L', 5}, {fQty, 'R', 2}, {fPrice, 'R', 7}, {fAmt, 'R', 8}}, {}};
    case 11: return {{QStringLiteral("编号      通用名      数量    单价    金额")}, {{fID, 'L', 7}, {fGen, 'L', 14, true}, {fQty, 'R', 1}, {fPrice, 'R', 7}, {fAmt, 'R', 9}}, {}};
    case 12: return {{QStringLiteral("编号      通用名           规格       单位"), genHeads}, {{fID, 'L', 7}, {fGen, 'L', 18, true}, {fPattern, 'L', 12}, {fUnit, 'R', 2}}, tail75(11, 10, 8)};
    case 13: return {{QStringLiteral("        通用名           规格         单位"), genHeads}, {{fGen, 'L', 25}, {fPattern, 'L', 12}, {fUnit, 'R', 2}}, tail75(11, 10, 8)};
    default: return {{QStringLiteral("    通用名      规格    单位 批准文号    "), genHeads}, {{fGen, 'L', 15}, {fPattern, 'L', 8}, {fUnit, 'R', 2}, {fAuth, 'L', 12}}, tail75(11, 10, 8)};
    }
}

// A paper width that is not set counts as 55 mm. Any other text than exactly "55mm" selects the
// wide layouts.
bool narrow() { return SysPara.PosPageWidth.trimmed().isEmpty() || SysPara.PosPageWidth == QLatin1String("55mm"); }
int styleNo() { return SysPara.PosSelStyle.trimmed().isEmpty() ? 1 : StrToIntSafe(SysPara.PosSelStyle); }
QString dashes(int n) { return QString(n, '-'); }

// What the header and footer print besides the rows.
struct ReceiptHead {
    QString no, date, client, score, tel;
};

QString items(const QList<ReceiptRow>& rows, const Layout& l, int width) {
    // Without headings the rules are left out too, so the receipt goes straight from header to
    // footer.
    if (l.heads.isEmpty()) return {};
    QString t = crlf(dashes(width));
    for (const QString& h : l.heads) t += crlf(h);
    t += crlf(dashes(width));
    for (const ReceiptRow& r : rows) {
        t += crlf(itemLine(r, l.line1));
        // Testing line2 keeps the one-line styles from printing a blank line after each item.
        if (!l.line2.isEmpty()) t += crlf(itemLine(r, l.line2));
    }
    return t;
}

QList<ReceiptRow> receiptRows(const QString& billNo) {
    QList<ReceiptRow> rows;
    // Rows of the same goods, price and batch are merged: 2 and 3 pieces at one price print as a
    // single line of 5 with their amounts added. Rows of zero quantity and goods numbers starting
    // with FW are dropped before the grouping. Sorting by min(RowNo) keeps the goods in the order
    // in which they first appear on the document.
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,PerOut_Date,OutBase_No,"
                                         "sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,Create_Addr,Authorize_No,Client_ID2,Client_Name,"
                                         "Gen_Name,Batch_No,sum(CurOut_Amt) as CurOut_Amt from V_aOutMemo where OutBase_No=? and "
                                         "ComUnit_ID=? and PerOut_Num<>0 and Material_ID not like 'FW%' group by Material_ID,"
                                         "Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,PerOut_Date,OutBase_No,"
                                         "Create_Addr,Authorize_No,Client_ID2,Client_Name,Gen_Name,Batch_No order by min(RowNo)"),
                          {billNo, DBVarObj->CurComUnitID});
    while (q.next()) {
        auto s = [&](int i) { return q.value(i).toString().trimmed(); };
        // The indexes follow the select list. Columns 6, 7 and 14 are skipped here because they
        // are the numbers read below, so a column added in the middle of the query moves every
        // index after it.
        ReceiptRow r{s(0), s(1), s(2), s(3), q.value(4).toDate().toString(QStringLiteral("yyyy-MM-dd")), s(5), s(8), s(9), s(10),
                     s(11), s(12), s(13)};
        r.num = q.value(6).toDouble();
        r.price = q.value(7).toDouble();
        r.amount = q.value(14).toDouble();
        rows << r;
    }
    return rows;
}

// Here w is the width of the left half of a two-part line and centre is the full paper width, used
// for the unit's name. The date is the document's own but the time is the moment of printing, so a
// receipt printed again later shows a different time.
QString header(const ReceiptHead& h, int w, int centre) {
    QString t;
    if (!SysPara.PosTitle1.isEmpty()) t += crlf(SysPara.PosTitle1);
    if (!SysPara.PosTitle2.isEmpty()) t += crlf(SysPara.PosTitle2);
    t += crlf(pad(DBVarObj->CurComUnitName, 'C', centre));
    QString line;
    // Cashier and sale number share one line. With the cashier hidden the number starts at the
    // left edge, and with both hidden the line is dropped, not printed empty. Customer and score
    // below work the same way.
    if (!SysPara.PosNoneCasher.on()) line = pad(QStringLiteral("收银员：") + CurOperator.OperatorName, 'L', w);
    if (!SysPara.PosNoneSaleNo.on()) line += QStringLiteral("单号：") + h.no;
    if (!line.isEmpty()) t += crlf(line);
    t += crlf(pad(QStringLiteral("日期：") + h.date, 'L', w) + QStringLiteral(" 时间：") +
              PosNow().time().toString(QStringLiteral("HH:mm:ss")));
    line.clear();
    if (!SysPara.PosNoneClient.on()) line = pad(QStringLiteral("客户：") + h.client, 'L', w);
    if (!SysPara.PosNoneScore.on()) line += QStringLiteral(" 积分：") + h.score;
    if (!line.isEmpty()) t += crlf(line);
    if (SysPara.PosTel.on() && !h.tel.isEmpty()) t += crlf(QStringLiteral("客户电话：") + h.tel);
    return t;
}

QString footer(bool narrowPaper, int style, const QString& modeName, const QString& totalQty, const QString& realAmt,
               const QString& cash, const QString& change, const QString& fitAmt) {
    // Wide style 1 is ruled at 40 because its cells of 17, 4, 8 and 8 with three spaces come to 40
    // bytes. PrintReceipt uses the same choice for the item block, so the two have to change
    // together.
    const int d = narrowPaper ? 32 : (style == 1 ? 40 : 42);
    QString t;
    // The long form adds the quantity and the way of payment, and its captioned rules are fixed
    // text that does not follow d. In both forms an empty cash, change or fitAmt drops its entry,
    // while a "0" is text and still prints.
    if (SysPara.PosAmtMode.on()) {
        t += crlf(narrowPaper ? QStringLiteral("-------------合计---------------")
                              : style == 1 ? QStringLiteral("-------------------合计-----------------")
                                           : QStringLiteral("-------------------合计-------------------"));
        t += crlf(QStringLiteral("数量：") + pad(qty(totalQty), 'R', 9) + QStringLiteral("  金额：") + pad(amt(realAmt), 'R', 9));
        t += crlf(narrowPaper ? QStringLiteral("-----------付款方式-------------")
                              : style == 1 ? QStringLiteral("-----------------付款方式---------------")
                                           : QStringLiteral("-----------------付款方式-----------------"));
        t += crlf(QStringLiteral("支付：") + modeName);
        QString line;
        if (!cash.isEmpty()) line = QStringLiteral("金额：") + pad(amt(cash), 'R', 9);
        if (!change.isEmpty()) line += QStringLiteral("  找零：") + pad(amt(change), 'R', 9);
        if (!line.isEmpty()) t += crlf(line);
        if (!fitAmt.isEmpty()) t += crlf(QStringLiteral("优惠：") + pad(amt(fitAmt), 'R', 9));
    } else {
        t += crlf(dashes(d));
        t += crlf(QStringLiteral("合计：") + pad(amt(realAmt), 'R', 9));
        if (!cash.isEmpty()) t += crlf(QStringLiteral("收现：") + pad(amt(cash), 'R', 9));
        if (!change.isEmpty()) t += crlf(QStringLiteral("找还：") + pad(amt(change), 'R', 9));
        if (!fitAmt.isEmpty()) t += crlf(QStringLiteral("优惠：") + pad(amt(fitAmt), 'R', 9));
    }
    for (const QString* tail : {&SysPara.PosTail1, &SysPara.PosTail2, &SysPara.PosTail3, &SysPara.PosTail4})
        if (!tail->isEmpty()) t += crlf(*tail);
    // Empty lines push the paper out past the last text, and a setting of zero or less adds none.
    for (int i = 0; i < SysPara.PosNullNums.toInt(); ++i) t += crlf(QString());
    return t;
}

// A whole text file in GBK bytes; false after showing why it could not be written.
bool writeTextFile(const QString& file, const QString& text) {
    PosPort port;
    QString error;
    // The calls run in this order and stop at the first failure, whose message is left in error.
    // Close is tested too, because data held back by buffering may only fail to reach the disk at
    // that point.
    if (!port.Open(file, error) || !port.Write(PosBytes(text), error) || !port.Close(error)) {
        ShowError(QStringLiteral("写文件出错：") + file + QStringLiteral("\r\n") + error);
        return false;
    }
    return true;
}

// How the ports of this workstation are opened: a serial port at the speed of the settings.
PosPortOptions portOptions(bool append) {
    PosPortOptions o;
    o.append = append;
    // The speed is read from the settings again for each port that is opened, with 9600 where none
    // was stored.
    o.baud = StrToIntSafe(DBVarObj->ReadAPara(QStringLiteral("Prn"), QStringLiteral("ComBaudRate"), QStringLiteral("9600")));
    return o;
}

QString receiptTrouble(const QString& error, const QString& detail) {
    return QStringLiteral("打印小票时出错，请检查小票打印机连接是否正常？\r\n错误: ") + error + detail +
           QStringLiteral("\r\n如果保存销售单时不自动打印小票，请去除参数设置->设备：保存销售单后自动打印小票 的对勾");
}

// A receipt whose printer cannot be opened goes into a file of its own in the home folder's
// receipts folder, and the cashier is told why and where it is.
void keepReceipt(const QString& billNo, const QString& text, const QString& portError, const QString& port) {
    const QString folder = JoinPath(AppSetup.AppPath, QStringLiteral("receipts"));
    QDir().mkpath(folder);
    const QString stem = QStringLiteral("小票_") + (billNo.trimmed().isEmpty() ? QStringLiteral("无单号") : billNo.trimmed()) + '_' +
                         PosNow().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // The stamp goes down to the second, so two failures of one document within the same second
    // would meet in one name. The loop then tries _2, _3 and so on until a name is free, and no
    // kept receipt is overwritten.
    QString file = QDir(folder).filePath(stem + QStringLiteral(".txt"));
    for (int n = 2; QFileInfo::exists(file); ++n) file = QDir(folder).filePath(stem + QStringLiteral("_%1.txt").arg(n));
    PosPort kept;
    QString error;
    // The receipt counts as kept only when the close succeeded too. Otherwise the message gives
    // both the printer's error and the file's.
    const bool written = kept.Open(file, error) && kept.Write(PosBytes(text), error) && kept.Close(error);
    QString detail = written ? QStringLiteral("\r\n小票已存入文件：") + file
                             : QStringLiteral("\r\n小票也未能存入文件 ") + file + QStringLiteral("：") + error;
    // PrintReceipt does not try a drawer on the port that just failed, so the cashier is told here
    // that it stayed shut. The two conditions have to remain opposites.
    if (!SysPara.PrnPOSNotCashBox.on() && SamePosPort(port, SysPara.CashBoxPort))
        detail += QStringLiteral("\r\n钱箱接在同一端口上，也未能打开。");
    ShowWarning(receiptTrouble(portError, detail));
}

// The drawer's bytes: the ESC/POS pulse, then the configured command line as it stands.
QByteArray drawerBytes() {
    // The length is given because the sequence contains a zero byte. Without it the array would
    // end after the first two bytes and the rest of the pulse would be lost.
    QByteArray b("\x1b\x70\x00\x12\x16\r\n", 7);
    // With CashBoxNotNullLine off, a blank command still sends its line end after the pulse. With
    // it on, a blank command adds nothing.
    if (!SysPara.CashBoxNotNullLine.on() || !SysPara.CashBoxCMD.trimmed().isEmpty())
        b += PosBytes(crlf(SysPara.CashBoxCMD));
    return b;
}

// True when the drawer asks for its password and the dialog was left without it.
bool drawerPasswordRefused() {
    // With the setting off nothing is asked and the drawer may open. Otherwise exec waits for the
    // operator, so ResultFlag is read only after the dialog has closed, and true there means stop.
    if (!SysPara.NPForBox.on()) return false;
    TInputPwd_F dialog;
    dialog.SetCashBoxMode();
    dialog.exec();
    return dialog.ResultFlag;
}

// A drawer that shares the receipt's device, file or queue gets its kick on the receipt's
// port, after the receipt.  A drawer of its own is added to, never emptied: a file it shares
// with a receipt keeps the receipt.
void kickDrawer(PosPort* receipt) {
    // The password comes before anything is sent to the drawer. A refusal ends quietly and does
    // not affect a receipt already written to its port.
    if (drawerPasswordRefused()) return;
    const QString port = SysPara.CashBoxPort.trimmed();
    if (port.isEmpty()) {
        ShowWarning(QStringLiteral("请在参数设置->本机中设置开钱箱端口"));
        return;
    }
    QString error;
    // The drawer's setting is resolved to its target first, because the receipt's Path is compared
    // with that and not with the text of the setting. Writing to the port already open keeps the
    // pulse behind the receipt and avoids opening the device twice. The caller still closes that
    // port.
    if (receipt && receipt->IsOpen() && receipt->Path() == RoutePosPort(port).target) {
        if (!receipt->Write(drawerBytes(), error)) throw std::runtime_error(error.toStdString());
        return;
    }
    PosPort drawer;
    // Passing true asks for append, which protects a receipt already in a shared file. From here
    // on failures are thrown, while a missing port setting above is only a warning.
    if (!drawer.Open(port, error, portOptions(true)))
        throw std::runtime_error((QStringLiteral("打开钱箱端口出错：") + error).toStdString());
    if (!drawer.Write(drawerBytes(), error)) throw std::runtime_error(error.toStdString());
    if (!drawer.Close(error)) throw std::runtime_error(error.toStdString());
}
}  // namespace

// With no receipt port to share, kickDrawer opens the drawer's port itself and closes it again.
// Its exceptions pass through to the caller.
void OpenCashBox() { kickDrawer(nullptr); }

// The whole text is built before the port is opened, so a failing query leaves nothing half
// printed and a failing port still has the full text to keep. The totals in the footer are the
// caller's arguments and are not added up from the rows, which may leave some goods out.
void PrintReceipt(const QString& target, const QString& billNo, const QString& amtModeName, const QString& totalQty,
                  const QString& realAmt, const QString& cash, const QString& change, const QString& fitAmt) {
    // The setting is required even when target is a text file, although only target is opened
    // below.
    if (SysPara.LPTPort.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请在参数设置->本机中设置Pos机打印端口"));
        return;
    }
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    const QList<ReceiptRow> rows = receiptRows(billNo);
    ReceiptHead head;
    // All rows belong to one document, so the first supplies number, date and customer. A document
    // whose rows were all filtered out prints with these blank and a score of zero.
    if (!rows.isEmpty()) {
        head.no = rows[0].no;
        head.date = rows[0].date;
        head.client = rows[0].clientName;
        // Both queries give the same sum. The Firebird one turns rows other than the first, and
        // those with a zero balance, into NULL, which never equals the customer, and the zeros
        // would have added nothing anyway.
        if (!SysPara.PosNoneScore.on())
            head.score = FormatAmt(SqlValue(
                AppSetup.IsFirebird() ? QStringLiteral("select sum(Balance_Integral) from aOutMemo where "
                                                       "IIF(RowNo = 1 AND Balance_Integral <> 0, Client_ID2, NULL)=? and ComUnit_ID=?")
                                      : QStringLiteral("select sum(Balance_Integral) from aOutMemo where Client_ID2=? and "
                                                       "ComUnit_ID=? and RowNo=1"),
                {rows[0].client, DBVarObj->CurComUnitID}));
        if (SysPara.PosTel.on()) {
            QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Mobile,Tel from aClient where Client_ID=? and ComUnit_ID=?"),
                                  {rows[0].client, DBVarObj->CurComUnitID});
            // The mobile number is preferred and Tel is used when it is blank. If both are blank,
            // or the customer has no record, header leaves the phone line out.
            if (q.next()) head.tel = q.value(0).toString().trimmed().isEmpty() ? q.value(1).toString().trimmed() : q.value(0).toString().trimmed();
        }
    } else if (!SysPara.PosNoneScore.on()) {
        head.score = FormatAmt(0);
    }
    const bool n = narrow();
    const int style = styleNo();
    const int w = n ? 11 : 21;
    const Layout layout = n ? layout55(style) : layout75(style);
    QString text;
    // Copies are joined into one text and sent in a single write, so the drawer is kicked once
    // however many there are. At zero copies the text is empty, yet the port is still opened and
    // the drawer still follows its setting.
    for (int copy = 0; copy < SysPara.PosCopys.toInt(); ++copy)
        text += header(head, w, n ? 32 : 42) + items(rows, layout, n ? 32 : (style == 1 ? 40 : 42)) +
                footer(n, style, amtModeName, totalQty, realAmt, cash, change, fitAmt);

    // The test is for ".txt" anywhere in the target and respects case. A file target neither opens
    // the drawer nor gets a second file when it cannot be opened.
    const bool toFile = target.contains(QLatin1String(".txt"));
    PosPort port;
    QString error;
    if (!port.Open(target, error, portOptions(false))) {
        if (toFile) {
            ShowWarning(receiptTrouble(error, QString()));
            return;
        }
        // The receipt is kept before the drawer is tried, because kickDrawer can throw and would
        // otherwise take the text with it.
        keepReceipt(billNo, text, error, target);
        // A drawer on a port of its own still opens for the change.
        if (!SysPara.PrnPOSNotCashBox.on() && !SamePosPort(target, SysPara.CashBoxPort)) kickDrawer(nullptr);
        return;
    }
    if (!port.Write(PosBytes(text), error)) throw std::runtime_error(error.toStdString());
    // This must stay between the write and the close: after the receipt so that the pulse follows
    // it, and before the close because kickDrawer shares only an open port.
    if (!toFile && !SysPara.PrnPOSNotCashBox.on()) kickDrawer(&port);
    // By now the text has been written, so a failing close is only a warning and the sale goes on.
    if (!port.Close(error)) ShowWarning(QStringLiteral("closefile: ") + error);
}

bool CustomerDisplay(const QString& code, const QString& amount) {
    // With the display switched off the call counts as done, so callers see no failure. The code
    // CS goes through regardless, which lets the display be tried before it is switched on.
    if (!SysPara.UseClientScreen.on() && code != QLatin1String("CS")) return true;
    // The drawer opens before the display program is looked for, so it works even where that
    // program is not installed.
    if (SysPara.OpenCashOnCS.on() && code == QLatin1String("SX")) OpenCashBox();
    const QString shown = amt(amount);
    // The name is joined without a separator, so AppPath has to end with one.
    const QString program = AppSetup.AppPath + QStringLiteral("doscreen");
    if (!QFileInfo::exists(program)) {
        ShowWarning(program + QStringLiteral("文件不存在,请将该文件拷贝到相应路径下"));
        return false;
    }
    // For example, code SX with the amount "1,234.50" starts the program with "3" and the amount
    // formatted without its comma. A code not listed here is passed as "0".
    const QString digit = code == QLatin1String("ZJ") || code == QLatin1String("CS") ? QStringLiteral("2")
                          : code == QLatin1String("SX")                              ? QStringLiteral("3")
                          : code == QLatin1String("ZL")                              ? QStringLiteral("4")
                                                                                     : QStringLiteral("0");
    // The program runs on its own, so true does not mean that the amount was shown.
    StartProgramDetached(program, {digit, shown});
    return true;
}

namespace {
// The sample goods of the layout preview, by product series.
ReceiptRow sampleRow() {
    ReceiptRow r;
    r.id = QStringLiteral("01010001");
    r.num = 1;
    r.price = r.amount = 61.85;
    r.batch = QStringLiteral("060608");
    // A series that is not set is treated as '1'. Only the first group has a 通用名 different from
    // its name and an approval number, so for the other series styles 1 and 8 show the same goods
    // text and the approval column of style 14 is blank.
    const QChar series = SysPara.SeriesNo.isEmpty() ? QChar('1') : SysPara.SeriesNo.at(0);
    if (series == '1' || series == '3' || series == '5') {
        r.name = QStringLiteral("泰诺感冒片");
        r.pattern = QStringLiteral("10s");
        r.unit = QStringLiteral("盒");
        r.addr = QStringLiteral("强生制药");
        r.gen = QStringLiteral("酚麻美敏片");
        r.auth = QStringLiteral("国药准字");
    } else if (series == '2' || series == '4') {
        r.name = r.gen = QStringLiteral("奇瑞空滤");
        r.pattern = QStringLiteral("129-620");
        r.unit = QStringLiteral("只");
        r.addr = QStringLiteral("广州");
    } else {
        r.name = r.gen = series == '7' ? QStringLiteral("尖嘴钳") : QStringLiteral("蓝宝石小刀");
        r.pattern = QStringLiteral("19-6");
        r.unit = QStringLiteral("把");
        r.addr = QStringLiteral("广州");
    }
    return r;
}

// One entry per style, found by style minus 1, so the order must follow the style numbers. Places
// left out are null pointers, which the preview skips.
const char* const kStyleTitles[14][3] = {
    {"=== 样式一 ==="},
    {"=== 样式二(含规格) ==="},
    {"=== 样式三(含单位) ==="},
    {"=== 样式四(含商品编号) ==="},
    {"=== 样式五(占两行) ===", "=== 项目最全 ===", "=== 符合国家要求 ==="},
    {"=== 样式六(占两行) ===", "=== 无批号 ==="},
    {"=== 样式七(占两行) ===", "=== 无商品编号/批号 ==="},
    {"=== 样式八(通用名) ==="},
    {"=== 样式九(通用名/规格) ==="},
    {"=== 样式十(通用名/单位) ==="},
    {"== 样式十一(通用名/商品编号) =="},
    {"=== 样式十二(占两行/通用名) ===", "=== 项目最全 ===", "=== 符合国家要求 ==="},
    {"=== 样式十三(占两行/通用名) ===", "=== 无商品编号 ==="},
    {"=== 样式十四(占两行/批准文号) ===", "=== 无商品编号 ==="},
};
}  // namespace

// Titles, closing lines and the switches come from the options passed in, not from SysPara, so
// choices can be shown before they are stored. The unit's name and the sample's product series are
// still the current ones. Every style is drawn for 32 bytes, whatever paper is configured.
void PosStylePreview(const PosPreviewOptions& o) {
    const ReceiptRow sample = sampleRow();
    const QDateTime now = PosNow();
    QString head;
    if (!o.title1.isEmpty()) head += crlf(o.title1);
    if (!o.title2.isEmpty()) head += crlf(o.title2);
    head += crlf(pad(DBVarObj->CurComUnitName, 'C', 32));
    QString line = o.noCasher ? QString() : QStringLiteral("收银员：小张     ");
    if (!o.noSaleNo) line += QStringLiteral("单号：040300003");
    if (!line.isEmpty()) head += crlf(line);
    head += crlf(QStringLiteral("日期：") + now.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 时间：") +
                 now.toString(QStringLiteral("HH:mm:ss")));
    line = o.noClient ? QString() : QStringLiteral("客户：张军       ");
    if (!o.noScore) line += QStringLiteral("积分：600.58");
    if (!line.isEmpty()) head += crlf(line);
    if (o.printTel) head += crlf(QStringLiteral("客户电话：13888888888"));
    QString foot;
    // The figures here are fixed text that fits the sample's price: 62.00 paid on 61.85 leaves
    // 0.15. A new price in sampleRow needs new figures in both branches.
    if (o.printAmtMode) {
        foot = crlf(QStringLiteral("--------------合计--------------")) +
               crlf(QStringLiteral("数量：  1        金额：") + pad(QStringLiteral("61.85"), 'R', 9)) +
               crlf(QStringLiteral("------------付款方式------------")) + crlf(QStringLiteral("支付：现金")) +
               crlf(QStringLiteral("支付金额：") + pad(QStringLiteral("62.00"), 'R', 9) + QStringLiteral(" 找零：") +
                    pad(QStringLiteral("0.15"), 'R', 6)) +
               crlf(QStringLiteral("优惠：    ") + pad(QStringLiteral("7.00"), 'R', 9));
    } else {
        foot = crlf(dashes(32)) + crlf(QStringLiteral("合计：") + pad(QStringLiteral("61.85"), 'R', 9)) +
               crlf(QStringLiteral("收现：") + pad(QStringLiteral("62.00"), 'R', 9)) +
               crlf(QStringLiteral("找还：") + pad(QStringLiteral("0.15"), 'R', 9)) +
               crlf(QStringLiteral("优惠：") + pad(QStringLiteral("7.00"), 'R', 9));
    }
    for (const QString* tail : {&o.tail1, &o.tail2, &o.tail3, &o.tail4})
        if (!tail->isEmpty()) foot += crlf(*tail);
    foot += crlf(QString());
    QString text;
    // The file ends up with fourteen complete receipts one after another, each under its own
    // titles. The loop's upper limit has to match the number of rows in kStyleTitles.
    for (int style = 1; style <= 14; ++style) {
        for (const char* title : kStyleTitles[style - 1])
            if (title) text += crlf(pad(QString::fromUtf8(title), 'C', 32));
        Layout layout = layout55(style);
        // This changes a local copy only, so a printed receipt of style 14 keeps the heading from
        // layout55.
        if (style == 14) layout.heads[0] = QStringLiteral("  通用名     规格  单位 批准文号");
        text += head + items({sample}, layout, 32) + foot;
    }
    writeTextFile(PosStylePreviewFile(), text);
}

// A sample only: it never belongs among the program's own files.
QString PosStylePreviewFile() { return QDir::temp().filePath(QStringLiteral("posstyleview.txt")); }

// The slip covers the current operator's entries in the current unit for today, and the three
// drawer amounts are taken from the caller as given. An empty result means that a group query or
// the file failed and the operator has already been told.
ShiftSlip WriteShiftSlip(const QString& beforeAmt, const QString& handledAmt, const QString& afterAmt) {
    const QDateTime now = PosNow();
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString oper = CurOperator.OperatorName;
    const QString unit = DBVarObj->CurComUnitID;
    // RowNo=1 takes one row per document, so a sale of three goods adds its OReal_Amt once and not
    // three times. The placeholders must stay in the order of key, which all the queries here
    // share.
    const QString mine = QStringLiteral(" where ComUnit_ID=? and Input_Date=? and Input_Man=? and RowNo=1");
    const QVariantList key{unit, date, oper};
    const QString takings = SqlValue(QStringLiteral("select sum(OReal_Amt) from aOutMemo") + mine, key);
    // 处理金额 is padded to 13 and the takings to 9 because its caption is 4 bytes shorter, so both
    // lines end at byte 23.
    QString t = crlf(dashes(32)) + crlf(QStringLiteral("======  ") + date + QStringLiteral(" 交班条 ======")) + crlf(dashes(32)) +
                crlf(DBVarObj->CurComUnitName) +
                crlf(QStringLiteral("交班时间：") + date + ' ' + now.toString(QStringLiteral("HH:mm:ss"))) +
                crlf(QStringLiteral("今日总营业额：") + pad(amt(takings), 'R', 9)) +
                crlf(QStringLiteral("交班前钱箱金额：") + pad(amt(beforeAmt), 'R', 9)) +
                crlf(QStringLiteral("处理金额：") + pad(amt(handledAmt), 'R', 13)) +
                crlf(QStringLiteral("交班后钱箱金额：") + pad(amt(afterAmt), 'R', 9)) + crlf(QStringLiteral("操作员：") + oper) +
                crlf(dashes(32)) + crlf(QString()) + crlf(QStringLiteral("==========  分组统计  ==========")) + crlf(dashes(32));
    // The field goes into the SQL as a column name and cannot be bound as a value, so it must
    // remain a fixed name from this table and never come from input.
    const struct {
        QString title, field;
    } groups[] = {
        {QStringLiteral("----------   按大类   ----------"), QStringLiteral("MaterialBigType_Name")},
        {QStringLiteral("---------   按") + SysPara.SellerTitle + QStringLiteral("   ---------"), QStringLiteral("Co_Seller")},
        {QStringLiteral("--------   按付款方式   --------"), QStringLiteral("AmtMode_Name")},
    };
    for (const auto& g : groups) {
        t += crlf(g.title);
        double sum = 0;
        try {
            QSqlQuery q = SqlExec(MainDatabase(),
                                  QStringLiteral("select ") + g.field + QStringLiteral(",sum(OReal_Amt) as OReal_Amt from V_aOutMemo") +
                                      mine + QStringLiteral(" group by ") + g.field,
                                  key);
            while (q.next()) {
                t += crlf(pad(q.value(0).toString().trimmed(), 'L', 12) + ' ' + pad(FormatAmt(q.value(1).toDouble()), 'R', 7));
                sum += q.value(1).toDouble();
            }
        } catch (const SqlError& e) {
            // One failed group gives up the whole slip. Nothing has been written at this point, so
            // no slip with missing groups is left behind.
            ReportSqlError(e.sql, e.message);
            return {};
        }
        t += crlf(QStringLiteral("合计： ") + FormatAmt(sum)) + crlf(dashes(32));
    }
    // The name has no date or operator in it, so every shift uses the same file in the work
    // folder, or in the program's folder where no work folder is set.
    const QString file = JoinPath(AppSetup.WorkPath.isEmpty() ? AppSetup.AppPath : AppSetup.WorkPath, QStringLiteral("交班条.txt"));
    if (!writeTextFile(file, t)) return {};
    return {file, t};
}

void ShowShiftSlip(const ShiftSlip& slip) {
    // An empty file name marks a slip that was not written, and its error was shown when that
    // happened.
    if (slip.file.isEmpty()) return;
    // Where no program opens text files the slip is shown here, with where it was kept.
    if (!ShellOpen(slip.file))
        DialogHost::current().messageBox(
            {QStringLiteral("交班条"), slip.text + QStringLiteral("\r\n交班条已存入：") + slip.file, MsgIcon::None, {IDOK}, IDOK});
}

namespace {
// The parameter window tries the POS devices by name.
const bool registered = [] {
    // The lambda runs once while the program's static objects are set up, so the names are
    // registered without a call from elsewhere. The signature in the angle brackets must be
    // changed along with the function's own.
    RegisterCommand<void()>(QStringLiteral("OpenCashBox"), OpenCashBox);
    RegisterCommand<bool(const QString&, const QString&)>(QStringLiteral("CustomerDisplay"), CustomerDisplay);
    RegisterCommand<void(const PosPreviewOptions&)>(QStringLiteral("PosStylePreview"), PosStylePreview);
    RegisterCommand<QString()>(QStringLiteral("PosStylePreviewFile"), PosStylePreviewFile);
    return true;
}();
}  // namespace
