/*
 * Turns a bill specification into a banded report and feeds it rows. The constructor picks the
 * visible columns, lays out the bands in millimetres converted to pixels, and hands the report a
 * callback; each call of feed then fills the one detail band for the next line. Page sums and
 * fitting to paper lengths work on the built bands, so they come after construction and before
 * printing. The row cursor is shared: feeding and summing both move it and put it back at the
 * first row.
 */
#include "layouts/bill_layout.h"

#include "common/value_format.h"
#include "core/gbk_text.h"

#include <cmath>

namespace {
constexpr int kLeft = 0x0001 | 0x0080, kCentre = 0x0004 | 0x0080, kRight = 0x0002 | 0x0080;

double px(double mm) { return mm * kPixelsPerMm; }
int alignOf(int a) { return a == 1 ? kCentre : a == 2 ? kRight : kLeft; }

// Positions and sizes come in as millimetres and are stored as pixels; the font size is passed on
// unconverted.
TReportItem text(const QString& name, const QString& t, double left, double top, double width, double height, double size,
                 int align = kLeft) {
    TReportItem i;
    i.name = name, i.text = t, i.left = px(left), i.top = px(top), i.width = px(width), i.height = px(height), i.size = size;
    i.align = align;
    return i;
}

TReportItem line(const QString& name, double x1, double y1, double x2, double y2) {
    TReportItem i;
    i.kind = TReportItem::Line;
    i.name = name, i.left = px(x1), i.top = px(y1), i.width = px(x2 - x1), i.height = px(y2 - y1);
    return i;
}

QString formatCell(TCellFormat f, const QVariant& v) {
    switch (f) {
    case TCellFormat::Qty: return FormatQty(v);
    case TCellFormat::Amt: return FormatAmt(v);
    case TCellFormat::AmtSep: return FormatAmtSep(v);
    case TCellFormat::Text: break;
    }
    return DisplayText(v);
}
}  // namespace

TBillLayout::TBillLayout(const TBillLayoutSpec& spec, const QString& goodsWord, const QStringList& hiddenColumns) : spec_(spec) {
    report.name = QString::fromLatin1(spec.report);
    report.setCustomPaper(spec.widthMm, spec.lengthMm);
    report.marginTop = spec.top, report.marginBottom = spec.bottom, report.marginLeft = spec.left, report.marginRight = spec.right;
    // columns_ holds pointers into spec_.columns, so that list must not be altered while the
    // layout is in use.
    for (const TLayoutColumn& c : spec_.columns)
        if (!hiddenColumns.contains(QString::fromLatin1(c.name))) columns_.push_back(&c);
    build(hiddenColumns);
    // Runs after build because it looks captions up by their item names. A caption of "%g名称" with
    // the goods word 药品 becomes 药品名称.
    for (size_t k = 0; k < columns_.size(); ++k)
        if (TReportItem* caption = report.item(QString::fromLatin1(columns_[k]->name) + QStringLiteral("Title")))
            caption->text.replace(QLatin1String("%g"), goodsWord);
    // The callback holds this object's address, so the layout must stay where it is for as long as
    // the report may ask for rows.
    report.needData = [this] { return feed(); };
}

bool TBillLayout::hasColumn(const QString& name) const {
    for (const TLayoutColumn* c : columns_)
        if (QString::fromLatin1(c->name) == name) return true;
    return false;
}

// A band that was not built counts as height 0, which lets the length sums include optional bands
// without a check.
double TBillLayout::bandHeight(TBandKind kind) const {
    const TReportBand* b = report.band(kind);
    return b ? b->height : 0;
}

double TBillLayout::detailHeight() const { return bandHeight(TBandKind::Detail); }

void TBillLayout::build(const QStringList&) {
    const double w = spec_.widthMm - spec_.left - spec_.right;
    const double fs = spec_.fontSize;
    const TBandSizes& z = spec_.sizes;
    const double kTitleMm = z.title, kHeadRowMm = z.headRow, kCaptionMm = z.caption, kFootRowMm = z.footRow, kTextRowMm = z.textRow,
                 kTailMm = z.tail, kBrandMm = z.brand;
    // Column borders over the printable width.
    double sum = 0;
    // Column widths are shares, not millimetres: widths 10 and 30 over a printable 160 give
    // borders 0, 40 and 160. Hiding a column therefore widens the others to fill the line. With no
    // columns the sum is 0, but the loop that divides by it does not run.
    for (const TLayoutColumn* c : columns_) sum += c->width;
    std::vector<double> border{0};
    for (const TLayoutColumn* c : columns_) border.push_back(border.back() + c->width * w / sum);
    // Gives -1 for a null name and for a hidden column; the code that places sums skips such an
    // index.
    auto columnIndex = [&](const char* name) -> int {
        if (!name) return -1;
        for (size_t k = 0; k < columns_.size(); ++k)
            if (QString::fromLatin1(columns_[k]->name) == QLatin1String(name)) return int(k);
        return -1;
    };

    int headRows = 0;
    // The highest row index decides, not the number of texts: texts on rows 0 and 2 reserve three
    // rows, the middle one blank.
    for (const TLayoutText& t : spec_.head) headRows = std::max(headRows, t.row + 1);
    const double captionTop = kTitleMm + headRows * kHeadRowMm;
    TReportBand& header = report.addBand(TBandKind::PageHeader, px(captionTop + kCaptionMm));
    header.add(text(QString::fromLatin1(spec_.titleName), QString::fromUtf8(spec_.designTitle), 0, 0, w, kTitleMm, fs + 7, kCentre))
        .bold = true;
    for (const TLayoutText& t : spec_.head)
        header.add(text(QString::fromLatin1(t.name), QString::fromUtf8(t.text), t.left, kTitleMm + t.row * kHeadRowMm,
                        t.width > 0 ? t.width : w - t.left, kHeadRowMm, fs, alignOf(t.align)));
    header.add(line(QStringLiteral("lineCaptionTop"), 0, captionTop, w, captionTop));
    header.add(line(QStringLiteral("lineCaptionBottom"), 0, captionTop + kCaptionMm, w, captionTop + kCaptionMm));
    for (size_t k = 0; k < columns_.size(); ++k) {
        const TLayoutColumn& c = *columns_[k];
        header.add(text(QString::fromLatin1(c.name) + QStringLiteral("Title"), QString::fromUtf8(c.caption), border[k], captionTop,
                        border[k + 1] - border[k], kCaptionMm, fs, kCentre))
            .wrap = true;
    }
    // There is one border more than there are columns, hence the inclusive bound.
    for (size_t k = 0; k <= columns_.size(); ++k)
        header.add(line(QStringLiteral("lineCaption%1").arg(k), border[k], captionTop, border[k], captionTop + kCaptionMm));

    TReportBand& detail = report.addBand(TBandKind::Detail, px(spec_.rowMm));
    for (size_t k = 0; k < columns_.size(); ++k) {
        const TLayoutColumn& c = *columns_[k];
        const bool number = c.format != TCellFormat::Text;
        // The cell is inset 0.6 mm on both sides to keep text off the rules. Any format other than
        // Text is right-aligned, whatever alignment the column asks for.
        TReportItem& cell = detail.add(text(QString::fromLatin1(c.name), QString(), border[k] + 0.6, 0, border[k + 1] - border[k] - 1.2,
                                            spec_.rowMm, fs, number ? kRight : alignOf(c.align)));
        cell.wrap = c.wrap;
        // cells_ and stickySize_ grow in step with columns_, since feed uses one index for all
        // three.
        cells_.push_back(&cell);
        stickySize_.push_back(fs);
    }
    for (size_t k = 0; k <= columns_.size(); ++k)
        detail.add(line(QStringLiteral("lineDetail%1").arg(k), border[k], 0, border[k], spec_.rowMm));
    detail.add(line(QStringLiteral("lineDetailBottom"), 0, spec_.rowMm, w, spec_.rowMm));
    // Remembers where each rule stood, because filler lines may move the rules away and feed has
    // to restore them.
    for (const auto& item : detail.items)
        if (item->kind == TReportItem::Line) detailLines_.emplace_back(item.get(), item->left);

    int footRows = 0;
    for (const TLayoutText& t : spec_.foot) footRows = std::max(footRows, t.row + 1);
    const bool subtotalRow = spec_.subtotalCaption != nullptr;
    const bool totalAtEnd = spec_.summaryCaption != nullptr;
    // The footer holds a subtotal row if one is captioned, and the total row unless the total goes
    // to the summary band. With a subtotal and no summary that is two rows, and the foot texts
    // start 1 mm below them; with a summary and no subtotal it is none.
    const int sumRows = (subtotalRow ? 1 : 0) + (totalAtEnd ? 0 : 1);
    const double textTop = sumRows > 0 ? sumRows * kFootRowMm + 1 : 0;
    const double tailTop = textTop + footRows * kTextRowMm;
    const double pageRowTop = tailTop + (spec_.tailName ? kTailMm : 0);
    const bool pageRow = spec_.pageNoName || spec_.pageCountName || spec_.brandName;
    TReportBand& footer = report.addBand(TBandKind::PageFooter, px(pageRowTop + (pageRow ? kBrandMm : 0)));
    std::vector<int> sumCols;
    for (const TSumColumn& c : spec_.sums) sumCols.push_back(columnIndex(c.column));
    // Right limit for captions and capitals: the left edge of the leftmost sum column, but at most
    // half the width. At w = 180, a first sum column at 60 gives 60, one at 120 gives 90.
    double firstNumber = w / 2;
    for (int col : sumCols)
        if (col >= 0) firstNumber = std::min(firstNumber, border[size_t(col)]);
    auto numberCell = [&](TReportBand& band, const char* name, int col, double top) {
        if (!name || col < 0) return;
        band.add(text(QString::fromLatin1(name), QString(), border[size_t(col)] + 0.6, top,
                      border[size_t(col) + 1] - border[size_t(col)] - 1.2, kFootRowMm, fs, kRight));
    };
    // The rows of sums, ruled like the lines above them.
    auto rule = [&](TReportBand& band, const QString& prefix, int rows) {
        for (int r = 0; r <= rows; ++r)
            band.add(line(prefix + QString::number(r), 0, r * kFootRowMm, w, r * kFootRowMm));
        // Vertical rules stand at both page edges, at firstNumber and on both sides of each
        // visible sum column; neighbouring columns give coinciding lines.
        std::vector<double> xs{0.0, firstNumber, w};
        for (int col : sumCols)
            if (col >= 0) xs.push_back(border[size_t(col)]), xs.push_back(border[size_t(col) + 1]);
        for (size_t k = 0; k < xs.size(); ++k) band.add(line(prefix + QStringLiteral("V%1").arg(k), xs[k], 0, xs[k], rows * kFootRowMm));
    };
    if (subtotalRow)
        footer.add(text(QStringLiteral("lSubCaption"), QString::fromUtf8(spec_.subtotalCaption), 1, 0, firstNumber - 2, kFootRowMm, fs, kCentre));
    // The total moves down one row only when a subtotal row stands above it.
    const double totalTop = subtotalRow ? kFootRowMm : 0;
    if (!totalAtEnd) {
        // A caption longer than "总计" takes more of the row before the capitals.
        const QString caption = QString::fromUtf8(spec_.totalCaption);
        const double width = caption.size() > 2 ? 20 : 12;
        footer.add(text(QStringLiteral("lTotalCaption"), caption, 1, totalTop, width, kFootRowMm, fs, kCentre));
        if (spec_.capitalsName)
            footer.add(text(QString::fromLatin1(spec_.capitalsName), QString(), width + 2, totalTop, firstNumber - width - 3, kFootRowMm, fs));
    }
    for (size_t k = 0; k < spec_.sums.size(); ++k) {
        if (subtotalRow) numberCell(footer, spec_.sums[k].subtotalName, sumCols[k], 0);
        if (!totalAtEnd) numberCell(footer, spec_.sums[k].totalName, sumCols[k], totalTop);
    }
    if (sumRows > 0) rule(footer, QStringLiteral("lineFoot"), sumRows);
    if (totalAtEnd) {
        TReportBand& summary = report.addBand(TBandKind::Summary, px(kFootRowMm));
        // With the amount in capitals the caption keeps the row's start and the capitals follow it.
        const double captionWidth = spec_.capitalsName ? 14 : firstNumber - 2;
        summary.add(text(QStringLiteral("lTotalCaption"), QString::fromUtf8(spec_.summaryCaption), 1, 0, captionWidth, kFootRowMm, fs, kCentre));
        if (spec_.capitalsName)
            summary.add(text(QString::fromLatin1(spec_.capitalsName), QString(), captionWidth + 2, 0, firstNumber - captionWidth - 3, kFootRowMm, fs));
        for (size_t k = 0; k < spec_.sums.size(); ++k) numberCell(summary, spec_.sums[k].totalName, sumCols[k], 0);
        rule(summary, QStringLiteral("lineSummary"), 1);
    }
    for (const TLayoutText& t : spec_.foot)
        footer.add(text(QString::fromLatin1(t.name), QString::fromUtf8(t.text), t.left, textTop + t.row * kTextRowMm,
                        t.width > 0 ? t.width : w - t.left, kTextRowMm, fs, alignOf(t.align)));
    if (spec_.tailName) {
        TReportItem& tail = footer.add(text(QString::fromLatin1(spec_.tailName), QString(), 0, tailTop, w, kTailMm, fs));
        tail.kind = TReportItem::RichText;
    }
    if (spec_.brandName) footer.add(text(QString::fromLatin1(spec_.brandName), QString(), 0, pageRowTop, w / 2, kBrandMm, 7));
    // Documents without page numbers leave the page row out.
    // The page row is no taller than the brand's: its numbers print in a size that fits it.
    const double pageFs = std::min(fs, PointsFitting(px(kBrandMm)));
    if (spec_.pageNoName) {
        TReportItem& pageNo = footer.add(text(QString::fromLatin1(spec_.pageNoName), QStringLiteral("第 %1 页"), w - 40, pageRowTop, 18,
                                              kBrandMm, pageFs, kRight));
        pageNo.kind = TReportItem::PageNumber;
    }
    if (spec_.pageCountName) footer.add(text(QString::fromLatin1(spec_.pageCountName), QString(), w - 22, pageRowTop, 22, kBrandMm, pageFs));
}

// Answers the report's request for a line: true means the detail band is filled, false ends the
// run. Data rows come first, then blank fillers. Three rows with FillRows at 2 give true five
// times, then false.
bool TBillLayout::feed() {
    if (!rows.eof()) {
        for (size_t k = 0; k < columns_.size(); ++k) {
            const TLayoutColumn& c = *columns_[k];
            TReportItem& cell = *cells_[k];
            QString t;
            // A price column stays blank when nonePrice is set. Otherwise the column's own value
            // function wins over its field and format.
            if (!(c.price && nonePrice)) t = c.value ? c.value(*this) : formatCell(c.format, rows.value(QString::fromLatin1(c.field)));
            cell.text = t;
            if (!c.rule.empty()) {
                // Length is counted in GBK bytes, where a Chinese character takes two, so ten of
                // them reach a threshold of 20.
                const int bytes = GbkLength(t);
                double size = c.sticky ? stickySize_[k] : spec_.fontSize;
                // The first rule reached wins, so rules must run from the largest threshold down.
                // With 40 bytes giving size 6 and 20 giving 8, a text of 25 bytes prints at 8 and
                // one of 45 at 6. In a sticky column the size can only shrink, so lines after a
                // long one keep its smaller size.
                for (const TFontRule& r : c.rule)
                    if (bytes >= r.bytes) {
                        size = c.sticky ? std::min(size, r.size) : r.size;
                        break;
                    }
                if (c.sticky) stickySize_[k] = size;
                cell.size = size;
            }
        }
        rows.next();
        return true;
    }
    if (FillRows > 0) {
        for (TReportItem* cell : cells_) cell->text.clear();
        if (spec_.plainFillers)
            for (auto& [rule, left] : detailLines_) rule->moveOff();
        --FillRows;
        return true;
    }
    // A second run (printing from the preview) rules its lines again.
    for (auto& [rule, left] : detailLines_) rule->left = left;
    // Rewinds the data so that another run starts from the first row.
    rows.first();
    return false;
}

// Adds up a value over all rows and for each page. Pages count from 1, so slot 0 gets nothing:
// with RowsPerPage 10, row index 9 falls on page 1 and index 10 on page 2. Rows past PageCount
// still enter the total, and with RowsPerPage at 0 only the total is filled.
TPageSums TBillLayout::sumPages(const std::function<double(const TRowSet&)>& value) {
    TPageSums s;
    const int pages = std::max(0, PageCount);
    s.page.assign(size_t(pages) + 1, 0.0);
    rows.first();
    int n = 0;
    while (!rows.eof()) {
        const double v = value(rows);
        s.total += v;
        if (RowsPerPage > 0) {
            const int page = n / RowsPerPage + 1;
            if (page <= pages) s.page[size_t(page)] += v;
        }
        ++n;
        rows.next();
    }
    rows.first();
    return s;
}

void TBillLayout::bindSubtotal(const QString& name, TPageSums& sums, const std::function<QString(double)>& format) {
    TReportItem* label = item(name);
    if (!label) return;
    // The label keeps a reference to sums and moves its counter on at each print, so sums must
    // outlive the report's printing and one print must match one page. The format function is
    // copied.
    label->onPrint = [&sums, format](QString& t) { t = format(sums.at(sums.counter++)); };
}

// Gives the text feed last put in the column, or an empty string if the column is hidden.
QString TBillLayout::cellText(const QString& name) {
    for (TReportItem* cell : cells_)
        if (cell->name == name) return cell->text;
    return QString();
}

// Paper length in millimetres for a number of lines. A header of 30, ten lines of 5, a footer of
// 20 and margins of 5 and 5 give 111 with the spare millimetre. The summary band is not included.
double TBillLayout::lengthFor(int rowCount) const {
    return (bandHeight(TBandKind::PageHeader) + rowCount * detailHeight() + bandHeight(TBandKind::PageFooter)) / kPixelsPerMm +
           report.marginTop + report.marginBottom + 1;
}

void TBillLayout::fitTo(const TPageLengths& lengths, bool withSummary) {
    TReportBand* detail = report.band(TBandKind::Detail);
    if (lengths.empty() || !detail) return;
    // The lengths grow by about as much a line from the fewest lines to the most; a step
    // between two neighbours may be shorter or longer by the rounding of a length.
    const auto& [fewest, shortest] = *lengths.begin();
    const auto& [most, longest] = *lengths.rbegin();
    // Scales the line to the average growth per line: 100 mm for 5 lines and 150 mm for 15 is 5 mm
    // a line, so a 6 mm line gets the factor 5/6. A single length gives no step and leaves the
    // line alone.
    if (most > fewest) detail->squeeze((longest - shortest) / (most - fewest) * kPixelsPerMm / detail->height);
    std::vector<TReportBand*> fixed;
    double fixedHeight = 0;
    for (const auto& b : report.bands())
        if (b->kind != TBandKind::Detail && (withSummary || b->kind != TBandKind::Summary)) fixed.push_back(b.get()), fixedHeight += b->height;
    // The same room lengthFor keeps: the margins and a millimetre.
    double room = fixedHeight;
    // Uses the line height as it stands after the squeeze above, and keeps the tightest result
    // over all lengths. With 5 mm lines and margins of 5 and 5, 100 mm for 5 lines leaves 64 mm;
    // fixed bands totalling 80 mm are then scaled by 0.8.
    for (const auto& [rows, mm] : lengths)
        room = std::min(room, (mm - report.marginTop - report.marginBottom - 1) * kPixelsPerMm - rows * detail->height);
    if (fixedHeight <= 0 || room >= fixedHeight) return;
    for (TReportBand* b : fixed) b->squeeze(std::max(room, 0.0) / fixedHeight);
}

// PageCount and RowsPerPage must be set first, as sumPages splits by them. The specification's
// sums are taken by position, quantity first and amount second; with nonePrice the amounts and the
// capitals print blank.
void TBillLayout::sumOutPages(const QString& qtyField, const QString& amtField) {
    qtySums = sumPages([&](const TRowSet& r) { return r.number(qtyField); });
    amtSums = sumPages([&](const TRowSet& r) { return r.number(amtField); });
    const auto qty = [](double v) { return FormatQty(v); };
    const auto amt = [this](double v) { return nonePrice ? QString() : FormatAmtSep(v); };
    const TSumColumn* q = spec_.sums.size() > 0 ? &spec_.sums[0] : nullptr;
    const TSumColumn* a = spec_.sums.size() > 1 ? &spec_.sums[1] : nullptr;
    if (q && q->subtotalName) bindSubtotal(QString::fromLatin1(q->subtotalName), qtySums, qty);
    if (a && a->subtotalName) bindSubtotal(QString::fromLatin1(a->subtotalName), amtSums, amt);
    if (q && q->totalName) setText(QString::fromLatin1(q->totalName), qty(qtySums.total));
    if (a && a->totalName) setText(QString::fromLatin1(a->totalName), amt(amtSums.total));
    if (spec_.capitalsName) setText(QString::fromLatin1(spec_.capitalsName), nonePrice ? QString() : AmountToCapital(amtSums.total));
}

// Spreads four signatures over one row at quarters of w: for 180 they start at 0, 45, 90 and 135.
// The last has width 0, which build reads as reaching to the right edge.
std::vector<TLayoutText> SignatureQuarters(int row, double w, const TSigner (&signers)[4], double cell) {
    std::vector<TLayoutText> texts;
    for (int i = 0; i < 4; ++i) texts.push_back({signers[i].name, signers[i].caption, row, w * 0.25 * i, i < 3 ? w * cell : 0});
    return texts;
}

// Row numbers are not shifted, so the texts of b must already carry rows that fit with those of a.
std::vector<TLayoutText> Joined(std::vector<TLayoutText> a, const std::vector<TLayoutText>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
