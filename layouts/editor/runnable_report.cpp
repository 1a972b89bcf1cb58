/*
 * Turns a designed template into a report the engine can run over a data set's rows.
 * RunnableReport copies the page settings, binds the rows, then rebuilds the bands one by one:
 * ground and frame sides go in first, the items after them, converted according to their kind. The
 * frame of the whole page comes last, since it needs the copied paper, margins and bands. The
 * designed report is only read; conversions work on copies of its items. Dates and the record
 * count are settled while building, whereas record numbers and sums in words come from callbacks.
 */
#include "layouts/editor/runnable_report.h"

#include "common/value_format.h"
#include "layouts/editor/art_text.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/report_data.h"

#include <QDateTime>
#include <QPainter>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Keeps pen, colour and the other settings of `from` and replaces only kind and box. Width and
// height are the signed distance from the first point to the second, so a vertical line has width
// 0 and a horizontal one height 0.
TReportItem line(const TReportItem& from, double x1, double y1, double x2, double y2) {
    TReportItem l = from;
    l.kind = TReportItem::Line;
    l.left = x1, l.top = y1, l.width = x2 - x1, l.height = y2 - y1;
    return l;
}

QImage circle(const TReportItem& s) {
    return ItemPicture(s, [&s](QPainter& p, const QRectF& rect, double scale) {
        // The stroke straddles its path, so the ellipse is drawn half a pen inside the box: a
        // scaled pen of 4 moves it in by 2 on each side, and the stroke's outer edge just meets
        // the box.
        const double pen = std::max(1.0, s.pen * scale);
        p.setPen(QPen(s.color, pen));
        // A brush that was not set reads as an invalid colour and leaves the circle hollow.
        const QColor brush = s.design.value(Design::Brush).value<QColor>();
        p.setBrush(brush.isValid() ? QBrush(brush) : QBrush(Qt::NoBrush));
        p.drawEllipse(rect.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    });
}

// A shape prints as the lines or frame of its style, the line in the middle of its box.
void addShape(TReportBand& band, const TReportItem& s) {
    const double l = s.left, t = s.top, r = s.left + s.width, b = s.top + s.height;
    const double cx = s.left + s.width / 2, cy = s.top + s.height / 2;
    switch (s.design.value(Design::Shape).toInt()) {
    case ShapeCircle: {
        TReportItem p = s;
        p.kind = TReportItem::Picture;
        p.picture = circle(s);
        band.add(std::move(p));
        return;
    }
    // For a box with left 10, top 20, width 100 and height 40, the line runs from (60, 20) to (60,
    // 60).
    case ShapeVLine: band.add(line(s, cx, t, cx, b)); return;
    case ShapeHLine: band.add(line(s, l, cy, r, cy)); return;
    case ShapeTopBottom: band.add(line(s, l, t, r, t)), band.add(line(s, l, b, r, b)); return;
    case ShapeLeftRight: band.add(line(s, l, t, l, b)), band.add(line(s, r, t, r, b)); return;
    // A style without a case above becomes a frame around the whole box, filled with the brush
    // colour.
    default: {
        TReportItem f = s;
        f.kind = TReportItem::Frame;
        f.fill = s.design.value(Design::Brush).value<QColor>();
        band.add(std::move(f));
    }
    }
}

void addSysField(TReportBand& band, TReportItem s, const TReport& designed, TSMDataSet& data) {
    // The clock is read while the report is built, so a date or time field shows that moment on
    // whichever page it prints.
    const QDateTime now = QDateTime::currentDateTime();
    s.kind = TReportItem::Label;
    switch (s.design.value(Design::SysKind).toInt()) {
    case SysDate: s.text = now.toString(QStringLiteral("yyyy-MM-dd")); break;
    case SysTime: s.text = now.toString(QStringLiteral("hh:mm:ss")); break;
    // The number is not known while building, so the item changes its kind and carries only a
    // pattern with a place for it.
    case SysPageNumber:
        s.kind = TReportItem::PageNumber;
        s.text = QStringLiteral("%1");
        break;
    case SysDateTime: s.text = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); break;
    case SysRecordNo:
        // Positions count from 0, so the first row prints as 1. The callback keeps a pointer to
        // the rows and reads it when called, which is one reason `data` has to outlive the report.
        s.onPrint = [rows = &data.rows](QString& text) { text = QString::number(rows->position() + 1); };
        break;
    case SysRecordCount: s.text = QString::number(data.count()); break;
    default: s.text = designed.title; break;
    }
    band.add(std::move(s));
}

// The band's frame sides and ground, drawn under its items.
void addBandLook(TReportBand& band, const TReportBand& designed, double width) {
    const QVariantMap& d = designed.design;
    const QColor ground = d.value(QStringLiteral("color")).value<QColor>();
    // White counts as bare paper and gets no ground frame.
    if (ground.isValid() && ground != Qt::white) {
        TReportItem f;
        f.kind = TReportItem::Frame;
        f.width = width, f.height = designed.height;
        f.color = ground, f.fill = ground;
        band.add(std::move(f));
    }
    // Only pen and colour matter here; line() sets the kind and the box for each side.
    TReportItem side;
    side.pen = d.value(QStringLiteral("frameWidth"), 1).toDouble();
    side.color = d.value(QStringLiteral("frameColor"), QColor(Qt::black)).value<QColor>();
    const double h = designed.height;
    if (d.value(QStringLiteral("frameTop")).toBool()) band.add(line(side, 0, 0, width, 0));
    if (d.value(QStringLiteral("frameBottom")).toBool()) band.add(line(side, 0, h, width, h));
    if (d.value(QStringLiteral("frameLeft")).toBool()) band.add(line(side, 0, 0, 0, h));
    if (d.value(QStringLiteral("frameRight")).toBool()) band.add(line(side, width, 0, width, h));
}
// The page's frame sides: lines hung from the page header, which starts every page.
void addPageFrame(TReport& r, const TReport& designed, double width) {
    const QVariantMap& d = designed.design;
    const bool top = d.value(QStringLiteral("frameTop")).toBool(), bottom = d.value(QStringLiteral("frameBottom")).toBool();
    const bool left = d.value(QStringLiteral("frameLeft")).toBool(), right = d.value(QStringLiteral("frameRight")).toBool();
    if (!top && !bottom && !left && !right) return;
    // A designed page header is reused, so this must run after the bands are copied. Without one,
    // a header of height 0 is added just to hold the lines.
    TReportBand* header = r.band(TBandKind::PageHeader);
    if (!header) header = &r.addBand(TBandKind::PageHeader, 0);
    TReportItem side;
    side.pen = std::max(1.0, d.value(QStringLiteral("frameWidth")).toDouble());
    side.color = d.value(QStringLiteral("frameColor"), QColor(Qt::black)).value<QColor>();
    // The paper height less both margins, turned from millimetres into pixels: 297 mm with margins
    // of 10 gives 277 times kPixelsPerMm. The side lines therefore reach far below the header band
    // that holds them.
    const double h = (r.pageSizeMm().height() - r.marginTop - r.marginBottom) * kPixelsPerMm;
    if (top) header->add(line(side, 0, 0, width, 0));
    if (bottom) header->add(line(side, 0, h, width, h));
    if (left) header->add(line(side, 0, 0, 0, h));
    if (right) header->add(line(side, width, 0, width, h));
}
}  // namespace

std::unique_ptr<TReport> RunnableReport(const TReport& designed, TSMDataSet& data) {
    auto r = std::make_unique<TReport>();
    r->name = designed.name;
    r->title = designed.title;
    r->paperCode = designed.paperCode;
    r->customMm = designed.customMm;
    r->landscape = designed.landscape;
    r->marginTop = designed.marginTop, r->marginBottom = designed.marginBottom;
    r->marginLeft = designed.marginLeft, r->marginRight = designed.marginRight;
    r->firstPageHeader = designed.firstPageHeader;
    r->lastPageFooter = designed.lastPageFooter;
    r->columns = designed.columns;
    r->columnSpaceMm = designed.columnSpaceMm;
    r->rows = &data.rows;
    const double width = BandWidth(designed);
    for (const auto& b : designed.bands()) {
        TReportBand& band = r->addBand(b->kind, b->height);
        addBandLook(band, *b, BandWidth(designed, b->kind));
        for (const auto& i : b->items) {
            const QString kind = KindOf(*i);
            TReportItem item = *i;
            if (kind == QLatin1String("TQRShape")) {
                addShape(band, item);
            } else if (kind == QLatin1String("TQRSysData")) {
                addSysField(band, item, designed, data);
            } else if (kind == QLatin1String("TQRLabel2")) {
                item.kind = TReportItem::Picture;
                item.picture = ArtTextPicture(*i);
                band.add(std::move(item));
            } else if (kind == QLatin1String("TQRExpr")) {
                item.kind = TReportItem::Sum;
                // A sum in a page footer is marked as belonging to its page; in other bands the
                // mark is off.
                item.pageScope = b->kind == TBandKind::PageFooter;
                // The sum reaches the callback as text, so it is read back as a number before
                // being put into words. Text that is no number reads as 0.
                if (item.design.value(Design::ResultType).toString() == u("中文"))
                    item.onPrint = [](QString& text) { text = AmountToCapital(text.toDouble()); };
                band.add(std::move(item));
            } else if (kind == QLatin1String("TQRDBImage")) {
                // The picture of each row in its column; without a column, nothing.
                item.kind = TReportItem::Picture;
                // Drops a picture held by the designed item, so that it cannot stand in for a
                // row's own.
                item.picture = {};
                if (!item.field.isEmpty()) band.add(std::move(item));
            } else {
                band.add(std::move(item));
            }
        }
    }
    addPageFrame(*r, designed, width);
    return r;
}
