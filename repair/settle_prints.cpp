// The settlement prints: what they read of a settlement, the settlement list of 样式一, and the
// print dialog's styles of 结算单 by their place in its list.
#include "repair/settle_prints.h"

#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "printing/begin_print.h"
#include "common/button_edit.h"
#include "repair/repair_print_cells.h"
#include "repair/settlements.h"
#include "repair/settle_print_data.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTextEdit>
#include <cmath>

// Turns one settlement number into a filled print layout. The command registered at the end takes
// the dialog's options and a style number, and BuildSettlementPrint checks the user's right, reads
// the settlement's head and passes both on to the list built here or to the row-fed lists built
// elsewhere. The head is read once and then only consulted, while the layout owns its row set and
// its cells read from that set as each row prints. SQL tests for service items and the rebate are
// shared text fragments, so rows and totals can be filtered alike.
QString TSettleHead::km() const { return FormatQty(car.value(QStringLiteral("Car_KM"))) + QStringLiteral("KM"); }

// SqlSubstrArgs writes the dialect's argument list for two characters from position 1 into args.
// The fragment starts with " and", so it must follow at least one condition of a where clause, and
// its closing blank lets more text follow. A null Material_ID passes neither form, since SQL
// comparisons with null are not true.
QString SettleServiceTest(bool services) {
    QString args;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), args);
    return QStringLiteral(" and substring(") + args + (services ? QStringLiteral(")='FW' ") : QStringLiteral(")<>'FW' "));
}

// Ends without a blank, so whatever is appended after it has to begin with one, as the " group by"
// in settleList does.
QString SettleRebateTest(const TSettlePrintOptions& options) {
    return options.noRebate ? QStringLiteral(" and (Material_Name<>'") + kRebateItem + QStringLiteral("')") : QString();
}

// The two values are bound by position: a statement that names ComUnit_ID before the settlement
// number would get them swapped and find nothing, without an error. An empty result still returns
// true, so callers test the row count themselves.
bool OpenSettleRows(TRowSet& rows, const QString& sql, const QString& settleNo) {
    try {
        QSqlQuery q = SqlExec(MainDatabase(), sql, {settleNo, DBVarObj->CurComUnitID});
        rows.fill(q);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

// Several rows may carry a rate; the one with the lowest RowNo decides.
double SettleTaxRate(const QString& settleNo) {
    return SqlValue(QStringLiteral("select") + SQLLang.TopWord +
                       QStringLiteral("1 Out_Tax from aOutMemo where OutBase_No=? and ComUnit_ID=? order by RowNo"),
                   {settleNo, DBVarObj->CurComUnitID})
        .toDouble();
}

// Only a failing statement gives false. A settlement, repair order or unit that is not found
// leaves its part of the head at the defaults and the print goes on with blanks.
bool ReadSettleHead(const QString& settleNo, const TSettlePrintOptions& options, TSettleHead& head) {
    const QString unit = DBVarObj->CurComUnitID;
    head.no = settleNo;
    try {
        QSqlQuery o = SqlExec(MainDatabase(), QStringLiteral("select * from V_aOutMemo where OutBase_No=? and ComUnit_ID=? order by RowNo"),
                              {settleNo, unit});
        if (o.next()) head.out = o.record();
        // The repair number has to be taken from the first row before the repair order is looked
        // up below, as it is that query's key.
        head.fixNo = head.outText("Fix_No"), head.workMan = head.outText("Work_Man"), head.clientName = head.outText("Client_Name");
        // Ten characters keep the date part of a text such as 2024-03-05 08:30:00, giving
        // 2024-03-05.
        head.settleDate = head.outText("Settle_Date").left(10);
        QSqlQuery s = SqlExec(MainDatabase(),
                              QStringLiteral("select Settle_SignMan,Input_Date,Settle_Remark from bSettle where ComUnit_ID=? and Settle_No=? "
                                             "and RowNo=1"),
                              {unit, settleNo});
        if (s.next()) {
            head.signMan = s.value(0).toString().trimmed();
            const QDateTime input = s.value(1).toDateTime();
            // Without a valid entry time the text stays empty, and settleTime() then gives the
            // date alone, with no trailing blank.
            if (input.isValid()) head.inputTime = input.toString(QStringLiteral("HH:mm"));
            head.remark = s.value(2).toString().trimmed();
        }
        QSqlQuery c = SqlExec(MainDatabase(), QStringLiteral("select * from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit, head.fixNo});
        if (c.next()) head.car = c.record();
        QSqlQuery u = SqlExec(MainDatabase(), QStringLiteral("select * from cComUnit where ComUnit_ID=?"), {unit});
        if (u.next()) head.unit = u.record();
        // The receivable and the amount received stand on the document's first row.
        QSqlQuery t = SqlExec(MainDatabase(),
                              QStringLiteral("select sum(OShould_Amt),sum(OReal_Amt) from aOutMemo where OutBase_No=? and ComUnit_ID=? "
                                             "and RowNo=1"),
                              {settleNo, unit});
        if (t.next()) head.due = t.value(0).toDouble(), head.received = t.value(1).toDouble();
        // The rebate stays 0 unless it is to be left out, so the subtraction after the queries
        // changes nothing in the ordinary case.
        if (options.noRebate) {
            QSqlQuery r = SqlExec(MainDatabase(),
                                  QStringLiteral("select PerOut_Num*Out_UnitPrice from V_aOutMemo where OutBase_No=? and ComUnit_ID=? "
                                                 "and PerOut_Num<>0 and Material_Name=? order by RowNo"),
                                  {settleNo, unit, QVariant(kRebateItem)});
            if (r.next()) head.rebate = r.value(0).toDouble();
        }
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    // Without its rebate row the settlement prints the amounts before the rebate; nothing
    // received stays nothing received.
    head.due -= head.rebate;
    // With a rebate row of -100, a due of 900 becomes 1000 and 900 received becomes 1000 too, but
    // 0 received does not turn into 100. The small threshold treats rounding residue as zero.
    if (head.received > 0.0000006) head.received -= head.rebate;
    return true;
}

namespace {
double px(double mm) { return TMmBand::px(mm); }

// ---------------------------------------------------------------- 样式一: the settlement list
// A column of the list: its place (mm of the 190 mm line) and what a row shows in it.
struct ListColumn {
    // Names the detail cell; the caption above it gets the same name behind "lCap_".
    const char* name;
    const char* caption;
    // The left edge also tells settleList which column holds the goods name (12) and which the
    // pattern (96), so moving either one means changing the comparison there.
    double left, width;
    int align;
    // Called while a row prints, with the row set standing on that row.
    std::function<QString(const TRowSet&)> value;
};

// The same split as SettleServiceTest makes in SQL, done here on a row already read; this
// comparison is case-sensitive.
bool serviceRow(const TRowSet& r) { return r.text(QStringLiteral("Material_ID")).startsWith(QLatin1String("FW")); }

// The goods name a little smaller when long.
void shrinkName(TReportItem& i, const QString& text) {
    // In GBK a Chinese character counts two and a Latin letter one: 24 Chinese characters make 48
    // and print at 9, 20 make 40 and print at 10, 10 make 20 and keep 10.5.
    const int bytes = GbkLength(text);
    i.size = bytes >= 47 ? 9 : bytes >= 37 ? 10 : 10.5;
}

// Returns nullptr as soon as a row statement fails. The bands are laid out on a line of 190 mm,
// which is the 210 mm sheet less the two side margins of 10.
std::unique_ptr<TRepairPrint> settleList(const TSettleHead& h, const TSettlePrintOptions& o) {
    auto p = std::make_unique<TRepairPrint>();
    p->report.name = QStringLiteral("QuickRepBan");
    p->report.setCustomPaper(210, 297);
    p->report.marginTop = 5, p->report.marginBottom = 10, p->report.marginLeft = 10, p->report.marginRight = 10;
    const QString rebate = SettleRebateTest(o);
    // Rows named 维修费 never print; the settlement's own rows first, else its sales-out rows.
    if (!OpenSettleRows(p->rows,
                        QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(Settle_Num) as PerOut_Num,"
                                       "UnitPrice as Out_UnitPrice,MaterialUnit_Name,Material_Pattern,sum(Settle_Num*UnitPrice) as "
                                       "CurOut_Amt,Row_Remark as OutRemark from V_bSettle where Settle_No=? and ComUnit_ID=? and "
                                       "Material_Name<>'维修费' and Settle_Num<>0 ") +
                            rebate +
                            QStringLiteral(" group by Material_ID,Material_Name,UnitPrice,MaterialUnit_Name,Material_Pattern,Row_Remark "
                                           "order by 1"),
                        h.no))
        return nullptr;
    // Remembers which source supplied the rows, before the second statement refills the same set;
    // the totals below must be summed from that same source.
    const bool own = p->rows.count() > 0;
    if (!own &&
        !OpenSettleRows(p->rows,
                        QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,"
                                       "MaterialUnit_Name,Material_Pattern,sum(PerOut_Num*Out_UnitPrice) as CurOut_Amt,OutRemark from "
                                       "V_aOutMemo where OutBase_No=? and ComUnit_ID=? and Material_Name<>'维修费' and PerOut_Num<>0 ") +
                            rebate +
                            QStringLiteral(" group by Material_ID,Material_Name,Out_UnitPrice,MaterialUnit_Name,Material_Pattern,"
                                           "OutRemark order by 1"),
                        h.no))
        return nullptr;
    // The report keeps a pointer into the print object. That object lives on the heap, so the
    // address stays good when the unique_ptr is returned.
    p->report.rows = &p->rows;
    // Unlike the row statements, these sums do not leave out 维修费 rows. With printed rows of 300
    // and a 维修费 row of 200 the total is 500, more than the amounts in the list add up to, which is
    // why its label says the repair fee is included.
    const QString sum = own ? QStringLiteral("select sum(Settle_Num*UnitPrice) from V_bSettle where Settle_No=? and ComUnit_ID=? ")
                            : QStringLiteral("select sum(PerOut_Num*Out_UnitPrice) from V_aOutMemo where OutBase_No=? and ComUnit_ID=? ");
    // Serves both sums: the appended service and rebate tests carry no placeholders, so the two
    // values still match.
    const QVariantList key{h.no, DBVarObj->CurComUnitID};
    const double fee = SqlValue(sum + SettleServiceTest(true) + rebate, key).toDouble();
    const double total = SqlValue(sum + rebate, key).toDouble();

    TMmBand head{p->report.addBand(TBandKind::PageHeader, px(38))};
    RepairText(head, QStringLiteral("lTitle2"), DBVarObj->CurComUnitName + QStringLiteral("结算清单"), 0, 0, 190, 9, 18, TMmBand::kCentre);
    // The record has no fields when the settlement had no sales-out row; the rate is then 0 and
    // its label prints empty.
    const double tax = h.out.isEmpty() ? 0 : h.out.value(QStringLiteral("Out_Tax")).toDouble();
    QString tel = h.outText("Tel");
    // The telephone of the sales-out document comes first, that of the repair order stands in when
    // it is blank.
    if (tel.isEmpty()) tel = h.carText("Tel");
    const struct {
        const char* name;
        QString text;
        double left, top, width;
    } heads[] = {
        {"lClient_Name2", QStringLiteral("客户名称：") + h.clientName, 0, 11, 80},
        {"lOut_Tax", tax > 0 ? QStringLiteral("税率：") + FormatFraction(tax) + QStringLiteral("%") : QString(), 80, 11, 40},
        {"lTel2", QStringLiteral("联系电话：") + (o.noClientTel ? QString() : tel), 120, 11, 70},
        {"lCar_Type", QStringLiteral("车    型：") + h.outText("Car_Type"), 0, 17, 80},
        {"lCar_No", QStringLiteral("车牌照号：") + h.outText("Car_No"), 80, 17, 55},
        {"lPerOut_Date2", QStringLiteral("维修日期：") + h.settleDate, 135, 17, 55},
        {"lOutBase_No2", QStringLiteral("结算单号：") + h.no, 0, 23, 80},
        {"lSettle_Date", QStringLiteral("结算时间：") + h.settleTime(), 80, 23, 110},
    };
    for (const auto& t : heads) RepairText(head, QLatin1String(t.name), t.text, t.left, t.top, t.width, 6, 10.5);
    // Service rows leave quantity and unit price blank and show only their amount.
    const auto qty = [](const TRowSet& r) { return serviceRow(r) ? QString() : FormatQty(r.value(QStringLiteral("PerOut_Num"))); };
    const auto price = [](const TRowSet& r) {
        return serviceRow(r) ? QString() : FormatAmtSep(r.value(QStringLiteral("Out_UnitPrice")));
    };
    // Each column begins where the one before ends (0+12, 12+70, up to 168+22 = 190), so a changed
    // width shifts all columns to its right. The first column counts printed rows rather than
    // showing RowNo, which may have gaps after grouping.
    const std::vector<ListColumn> columns{
        {"QRDBText22", "序号", 0, 12, TMmBand::kCentre, [](const TRowSet& r) { return QString::number(r.position() + 1); }},
        {"QRDBText24", "配  件  名  称", 12, 70, TMmBand::kLeft, [](const TRowSet& r) { return r.text(QStringLiteral("Material_Name")); }},
        {"QRDBText23", "单位", 82, 14, TMmBand::kCentre, [](const TRowSet& r) { return r.text(QStringLiteral("MaterialUnit_Name")); }},
        {"QRDBText19", "规格型号", 96, 34, TMmBand::kLeft, [](const TRowSet& r) { return r.text(QStringLiteral("Material_Pattern")); }},
        {"QRDBText21", "数量", 130, 18, TMmBand::kRight, qty},
        {"QRLabel58", "单价", 148, 20, TMmBand::kRight, price},
        {"QRExprCurOut_Amt", "金额", 168, 22, TMmBand::kRight,
         [](const TRowSet& r) { return FormatAmtSep(r.value(QStringLiteral("CurOut_Amt"))); }},
    };
    TMmBand detail{p->report.addBand(TBandKind::Detail, px(6))};
    const TRowSet* rows = &p->rows;
    for (const ListColumn& c : columns) {
        RepairText(head, QStringLiteral("lCap_") + QLatin1String(c.name), QString::fromUtf8(c.caption), c.left, 30, c.width, 6, 10.5,
                   TMmBand::kCentre);
        // The cell is inset by 0.5 mm on each side so neighbouring texts do not touch, and it
        // stays empty until onPrint fills it.
        TReportItem& cell = detail.text(QLatin1String(c.name), QString(), c.left + 0.5, 0, c.width - 1, 6, 10.5, c.align);
        TReportItem* item = &cell;
        const bool name = c.left == 12, pattern = c.left == 96;
        // The callback runs after this function has returned, so it copies the column's value
        // function and holds pointers to the row set and the cell, not references to locals. The
        // cell must therefore keep its address while further items are added.
        cell.onPrint = [rows, value = c.value, item, name, pattern](QString& t) {
            t = value(*rows);
            // The size is set anew for each row, so a long name does not leave the next, shorter
            // one in small type.
            if (name) shrinkName(*item, t);
            if (pattern) item->size = GbkLength(t) >= 19 ? 10 : 10.5;
        };
    }
    head.line(QStringLiteral("lDashes"), 0, 36.5, 190, 36.5);

    TMmBand foot{p->report.addBand(TBandKind::Summary, px(68))};
    foot.line(QStringLiteral("lSumRule"), 0, 0.5, 190, 0.5);
    RepairText(foot, QStringLiteral("lSettleTotal"), QStringLiteral("总计（含维修费）：") + AmountToCapital(total), 0, 1, 168, 6);
    RepairText(foot, QStringLiteral("lSettleTotalAmt"), FormatAmtSep(total), 168, 1, 22, 6, 10.5, TMmBand::kRight);
    RepairText(foot, QStringLiteral("lFixFee"), QStringLiteral("维修费：") + FormatAmtSep(fee), 0, 7, 95, 6);
    RepairText(foot, QStringLiteral("lCar_KM"), QStringLiteral("行驶里程：") + FormatQty(h.out.value(QStringLiteral("Car_KM"))) +
                                                    QStringLiteral("KM"),
               95, 7, 95, 6);
    // With Store_Fix on, the remark is the settlement's own; otherwise it is that of the first
    // printed row, or nothing when the list is empty.
    const QString remark = SysPara.Store_Fix.on() ? h.remark : (p->rows.count() ? p->rows.text(0, QStringLiteral("OutRemark")) : QString());
    // The remark keeps its first four lines, top down in its box.
    RepairText(foot, QStringLiteral("lSettle_Remark"), QStringLiteral("说明：") + remark.split(QLatin1Char('\n')).mid(0, 4).join(QLatin1Char('\n')),
               0, 13, 190, 20, 9.5)
        .align = 0x0001 | 0x0020;
    RepairText(foot, QStringLiteral("lClientSign"), QStringLiteral("客户签字："), 0, 34, 95, 6);
    RepairText(foot, QStringLiteral("lPost_Addr"), QStringLiteral("地址：") + h.unitText("Post_Addr"), 0, 40, 95, 6, 9.5);
    RepairText(foot, QStringLiteral("lService_Tel2"), QStringLiteral("电话：") + h.unitText("Tel"), 95, 40, 45, 6, 9.5);
    RepairText(foot, QStringLiteral("lMobile"), QStringLiteral("手机：") + h.unitText("Mobile"), 140, 40, 50, 6, 9.5);
    const char* signs[] = {"制单：", "库房：", "收款：", "财务：", "检验员："};
    // Five fields of 38 mm fill the 190 mm line; only the first is filled in, with the
    // settlement's signer, the others are left for handwriting.
    for (int i = 0; i < 5; ++i)
        RepairText(foot, QStringLiteral("lSign%1").arg(i), QString::fromUtf8(signs[i]) + (i == 0 ? h.signMan : QString()), i * 38, 46, 38, 6);
    TReportItem& tail = RepairText(foot, QStringLiteral("lTail"), o.tail, 0, 53, 190, 9, 9.5);
    RepairText(foot, QStringLiteral("lWWW1"), BrandLabel, 0, 63, 190, 4.5, 9);
    // Comes before the page length is worked out, so that the sum below reads the summary band's
    // height as it stands after this call.
    FitRepairText(foot.band, tail);
    if (o.continuous) {
        // Counts one detail row more than there are. With 20 rows and bands of 6, 38 and 68 mm
        // this makes 21*6+38+68 = 232, and the margins of 5 and 10 plus 8 spare give a page of 255
        // mm, capped at the printer setting's maximum.
        double pixels = (p->rows.count() + 1) * p->report.band(TBandKind::Detail)->height;
        for (TBandKind k : {TBandKind::PageHeader, TBandKind::Summary}) pixels += p->report.band(k)->height;
        const double length = std::round(pixels / kPixelsPerMm) + p->report.marginTop + p->report.marginBottom + 8;
        p->report.setPageLength(std::min(length, double(PrnInfor.MaxPageLen)));
    }
    p->report.title = DBVarObj->CurComUnitName + QStringLiteral("结算清单");
    p->paper = QStringLiteral("A4");
    return p;
}
}  // namespace

TSettlePrintOptions SettlePrintOptionsFromDialog() {
    TSettlePrintOptions o;
    // Without the print dialog the defaults apply: empty texts, the rebate and the telephone
    // printed, and no continuous paper.
    if (!BeginPrint_F) return o;
    o.title = BeginPrint_F->eTitleSettle->text();
    o.tail = BeginPrint_F->eTail->toPlainText();
    o.noRebate = BeginPrint_F->cbNotPrnClientPrice->isChecked();
    o.noClientTel = BeginPrint_F->cbNoneClientTel->isChecked();
    o.continuous = BeginPrint_F->cbLinkPage->isChecked();
    return o;
}

std::unique_ptr<TRepairPrint> BuildSettlementPrint(TSettleStyle style, const QString& settleNo, const TSettlePrintOptions& options) {
    // The right is checked before anything is read from the database.
    if (!DBVarObj->CheckPower(QStringLiteral("B5"))) return nullptr;
    TSettleHead head;
    if (!ReadSettleHead(settleNo, options, head)) return nullptr;
    if (style == TSettleStyle::List) return settleList(head, options);
    return BuildFedSettleList(style, head, options);
}

namespace {
// The constant exists only to run the registration once during static initialisation; its value is
// not used.
const bool registered = [] {
    // The print dialog's styles of 结算单, by their place in its list.
    RegisterCommand<void(const QString&, const QString&, int)>(
        QStringLiteral("PrintSettle"), [](const QString&, const QString& settleNo, int style) {
            // Checked before the cast, because TSettleStyle has just the values 0 to 3; other
            // numbers print nothing and give no message.
            if (style < 0 || style > 3) return;
            OutputRepairPrint(BuildSettlementPrint(TSettleStyle(style), settleNo, SettlePrintOptionsFromDialog()));
        });
    return true;
}();
}  // namespace
