// The repair order and vehicle order layouts: each a description of bands, ruled cells, fields
// and row columns on the report engine, filled from the order of the current unit.
#include "repair/repair_prints.h"

#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"
#include "printing/print_services.h"
#include "repair/repair_orders.h"
#include "repair/repair_print_cells.h"

#include "common/button_edit.h"
#include "common/value_format.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextEdit>
#include <cmath>

namespace {
// Bands are given their height in pixels, while the cells inside them are placed in millimetres;
// this converts the former.
double px(double mm) { return TMmBand::px(mm); }

// The order's row, the unit's particulars and the service rows.
struct OrderData {
    // Either record stays empty when its row was not found. QSqlRecord then returns an invalid
    // value for a name, and the layout is still drawn with its captions.
    QSqlRecord order, unit;
    QString text(const char* field) const { return DisplayText(order.value(QLatin1String(field))); }
    QString unitText(const char* field) const { return DisplayText(unit.value(QLatin1String(field))).trimmed(); }
    // The report date and the time of entry.
    QString arrival() const {
        // The day comes from the report date and the time from the entry stamp. A report date
        // shown as 2024-03-05 with an entry at 14:20:33 gives "2024-03-05 14:20"; without a valid
        // entry stamp only the day is printed.
        const QDateTime input = order.value(QStringLiteral("Input_Date")).toDateTime();
        return text("UpCar_Date").left(10) + (input.isValid() ? input.toString(QStringLiteral(" HH:mm")) : QString());
    }
    // The unit is appended as given, so any space before it has to be in the caller's text.
    QString km(const char* unitText) const {
        return FormatQty(order.value(QStringLiteral("Car_KM"))) + QLatin1String(unitText);
    }
};

// The conditions are appended to the caller's text, so `sql` must already have a where clause,
// must not end in an order by, and must hold no placeholders of its own. False means a failed
// query; an order that does not exist still returns true, with an empty record.
bool readOrder(const QString& sql, const QString& fixNo, OrderData& d) {
    const QString unit = DBVarObj->CurComUnitID;
    try {
        QSqlQuery q = SqlExec(MainDatabase(), sql + QStringLiteral(" and Fix_No=? and ComUnit_ID=? "), {fixNo, unit});
        if (q.next()) d.order = q.record();
        QSqlQuery u = SqlExec(MainDatabase(), QStringLiteral("select * from cComUnit where ComUnit_ID=?"), {unit});
        if (u.next()) d.unit = u.record();
    } catch (const SqlError& e) {
        // The error is shown to the user here, so callers only have to give up and return null.
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

// The order's service rows (only those given out when `outside`), bound to the print.
bool readLines(TRepairPrint& p, const QString& fixNo, bool outside) {
    try {
        // Sorted by RowNo, the grid order of the saved rows. The filter for outside work is a
        // fixed text; only unit and number are bound.
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select a.* from V_bCarSubFix a where a.ComUnit_ID=? and a.Fix_No=? ") +
                                  (outside ? QStringLiteral(" and a.IsConSign='Y' ") : QString()) + QStringLiteral(" order by a.RowNo"),
                              {DBVarObj->CurComUnitID, fixNo});
        p.rows.fill(q);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    // The report keeps a pointer to the rows of the same TRepairPrint. The print lives on the heap
    // behind a unique_ptr, so handing it on does not move the rows.
    p.report.rows = &p.rows;
    return true;
}

// A detail column: its caption, width and what the row shows.
struct Column {
    // The plain name belongs to the value cell, and the prefixes h, l and f make the names of its
    // header frame, caption and row frame. Names therefore have to be unique within one layout;
    // outWork also finds cells by them.
    const char* name;
    const char* caption;
    double mm;
    const char* field;   // empty: the row number
    int align = TMmBand::kLeft;
    bool fee = false;
};
// Lays the same columns into two bands, captions above and values below, with one running left
// edge so that the rules meet. The cells hold no text yet: each gets a function that fetches the
// current row's value when it is printed. The rows may be empty, but `p` must outlive the
// printing, since the functions point into it.
void detailColumns(TRepairPrint& p, double headTop, const std::vector<Column>& columns, double rowMm, bool withFee) {
    TReportBand& head = p.report.addBand(TBandKind::ColumnHeader, px(7));
    TReportBand& detail = p.report.addBand(TBandKind::Detail, px(rowMm));
    TMmBand h{head}, d{detail};
    Q_UNUSED(headTop);
    double left = 0;
    for (const Column& c : columns) {
        // Skipped before the left edge moves on, so later columns close the gap. The caller has to
        // widen another column by the same amount to keep the table's full width.
        if (c.fee && !withFee) continue;
        const QString name = QString::fromLatin1(c.name);
        h.frame(QStringLiteral("h") + name, left, 0, c.mm, 7);
        RepairText(h, QStringLiteral("l") + name, QString::fromUtf8(c.caption), left, 0, c.mm, 7, 10.5, TMmBand::kCentre);
        d.frame(QStringLiteral("f") + name, left, 0, c.mm, rowMm);
        // The text is set in by 1 mm on each side, so that it does not touch the frame.
        TReportItem& cell = RepairText(d, name, QString(), left + 1, 0, c.mm - 2, rowMm, 10, c.align);
        TRowSet* rows = &p.rows;
        if (!*c.field) {
            // Counts the printed rows, not RowNo: saved rows 1, 3 and 7 print as 1, 2 and 3.
            cell.onPrint = [rows](QString& t) { t = QString::number(rows->position() + 1); };
        } else {
            // A copy is captured because the column list is gone by the time the cell is printed.
            const QString field = QString::fromLatin1(c.field);
            // Both branches are wrapped in std::function because two lambdas have different types
            // and could not share one conditional expression. Fees are formatted as amounts, other
            // fields as plain text.
            cell.onPrint = c.fee ? std::function<void(QString&)>([rows, field](QString& t) { t = FormatAmt(rows->value(field)); })
                                 : std::function<void(QString&)>([rows, field](QString& t) { t = rows->text(field); });
        }
        left += c.mm;
    }
}

// "维修费合计：" with the sum of the order's fees in figures and capitals.
QString workFeeLine(const QString& fixNo) {
    // Summed by the database over all rows of the order, not over the cells printed. The join is
    // needed to get from Fix_No to the rows, which are tied to the order by Fix_ID; coalesce turns
    // an order without rows into 0.
    const double sum = SqlValue(QStringLiteral("select coalesce(sum(a.Work_Fee),0) from bCarSubFix a join bCarFix b on "
                                                      "b.Fix_ID=a.Fix_ID and b.ComUnit_ID=a.ComUnit_ID where b.ComUnit_ID=? and b.Fix_No=?"),
                                       {DBVarObj->CurComUnitID, fixNo})
                           .toDouble();
    return QStringLiteral("维修费合计：") + FormatAmtSep(sum) + QStringLiteral(" 大写：") + AmountToCapital(sum);
}

// Continuous paper: the page as long as its bands and rows, at most the longest page.
void continuousLength(TRepairPrint& p, int rows) {
    // Has to be the last step of a layout, once all bands are added and the tail is fitted, since
    // it adds up their final heights. For the entrust layout with 3 rows: 66 + 7 + 46 for the
    // fixed bands and 4 × 8 for the rows give 151 mm; margins of 15 and the extra 8 make a page of
    // 174 mm.
    double pixels = 0;
    // A layout need not have every kind of band; those it lacks add nothing.
    for (TBandKind k : {TBandKind::Title, TBandKind::PageHeader, TBandKind::ColumnHeader, TBandKind::PageFooter, TBandKind::Summary})
        if (const TReportBand* b = p.report.band(k)) pixels += b->height;
    // One row more than there are is allowed for.
    if (const TReportBand* d = p.report.band(TBandKind::Detail)) pixels += (rows + 1) * d->height;
    const double length = p.report.marginTop + p.report.marginBottom + std::round(pixels / kPixelsPerMm) + 8;
    // Beyond the limit the length stays at the maximum instead of growing with the rows.
    p.report.setPageLength(std::min(length, double(PrnInfor.MaxPageLen)));
    p.report.pageFooterAsSummary();
}

std::unique_ptr<TRepairPrint> newPrint(const char* name, double widthMm, double lengthMm, double top, double bottom, double left,
                                       double right) {
    // The margins come in the order top, bottom, left, right. What is left of the paper's width is
    // the width the cell rows must fill: 210 - 10 - 10 = 190 for the first two layouts, 210 - 10 -
    // 6 = 194 for the third and 220 - 8 - 8 = 204 for the outside work sheet.
    auto p = std::make_unique<TRepairPrint>();
    p->report.name = QLatin1String(name);
    p->report.setCustomPaper(widthMm, lengthMm);
    p->report.marginTop = top, p->report.marginBottom = bottom, p->report.marginLeft = left, p->report.marginRight = right;
    return p;
}

// The unit's lines under a title: address, telephones and the rest, each with its caption.
void unitLines(TMmBand& band, const OrderData& d, double top, std::initializer_list<std::pair<const char*, const char*>> lines) {
    // Three texts of 63 mm fit on a line: after the third, left is 189, past 180, and the next
    // starts at the left edge 6 mm lower. Five lines from top 10 thus stand at 10 and 16 and end
    // at 22, which the caller must keep free.
    double left = 0;
    for (const auto& [caption, field] : lines) {
        RepairText(band, QStringLiteral("lUnit_") + QLatin1String(field), QString::fromUtf8(caption) + d.unitText(field), left, top, 63, 6, 9.5);
        left += 63;
        if (left > 180) left = 0, top += 6;
    }
}

// ---------------------------------------------------------------- 样式一(报修单)
std::unique_ptr<TRepairPrint> orderForm(const OrderData& d, const QString& fixNo, const TFixPrintOptions& o) {
    // Draws everything into one title band and binds no rows; the services are listed as text in a
    // box instead of a table.
    auto p = newPrint("QuickRepFix", 210, 297, 5, 10, 10, 10);
    // One page: the head and the ruled grid below it in one band.
    TMmBand head{p->report.addBand(TBandKind::Title, px(174))};
    RepairText(head, QStringLiteral("lTitle"), DBVarObj->CurComUnitName + o.title, 0, 0, 190, 11, 22, TMmBand::kCentre);
    RepairText(head, QStringLiteral("lFix_No"), QStringLiteral("报修单号：") + d.text("Fix_No"), 0, 15, 95, 7);
    RepairText(head, QStringLiteral("lUpCar_Date1"), QStringLiteral("报修时间：") + d.arrival(), 100, 15, 90, 7);
    TMmBand& grid = head;
    // The rows below are placed relative to this, so the grid can be moved as a whole.
    // RepairCellRow builds item names from the top, so two rows in one band must not share it.
    constexpr double g = 24;   // the grid's top
    // Caption and value widths of each row add up to the full 190 mm, here 25 + 100 + 25 + 40.
    // Changing one width means taking the difference from another.
    RepairCellRow(grid, g + 0, 10, {{"报修单位", d.text("CarCom_Name"), 25, 100}, {"联系人", d.text("GetCar_Man"), 25, 40}}, 12);
    RepairCellRow(grid, g + 10, 10, {{"进厂日期", d.text("GoCar_Date").left(10), 25, 38}, {"车    型", d.text("Car_Type"), 22, 40},
                           {"车牌照", d.text("Car_No"), 25, 40}}, 12);
    RepairCellRow(grid, g + 20, 10, {{"车 颜 色", d.text("Car_Color"), 25, 38}, {"联系电话", d.text("Tel"), 22, 40},
                           {"手  机", d.text("Mobile"), 25, 40}}, 12);
    QStringList items;
    // When the names cannot be read, the list stays empty and the form is still printed, with a
    // blank box for the services. Rows whose code has no name are left out.
    try {
        for (const QVariantList& r : SqlRows(MainDatabase(),
                                             QStringLiteral("select Material_Name from V_bCarSubFix where ComUnit_ID=? and Fix_No=? order by RowNo"),
                                             {DBVarObj->CurComUnitID, fixNo}))
            if (!r.value(0).toString().trimmed().isEmpty()) items << r.value(0).toString().trimmed();
    } catch (const SqlError&) {
    }
    grid.frame(QStringLiteral("frameItems"), 0, g + 30, 25, 60);
    RepairText(grid, QStringLiteral("lItemsCaption"), QStringLiteral("报\n修\n项\n目"), 0, g + 30, 25, 60, 12, TMmBand::kCentre);
    grid.frame(QStringLiteral("frameItemText"), 25, g + 30, 165, 60);
    TReportItem& list = RepairText(grid, QStringLiteral("QRRichTextFix_Item"), items.join('\n'), 27, g + 31, 161, 58, 11);
    // One service a line, aligned to the top left, so the list starts at the head of the box and
    // runs down.
    list.kind = TReportItem::RichText;
    list.align = 0x0001 | 0x0020;
    RepairCellRow(grid, g + 90, 10, {{"接待员", d.text("Recept_Man"), 20, 27}, {"检验员", d.text("Check_Man"), 20, 27},
                           {"取车日期", d.text("GetCar_Date").left(10), 22, 29}, {"客户签字", QString(), 22, 23}}, 12);
    RepairCellRow(grid, g + 100, 10, {{"备  注", d.text("Remark"), 25, 165}}, 12);
    unitLines(grid, d, g + 112, {{"地址：", "Post_Addr"}, {"电话：", "Tel"}, {"手机：", "Mobile"}});
    // Kept by reference because its height is settled only after the brand line has been added.
    TReportItem& tail = RepairText(grid, QStringLiteral("lTail1"), o.tail, 0, g + 122, 190, 18, 10);
    RepairText(grid, QStringLiteral("lWWW"), BrandLabel, 0, g + 142, 190, 5, 9);
    // The tail covers 146 to 164 mm of the band and the brand line starts at 166. A longer tail
    // pushes that line down and makes the band taller, which works only for items already in the
    // band.
    FitRepairText(grid.band, tail);
    // Tells the report that there is no row to fetch, as the head holds the whole form.
    p->report.needData = [] { return false; };
    // No rows to count: with a tail that fits its box the page is 174 + 15 + 8 = 197 mm long.
    if (o.continuous) continuousLength(*p, 0);
    p->report.title = DBVarObj->CurComUnitName + o.title;
    return p;
}

// ---------------------------------------------------------------- 样式二(维修委托书)
std::unique_ptr<TRepairPrint> entrust(const OrderData& d, const QString& fixNo, const TFixPrintOptions& o) {
    auto p = newPrint("QuickRepWTS", 210, 297, 5, 10, 10, 10);
    // Read first, so a failed query ends the layout before anything is drawn. The error has been
    // shown by then.
    if (!readLines(*p, fixNo, false)) return nullptr;
    // The height equals the end of the last cell row, 57 + 9. Another row needs a taller band as
    // well.
    TMmBand head{p->report.addBand(TBandKind::Title, px(66))};
    RepairText(head, QStringLiteral("lTitle1"), DBVarObj->CurComUnitName + o.title, 0, 0, 190, 9, 18, TMmBand::kCentre);
    // Five entries take two lines and end at 22 mm, just above the numbers at 23.
    unitLines(head, d, 10, {{"地址：", "Post_Addr"}, {"电话：", "Tel"}, {"传真：", "Fax"}, {"网址：", "Web_Addr"}, {"E-mail：", "E_Mail"}});
    RepairText(head, QStringLiteral("lFixYear_No"), QStringLiteral("年累计号：") + d.text("FixYear_No"), 0, 23, 60, 6);
    RepairText(head, QStringLiteral("lFix_No1"), QStringLiteral("委托单号：") + d.text("Fix_No"), 62, 23, 64, 6);
    RepairText(head, QStringLiteral("lUpCar_Date"), QStringLiteral("报修时间：") + d.arrival(), 128, 23, 62, 6);
    RepairCellRow(head, 30, 9, {{"客户名称", d.text("CarCom_Name"), 22, 73}, {"车 牌 号", d.text("Car_No"), 22, 73}});
    RepairCellRow(head, 39, 9, {{"地   址", d.text("Post_Addr"), 22, 73}, {"车    型", d.text("Car_Type"), 22, 73}});
    RepairCellRow(head, 48, 9, {{"联 系 人", d.text("GetCar_Man"), 22, 25}, {"联系电话", d.text("Tel"), 22, 26},
                          {"行驶里程", d.km("KM"), 22, 73}});
    RepairCellRow(head, 57, 9, {{"手    机", d.text("Mobile"), 22, 25}, {"施工人员", d.text("Work_Man"), 22, 26},
                          {"车间派工", d.text("Send_Man"), 22, 73}});
    // The remark column takes over the 24 mm of the fee column when fees are not printed: 12 + 40
    // + 50 + 22 + 24 + 42 and 12 + 40 + 50 + 22 + 66 both give 190.
    detailColumns(*p, 0,
                  {{"lxh1", "序号", 12, ""}, {"cName", "维修项目", 40, "Material_Name"}, {"cWork", "施工内容", 50, "Work_Item"},
                   {"cFixMan", "维修人", 22, "Fix_Man"}, {"QRDBText16", "维修费", 24, "Work_Fee", TMmBand::kRight, true},
                   {"QRDBText15", "备注/交车时间", o.workFee ? 42.0 : 66.0, "Remark"}},
                  8, o.workFee);
    TMmBand foot{p->report.addBand(TBandKind::PageFooter, px(46))};
    // Without fees the item stays in place but empty, and the sum is not even queried.
    RepairText(foot, QStringLiteral("lWork_FeeSum"), o.workFee ? workFeeLine(fixNo) : QString(), 0, 1, 190, 7, 10.5);
    RepairText(foot, QStringLiteral("lSigns"), QStringLiteral("制单人员签字：        月   日    车间检验签字：        月   日    业务验收签字：        月   日"), 0, 9, 190, 7, 10);
    RepairText(foot, QStringLiteral("lUserSign"), QStringLiteral("用户签字："), 0, 17, 190, 7, 10.5);
    TReportItem& tail = RepairText(foot, QStringLiteral("lTail2"), o.tail, 0, 24, 190, 15, 9.5);
    RepairText(foot, QStringLiteral("lWWW2"), BrandLabel, 0, 40, 190, 5, 9);
    // Called after the brand line at 40 mm is in the band, so a long tail moves it down instead of
    // printing over it.
    FitRepairText(foot.band, tail);
    // Follows the fitting, which may have made the footer taller.
    if (o.continuous) continuousLength(*p, p->rows.count());
    p->report.title = DBVarObj->CurComUnitName + o.title;
    return p;
}

// ---------------------------------------------------------------- 样式三(机动车 / 卡车维修委托书)
std::unique_ptr<TRepairPrint> entrustForm(const OrderData& d, const QString& fixNo, const TFixPrintOptions& o) {
    // The client type's name decides between the two variants: any name containing 大车 gets the
    // truck form, every other one the car form, which adds the accessories and the inner and outer
    // look.
    const bool truck = d.text("ClientType_Name").contains(QStringLiteral("大车"));
    auto p = newPrint(truck ? "QuickRepWTS_D" : "QuickRepWTS_X", 210, 297, 5, 10, 10, 6);
    if (!readLines(*p, fixNo, false)) return nullptr;
    // This layout has fixed titles and does not use the title from the print options.
    const QString title = DBVarObj->CurComUnitName + (truck ? QStringLiteral("(卡车维修委托书)") : QStringLiteral("(机动车维修委托书)"));
    // Each variant ends with its lowest box: the truck's remark at 69 + 17 = 86, the car's
    // accessories at 78 + 64 = 142.
    TMmBand head{p->report.addBand(TBandKind::Title, px(truck ? 86 : 142))};
    RepairText(head, truck ? QStringLiteral("lTitle") : QStringLiteral("lTitle1"), title, 0, 0, 194, 9, 16, TMmBand::kCentre, true);
    // The copies, down the right margin beside the order's cells.
    RepairText(head, QStringLiteral("lCopies"), QStringLiteral("白\n联\n财\n务\n \n粉\n联\n车\n间\n \n蓝\n联\n收\n银\n \n黄\n联\n用\n户"), 194.5, 24,
               5, 61, 7, TMmBand::kCentre);
    unitLines(head, d, 10, {{"地址：", "Post_Addr"}, {"电话：", "Tel"}, {"传真：", "Fax"}});
    RepairText(head, QStringLiteral("lUpCar_Date"), QStringLiteral("报修时间：") + d.arrival(), 0, 17, 90, 6);
    // The truck form shows this date in its cells further down instead.
    if (!truck) RepairText(head, QStringLiteral("lGoCar_Date1"), QStringLiteral("进厂日期：") + d.text("GoCar_Date").left(10), 100, 17, 90, 6);
    // The cell rows here are 194 mm wide, as 22 + 75 + 22 + 75, and the strip of copies stands
    // just outside them.
    RepairCellRow(head, 24, 9, {{"客户名称", d.text("SendCar_Man"), 22, 75}, {"业务单号", d.text("Fix_No"), 22, 75}});
    RepairCellRow(head, 33, 9, {{"地   址", d.text("Post_Addr"), 22, 75}, {"车牌号码", d.text("Car_No"), 22, 75}});
    RepairCellRow(head, 42, 9, {{"联系电话", d.text("Tel"), 22, 75}, {"车    型", d.text("Car_Type"), 22, 75}});
    if (truck) {
        RepairCellRow(head, 51, 9, {{"联 系 人", d.text("GetCar_Man"), 22, 26}, {"行驶里程", d.km("  KM"), 22, 27},
                              {"维修方式", d.text("FixMode_Name"), 22, 75}});
        RepairCellRow(head, 60, 9, {{"进厂日期", d.text("GoCar_Date").left(10), 22, 26}, {"回厂日期", d.text("Return_Date").left(10), 22, 27},
                              {"车间派工", d.text("Send_Man"), 22, 26}, {"施工人员", d.text("Work_Man"), 22, 27}});
        // Drawn by hand rather than by RepairCellRow, to give the remark a taller box below the
        // last row.
        head.frame(QStringLiteral("frameRemarkCaption"), 0, 69, 22, 17);
        RepairText(head, QStringLiteral("lRemarkCaption"), QStringLiteral("备        注"), 0, 69, 22, 17, 10.5, TMmBand::kCentre);
        head.frame(QStringLiteral("frameRemark"), 22, 69, 172, 17);
        RepairText(head, QStringLiteral("lRemark"), d.text("Remark"), 24, 69, 168, 17);
    } else {
        RepairCellRow(head, 51, 9, {{"联 系 人", d.text("GetCar_Man"), 22, 26}, {"行驶里程", d.km("KM"), 22, 27},
                              {"颜    色", d.text("Car_Color"), 22, 75}});
        RepairCellRow(head, 60, 9, {{"维修方式", d.text("FixMode_Name"), 22, 26}, {"车间派工", d.text("Send_Man"), 22, 27},
                              {"施工人员", d.text("Work_Man"), 22, 75}});
        RepairCellRow(head, 69, 9, {{"发动机号", d.text("Engine_No"), 22, 26}, {"V I N 号", d.text("VIN_No"), 22, 27},
                              {"存    油", d.text("Live_Oil"), 22, 75}});
        // The accessories: "O" for each found in the car, "X" for the others.
        head.frame(QStringLiteral("frameSlave"), 0, 78, 14, 64);
        RepairText(head, QStringLiteral("lSlaveCaption"), QStringLiteral("随\n车\n附\n件"), 0, 78, 14, 64, 11, TMmBand::kCentre);
        RepairText(head, QStringLiteral("lLegend"), QStringLiteral("无 X        损 O"), 16, 78, 60, 6, 9.5);
        const QString follow = d.text("FollowSlave");
        const QStringList& names = AccessoryNames();
        for (int i = 0; i < names.size(); ++i) {
            const double left = 16 + (i % 4) * 26, top = 85 + (i / 4) * 6;
            RepairText(head, QStringLiteral("lName%1").arg(i + 1), names[i], left, top, 19, 6, 9.5);
            // The list counts from 0 and the marks from 1, hence i + 1. A saved text shorter than
            // the list gives "X" for the names it does not reach.
            RepairText(head, QStringLiteral("lCheckBox%1").arg(i + 1), AccessoryTicked(follow, i + 1) ? QStringLiteral("O") : QStringLiteral("X"), left + 19, top, 6, 6, 9.5, TMmBand::kCentre, true);
        }
        head.frame(QStringLiteral("frameInner"), 122, 78, 72, 64);
        RepairText(head, QStringLiteral("lInnerCaption"), QStringLiteral("内外观："), 124, 79, 68, 6);
        RepairText(head, QStringLiteral("lInnerFace"), d.text("InnerFace"), 124, 86, 68, 54, 10);
    }
    // Without fees the remark grows from 40 to 64 mm, so the table keeps its 194 mm.
    detailColumns(*p, 0,
                  {{"lxh", "序号", 12, ""}, {"cName", "维修项目", 42, "Material_Name"}, {"cWork", "施工内容", 54, "Work_Item"},
                   {"cFixMan", "维修人", 22, "Fix_Man"}, {"cWorkFee", "维修费", 24, "Work_Fee", TMmBand::kRight, true},
                   {"cRemark", "备注", o.workFee ? 40.0 : 64.0, "Remark"}},
                  8, o.workFee);
    TMmBand foot{p->report.addBand(TBandKind::PageFooter, px(54))};
    RepairText(foot, QStringLiteral("lWorkFeeSum"), o.workFee ? workFeeLine(fixNo) : QString(), 0, 1, 194, 7, 10.5);
    RepairText(foot, QStringLiteral("lSigns1"), QStringLiteral("制单人员签字：        月   日      车间接单签字：        月   日"), 0, 9, 194, 6, 10);
    RepairText(foot, QStringLiteral("lSigns2"), QStringLiteral("车间检验签字：        月   日      业务验收签字：        月   日"), 0, 16, 194, 6, 10);
    RepairText(foot, QStringLiteral("lOutSheets"), QStringLiteral("出库材料单号：                                        张"), 0, 23, 194, 6, 10);
    RepairText(foot, QStringLiteral("lUserSign"), QStringLiteral("用户签字："), 0, 30, 194, 7, 14, TMmBand::kLeft, true);
    TReportItem& tail = RepairText(foot, QStringLiteral("lTail3"), o.tail, 0, 38, 194, 12, 9.5, TMmBand::kLeft, true);
    RepairText(foot, QStringLiteral("lWWW1"), BrandLabel, 0, 50, 194, 4, 9);
    // The brand line starts at 50 mm, exactly where the tail's box of 38 + 12 ends. FitRepairText
    // counts an item at that edge as standing below, so it moves along.
    FitRepairText(foot.band, tail);
    if (o.continuous) continuousLength(*p, p->rows.count());
    p->report.title = title;
    return p;
}

// ---------------------------------------------------------------- 外出委托施工单
std::unique_ptr<TRepairPrint> outWork(const OrderData& d, const QString& fixNo, const TFixPrintOptions& o) {
    // A small sheet of its own size. The paper name set next is handed to the preview with the
    // report.
    auto p = newPrint("QuickRepSGD", 220, 140, 5, 5, 8, 8);
    p->paper = QStringLiteral("自定义");
    // Only rows marked as given out are read, so an order without any prints an empty table.
    if (!readLines(*p, fixNo, true)) return nullptr;
    TMmBand head{p->report.addBand(TBandKind::Title, px(38))};
    RepairText(head, QStringLiteral("lTitle2"), o.title, 0, 0, 204, 8, 16, TMmBand::kCentre, true);
    RepairText(head, QStringLiteral("lCaption"), QStringLiteral("外出委托施工单"), 0, 8, 204, 7, 15, TMmBand::kCentre);
    RepairText(head, QStringLiteral("lUpCar_Date2"), QStringLiteral("施工日期：") + d.text("UpCar_Date").left(10), 0, 15, 100, 5);
    RepairText(head, QStringLiteral("lFix_No2"), QStringLiteral("施工单号：") + d.text("Fix_No"), 104, 15, 100, 5);
    // Three equal pairs of 20 + 48 fill the 204 mm between the margins.
    RepairCellRow(head, 21, 8, {{"报修单位", d.text("SendCar_Man"), 20, 48}, {"车牌号码", d.text("Car_No"), 20, 48}, {"车    型", d.text("Car_Type"), 20, 48}});
    RepairCellRow(head, 29, 8, {{"联系电话", d.text("Tel"), 20, 48}, {"报修地址", d.text("Post_Addr"), 20, 116}});
    // The last three columns name a field only because an empty one would print the row number;
    // their text is cleared afterwards. No column is marked as a fee, so the final true drops
    // nothing.
    detailColumns(*p, 0,
                  {{"QRLabel2", "序号", 14, ""}, {"cName", "加工项目", 60, "Material_Name"}, {"cFixMan", "维修工", 30, "Fix_Man"},
                   {"cNum", "数量", 25, "IsConSign"}, {"cAmt", "结算金额", 35, "IsConSign"}, {"cRemark", "备注", 40, "IsConSign"}},
                  7, true);
    // 数量, 结算金额 and 备注 are left for the outside workshop to write in.
    for (const char* blank : {"cNum", "cAmt", "cRemark"}) p->report.at(QLatin1String(blank)).onPrint = [](QString& t) { t.clear(); };
    TMmBand foot{p->report.addBand(TBandKind::PageFooter, px(20))};
    // The widths follow the table above: 74 covers number and service, 55 the repairman and
    // quantity, 75 the amount and remark. The second cell has no caption width and adds just an
    // empty box.
    RepairCellRow(foot, 0, 7, {{"合计金额", QString(), 74, 55}, {"", QString(), 0, 75}});
    RepairText(foot, QStringLiteral("lSigns"), QStringLiteral("制单员：            维修工：            施工方签字：            主管：            核准："), 0, 9, 204, 6, 10);
    RepairText(foot, QStringLiteral("lWWW2"), BrandLabel, 0, 15, 204, 4, 9);
    if (o.continuous) continuousLength(*p, p->rows.count());
    p->report.title = QStringLiteral("外出委托施工单");
    return p;
}
}  // namespace

// Without a print dialog the defaults of TFixPrintOptions are returned, so callers need no check
// of their own.
TFixPrintOptions FixPrintOptionsFromDialog() {
    TFixPrintOptions o;
    if (!BeginPrint_F) return o;
    o.title = BeginPrint_F->eTitleCarFix->text();
    o.tail = BeginPrint_F->eTail->toPlainText();
    // A box that is not on show does not count, even when ticked. In Qt a widget in a hidden
    // window is not visible either, so the options have to be read while the dialog is still open.
    o.workFee = BeginPrint_F->cbPrnWorkFee->isVisible() && BeginPrint_F->cbPrnWorkFee->isChecked();
    o.continuous = BeginPrint_F->cbLinkPage->isChecked();
    return o;
}

// Checks the right to print, reads the order and hands it to the layout of the chosen style. Null
// means that there is nothing to print: the right is missing, a query failed, or the style is
// unknown.
std::unique_ptr<TRepairPrint> BuildRepairOrderPrint(TFixStyle style, const QString& sql, const QString& fixNo,
                                                    const TFixPrintOptions& options) {
    if (!DBVarObj->CheckPower(QStringLiteral("BW"))) return nullptr;
    OrderData d;
    // An empty `sql` means the plain view. Its "where 1=1" is there for readOrder, which goes on
    // with "and".
    const QString base = sql.trimmed().isEmpty() ? QStringLiteral(" select * from V_bCarFix where 1=1 ") : sql;
    if (!readOrder(base, fixNo, d)) return nullptr;
    switch (style) {
    case TFixStyle::Order: return orderForm(d, fixNo, options);
    case TFixStyle::Entrust: return entrust(d, fixNo, options);
    case TFixStyle::EntrustForm: return entrustForm(d, fixNo, options);
    case TFixStyle::OutWork: return outWork(d, fixNo, options);
    }
    return nullptr;
}

// Takes over the print and accepts null, so the result of BuildRepairOrderPrint can be passed
// straight in.
void OutputRepairPrint(std::unique_ptr<TRepairPrint> print) {
    if (!print) return;
    // Comes before the report is run or previewed, because the margins have to be set when the
    // pages are laid out.
    ApplyPageMargins(print->report);
    // With direct printing the pages are built, kept and sent to the printer without a preview.
    if (DBVarObj->PrintDirect) {
        TPageStore pages = print->report.run();
        KeepBillPages(pages);
        PrintPages(pages);
        return;
    }
    // The report and the rows its cells read are destroyed with `print` when this function
    // returns.
    PreviewBill(print->report, print->paper);
}

namespace {
// The initialiser runs when the program loads and registers the command as a side effect; the
// constant only gives it a place to run. Callers reach the print by name, so the name and the
// parameter types have to match theirs.
const bool registered = [] {
    // The print dialog's styles of 报修单, by their place in its list.
    RegisterCommand<void(const QString&, const QString&, int)>(
        QStringLiteral("PrintCarFix"), [](const QString& sql, const QString& fixNo, int style) {
            // Tested before the cast, so that only 0 to 3 become a TFixStyle. The order of the
            // enum and of the dialog's list must stay the same.
            if (style < 0 || style > 3) return;
            OutputRepairPrint(BuildRepairOrderPrint(TFixStyle(style), sql, fixNo, FixPrintOptionsFromDialog()));
        });
    return true;
}();
}  // namespace
