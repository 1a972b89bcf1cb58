// 样式二, 样式(社会/大车) and 样式(政府) of the settlement: one detail band fed row by row with
// the work items, their subtotal, the parts block, the settlement line, the amounts and the
// remark, under a head of the unit, the settlement and the car.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/prn_infor.h"
#include "core/sys_para.h"
#include "repair/repair_print_cells.h"
#include "repair/settle_print_data.h"

#include <cmath>

namespace {
// Places and sizes stay in millimetres until an item is set; this turns them into the report's own
// units.
double px(double mm) { return TMmBand::px(mm); }

// Has to agree with the paper width and side margins set in BuildFedSettleList: 220 - 8 - 8 = 204.
constexpr double kWidth = 204;   // 220 mm paper less 8 mm each side
// The detail band's five cells (序号, name, 数量, 单价, 金额) and the column lines between them.
constexpr double kCellLeft[] = {0, 12, 116, 138, 168};
// Each cell ends where the next begins: 12 + 104 = 116, 116 + 22 = 138, 138 + 30 = 168, and 168 +
// 36 gives the full 204. A changed width moves the later lefts and the column lines too.
constexpr double kCellWidth[] = {12, 104, 22, 30, 36};
constexpr double kLineX[] = {12, 116, 138, 168};
// Bit i stands for kLineX[i], which is how the Feeder tests it: AfterQty = 4 = 1 << 2 shows the
// line at 138. Grid is the four bits together, 1 + 2 + 4 + 8.
enum Lines : unsigned { AfterNo = 1, AfterName = 2, AfterQty = 4, AfterPrice = 8, Grid = 15 };
// Characters of a remark line before it wraps.
constexpr int kRemarkWidth = 46;

// One fed row: the five cells' texts and places, and the column lines it shows.
struct FedCell {
    QString text;
    // Millimetres from the left edge of the band, before the Feeder's inset.
    double left, width;
    int align;
};
struct FedRow {
    // The places have no defaults, so a row starts from gridRow, which fills all five cells;
    // textRow and pairRow build on it for that reason.
    FedCell cells[5];
    unsigned lines = 0;
};

// Puts the five texts at the standard column places, figures to the right; callers then shift or
// widen single cells for the special rows.
FedRow gridRow(const QString& no, const QString& name, const QString& qty, const QString& price, const QString& amt, unsigned lines) {
    FedRow r;
    const QString texts[] = {no, name, qty, price, amt};
    const int aligns[] = {TMmBand::kCentre, TMmBand::kLeft, TMmBand::kRight, TMmBand::kRight, TMmBand::kRight};
    for (int i = 0; i < 5; ++i) r.cells[i] = {texts[i], kCellLeft[i], kCellWidth[i], aligns[i]};
    r.lines = lines;
    return r;
}
// A row of one text from `left` to the right edge, without column lines.
FedRow textRow(const QString& text, double left = 1, int align = TMmBand::kLeft) {
    // Starting from an empty grid row leaves the other four cells with empty texts, which wipes
    // what the row before left in the shared band.
    FedRow r = gridRow({}, {}, {}, {}, {}, 0);
    // The name cell carries the text, with 1 mm kept free at the right: from left 1 it is 202 wide
    // and ends at 203.
    r.cells[1] = {text, left, kWidth - left - 1, align};
    return r;
}
// Two texts side by side, without column lines.
FedRow pairRow(const QString& first, const QString& second) {
    FedRow r = textRow(first);
    // Cut back from 202 so that the first text ends at 102, clear of the second, which runs from
    // 116 to 203.
    r.cells[1].width = 101;
    r.cells[2] = {second, 116, 87, TMmBand::kLeft};
    return r;
}

// The remark as printed: its lines, long ones wrapped, at most four.
QStringList remarkLines(const QString& remark) {
    QStringList lines;
    for (const QString& line : remark.split(QLatin1Char('\n'))) {
        QString rest = line;
        // A break typed as CR LF leaves its CR behind after the split; it would count as a
        // character of the line.
        rest.remove(QLatin1Char('\r'));
        // The body runs once even for an empty line, so blank lines are kept as entries and an
        // empty remark gives one empty entry. A line of 100 characters gives 46, 46 and 8; one of
        // exactly 46 gives a single entry.
        do {
            lines << rest.left(kRemarkWidth);
            rest = rest.mid(kRemarkWidth);
        } while (!rest.isEmpty());
    }
    // The limit counts wrapped lines, so one long first line can use up all four.
    return lines.mid(0, 4);
}

// The style's statements over the settlement rows and, when those give no row, the sales-out rows.
struct RowStatements {
    // Both statements of a pair return the columns fedRows reads under the same names, so it need
    // not know which of them gave the rows.
    QString work, workOut, parts, partsOut;
};
// Each statement has the same two placeholders, number before unit, so openRows can run any of
// them with just the settlement number. The fragments are joined as plain text: a test appended
// after the where clause has to bring its own "and".
RowStatements statements(TSettleStyle style, const TSettlePrintOptions& o) {
    // The rebate test goes into the work statements alone; the parts statements do without it.
    const QString fw = SettleServiceTest(true), parts = SettleServiceTest(false), rebate = SettleRebateTest(o);
    const QString settled = QStringLiteral(" from V_bSettle where Settle_No=? and ComUnit_ID=? and Settle_Num<>0 ");
    const QString out = QStringLiteral(" from V_aOutMemo where OutBase_No=? and ComUnit_ID=? and PerOut_Num<>0 ");
    RowStatements s;
    if (style == TSettleStyle::Gov) {
        // Rows of the same goods, price and remark become one, placed by their lowest RowNo: goods
        // in rows 2 and 5 at one price print once, at the place of row 2. A different price or
        // remark keeps them apart.
        const QString head = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(Settle_Num) as Settle_Num,UnitPrice,"
                                            "sum(Work_Time) as Work_Time,sum(Settle_Num*UnitPrice) as Settle_Amt,Settle_Remark") +
                             settled;
        // Renames the sales-out columns to those of the settlement rows. They bring no working
        // time here, so the hours column gets 0.
        const QString outHead = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(PerOut_Num) as Settle_Num,"
                                               "Out_UnitPrice as UnitPrice,0 as Work_Time,sum(PerOut_Num*Out_UnitPrice) as Settle_Amt,"
                                               "OutRemark as Settle_Remark") +
                                out;
        const QString group = QStringLiteral(" group by Material_ID,Material_Name,UnitPrice,Settle_Remark order by 1");
        // Groups by the view's own column names, not by the aliases of outHead. The order is left
        // off because work and parts are sorted differently below.
        const QString outGroup = QStringLiteral(" group by Material_ID,Material_Name,Out_UnitPrice,OutRemark ");
        // The test on Work_Time applies to the settlement rows alone. If none of a settlement's
        // service rows has working time, this statement comes back empty and the sales-out rows
        // are used instead.
        s.work = head + fw + rebate + QStringLiteral(" and Work_Time>0 ") + group;
        s.workOut = outHead + fw + rebate + outGroup + QStringLiteral("order by 1");
        s.parts = head + parts + group;
        // Parts from the sales-out rows go by goods code here.
        s.partsOut = outHead + parts + outGroup + QStringLiteral("order by Material_ID");
        return s;
    }
    // Serves 样式二 and the 社会/大车 style alike. The price is not part of the grouping, so one item at
    // 1 x 100 and 2 x 80 with the same remark prints as one row of 260.
    s.work = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(Settle_Num*UnitPrice) as CurOut_Amt,Settle_Remark") +
             settled + fw + rebate + QStringLiteral(" and Work_Time>0 group by Material_ID,Material_Name,Settle_Remark order by 1");
    if (style == TSettleStyle::Detail) {
        s.workOut = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,"
                                   "sum(PerOut_Num*Out_UnitPrice) as CurOut_Amt,OutRemark as Settle_Remark") +
                    out + fw + rebate + QStringLiteral(" group by Material_ID,Material_Name,Out_UnitPrice,OutRemark order by 1");
        // The settlement columns take the sales-out names here, since fedRows reads PerOut_Num,
        // Out_UnitPrice and CurOut_Amt for this style.
        s.parts = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(Settle_Num) as PerOut_Num,UnitPrice as "
                                 "Out_UnitPrice,sum(Settle_Num*UnitPrice) as CurOut_Amt") +
                  settled + parts + QStringLiteral(" group by Material_ID,Material_Name,UnitPrice order by 1");
        s.partsOut = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,"
                                    "sum(PerOut_Num*Out_UnitPrice) as CurOut_Amt") +
                     out + parts + QStringLiteral(" group by Material_ID,Material_Name,Out_UnitPrice,OutRemark order by 1");
        return s;
    }
    // Adds up the amount the view holds for each row instead of multiplying quantity by price.
    s.workOut = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(CurOut_Amt) as CurOut_Amt,OutRemark as "
                               "Settle_Remark") +
                out + fw + rebate + QStringLiteral(" group by Material_ID,Material_Name,OutRemark order by 1");
    // From here the sales-out statement is the one that renames: fedRows reads Settle_Num,
    // UnitPrice and Settle_Amt for this style.
    s.parts = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(Settle_Num) as Settle_Num,UnitPrice,"
                             "sum(Settle_Num*UnitPrice) as Settle_Amt") +
              settled + parts + QStringLiteral(" group by Material_ID,Material_Name,UnitPrice order by 1");
    s.partsOut = QStringLiteral("select min(RowNo) as RowNo,Material_ID,Material_Name,sum(PerOut_Num) as Settle_Num,Out_UnitPrice as "
                                "UnitPrice,sum(PerOut_Num*Out_UnitPrice) as Settle_Amt") +
                 out + parts + QStringLiteral(" group by Material_ID,Material_Name,Out_UnitPrice order by 1");
    return s;
}

// Opens the first statement, or the second when the first gives no row.
bool openRows(TRowSet& rows, const QString& first, const QString& second, const QString& no) {
    // False means a statement failed. Two empty results still count as success, and the list then
    // prints its headings and zero sums. Work and parts choose their source separately, so one may
    // come from the settlement and the other from the sales-out rows.
    if (!OpenSettleRows(rows, first, no)) return false;
    return rows.count() > 0 || OpenSettleRows(rows, second, no);
}

// Every row the feeder hands the detail band, in order.
std::vector<FedRow> fedRows(TSettleStyle style, const TRowSet& work, const TRowSet& parts, const TSettleHead& h, double tax) {
    const bool gov = style == TSettleStyle::Gov, detail = style == TSettleStyle::Detail;
    // The government style shows hours in the 单价 cell, so its name column runs on to 138 (bits 1 +
    // 4 + 8); the others have no hours, and the name runs on to 168 (bits 1 + 8).
    const unsigned workLines = gov ? AfterNo | AfterQty | AfterPrice : AfterNo | AfterPrice;
    std::vector<FedRow> rows;
    double workSum = 0, hours = 0, partsQty = 0, partsAmt = 0;
    for (int i = 0; i < work.count(); ++i) {
        const QString name = work.text(i, QStringLiteral("Material_Name"));
        FedRow r;
        if (gov) {
            const double fee = work.value(i, QStringLiteral("UnitPrice")).toDouble();
            // The hours travel in the price argument, which puts them under the 工 时 heading
            // between 138 and 168.
            r = gridRow(QString::number(i + 1), name, {}, work.text(i, QStringLiteral("Work_Time")), FormatAmtSep(fee), workLines);
            workSum += fee, hours += work.value(i, QStringLiteral("Work_Time")).toDouble();
        } else {
            const double amt = work.value(i, QStringLiteral("CurOut_Amt")).toDouble();
            r = gridRow(QString::number(i + 1), name, {}, {}, FormatAmtSep(amt), workLines);
            workSum += amt;
        }
        // Gives 138 - 12 = 126 mm for the government style and 168 - 12 = 156 mm for the other.
        // The cells covered are empty, and workLines leaves out the lines that would cut through
        // the name.
        r.cells[1].width = (gov ? kLineX[2] : kLineX[3]) - kCellLeft[1];   // the name over the empty cells
        rows.push_back(r);
    }
    FedRow sub = gridRow({}, QStringLiteral("小    计："), {}, gov ? FormatQty(hours) : QString(), FormatAmtSep(workSum), workLines);
    // Moves the label towards the figures; 60 + 50 = 110 stays inside the name column, which ends
    // at 116.
    sub.cells[1].left = 60, sub.cells[1].width = 50;
    rows.push_back(sub);
    rows.push_back(textRow(QStringLiteral("配  件  明  细"), 1, TMmBand::kCentre));
    // The parts heading is a fed row, not part of a page header, because its place depends on how
    // many work rows come before it.
    FedRow heading = gridRow(QStringLiteral("序号"), QStringLiteral("配  件  名  称"), QStringLiteral("数量  "), QStringLiteral("单 价      "),
                             QStringLiteral("金 额       "), Grid);
    heading.cells[1].align = TMmBand::kCentre;
    rows.push_back(heading);
    // These names have to match the column aliases that statements() gives the same style.
    const QString qtyField = detail ? QStringLiteral("PerOut_Num") : QStringLiteral("Settle_Num");
    const QString priceField = detail ? QStringLiteral("Out_UnitPrice") : QStringLiteral("UnitPrice");
    const QString amtField = detail ? QStringLiteral("CurOut_Amt") : QStringLiteral("Settle_Amt");
    for (int i = 0; i < parts.count(); ++i) {
        const QVariant price = parts.value(i, priceField);
        // Parts are numbered from 1 again, by their place in the result and not by RowNo.
        rows.push_back(gridRow(QString::number(i + 1), parts.text(i, QStringLiteral("Material_Name")),
                               FormatQty(parts.value(i, qtyField)), detail ? FormatAmt(price) : FormatAmtSep(price),
                               FormatAmtSep(parts.value(i, amtField)), Grid));
        // The sums add the values as read, not the formatted texts, so rounding for print does not
        // build up.
        partsQty += parts.value(i, qtyField).toDouble(), partsAmt += parts.value(i, amtField).toDouble();
    }
    FedRow partsSub = gridRow({}, QStringLiteral("小    计："), FormatQty(partsQty), {}, FormatAmtSep(partsAmt), Grid);
    partsSub.cells[1].left = 60, partsSub.cells[1].width = 50;
    rows.push_back(partsSub);
    // The rate is taken as a percentage already: it is printed with the sign and not multiplied by
    // 100. At 0 or below, the line shows the section title alone.
    rows.push_back(textRow(QStringLiteral("    结  算") +
                           (tax > 0 ? QStringLiteral("                   税率：") + FormatFraction(tax) + QStringLiteral("%") : QString())));
    // Nothing received: the work and parts print as received 0.
    const bool paid = h.received > 0.0000006;
    // The short list leaves out the split into work and material and goes straight to the totals.
    if (!detail) {
        // The received side repeats the full sum once any money has come in; h.received is not
        // shared out between work and material. Work of 300 prints as received 300 or 0, and
        // nothing between.
        rows.push_back(pairRow(QStringLiteral("应收工费： ") + FormatAmtSep(workSum),
                               QStringLiteral("实收工费： ") + FormatAmtSep(paid ? workSum : 0.0)));
        rows.push_back(pairRow(QStringLiteral("应收材料： ") + FormatAmtSep(partsAmt),
                               QStringLiteral("实收材料： ") + FormatAmtSep(paid ? partsAmt : 0.0)));
    }
    // Both totals come from the settlement head and not from the sums above, so they need not
    // equal work plus parts.
    rows.push_back(pairRow(QStringLiteral("应收合计： ") + FormatAmtSep(h.due), QStringLiteral("实收合计： ") + FormatAmtSep(h.received)));
    // The remark of the last work row.
    const QString remark = work.count() ? work.text(work.count() - 1, QStringLiteral("Settle_Remark")).trimmed() : QString();
    const QStringList lines = remarkLines(remark);
    // Stops at the first blank line: "a", blank, "b" prints a alone, and an empty remark adds no
    // row. Lines after the first start at 23 mm, to stand clear of the label.
    for (int i = 0; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
        rows.push_back(i == 0 ? textRow(QStringLiteral("说明(提醒):") + lines[i]) : textRow(lines[i], 23));
    return rows;
}

// The detail band: the five cells, the column lines and the row's outline.
struct DetailBand {
    // The report holds these items; the band merely points at them, so it is of use no longer than
    // the report lives.
    TReportItem* cells[5];
    TReportItem* lines[4];
};
DetailBand detailBand(TReport& report, double rowMm) {
    TMmBand d{report.addBand(TBandKind::Detail, px(rowMm))};
    DetailBand band;
    // The cells start without text or width, since the Feeder sets both before each row is
    // printed.
    for (int i = 0; i < 5; ++i) band.cells[i] = &RepairText(d, QStringLiteral("qCell%1").arg(i), QString(), 0, 0, 0, rowMm, 10.5);
    for (int i = 0; i < 4; ++i) band.lines[i] = &d.line(QStringLiteral("qLine%1").arg(i), kLineX[i], 0, kLineX[i], rowMm);
    // The outline is the same for each row, so these lines are not kept for the Feeder. There is
    // no top line: the bottom of the row above, the work heading or the page rule closes it.
    d.line(QStringLiteral("qLeft"), 0, 0, 0, rowMm);
    d.line(QStringLiteral("qRight"), kWidth, 0, kWidth, rowMm);
    d.line(QStringLiteral("qBottom"), 0, rowMm, kWidth, rowMm);
    return band;
}

// Fills the detail band with the next row; false after the last (ready for a second run).
struct Feeder {
    DetailBand band;
    std::vector<FedRow> rows;
    size_t step = 0;
    // Called by the report for each detail row: true means the band now holds a row to print. At
    // the end the step goes back to 0, so that a preview followed by a print starts from the first
    // row again.
    bool operator()() {
        if (step >= rows.size()) {
            step = 0;
            return false;
        }
        const FedRow& r = rows[step++];
        for (int i = 0; i < 5; ++i) {
            TReportItem& c = *band.cells[i];
            // Each cell is overwritten, empty ones too, because the same five items serve all rows
            // and would otherwise repeat the last text.
            c.text = r.cells[i].text;
            // Keeps the text half a millimetre off the column lines on both sides: the name cell
            // from 12 to 116 prints from 12.5 to 115.5.
            c.left = px(r.cells[i].left + 0.5), c.width = px(r.cells[i].width - 1), c.align = r.cells[i].align;
        }
        // A line the row does not want is moved far off to the left instead of being removed, so
        // that a later row can bring it back. For workLines 9, the lines at 12 and 168 stay and
        // those at 116 and 138 go.
        for (int i = 0; i < 4; ++i) band.lines[i]->left = r.lines & (1u << i) ? px(kLineX[i]) : -5000;
        return true;
    }
};

// The work heading under the title: 序号, the item name, (工 时,) 工时费.
void workHeading(TMmBand& head, double top, bool gov) {
    head.frame(QStringLiteral("frameWorkHead"), 0, top, kWidth, 7);
    RepairText(head, QStringLiteral("lWorkNo"), QStringLiteral("序号"), 0, top, 12, 7, 10.5, TMmBand::kCentre);
    head.line(QStringLiteral("lWorkLine1"), 12, top, 12, top + 7);
    // The same choice as the name width in fedRows; the two must change together, or the heading
    // no longer stands over its column.
    const double nameEnd = gov ? kLineX[2] : kLineX[3];
    RepairText(head, QStringLiteral("lWorkName"), QStringLiteral("项  目  名  称"), 12, top, nameEnd - 12, 7, 10.5, TMmBand::kCentre);
    if (gov) {
        head.line(QStringLiteral("lWorkLine2"), kLineX[2], top, kLineX[2], top + 7);
        RepairText(head, QStringLiteral("lWorkTime"), QStringLiteral("工 时"), kLineX[2], top, kLineX[3] - kLineX[2], 7, 10.5,
                   TMmBand::kCentre);
    }
    head.line(QStringLiteral("lWorkLine3"), kLineX[3], top, kLineX[3], top + 7);
    RepairText(head, QStringLiteral("lWorkFee"), QStringLiteral("工时费"), kLineX[3], top, kWidth - kLineX[3], 7, 10.5, TMmBand::kCentre);
}

// "维  修  项  目" with the chief repairer.
void workItemsRow(TMmBand& head, double top, const TSettleHead& h) {
    head.frame(QStringLiteral("frameWorkItems"), 0, top, kWidth, 7);
    RepairText(head, QStringLiteral("lWorkItems"), QStringLiteral("维  修  项  目"), 0, top, kWidth, 7, 11, TMmBand::kCentre, true);
    // Lies over the right end of the centred heading, in the same frame, and ends at 203, just
    // inside it.
    RepairText(head, QStringLiteral("lWork_ManS"), QStringLiteral("主修工：") + h.workMan, 150, top, 53, 7);
}

// With the option set, the 联系电话 cell keeps its label and prints no number.
QString tel(const TSettleHead& h, const TSettlePrintOptions& o) { return o.noClientTel ? QString() : h.carText("Tel"); }

// 样式二: the head, car and closing lines of the short list.
void detailHead(TRepairPrint& p, const TSettleHead& h, const TSettlePrintOptions& o) {
    // The 50 mm end exactly where the work heading does, 43 + 7, so the first fed row joins its
    // frame without a gap.
    TMmBand head{p.report.addBand(TBandKind::Title, px(50))};
    RepairText(head, QStringLiteral("lTitle2"), DBVarObj->CurComUnitName + o.title, 0, 0, kWidth, 9, 18, TMmBand::kCentre);
    RepairText(head, QStringLiteral("lPost_Addr3"), QStringLiteral("地址：") + h.unitText("Post_Addr"), 0, 10, 100, 5, 9);
    RepairText(head, QStringLiteral("lService_Tel3"), QStringLiteral("电话：") + h.unitText("Tel"), 100, 10, 52, 5, 9);
    RepairText(head, QStringLiteral("lMobile3"), QStringLiteral("传真：") + h.unitText("Fax"), 152, 10, 52, 5, 9);
    RepairText(head, QStringLiteral("lOutBase_No3"), QStringLiteral("结算单号：") + h.no, 0, 16, 68, 6);
    RepairText(head, QStringLiteral("lFix_No2"), QStringLiteral("委托单号：") + h.fixNo, 68, 16, 68, 6);
    RepairText(head, QStringLiteral("lSettle_Date2"), QStringLiteral("结算时间：") + h.settleTime(), 136, 16, 68, 6);
    // Each entry is label, value, label width and value width. The widths of a row add up to the
    // frame: 22 + 100 + 22 + 60 = 204.
    RepairCellRow(head, 22, 7, {{"客户名称", h.clientName, 22, 100}, {"联系电话", tel(h, o), 22, 60}});
    RepairCellRow(head, 29, 7, {{"车辆型号", h.carText("Car_Type"), 20, 40}, {"车牌号", h.carText("Car_No"), 16, 30},
                                {"车身颜色", h.carText("Car_Color"), 20, 24}, {"行驶里程", h.km(), 20, 34}});
    workItemsRow(head, 36, h);
    workHeading(head, 43, false);
    // The copies, down the right margin.
    RepairText(head, QStringLiteral("lCopies"), QStringLiteral("白\n联\n财\n务\n \n粉\n联\n用\n户"), kWidth + 1, 12, 5, 38, 7,
               TMmBand::kCentre);

    TMmBand foot{p.report.addBand(TBandKind::PageFooter, px(26))};
    TReportItem& tail = RepairText(foot, QStringLiteral("lTailJS"), o.tail, 0, 1, kWidth, 8, 9);
    RepairText(foot, QStringLiteral("lSettle_SignMan"), QStringLiteral("制单人签字：") + h.signMan, 0, 10, 68, 6);
    RepairText(foot, QStringLiteral("lManagerSign"), QStringLiteral("业务经理签字："), 68, 10, 68, 6);
    RepairText(foot, QStringLiteral("lSigns"), QStringLiteral("收银员：                 财务核算：                    用户签字："), 0, 16, kWidth, 6);
    RepairText(foot, QStringLiteral("lWWW1"), BrandLabel, 0, 22, kWidth, 4, 8);
    FitRepairText(foot.band, tail);
}

// 样式(社会/大车) and 样式(政府): the head, car and closing lines of the long lists.
void longHead(TRepairPrint& p, const TSettleHead& h, const TSettlePrintOptions& o, bool gov) {
    // As in the short list, the height is the end of the work heading: 56 + 7 = 63.
    TMmBand head{p.report.addBand(TBandKind::Title, px(63))};
    const QString title = (gov ? DBVarObj->CurComUnitName : o.title) + QStringLiteral("(机动车维修结算单)");
    // BuildFedSettleList finds the title again by these item names, so a renamed item has to be
    // changed there as well.
    RepairText(head, gov ? QStringLiteral("lTitle") : QStringLiteral("lTitle2"), title, 0, 0, kWidth, 9, 16, TMmBand::kCentre, true);
    RepairText(head, QStringLiteral("lPost_Addr"), QStringLiteral("地址：") + h.unitText("Post_Addr"), 0, 10, 102, 5, 9);
    RepairText(head, QStringLiteral("lWeb_Addr"), QStringLiteral("网址：") + h.unitText("Web_Addr"), 102, 10, 102, 5, 9);
    RepairText(head, QStringLiteral("lE_Mail"), QStringLiteral("E-mail：") + h.unitText("E_Mail"), 0, 15, 68, 5, 9);
    RepairText(head, QStringLiteral("lService_Tel"), QStringLiteral("电话：") + h.unitText("Tel"), 68, 15, 68, 5, 9);
    RepairText(head, QStringLiteral("lMobile"), QStringLiteral("传真：") + h.unitText("Fax"), 136, 15, 68, 5, 9);
    RepairText(head, QStringLiteral("lOutBase_No"), QStringLiteral("结算单号：") + h.no, 0, 21, 68, 6);
    RepairText(head, QStringLiteral("lFixYear_No"), QStringLiteral("年累计号：") + h.carText("FixYear_No"), 68, 21, 68, 6);
    RepairText(head, QStringLiteral("lSettle_Date"), QStringLiteral("结算时间：") + h.settleTime(), 136, 21, 68, 6);
    RepairCellRow(head, 28, 7, {{"客户名称", h.clientName, 22, 80}, {"联系电话", tel(h, o), 22, 30}, {"联 系 人", h.carText("GetCar_Man"), 20, 30}});
    RepairCellRow(head, 35, 7, {{"车辆型号", h.carText("Car_Type"), 22, 40}, {"车牌号", h.carText("Car_No"), 18, 30},
                                {"车身颜色", h.carText("Car_Color"), 20, 24}, {"行驶里程", h.km(), 20, 30}});
    // The first ten characters hold a date written as yyyy-MM-dd, so a time after it is not
    // printed.
    RepairCellRow(head, 42, 7, {{"进厂日期", h.carText("GoCar_Date").left(10), 22, 80}, {"出厂日期", h.carText("GetCar_Date").left(10), 22, 80}});
    workItemsRow(head, 49, h);
    workHeading(head, 56, gov);

    TMmBand foot{p.report.addBand(TBandKind::PageFooter, px(30))};
    TReportItem& tail = RepairText(foot, QStringLiteral("lTail"), o.tail, 0, 1, kWidth, 10, 9);
    RepairText(foot, QStringLiteral("lSigns"), QStringLiteral("收银员：                 财务核算：                    用户签字："), 0, 12, kWidth, 6);
    // Without a name the label goes as well, unlike in the short list, where it stays as a place
    // to sign.
    RepairText(foot, QStringLiteral("lSettle_SignMan"), h.signMan.isEmpty() ? QString() : QStringLiteral("制单：") + h.signMan, 0, 18, 90, 6);
    RepairText(foot, QStringLiteral("lCopies"), QStringLiteral("白联财务  蓝联业务  粉联收银  黄联用户 "), 90, 18, 114, 6, 9, TMmBand::kRight);
    RepairText(foot, QStringLiteral("lWWW2"), BrandLabel, 0, 25, kWidth, 4, 8);
    FitRepairText(foot.band, tail);
}
}  // namespace

// Runs the statements first, then adds the head, foot, page rule and detail band, and ties the
// feeder to the report. The continuous paper length comes last, as it needs the heights of the
// bands and the number of fed rows. Returns nullptr when a statement fails.
std::unique_ptr<TRepairPrint> BuildFedSettleList(TSettleStyle style, const TSettleHead& h, const TSettlePrintOptions& o) {
    const bool detail = style == TSettleStyle::Detail, gov = style == TSettleStyle::Gov;
    auto p = std::make_unique<TRepairPrint>();
    p->report.name = QLatin1String(detail ? "QuickRepJS" : gov ? "QuickRepJSGov" : "QuickRepJSBig");
    p->report.setCustomPaper(220, detail ? 140 : 280);
    p->report.marginTop = p->report.marginBottom = 5, p->report.marginLeft = p->report.marginRight = 8;
    p->paper = QStringLiteral("自定义");
    const RowStatements s = statements(style, o);
    TRowSet work, parts;
    // Leaving here drops the half-built print, before any band was added to it.
    if (!openRows(work, s.work, s.workOut, h.no) || !openRows(parts, s.parts, s.partsOut, h.no)) return nullptr;

    if (detail) detailHead(*p, h, o);
    else longHead(*p, h, o, gov);
    // Pages after the first open with a rule over the rows that run on.
    TMmBand rule{p->report.addBand(TBandKind::PageHeader, px(1))};
    // The rows draw no top line, so a page that begins in the middle of the list needs this one.
    // The first page has the frame of the work heading instead.
    rule.line(QStringLiteral("lPageRule"), 0, 0.5, kWidth, 0.5);
    p->report.firstPageHeader = false;
    const double rowMm = detail ? 6 : 7;
    // Shared, so that copies of the callback move the same step and the row count can still be
    // read below. fedRows has copied the texts into the rows, so work and parts may end with this
    // function.
    auto feeder = std::make_shared<Feeder>(Feeder{detailBand(p->report, rowMm), fedRows(style, work, parts, h, SettleTaxRate(h.no)), 0});
    p->report.needData = [feeder] { return (*feeder)(); };

    if (o.continuous) {
        double bands = 0;
        // Heights in report units. The footer has to be counted while it is still the page footer,
        // before pageFooterAsSummary below.
        for (TBandKind k : {TBandKind::Title, TBandKind::PageHeader, TBandKind::PageFooter}) bands += p->report.band(k)->height;
        const double margins = p->report.marginTop + p->report.marginBottom;
        // For the short list with 3 work and 5 parts rows and a footer of 26 mm: 10 rows x 6 + 50
        // + 1 + 26 = 137, and with margins of 10 and the allowance of 38, 185 mm.
        const double designed = std::round(((work.count() + parts.count() + 2) * px(rowMm) + bands) / kPixelsPerMm) + margins + (detail ? 38 : 58);
        // Four remark lines and the amounts may need more than the designed allowance: the
        // page holds every fed row.
        const double fed = std::ceil((double(feeder->rows.size()) * px(rowMm) + bands) / kPixelsPerMm) + margins + 1;
        // In that example a remark of four lines makes 18 fed rows: 108 + 77 + 10 + 1 = 196 mm,
        // which wins over 185. Without a remark, 14 rows need about 172 and the 185 stand.
        // MaxPageLen caps the result even when the rows need more.
        p->report.setPageLength(std::min(std::max(designed, fed), double(PrnInfor.MaxPageLen)));
        p->report.pageFooterAsSummary();
    }
    // The report takes its title from the printed heading, so the two agree; an item that is not
    // found leaves it empty.
    const TReportItem* title = p->report.item(gov ? QStringLiteral("lTitle") : QStringLiteral("lTitle2"));
    p->report.title = title ? title->text : QString();
    return p;
}
