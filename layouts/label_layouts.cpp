// The price labels: the single label, and labels three or two in a row filled a row of labels
// a detail band, with blank rows after the last goods to complete the last page.
#include "layouts/label_layouts.h"
#include "layouts/label_items.h"

#include "common/value_format.h"
#include "core/gbk_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// For literals with Chinese characters, which are UTF-8 in the source; fromLatin1 would turn each
// of their bytes into a character of its own. Item and field names are plain ASCII and use
// fromLatin1.
QString u(const char* s) { return QString::fromUtf8(s); }
using namespace label_items;
const QString kArialBlack = QStringLiteral("Arial Black");

// A label cell: its left in the band and its number (3 … 5 three in a row, 6 and 7 two in a row).
QString n(const char* name, int cell) { return QString::fromLatin1(name) + QString::number(cell); }

// The cell widths: A4 less 10-mm margins shared by the labels of a row.
constexpr double kRowWidth = 190 * kPixelsPerMm;
}  // namespace

// Cells are numbered 3 to 5 in the first batch report and 6 to 7 in the second. The ranges must
// not overlap, because at() finds an item by name alone across the reports.
TRptPos_F::TRptPos_F() {
    buildPriceLabel();
    buildBatchLabels(QuickRepPriceLblBat, 3, 3);
    buildBatchLabels(QuickRepPriceLbl2, 2, 6);
    buildAddTax();
    buildMediFee();
}

// The reports are searched in this order and the first match wins, so a name used in two reports
// reaches only the earlier one. The last line is reached when no report has the name; it repeats
// the lookup through TReport::at to raise its error.
TReportItem& TRptPos_F::at(const QString& name) const {
    for (const TReport* r : {&QuickRepPriceLabel, &QuickRepPriceLblBat, &QuickRepPriceLbl2, &QuickRepAddTax, &QuickRepMediFee})
        if (TReportItem* i = r->item(name)) return *i;
    return QuickRepPriceLabel.at(name);
}

// With fits = 20, a name of 20 bytes stays at 12 points, 21 or 22 bytes give 11, 23 give 10, and
// from 27 bytes on the cut is held at 4 points, giving 8.
double TRptPos_F::NameSize(int bytes, int fits) {
    const int over = std::max(0, bytes - fits);
    return 12 - std::min(4, (over + 1) / 2);
}

// "123.45" over six boxes gives 5, 4, 3, 2, 1 and an empty box: box 0 reads position 5, box 1
// position 4, and box 2 jumps the point to position 2. This relies on exactly two decimals and no
// thousands separators, since a separator would take up a box. `boxes` must not be negative.
std::vector<QString> TRptPos_F::DigitBoxes(const QString& amount, int boxes) {
    std::vector<QString> out(static_cast<size_t>(boxes));
    const int length = int(amount.size());
    for (int box = 0; box < boxes; ++box) {
        // fen and jiao are the last two characters; the decimal point before them is skipped.
        const int at = box < 2 ? length - 1 - box : length - 2 - box;
        if (at >= 0 && at < length) out[size_t(box)] = amount.at(at);
    }
    return out;
}

// --- 商品价格标签: 103.54 × 75.87 mm, one label on the title band

void TRptPos_F::buildPriceLabel() {
    TReport& r = QuickRepPriceLabel;
    r.name = QStringLiteral("QuickRepPriceLabel");
    r.title = u("商品价格标签");
    r.setCustomPaper(103.54, 75.87);
    r.marginTop = r.marginBottom = r.marginLeft = r.marginRight = 10;
    // The whole label stands on the title band, so it needs no detail rows and no needData;
    // FillPriceLabel writes the texts beforehand.
    TReportBand& b = r.addBand(TBandKind::Title, 208);
    const QString hei = QStringLiteral("黑体");
    // Captions are 44 pixels wide, so one at 2 ends at 46 and one at 190 ends at 234, just where
    // the value items begin. Move a caption and its value together.
    const auto caption = [&](const char* name, double left, double top, const char* t) {
        Text(b, QString::fromLatin1(name), left, top, 44, 20, 9, u(t), true, hei);
    };
    Text(b, QStringLiteral("lSelfDef_No"), 120, 0, 190, 30, 18, {}, true, kArialBlack, kRight);
    caption("lCaptionName", 2, 38, "品名");
    Text(b, QStringLiteral("lMaterial_Name2"), 46, 32, 264, 30, 18, {}, true, hei);
    caption("lCaptionAddr", 2, 70, "产地");
    Text(b, QStringLiteral("lCreate_Addr"), 46, 70, 140, 20, 10);
    caption("lCaptionGrade", 190, 70, "等级");
    Text(b, QStringLiteral("lGrade"), 234, 70, 76, 20, 10, u("合格"));
    caption("lCaptionPattern", 2, 96, "规格");
    Text(b, QStringLiteral("lMaterial_Pattern"), 46, 96, 140, 20, 10);
    caption("lCaptionUnit", 190, 96, "单位");
    Text(b, QStringLiteral("lMaterialUnit_Name2"), 234, 96, 76, 20, 10);
    caption("lCaptionPrice", 2, 136, "零售价");
    Text(b, QStringLiteral("lRetail_Price"), 46, 124, 264, 42, 24, {}, true, kArialBlack, kRight);
    caption("lCaptionChecker", 2, 180, "物价员");
    Text(b, QStringLiteral("lMatePriceMan"), 46, 180, 140, 20, 10);
}

// Call this before printing. Each value item is rewritten on every call, with an empty text when
// there are no rows, so nothing of an earlier label remains.
void TRptPos_F::FillPriceLabel(const QString& checker) {
    const bool any = rows.count() > 0;
    // A field the row set lacks reads as empty, so callers may leave out optional columns.
    const auto v = [&](const char* f) { return any && rows.hasField(QString::fromLatin1(f)) ? rows.text(0, QString::fromLatin1(f)) : QString(); };
    const QString own = v("SelfDef_No").trimmed();
    setText(QStringLiteral("lSelfDef_No"), own.isEmpty() ? v("Material_ID") : own);
    setText(QStringLiteral("lMaterial_Name2"), v("Material_Name"));
    setText(QStringLiteral("lMaterialUnit_Name2"), v("MaterialUnit_Name"));
    setText(QStringLiteral("lMaterial_Pattern"), v("Material_Pattern"));
    setText(QStringLiteral("lCreate_Addr"), v("Create_Addr"));
    setText(QStringLiteral("lRetail_Price"), any ? FormatAmt(rows.value(0, QStringLiteral("Retail_Price"))) : QString());
    setText(QStringLiteral("lMatePriceMan"), checker);
}

// --- 价签连续打印: labels three (cells 3 … 5) or two (cells 6, 7) in a row on A4

void TRptPos_F::buildBatchLabels(TReport& r, int cells, int firstCell) {
    const bool two = cells == 2;
    r.name = two ? QStringLiteral("QuickRepPriceLbl2") : QStringLiteral("QuickRepPriceLblBat");
    r.title = u("价签连续打印");
    r.setPaper(9);
    r.marginTop = r.marginBottom = r.marginLeft = r.marginRight = 10;
    // Seven rows of small labels or five of large ones fill the 277 mm of the page.
    const double height = two ? 55 * kPixelsPerMm : 39 * kPixelsPerMm;
    // Seven bands of 39 mm take 273 mm and five of 55 mm take 275 mm. The 2 to 4 mm left over are
    // all the room there is to grow before a page loses a row of labels.
    TReportBand& b = r.addBand(TBandKind::Detail, height);
    const double w = kRowWidth / cells;
    const QString kai = QStringLiteral("楷体_GB2312");
    for (int c = 0; c < cells; ++c) {
        const int cell = firstCell + c;
        const double x = c * w, inner = w - 12;
        double y = 2;
        Text(b, n("lTitle", cell), x + 4, y, inner, two ? 32 : 26, two ? 22 : 16, {}, true, kai, kCentre);
        y += two ? 36 : 28;
        Text(b, n("lNameCaption", cell), x + 6, y, 40, 20, 10, u("品名:"));
        Text(b, n("lMaterial_Name", cell), x + 44, y, inner - 40, 20, 12, {}, true);
        y += 20;
        // In the small label these lines keep to the left 52 percent, which leaves the right side
        // free for the price.
        for (const char* name : {"lUnitPattern", "lSelfDef_No", "lCreate_Addr", "lBar_No"}) {
            Text(b, n(name, cell), x + 6, y, two ? inner : inner * 0.52, 17, 9);
            y += 17;
        }
        if (two) {
            Text(b, n("lGrade", cell), x + 6, y, inner / 2, 17, 9, u("等级:合格"));
            Text(b, n("lMatePriceMan", cell), x + 6 + inner / 2, y, inner / 2, 17, 9, u("审核员:"));
            y += 19;
            // The appended 0 makes the caption's name from the price's: lRetail_Price6 is the
            // amount and lRetail_Price60 its caption. fillLabel and blankLabel build the names in
            // the same way.
            Text(b, n("lRetail_Price", cell) + '0', x + 6, y + 6, 60, 20, 10, u("销售价:"), true);
            Text(b, n("lRetail_Price", cell), x + 66, y, inner - 66, 30, 18, {}, true, kArialBlack, kRight);
            y += 30;
            Text(b, n("lJob_Price", cell) + '0', x + 6, y + 6, 60, 20, 10, u("会员价:"), true);
            Text(b, n("lJob_Price", cell), x + 66, y, inner - 66, 30, 18, {}, true, kArialBlack, kRight);
            Line(b, n("lLineTop", cell), x, 0, w, 0);
            Line(b, n("lLineLeft", cell), x, 0, 0, height - 2);
        } else {
            // By now y is 2 + 28 + 20 + 4 × 17 = 118, so the price box runs from 78 to 114, beside
            // the last two text lines rather than below them.
            Text(b, n("lRetail_Price", cell), x + inner * 0.54, y - 40, inner * 0.46 + 4, 36, 20, {}, true, kArialBlack, kRight);
        }
        // The bottom and right lines are pulled in by 2 and 1 pixels to stay inside the band and
        // the row.
        Line(b, n("lLineBottom", cell), x, height - 2, w, 0);
        Line(b, n("lLineRight", cell), x + w - 1, 0, 0, height - 2);
    }
    // The callback holds `this`, so the form must stay where it was built; its copy operations are
    // deleted. One call prepares one detail band, that is a whole row of labels, and false ends
    // the report.
    r.needData = [this, cells, firstCell] { return feedLabels(cells, firstCell); };
}

// Fills one cell from the current row without moving on; feedLabels steps to the next row.
void TRptPos_F::fillLabel(int cell) {
    const auto v = [&](const char* f) { return rows.hasField(QString::fromLatin1(f)) ? rows.text(QString::fromLatin1(f)) : QString(); };
    const bool two = cell >= 6;
    // What a blank cell emptied or moved off comes back as the caller set it.
    for (const char* name : {"lTitle", "lMatePriceMan", "lLineBottom", "lLineRight", "lLineTop", "lLineLeft"}) {
        // item() is used here and not at(), because the small labels have no checker, top line or
        // left line and a missing item must simply be passed over.
        TReportItem* i = (two ? QuickRepPriceLbl2 : QuickRepPriceLblBat).item(n(name, cell));
        if (!i) continue;
        // take() also removes the saved value, so the next blanking saves afresh what the item
        // holds then.
        if (i->design.contains(QStringLiteral("left"))) i->left = i->design.take(QStringLiteral("left")).toDouble();
        if (i->design.contains(QStringLiteral("text"))) i->text = i->design.take(QStringLiteral("text")).toString();
    }
    // Fixed captions are written again for each label, since blankLabel may have emptied them.
    setText(n("lNameCaption", cell), u("品名:"));
    const QString name = v("Material_Name");
    TReportItem& nameItem = at(n("lMaterial_Name", cell));
    nameItem.text = name;
    // A Chinese character counts as two bytes in GBK. A name of 13 such characters has 26 bytes:
    // it keeps 12 points on the large label but drops to 9 on the small one, where 20 bytes fit.
    nameItem.size = NameSize(GbkLength(name), two ? 26 : 20);
    setText(n("lUnitPattern", cell), u("单位:") + v("MaterialUnit_Name") + u(" 规格:") + v("Material_Pattern"));
    const QString own = v("SelfDef_No").trimmed();
    QString code = own.isEmpty() ? v("Material_ID") : own;
    if (ShowGenName) code += u(" 通用名:") + v("Gen_Name");
    setText(n("lSelfDef_No", cell), code);
    setText(n("lCreate_Addr", cell), u("产地:") + v("Create_Addr"));
    setText(n("lBar_No", cell), u("条码:") + v("Bar_No"));
    // Without the price field the label prints the amount 0 rather than an empty text.
    setText(n("lRetail_Price", cell), FormatAmt(rows.hasField(QStringLiteral("Retail_Price")) ? rows.value(QStringLiteral("Retail_Price")) : QVariant(0)));
    if (two) {
        setText(n("lGrade", cell), u("等级:合格"));
        setText(n("lRetail_Price", cell) + '0', u("销售价:"));
        setText(n("lJob_Price", cell) + '0', u("会员价:"));
        setText(n("lJob_Price", cell), FormatAmt(rows.hasField(QStringLiteral("Job_Price")) ? rows.value(QStringLiteral("Job_Price")) : QVariant(0)));
    }
}

// The list for small labels stops at the price because at() throws for an item the report lacks;
// the items found only on large labels are added just for two in a row.
void TRptPos_F::blankLabel(int cell, bool twoInRow) {
    QStringList texts{n("lTitle", cell), n("lNameCaption", cell), n("lMaterial_Name", cell), n("lUnitPattern", cell),
                      n("lSelfDef_No", cell), n("lCreate_Addr", cell), n("lBar_No", cell), n("lRetail_Price", cell)};
    if (twoInRow) texts << n("lGrade", cell) << n("lMatePriceMan", cell) << n("lRetail_Price", cell) + '0' << n("lJob_Price", cell) + '0' << n("lJob_Price", cell);
    for (const QString& t : texts) {
        // A cell may be blanked on several bands in a row. Only the first time saves the text,
        // otherwise the saved title would be replaced by the emptied one.
        TReportItem& i = at(t);
        // The title and the checker are set once a print: kept to be put back.
        if ((t.startsWith(QLatin1String("lTitle")) || t.startsWith(QLatin1String("lMatePriceMan"))) && !i.design.contains(QStringLiteral("text")))
            i.design.insert(QStringLiteral("text"), i.text);
        i.text.clear();
    }
    for (const char* name : {"lTitle", "lLineBottom", "lLineRight", "lLineTop", "lLineLeft"}) {
        TReportItem* i = (twoInRow ? QuickRepPriceLbl2 : QuickRepPriceLblBat).item(n(name, cell));
        // An item already moved away is skipped, so its position off the band never overwrites the
        // saved left.
        if (!i || i->left < -1000) continue;
        i->design.insert(QStringLiteral("left"), i->left);
        i->moveOff();
    }
}

// With 7 goods, three cells and BlankRows 2, the calls give two full bands, one with a single
// label and two blank cells, then two blank bands. The sixth call finds nothing to print and ends
// the run.
bool TRptPos_F::feedLabels(int cells, int firstCell) {
    // BlankRows is counted down while printing, so its starting value is noted on the first call
    // of a run; -1 means no run is under way.
    if (blankRowsAtStart_ < 0) blankRowsAtStart_ = BlankRows;
    const bool two = cells == 2;
    bool asked = false;
    for (int c = 0; c < cells; ++c) {
        const int cell = firstCell + c;
        if (!rows.eof()) {
            fillLabel(cell);
            rows.next();
            asked = true;
        } else {
            blankLabel(cell, two);
            if (BlankRows > 0) {
                asked = true;
                // Only the first cell counts a blank band. A band that begins with goods and is
                // filled up with blank cells thus uses up none of BlankRows.
                if (c == 0) --BlankRows;
            }
        }
    }
    return ended(asked);
}

bool TRptPos_F::ended(bool asked) {
    if (asked) return true;
    // The next run (a print after the preview) starts again at the first row.
    rows.first();
    BlankRows = std::max(0, blankRowsAtStart_);
    // Back to -1, so that the next run notes BlankRows anew and picks up a value the caller has
    // set in between.
    blankRowsAtStart_ = -1;
    return false;
}
