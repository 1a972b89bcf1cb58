// The sales summary sheet and the consumption ticket as single bands of labels.
#include "layouts/ticket_forms.h"

#include "common/value_format.h"

#include <algorithm>
#include <utility>

namespace {
// Decodes the literal as UTF-8, so the Chinese captions come out right only while the compiler
// emits the literals in UTF-8.
QString u(const char* s) { return QString::fromUtf8(s); }
// Qt alignment bits: 0x0080 centres vertically, and it is joined with horizontal centring or right
// alignment.
constexpr int kCentre = 0x0004 | 0x0080, kRight = 0x0002 | 0x0080;
}  // namespace

// --- 销售汇总单: 93 × 58.47 mm

TSaleSummaryForm::TSaleSummaryForm(const QString& unitName, const QString& brand) : TRowForm(QStringLiteral("QuickRepOut_SaleSum"), 170) {
    report.setCustomPaper(93, 58.47);
    report.marginTop = 7, report.marginBottom = 5, report.marginLeft = 11, report.marginRight = 10;
    report.title = unitName + u("销售汇总单");
    const struct {
        int index;
        double top;
        double size;
    } cells[] = {{1, 0, 12}, {2, 26, 9}, {3, 44, 9}, {4, 62, 9}, {5, 80, 9}, {6, 104, 9}, {7, 140, 7}};
    // The cells are created here with their places and sizes; fill() later writes just the texts
    // of cells 2 to 5, so it must run before the sheet prints.
    for (const auto& c : cells) addCell(c.index, 0, c.top, c.size, QStringLiteral("宋体"));
    cell(1).align = kCentre, cell(1).bold = true, cell(1).text = report.title;
    cell(6).text = u("付款人：");
    cell(7).text = brand;
    fitCells(271);
    // The exchange returns the old flag and sets it: the first call gives true and prints the one
    // band, later calls give false and end the report. The lambda holds this, so the form must
    // stay in place while its report is in use.
    report.needData = [this] { return !std::exchange(printed_, true); };
}

void TSaleSummaryForm::fill() {
    // Without rows the captions still print, with empty texts and a zero amount and quantity.
    const bool any = rows.count() > 0;
    const auto t = [&](const char* f) { return any ? rows.text(0, QString::fromLatin1(f)) : QString(); };
    cell(2).text = u("销售日期：") + t("PerOut_Date");
    cell(3).text = u("客户名称：") + t("Client_Name");
    cell(4).text = u("销售金额：") + FormatAmtSep(any ? rows.value(0, QStringLiteral("CurOut_Amt")) : QVariant(0));
    cell(5).text = u("数量总计：") + FormatQty(any ? rows.value(0, QStringLiteral("PerOut_Num")) : QVariant(0));
}

// --- 样式十七(消费单): 55 mm wide, as long as its lines

namespace {
// The design's captions: lefts and widths in pixels of the 55-mm paper.
constexpr double kNameLeft = 4, kPriceLeft = 104, kQtyLeft = 150, kCaptionWidth = 36, kLine = 13;
}  // namespace

TConsumeTicketForm::TConsumeTicketForm(const TConsumeTicket& ticket) : TRowForm(QStringLiteral("QuickRepXFD"), 238), ticket_(ticket) {
    // The length of 76 is provisional; BuildXFD replaces it once the lines are known.
    report.setCustomPaper(55, 76);
    report.marginTop = 3, report.marginBottom = 3, report.marginLeft = 2, report.marginRight = 2;
    report.title = ticket.title;
    report.needData = [this] { return !std::exchange(printed_, true); };
}

// Adds a label under the next free cell number. Its width is cut to what remains of the printable
// width: a label at 4 asked to be the full width comes out 4 narrower, and one starting past the
// edge gets 0. The width passed in must not be negative, as std::clamp needs its upper bound at or
// above the lower.
TReportItem& TConsumeTicketForm::label(double left, double top, double width, const QString& text, int align) {
    TReportItem& l = addCell(next_++, left, top, 8, QStringLiteral("宋体"));
    // No text reaches past the printable width.
    l.width = std::clamp(report.printableWidth() - left, 0.0, width), l.text = text, l.align = align;
    return l;
}

// Needs the rows loaded beforehand, and runs once per form: the labels are added, not replaced, so
// a second call would lay another set over the first.
void TConsumeTicketForm::BuildXFD(const QString& billNo) {
    const double width = report.printableWidth();
    const bool any = rows.count() > 0;
    const auto first = [&](const char* f) { return any ? rows.text(0, QString::fromLatin1(f)) : QString(); };
    TReportItem& title = label(0, 0, width, ticket_.title, kCentre);
    title.size = 12, title.bold = true, title.height = 20;
    addLine(0, 22, width, 22);
    addLine(0, 24, width, 24);
    label(kNameLeft, 28, width, u("流水号:") + billNo);
    label(kNameLeft, 41, width, u("客户:") + first("Client_Name"));
    label(kNameLeft, 54, 96, u("卡号:") + first("Leaguer_Card"));
    label(100, 54, width - 100, u("余额:") + ticket_.balance);
    label(kNameLeft, 67, width, u("医生:") + first("Co_Seller"));
    label(kNameLeft, 80, width, u("服务费用"));
    const auto heads = [&](double top) {
        label(kNameLeft, top, kCaptionWidth, u("项目"));
        label(kPriceLeft, top, kCaptionWidth, u("单价"));
        label(kQtyLeft, top, kCaptionWidth, u("数量"));
    };
    heads(93);
    double y = 93 + kLine;
    // Writes one row at y and moves y down by 13, so the calls must follow the order on paper. The
    // right-aligned boxes end at 145 for the price and 180 for the quantity.
    const auto line = [&](int r) {
        label(kNameLeft, y, kPriceLeft - kNameLeft, rows.text(r, QStringLiteral("Material_Name")));
        label(kPriceLeft - 20, y, kCaptionWidth + 25, FormatAmt(rows.value(r, QStringLiteral("Out_UnitPrice"))), kRight);
        label(kQtyLeft - 10, y, kCaptionWidth + 4, FormatQty(rows.value(r, QStringLiteral("PerOut_Num"))), kRight);
        y += kLine;
    };
    // A row counts as a service when its Material_ID contains "FW" anywhere, in capitals.
    const auto service = [&](int r) { return rows.text(r, QStringLiteral("Material_ID")).contains(QLatin1String("FW")); };
    Total = 0;
    // This pass adds up every row but prints the services alone. The second pass prints the other
    // goods and must not add, or they would count twice.
    for (int r = 0; r < rows.count(); ++r) {
        Total += rows.value(r, QStringLiteral("CurOut_Amt")).toDouble();
        if (service(r)) line(r);
    }
    label(kNameLeft, y + 2, width, u("药物费用"));
    // With two services y stands at 132 here: the caption goes to 134, the headings to 149 and the
    // first goods line to 162.
    y += 2 + kLine + 2;
    heads(y);
    y += kLine;
    for (int r = 0; r < rows.count(); ++r)
        if (!service(r)) line(r);
    const double paid = StrToFloatSafe(VarToNumText(ticket_.paidText));
    label(kNameLeft, y + 1, width, u("付款方式:") + first("AmtMode_Name"));
    label(kNameLeft, y + 15, width, u("总金额:") + FormatAmt(Total));
    label(kNameLeft, y + 29, width, u("实收:") + FormatAmt(paid));
    // 50 paid on a total of 38.5 gives 11.5; a payment below the total gives a negative change.
    label(kNameLeft, y + 43, width, u("找零:") + FormatAmt(paid - Total));
    label(kNameLeft, y + 57, width, u("日期:") + ticket_.now);
    y += 57 + 14;
    label(80, y + 5, width - 80, u("客户签字:"));
    y += 14;
    TReportItem& tail = label(kNameLeft, y + 5, width, ticket_.tail);
    tail.kind = TReportItem::RichText, tail.height = 56;
    y += 5 + 56;
    detail().height = y;
    // y is now the bottom of the tail text in pixels. It gets 30 pixels to spare, is turned into
    // millimetres, and the margins are added because the page length includes them.
    report.setPageLength((y + 30) / kPixelsPerMm + report.marginTop + report.marginBottom);
}
