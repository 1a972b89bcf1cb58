// The pre-printed forms of the layout form: the VAT invoice list (15 lines a page, amounts
// without VAT over nine digit boxes) and the clinic fee receipt (two items a line). Only the
// values print; their places follow the forms.
#include "core/sql_exec.h"
#include "layouts/label_items.h"
#include "layouts/label_layouts.h"

#include "common/value_format.h"
#include "core/mvars.h"

namespace {
using namespace label_items;
QString u(const char* s) { return QString::fromUtf8(s); }
// Builds the numbered names, "l" and 3 giving "l3". The build and feed methods both use it, so
// they reach the same labels.
QString n(const char* name, int i) { return QString::fromLatin1(name) + QString::number(i); }

// Nine digit boxes from the left (the millions) to the right (fen), each box 6.5 mm.
constexpr double kBoxWidth = 6.5 * kPixelsPerMm, kBoxesLeft = 128 * kPixelsPerMm;
// Box 9 stands at the left edge, 128 mm, and box 1 eight steps further right at 180 mm, ending at
// 186.5. The numbers thus count digits from the right, with fen in box 1.
void digitBoxes(TReportBand& band, const char* prefix, double top, double height) {
    for (int i = 9; i >= 1; --i)
        Text(band, n(prefix, i), kBoxesLeft + (9 - i) * kBoxWidth, top, kBoxWidth, height, 10, {}, false, QStringLiteral("宋体"), kCentre);
}
}  // namespace

// --- 增值税发票清单(套打): A4, margins 25, 75, 10, 10

void TRptPos_F::buildAddTax() {
    TReport& r = QuickRepAddTax;
    r.name = QStringLiteral("QuickRepAddTax");
    r.title = u("增值税发票清单(套打)");
    r.setPaper(9);
    // The margins and band heights fix the lines per page. A4 is 297 mm high; less the margins 197
    // remain, less 28 for the head and 30 for the foot 139, which holds 15 lines of 9 mm. A change
    // to one of these can shift the count away from the printed form.
    r.marginTop = 25, r.marginBottom = 75, r.marginLeft = 10, r.marginRight = 10;
    const double mm = kPixelsPerMm;
    TReportBand& head = r.addBand(TBandKind::PageHeader, 28 * mm);
    Text(head, QStringLiteral("lComUnit_Name"), 22 * mm, 4 * mm, 90 * mm, 6 * mm, 10);
    Text(head, QStringLiteral("lClient_Name"), 22 * mm, 13 * mm, 90 * mm, 6 * mm, 10);
    Text(head, QStringLiteral("lInvoice_No"), 135 * mm, 4 * mm, 55 * mm, 6 * mm, 10);
    Text(head, QStringLiteral("lCheque_No"), 135 * mm, 13 * mm, 55 * mm, 6 * mm, 10);
    TReportBand& detail = r.addBand(TBandKind::Detail, 9 * mm);
    Text(detail, QStringLiteral("lMaterial_Name"), 0, 0, 58 * mm, 9 * mm, 9);
    Text(detail, QStringLiteral("lMaterialUnit_Name"), 59 * mm, 0, 14 * mm, 9 * mm, 9, {}, false, QStringLiteral("宋体"), kCentre);
    Text(detail, QStringLiteral("lPerOut_Num"), 74 * mm, 0, 22 * mm, 9 * mm, 9, {}, false, QStringLiteral("宋体"), kRight);
    Text(detail, QStringLiteral("lOut_UnitPrice"), 97 * mm, 0, 29 * mm, 9 * mm, 9, {}, false, QStringLiteral("宋体"), kRight);
    digitBoxes(detail, "l", 0, 9 * mm);
    TReportBand& foot = r.addBand(TBandKind::PageFooter, 30 * mm);
    // The foot's boxes share the columns of the detail's, so sums stand under their digits. They
    // are named s1 to s9, and feedAddTax does not write them.
    digitBoxes(foot, "s", 2 * mm, 8 * mm);
    Text(foot, QStringLiteral("lOut_Name"), 22 * mm, 16 * mm, 40 * mm, 6 * mm, 10);
    Text(foot, QStringLiteral("lYear"), 120 * mm, 16 * mm, 16 * mm, 6 * mm, 10, {}, false, QStringLiteral("宋体"), kCentre);
    Text(foot, QStringLiteral("lMonth"), 142 * mm, 16 * mm, 10 * mm, 6 * mm, 10, {}, false, QStringLiteral("宋体"), kCentre);
    Text(foot, QStringLiteral("lDay"), 158 * mm, 16 * mm, 10 * mm, 6 * mm, 10, {}, false, QStringLiteral("宋体"), kCentre);
    r.needData = [this] { return feedAddTax(); };
}

// Feeds one detail line per call: first the rows, then as many empty lines as BlankRows says, then
// the end. Twelve rows with BlankRows at 3 give 15 lines.
bool TRptPos_F::feedAddTax() {
    // BlankRows is counted down below, so its starting value is saved on the first call; a
    // negative value marks it as not saved yet.
    if (blankRowsAtStart_ < 0) blankRowsAtStart_ = BlankRows;
    // The labels keep their texts from line to line. Without this clearing, the blank lines would
    // repeat the last row, and with NonePrice set old prices could stay.
    for (const char* name : {"lMaterial_Name", "lMaterialUnit_Name", "lPerOut_Num", "lOut_UnitPrice"}) setText(QString::fromLatin1(name), {});
    for (int i = 1; i <= 9; ++i) setText(n("l", i), {});
    if (!rows.eof()) {
        setText(QStringLiteral("lMaterial_Name"), rows.text(QStringLiteral("Material_Name")));
        setText(QStringLiteral("lMaterialUnit_Name"), rows.text(QStringLiteral("MaterialUnit_Name")));
        setText(QStringLiteral("lPerOut_Num"), FormatQty(rows.value(QStringLiteral("PerOut_Num"))));
        if (!NonePrice) {
            // Dividing by 1.17 takes a 17% tax out of the price: 117 becomes 100. The amount below
            // is divided on its own and not computed from this rounded price, so price times
            // quantity may differ from it slightly.
            setText(QStringLiteral("lOut_UnitPrice"), FormatRate(rows.number(QStringLiteral("Out_UnitPrice")) / 1.17));
            const std::vector<QString> boxes = DigitBoxes(FormatAmt(rows.number(QStringLiteral("CurOut_Amt")) / 1.17), 9);
            // Element 0 goes to box 1 at the far right. The index is unchecked, so DigitBoxes has
            // to return at least nine entries.
            for (int i = 1; i <= 9; ++i) setText(n("l", i), boxes[size_t(i - 1)]);
        }
        rows.next();
        return true;
    }
    if (BlankRows > 0) {
        --BlankRows;
        return true;
    }
    return ended(false);
}

// --- 门诊收费专用收据(套打): 188.65 × 132 mm, margins 10, 10, 5, 5

namespace {
// The fee categories on the form: four columns of up to five lines.
const struct {
    // The names are the labels' names on the receipt, so whoever fills in the fees must use the
    // same spelling. Column and line count from 0.
    const char* name;
    int column, line;
} kFeeCells[] = {
    {"lMediWest", 0, 0}, {"lRadiate", 0, 1}, {"lCheck", 0, 2}, {"lOxygen", 0, 3}, {"lJudge", 0, 4},
    {"lCnMedi", 1, 0},   {"lBUtra", 1, 1},   {"lCure", 1, 2},  {"lBlood", 1, 3},  {"lOther", 1, 4},
    {"lCnGrass", 2, 0},  {"lCT", 2, 1},      {"lMate", 2, 2},  {"lJust", 2, 3},
    {"lTest", 3, 0},     {"lMRI", 3, 1},     {"lOPS", 3, 2},   {"lTooth", 3, 3},
};
constexpr double kHalf = 89 * kPixelsPerMm;   // the right item starts here
}  // namespace

void TRptPos_F::buildMediFee() {
    TReport& r = QuickRepMediFee;
    r.name = QStringLiteral("QuickRepMediFee");
    r.title = u("门诊收费专用收据(套打)");
    r.setCustomPaper(188.65, 132);
    r.marginTop = 10, r.marginBottom = 10, r.marginLeft = 5, r.marginRight = 5;
    const double mm = kPixelsPerMm;
    TReportBand& title = r.addBand(TBandKind::Title, 62 * mm);
    title.design.insert(QStringLiteral("name"), QStringLiteral("TitleBand1"));
    Text(title, QStringLiteral("lBarID"), 120 * mm, 1 * mm, 55 * mm, 5 * mm, 10);
    Text(title, QStringLiteral("lMediDate"), 120 * mm, 7 * mm, 55 * mm, 5 * mm, 10);
    Text(title, QStringLiteral("lClient_Name2"), 22 * mm, 8 * mm, 90 * mm, 5 * mm, 10);
    for (const auto& c : kFeeCells)
        Text(title, QString::fromLatin1(c.name), (22 + c.column * 40) * mm, (16 + c.line * 5.5) * mm, 24 * mm, 5 * mm, 9, {}, false,
             QStringLiteral("宋体"), kRight);
    Text(title, QStringLiteral("lCnAmt"), 22 * mm, 44 * mm, 100 * mm, 5 * mm, 10);
    Text(title, QStringLiteral("lAmt"), 135 * mm, 44 * mm, 40 * mm, 5 * mm, 10, {}, false, QStringLiteral("宋体"), kRight);
    Text(title, QStringLiteral("lFeeMan"), 22 * mm, 50 * mm, 40 * mm, 5 * mm, 10);
    const QString heading = u("项目名称（规格）       数量单位×单价＝金额 自付比例");
    // This heading is also a switch: feedMediFee looks it up by name and leaves the item lines out
    // when it has been moved far to the left.
    Text(title, QStringLiteral("QRLabel2"), 0, 56 * mm, kHalf - 1 * mm, 5 * mm, 8, heading);
    Text(title, QStringLiteral("QRLabel3"), kHalf + 1 * mm, 56 * mm, kHalf - 1 * mm, 5 * mm, 8, heading);
    // 178.65 mm is the paper's 188.65 less the two side margins of 5.
    Line(title, QStringLiteral("QRShape15"), 0, 61.5 * mm, 178.65 * mm, 0);
    TReportBand& detail = r.addBand(TBandKind::Detail, 5 * mm);
    // Each side's three texts take 42, 32 and 13 mm, 87 together. The left side thus ends before
    // the dividing line at 89 mm, and the right one runs from 90 to 177.
    for (int side = 1; side <= 2; ++side) {
        const double x = side == 1 ? 0 : kHalf + 1 * mm;
        Text(detail, n("lName_Pattern", side), x, 0, 42 * mm, 5 * mm, 8);
        Text(detail, n("lNum_Price", side), x + 42 * mm, 0, 32 * mm, 5 * mm, 8);
        Text(detail, n("lSelfPay_Type", side), x + 74 * mm, 0, 13 * mm, 5 * mm, 8);
    }
    Line(detail, QStringLiteral("QRShape17"), kHalf, 0, 0, 5 * mm);
    r.needData = [this] { return feedMediFee(); };
}

// Writes the current row into one half of the line and moves to the next row. Past the last row it
// empties the half instead, so an odd number of items leaves no old text on the right.
void TRptPos_F::fillFeeItem(int side) {
    if (rows.eof()) {
        for (const char* name : {"lName_Pattern", "lNum_Price", "lSelfPay_Type"}) setText(n(name, side), {});
        return;
    }
    const auto money = [](double v) { return QString::number(v, 'f', 4); };
    setText(n("lName_Pattern", side), rows.text(QStringLiteral("Material_Name")) + '(' + rows.text(QStringLiteral("Material_Pattern")) + ')');
    // Reads as quantity and unit, price, amount: 2 盒 at 12.5 gives 2盒×12.5000=25.0000, with four
    // decimals for both sums of money.
    setText(n("lNum_Price", side), DisplayText(rows.value(QStringLiteral("PerOut_Num"))) + rows.text(QStringLiteral("MaterialUnit_Name")) +
                                       u("×") + money(rows.number(QStringLiteral("Out_UnitPrice"))) + '=' +
                                       money(rows.number(QStringLiteral("CurOut_Amt"))));
    // Runs one query per printed item, and has to come before rows.next() because it takes the
    // Material_ID of the current row.
    setText(n("lSelfPay_Type", side),
            SqlValue(QStringLiteral("select SelfPay_Type from aMaterial where Material_ID=? "), {rows.value(QStringLiteral("Material_ID"))}).trimmed());
    rows.next();
}

// Uses up two rows per call, so five items print as three lines, the last with its right half
// empty. The end is tested before filling, so an even count adds no blank line.
bool TRptPos_F::feedMediFee() {
    // The detail is left out when its heading is off the page (不打印药品明细).
    if (at(QStringLiteral("QRLabel2")).left < -1000 || rows.eof()) return ended(false);
    // The left half goes first because each call moves the rows on; swapping the two would swap
    // the items' order on paper.
    fillFeeItem(1);
    fillFeeItem(2);
    return true;
}
