// The delivery voucher and the delivery note with tax: their grids as tables of lines and cells
// at designer pixels, and the feeders that fill one form a row.
#include "layouts/delivery_forms.h"

#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"

#include <cmath>
#include <vector>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// The forms' headings align their words with spaces: a face whose Latin letters are half as wide
// as its Chinese ones.
const QString kFace = QStringLiteral("新宋体");
// These are bit flags, unlike the 0, 1 and 2 that the bill layouts' columns use for their
// alignment.
constexpr int kCentre = 0x0004 | 0x0080, kRight = 0x0002 | 0x0080;

// A horizontal line shape draws across the middle of its 65-pixel height.
constexpr double kShapeMiddle = 32;

// A row's horizontal is its lower edge: a shape top of 83 draws at 83 + 32 = 115, where the
// verticals that start at 85 and run 30 down come to their end.
struct TGridRow {
    double horizontal;          // the shape's top; < 0: none
    double verticalTop, verticalHeight;
    std::vector<double> xs;     // verticals, as drawn
};

// The horizontal is added before the verticals, and turnIntoSummary picks lines by their index in
// that order. Changing the order here, or the number of verticals in the first rows, would
// scramble the summary's table.
void drawRow(TRowForm& f, const TGridRow& r, double left, double width) {
    if (r.horizontal >= 0) f.addLine(left, r.horizontal + kShapeMiddle, left + width, r.horizontal + kShapeMiddle);
    for (double x : r.xs) f.addLine(x, r.verticalTop, x, r.verticalTop + r.verticalHeight);
}

QString amount(double v) { return FormatAmt(v); }

// A heading whose words stand over the grid's columns by their spaces spans the grid's width:
// its size is the one at which its GBK width fills `width` pixels (a Chinese character is one
// em, a point 96/72 pixels), never larger than its own.
void spanHeading(TReportItem& heading, double width) {
    // A heading of 100 bytes is 50 ems wide, so at 695 pixels it gets 695 * 0.75 / 50 = 10.4
    // points. An empty heading keeps its size, which also avoids a division by zero. As the size
    // is only ever lowered, calling this again for the same text changes nothing.
    const int bytes = GbkLength(heading.text);
    if (bytes > 0) heading.size = std::min(heading.size, width * 72 / 96 / (bytes / 2.0));
}

// --- The voucher

struct TCellAt {
    int index;
    double left, top;
};

// The entries are sorted by place on the form, while the feeder addresses cells by the index in
// front. Cell 33, for instance, is the heading above cells 15 to 22.
const std::vector<TCellAt> kVoucherCells = {
    {1, 360, 8},    {2, 10, 48},    {4, 400, 48},   {3, 10, 63},    {5, 400, 63},   {6, 15, 93},    {7, 180, 93},
    {8, 520, 93},   {9, 15, 123},   {10, 180, 123}, {11, 300, 123}, {12, 15, 153},  {13, 170, 153}, {14, 300, 153},
    {33, 15, 183},  {15, 15, 213},  {16, 85, 213},  {17, 125, 213}, {18, 190, 213}, {19, 290, 213}, {20, 360, 213},
    {21, 480, 213}, {22, 610, 213}, {23, 15, 243},  {24, 450, 243}, {25, 560, 243}, {31, 15, 273},  {32, 450, 273},
    {26, 15, 288},  {27, 200, 288}, {28, 350, 288}, {29, 480, 288}, {30, 600, 288},
};

// The first entry has no verticals and only draws the top edge of the table, at 53 + 32 = 85. Each
// later entry is one row of cells with the line that closes it.
std::vector<TGridRow> voucherGrid() {
    const std::vector<double> wide{10, 80, 117, 182, 282, 352, 472, 602, 710};
    return {{53, 0, 0, {}},
            {83, 85, 30, {10, 80, 177, 232, 512, 552, 710}},
            {113, 115, 30, {10, 80, 177, 232, 292, 372, 710}},
            {143, 145, 30, {10, 80, 162, 222, 292, 372, 710}},
            {173, 175, 30, wide},
            {203, 205, 30, wide},
            {233, 235, 30, {10, 112, 442, 492, 552, 632, 710}}};
}
}  // namespace

TDeliveryVoucherForm::TDeliveryVoucherForm(const TDeliveryFormOptions& options, double detailHeight)
    : TRowForm(QStringLiteral("QuickRep_FHPZ"), detailHeight), options_(options) {
    // The handler holds `this`, so the form must stay at its address for as long as its report can
    // ask for data.
    report.needData = [this] { return feed(); };
    report.title = options.unitName + u("发货凭证");
}

// Has to run before the report is fed: it rewinds the rows, restarts the voucher count and the
// totals, and creates the lines and cells that feed() fills.
void TDeliveryVoucherForm::BuildFHPZCells() {
    rows.first();
    voucherNo_ = 0;
    VoucherSaleTotal = VoucherJobTotal = VoucherRetailTotal = 0;
    for (const TGridRow& r : voucherGrid()) drawRow(*this, r, 10, 700);
    for (const TCellAt& c : kVoucherCells) {
        TReportItem& cell = addCell(c.index, c.left, c.top, c.index == 1 ? 15 : options_.bigFont ? 12 : 11, kFace);
        // The title ignores its listed place and is centred over the full 720 pixels.
        if (c.index == 1) cell.left = 0, cell.width = 720, cell.align = kCentre;
    }
    fitCells(712);
    cell(10).size = 10;
}

// Each call yields one form and the count is raised first. With three rows, calls 1 to 3 print
// vouchers, call 4 the summary, and call 5 ends the report. Without rows the first call already
// gives the summary, with a count of 0.
bool TDeliveryVoucherForm::feed() {
    ++voucherNo_;
    cell(31).text = u("地址：") + options_.ownAddr;
    cell(32).text = u("联系电话：") + options_.ownTel;
    // The voucher is filled before the rows move on, because fillVoucher reads the current row and
    // its position.
    if (voucherNo_ <= rows.count()) {
        fillVoucher();
        rows.next();
        return true;
    }
    if (voucherNo_ == rows.count() + 1) {
        turnIntoSummary();
        return true;
    }
    return false;
}

void TDeliveryVoucherForm::fillVoucher() {
    const auto t = [this](const char* f) { return rows.text(QString::fromLatin1(f)); };
    const auto n = [this](const char* f) { return rows.number(QString::fromLatin1(f)); };
    cell(1).text = options_.unitName + u("发货凭证");
    cell(2).text = u("购货单位：") + t("Client_Name");
    cell(3).text = u("购货单位编号：") + t("Client_ID2");
    cell(4).text = u("开单日期：") + t("PerOut_Date") + u("     凭证号：") + QString::number(rows.position() + 1);
    cell(5).text = u("出库单号：") + t("OutBase_No");
    // The voucher number is the row's place in the set, starting at 1, and is not taken from a
    // field. The sheet number is a separate text in cell 5.
    cell(6).text = SysPara.PrnSelfDefNo.on() ? u("  编  号     ") + t("SelfDef_No") : SysPara.GoodsTitle + u("编号  ") + t("Material_ID");
    cell(7).text = u("品   名    ") + t("Material_Name");
    cell(8).text = u("规格    ") + t("Material_Pattern");
    cell(9).text = u("生产批号  ") + t("Batch_No");
    // A long batch number prints smaller, and so do all after it.
    if (GbkLength(cell(9).text) > 10) batchSize_ = 10;
    if (batchSize_ > 0) cell(9).size = batchSize_;
    cell(10).text = u("有效期  ") + t("Valid_Date");
    cell(11).text = u("生产厂家    ") + t("Create_Addr");
    cell(14).text = u("批准文号    ") + t("Authorize_No");
    cell(12).text = options_.nonePrice ? QString() : u("批 发 价    ") + FormatAmtSep(n("Job_Price"));
    cell(13).text = options_.nonePrice ? QString() : u("零售价  ") + FormatAmtSep(n("RefPrice"));
    cell(33).text = u("   数量      单位     单价            金额            剂  型         批发总金额            零售总金额          进零差额    ");
    // This heading is a single text whose words are placed by spaces, so changing a word or a
    // space shifts everything after it against the columns below.
    spanHeading(cell(33), 695);
    cell(15).text = FormatQty(n("PerOut_Num"));
    cell(16).text = t("MaterialUnit_Name");
    cell(19).text = t("ReagentType_Name");
    // Cells keep their text from one voucher to the next. The price cells are emptied first, so
    // that with prices hidden they stay empty.
    for (int i : {17, 18, 20, 21, 22, 23}) cell(i).text.clear();
    // With a quantity of 10, a sale amount of 80, a wholesale price of 9 and a retail price of 12,
    // the cells show 90 wholesale, 120 retail and a difference of 120 - 80 = 40.
    if (!options_.nonePrice) {
        const double qty = n("PerOut_Num"), amt = n("CurOut_Amt");
        cell(17).text = amount(n("Out_UnitPrice"));
        cell(18).text = amount(amt);
        cell(20).text = amount(n("Job_Price") * qty);
        cell(21).text = amount(n("RefPrice") * qty);
        cell(22).text = amount(qty * n("RefPrice") - amt);
        cell(23).text = u("  大写（金额）  ") + AmountToCapital(amt);
    }
    // The totals add up the printed texts and not the raw fields, so the summary agrees with the
    // figures on the vouchers, rounding included. The three cells must therefore be filled before
    // this point.
    VoucherSaleTotal += StrToFloatSafe(cell(18).text);
    VoucherJobTotal += StrToFloatSafe(cell(20).text);
    VoucherRetailTotal += StrToFloatSafe(cell(21).text);
    // The discount is stored as a fraction: 0.95 prints as 95%.
    cell(24).text = u("扣率    ") + FormatFraction(n("Out_Agio") * 100) + '%';
    cell(25).text = u("包装数量    ") + t("Pack_Num");
    cell(26).text = SysPara.SellerTitle + u("：") + t("Co_Seller");
    cell(27).text = u("发货：");
    cell(28).text = u("复核人：");
    cell(29).text = u("制单：") + options_.maker;
    cell(30).text = u("收货人：");
}

// After the last voucher the band becomes the summary copy: one line of the client's totals.
void TDeliveryVoucherForm::turnIntoSummary() {
    clearCells();
    // The voucher's grid has 53 lines and the summary needs 19 of them. All are moved off first,
    // so the other 34 do not show through.
    for (TReportItem* l : lines()) l->moveOff();
    // feed() has already stepped past the last row, so the date and the client are read by index
    // from row count - 1. An empty set leaves both blank.
    const int count = rows.count();
    const QString date = count ? rows.text(count - 1, QStringLiteral("PerOut_Date")) : QString();
    const QString client = count ? rows.text(count - 1, QStringLiteral("Client_Name")) : QString();
    cell(1).text = options_.unitName + u("汇总联");
    cell(2).text = u("   购货日期：") + date;
    TReportItem& heading = cell(3);
    heading.text = u("                       购货单位                           销售合计            批发合计            零售合计             合计笔数  ");
    // From the listed top of 48 the heading lands at 89 and the remark at 150, inside the first
    // and third rows of the table, which run from 82 to 112 and from 142 to 172.
    heading.top = cell(2).top + 41, heading.width = 712 - heading.left;
    spanHeading(heading, 700);
    TReportItem& remark = cell(4);
    remark.text = u("   备注");
    remark.left = heading.left, remark.top = heading.top + 61, remark.width = 300;
    // The top of 120 puts these values in the second row, between the lines at 112 and 142.
    const auto place = [this](int i, double left, double right, int align, const QString& text) {
        TReportItem& c = cell(i);
        c.left = left, c.top = 120, c.width = right - left, c.align = align, c.text = text;
    };
    // The edges keep a few pixels clear of the verticals: the sale total, for instance, spans 254
    // to 358 between lines at 252 and 362.
    place(5, 582, 714, kCentre, QString::number(count));
    place(6, 20, 250, 0x0001 | 0x0080, client);
    place(7, 254, 358, kRight, amount(VoucherSaleTotal));
    place(8, 364, 468, kRight, amount(VoucherJobTotal));
    place(9, 474, 578, kRight, amount(VoucherRetailTotal));
    // On the vouchers cell 9 holds the batch number and may have been made smaller. Here it is the
    // retail total and has to match its neighbours.
    cell(9).size = cell(8).size;
    // The first nineteen lines make the summary's table of three rows.
    std::vector<TReportItem*>& ls = lines();
    // An index beyond the existing lines is ignored, so a shorter grid would lose a line of the
    // table but never read past the vector.
    const auto horizontal = [&](size_t k, double top) {
        if (k >= ls.size()) return;
        ls[k]->left = 15, ls[k]->top = top + kShapeMiddle, ls[k]->width = 700, ls[k]->height = 0;
    };
    const auto vertical = [&](size_t k, double x, double top) {
        if (k >= ls.size()) return;
        ls[k]->left = x, ls[k]->top = top, ls[k]->width = 0, ls[k]->height = 30;
    };
    // 0, 1, 9 and 17 are the horizontals of the first four grid rows, as drawRow added them. They
    // end up at 82, 112, 142 and 172.
    horizontal(0, 50), horizontal(1, 80), horizontal(9, 110), horizontal(17, 140);
    const double xs[] = {14, 252, 362, 472, 582, 714};
    const size_t firstRow[] = {2, 3, 4, 5, 6, 7}, secondRow[] = {8, 10, 11, 12, 13, 14};
    for (size_t k = 0; k < 6; ++k) vertical(firstRow[k], xs[k], 83), vertical(secondRow[k], xs[k], 112);
    // The remark row needs only its two sides and the divider at 60 after the caption.
    vertical(15, 14, 142), vertical(16, 60, 142), vertical(18, 714, 142);
}

// --- The note

namespace {
struct TNoteCell {
    int index;
    double left, bigLeft;   // the large-font variant's left where it differs (else 0)
};
// As on the voucher, the horizontal closes the row at its lower edge: 94 + 32 = 126, just under
// verticals that run from 105 to 125. The heading row has -1 because BuildFHDCells draws its lower
// line.
struct TNoteRow {
    double horizontal, verticalTop;
    std::vector<double> xs, bigXs;
    std::vector<TNoteCell> cells;
};

// Built once and shared by both font sizes. Each row carries two sets of verticals, and the larger
// font spreads the right-hand columns out to 750 instead of 710.
const std::vector<TNoteRow>& noteRows() {
    static const std::vector<TNoteRow> rows = [] {
        const std::vector<double> xs{10, 82, 282, 356, 395, 427, 480, 510, 570, 640, 710};
        const std::vector<double> big{10, 82, 282, 356, 395, 428, 488, 520, 586, 660, 750};
        const std::vector<double> xs3{10, 182, 332, 395, 460, 516, 570, 640, 710};
        const std::vector<double> big3{10, 182, 332, 395, 460, 520, 586, 660, 750};
        // Gives ten cells with consecutive indices from `first`: data(6) makes cells 6 to 15 and
        // data(16) cells 16 to 25, which feed() relies on.
        auto data = [](int first) {
            return std::vector<TNoteCell>{{first, 15, 0},      {first + 1, 85, 0},  {first + 2, 285, 0},   {first + 3, 360, 0},
                                          {first + 4, 398, 0}, {first + 5, 431, 0}, {first + 6, 483, 489}, {first + 7, 513, 523},
                                          {first + 8, 573, 587}, {first + 9, 643, 659}};
        };
        return std::vector<TNoteRow>{
            {-1, 85, xs, big, {{43, 15, 0}}},
            {94, 105, xs, big, data(6)},
            {114, 125, xs, big, {{44, 15, 0}}},
            {134, 145, xs, big, data(16)},
            {154, 165, xs3, big3, {{45, 15, 0}}},
            {174, 185, xs3, big3,
             {{26, 15, 0}, {27, 185, 0}, {28, 336, 0}, {29, 400, 0}, {30, 462, 0}, {31, 519, 529}, {32, 573, 587}, {33, 643, 659}}},
            {194, 205, {10, 102, 442, 482, 710}, {10, 102, 442, 482, 750}, {}},
        };
    }();
    return rows;
}

// Cells outside the ruled rows: (index, left, top as passed).
const TCellAt kNoteLoose[] = {{1, 360, 8},    {2, 10, 48},    {4, 400, 48},   {3, 10, 63},    {5, 200, 63},
                              {34, 9, 208},   {35, 450, 208}, {41, 15, 228},  {42, 450, 228}, {36, 15, 248},
                              {37, 200, 248}, {38, 350, 248}, {39, 480, 248}, {40, 600, 248}, {46, 15, 268}};
}  // namespace

TDeliveryNoteForm::TDeliveryNoteForm(const TDeliveryFormOptions& options) : TRowForm(QStringLiteral("QuickRep_FHD"), 346), options_(options) {
    report.needData = [this] { return feed(); };
    report.title = options.unitName + u("发货单");
}

// Run it before feeding: it rewinds the rows and creates every cell that feed() addresses by
// index.
void TDeliveryNoteForm::BuildFHDCells() {
    rows.first();
    const bool big = options_.bigFont;
    const double right = big ? 750 : 710;
    // These two lines enclose the heading row, at 85 and 106. The table entry for that row adds
    // only its verticals.
    addLine(10, 53 + kShapeMiddle, right, 53 + kShapeMiddle);
    addLine(10, 74 + kShapeMiddle, right, 74 + kShapeMiddle);
    const double size = big ? 10 : 9;
    // Cells are placed 3 below where they are asked for.
    const auto cellAt = [&](int index, double left, double top) {
        // A cell in a ruled row is asked for 3 below the row's top and so ends up 6 below: row top
        // 85 gives 91.
        TReportItem& c = addCell(index, left, top + 3, index == 1 ? 15 : size, kFace);
        if (index == 1) c.left = 0, c.width = right + 10, c.align = kCentre;
    };
    // Counts the ruled rows so the goods code column can be dropped from rows 0 and 1 alone. Rows
    // 2 and 3 also have a line at 82, but there it separates the batch number and must stay.
    int rowIndex = 0;
    for (const TNoteRow& r : noteRows()) {
        if (r.horizontal >= 0) addLine(10, r.horizontal + kShapeMiddle, right, r.horizontal + kShapeMiddle);
        // Without the goods code its column goes, in the first heading and data row only.
        for (double x : big ? r.bigXs : r.xs)
            if (!(x == 82 && rowIndex < 2 && options_.hideGoodsCode)) addLine(x, r.verticalTop, x, r.verticalTop + 20);
        for (const TNoteCell& c : r.cells) cellAt(c.index, big && c.bigLeft > 0 ? c.bigLeft : c.left, r.verticalTop + 3);
        ++rowIndex;
    }
    for (const TCellAt& c : kNoteLoose) cellAt(c.index, c.left, c.top);
    // The goods name moves from 85 to 14 into the room the code has left. This is done before
    // fitCells, which then works on the final places.
    if (options_.hideGoodsCode) cell(7).left = 14;
    fitCells(right + 2);
}

// Each row fills one form. At the end the rows are rewound, so that the same report can be run
// again from the start.
bool TDeliveryNoteForm::feed() {
    if (rows.eof()) {
        rows.first();
        return false;
    }
    const bool big = options_.bigFont;
    const auto t = [this](const char* f) { return rows.text(QString::fromLatin1(f)); };
    const auto n = [this](const char* f) { return rows.number(QString::fromLatin1(f)); };
    // Reads a number back from a cell's printed text. Everything calculated with it depends on the
    // order below, as a cell must be written before it is read.
    const auto num = [this](int i) { return StrToFloatSafe(cell(i).text); };
    const bool own = SysPara.PrnSelfDefNo.on();
    const QString codeCaption = options_.hideGoodsCode ? QString() : own ? u("编  号  ") : SysPara.GoodsTitle + u("编号");
    cell(1).text = options_.title;
    cell(2).text = u("购货单位：") + t("Client_Name") + (options_.hideClientAddr ? QString() : u(" 购货单位地址：") + t("Post_Addr"));
    cell(3).text = u("购货单位编号：") + t("Client_ID2");
    cell(4).text = u("                               开单日期：") + t("PerOut_Date");
    cell(5).text = u("单据号：") + t("OutBase_No") + (options_.noneFlowCode ? QString() : u("    监管码：") + t("MediFlow_Code"));
    // The four variants differ in their spaces because the headings must stand over columns that
    // shift with the font and with a hidden code.
    const char* nameHeading = big ? (options_.hideGoodsCode ? "                  品名                   " : "                品名             ")
                                  : (options_.hideGoodsCode ? "                  品名                          " : "                品名                    ");
    cell(43).text = ' ' + codeCaption + u(nameHeading) +
                    u(big ? "规格    单位  数量   批价   扣率   实价      金额       零售价  " : "规格     单位  数量   批价   扣率    实价      金额       零售价  ");
    cell(44).text = u(big ? " 生产批号            有效期               剂型    中包装 包装 批价金额 税率 无税单价    税额      零售金额   "
                          : " 生产批号               有效期                   剂型    中包装 包装 批价金额 税率 无税单价    税额      零售金额   ");
    cell(45).text = u(big ? "        生产厂家              批准文号         注册商标  质量状况  无税金额 开票笔数  实收金额    零售总额   "
                          : "         生产厂家                 批准文号            注册商标   质量状况  无税金额 开票笔数  实收金额    零售总额   ");
    // Row 1: code, name, pattern, unit, quantity, wholesale price, discount, price, amount, retail price.
    cell(6).text = options_.hideGoodsCode ? QString() : t(own ? "SelfDef_No" : "Material_ID");
    cell(7).text = t("Material_Name");
    cell(8).text = t("Material_Pattern");
    cell(9).text = t("MaterialUnit_Name");
    cell(10).text = FormatQty(n("PerOut_Num"));
    cell(12).text = FormatShort(n("Out_Agio"));
    // A discount of 0 or less has no wholesale price to reckon back to: the row prints its price.
    const double agio = num(12);
    // A price of 8 at a discount of 0.8 gives a wholesale price of 10. The test also keeps a zero
    // discount from being divided by.
    cell(11).text = amount(agio > 0 ? n("Out_UnitPrice") / agio : n("Out_UnitPrice"));
    cell(13).text = amount(n("Out_UnitPrice"));
    // Multiplies the quantity and price as printed, so the reader gets the same amount when
    // reckoning from the paper.
    cell(14).text = amount(num(10) * num(13));
    cell(15).text = amount(n("RefPrice"));
    // Row 2: batch, validity, form, packages, wholesale amount, tax rate, price and tax without tax, retail amount.
    cell(16).text = t("Batch_No");
    cell(17).text = t("Valid_Date");
    cell(18).text = t("ReagentType_Name");
    cell(19).text = ZeroToBlank(t("MidPack_Num"));
    cell(20).text = ZeroToBlank(t("Pack_Num"));
    cell(21).text = amount(num(10) * num(11));
    // The tax in cell 24 is reckoned from this text, while the price without tax divides by 1.17
    // on its own. A different rate has to be changed in both places.
    cell(22).text = QStringLiteral("0.17");
    // A price of 8 gives 6.837607. Trailing zeros and then the point are cut, and the loop stops
    // once the point is gone, so 11.7 / 1.17 turns from 10.000000 into 10 and not into 1.
    QString noTax = QString::number(num(13) / 1.17, 'f', 6);
    while (noTax.contains('.') && (noTax.endsWith('0') || noTax.endsWith('.'))) noTax.chop(1);
    cell(23).text = noTax;
    cell(24).text = amount(num(23) * num(22));
    cell(25).text = amount(num(15) * num(10));
    // Row 3: maker, approval, trade mark, quality, amount without tax, invoiced count, received, retail total.
    cell(26).text = t("Create_Addr");
    // In the normal font 13 Chinese characters (26 bytes) print at 9 and 14 print at 7. The size
    // is set anew for each row, so a long maker's name does not affect the forms after it.
    cell(26).size = GbkLength(cell(26).text) < (big ? 25 : 27) ? (big ? 10 : 9) : 7;
    cell(27).text = t("Authorize_No");
    cell(28).text = t("Reg_Mark");
    cell(29).text = t("Face_Quali");
    cell(30).text = amount(num(23) * num(10));
    // One query for each form, summing the invoiced quantity over the rows that match the sheet,
    // the goods and the current unit. The values are bound in the order of the question marks.
    cell(31).text = SqlValue(QStringLiteral("select sum(InVoice_Num) from aSaleInvoice where OutBase_No=? and Material_ID=? and ComUnit_ID=?"),
                                    {t("OutBase_No"), t("Material_ID"), DBVarObj->CurComUnitID});
    // The amount in capitals in cell 34 is read back from this cell, so leaving out the received
    // amount affects that line as well.
    cell(32).text = options_.noneRealAmt ? QString() : cell(14).text;
    cell(33).text = amount(num(15) * num(10));
    cell(34).text = u("  供应金额大写  ") + AmountToCapital(num(32));
    cell(35).text = u("备注  ") + t("Row_Remark");
    cell(36).text = !big && options_.wareNoAsFinance ? u("财务：") : u("货位号：");
    cell(37).text = u("外勤：");
    cell(38).text = u("制单：") + options_.maker;
    cell(39).text = u("发货：");
    cell(40).text = u("复核人：");
    cell(41).text = options_.hideOwnAddr ? QString() : u("地址：") + options_.ownAddr;
    cell(42).text = options_.hideOwnTel ? QString() : u("联系电话：") + options_.ownTel;
    // Cell 36 was built at 248 + 3 = 251, and 20 less is 231, the top of the address line. The
    // value is absolute, so repeating it on each form does not move the signatures further up.
    if (options_.hideOwnAddr && options_.hideOwnTel) {
        // The signatures take the empty line of the unit's address.
        cell(36).top = 251 - 20;
        for (int i = 37; i <= 40; ++i) cell(i).top = cell(36).top;
    }
    cell(46).text = options_.tail;
    rows.next();
    return true;
}
