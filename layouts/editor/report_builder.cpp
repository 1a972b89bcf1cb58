/*
 * Fills a report with a first layout made from chosen columns. In a list, Builder puts each
 * caption in the column header and its value below it in the detail band, with upright rules
 * between them; in a card both go into the detail band. Each new column starts to the right of
 * what the band already holds, so the order of the names is the order on paper. Title, outer rules
 * and page number follow after the columns, because these may turn the page and set the caption
 * height from which new bands get theirs. NameItems comes last, when all items exist.
 */
#include "layouts/editor/report_builder.h"

#include "layouts/editor/item_kinds.h"
#include "layouts/editor/report_data.h"
#include "layouts/engine/report.h"

#include <cmath>
#include <stdexcept>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Notes the kinds it had to add, so that buildList later changes the height of new bands and
// leaves existing ones alone.
TReportBand& bandOn(TReport& r, TBandKind kind, QList<TBandKind>& added) {
    if (TReportBand* b = r.band(kind)) return *b;
    added << kind;
    return r.addBand(kind, kNewBandHeight);
}

// Right of the printables already in the band, 10 apart.
double nextFree(const TReportBand& band) {
    // An empty band gives 10; with an item at 10 that is 60 wide the next place is 80.
    double right = 0;
    for (const auto& i : band.items) right = std::max(right, i->left + i->width);
    return right + 10;
}

TReportItem& add(TReportBand& band, const QString& kind, double left, double top) {
    TReportItem item = NewItemOfKind(kind, &band);
    item.left = left, item.top = top;
    return band.add(std::move(item));
}

TReportItem& label(TReportBand& band, const QString& text, double left, double top) {
    TReportItem& l = add(band, QStringLiteral("TQRLabel"), left, top);
    l.text = text;
    // The size depends on the text, so fitting comes after it is set.
    FitToText(l);
    return l;
}

TReportItem& shape(TReportBand& band, TShapeKind kind, double left, double top, double width, double height) {
    TReportItem& s = add(band, QStringLiteral("TQRShape"), left, top);
    s.design[Design::Shape] = int(kind);
    s.width = width, s.height = height;
    return s;
}

TReportItem& sysField(TReportBand& band, TSysKind kind, double left, double top) {
    TReportItem& s = add(band, QStringLiteral("TQRSysData"), left, top);
    s.design[Design::SysKind] = int(kind);
    s.text = SysKinds().value(kind);
    FitToText(s);
    return s;
}

void titleOn(TReportBand& band, const QString& title, double bandWidth) {
    TReportItem& t = label(band, title, 0, 2);
    t.bold = true;
    t.size = 18;
    t.align = Qt::AlignHCenter | Qt::AlignVCenter;
    // label has fitted the text in its first font; bold and size 18 make it wider, and centring
    // needs the final width. In a band of 700 a title 200 wide starts at 250.
    FitToText(t);
    t.left = std::round((bandWidth - t.width) / 2);
}

class Builder {
public:
    // Keeps references, so report and data must outlive it. addColumn expects its bands to exist
    // already: Detail, and for a list ColumnHeader too.
    Builder(TReport& r, const TSMDataSet& data, char mode) : r_(r), data_(data), mode_(mode) {}

    // A caption over a value; a column the rows lack throws, one that cannot be a list column is left out.
    void addColumn(const QString& name, double& h) {
        const TSMColumn* c = data_.column(name);
        // Thrown before anything of this column is placed; columns added earlier stay in the
        // report.
        if (!c) throw std::runtime_error(QStringLiteral("字段 %1 不存在").arg(name).toStdString());
        if (c->blob()) return;
        for (const char* bad : {" ", "/", "\\", "&", "%", "-"})
            if (name.contains(QLatin1String(bad))) return;
        const bool list = mode_ == 'R';
        TReportBand& heads = *r_.band(list ? TBandKind::ColumnHeader : TBandKind::Detail);
        TReportBand& detail = *r_.band(TBandKind::Detail);
        TReportItem& caption = label(heads, ' ' + name + ' ', nextFree(heads), list ? 5 : 35);
        if (list) {
            caption.bold = true;
            // Bold text is wider, and the value below takes over this width, so it has to be final
            // before it is read.
            FitToText(caption);
        }
        // The last column placed decides the height that buildList uses for new bands.
        if (list) h = caption.height;
        const double left = caption.left, width = caption.width;
        // A caption at 10 that is 60 wide gets its rule at 80; the rule is 4 wide, so the next
        // caption starts at 94. The same steps in the detail band keep both in line.
        if (list) shape(heads, ShapeVLine, nextFree(heads), 2, 4, heads.height - 3);
        TReportItem& value = add(detail, QStringLiteral("TQRDBText"), left, list ? 5 : 55);
        value.width = width;
        value.field = name;
        value.text = name;
        // Just marks the field: it is not fitted here and keeps the caption's width.
        value.design[Design::AutoSize] = true;
        if (c->numeric()) value.align = Qt::AlignRight | Qt::AlignVCenter;
        if (list) shape(detail, ShapeVLine, nextFree(detail), 0, 4, detail.height - 14);
        // The first column to cross the right edge turns the page to landscape; turned_ keeps
        // later ones from doing it again.
        if (value.left + value.width > BandWidth(r_) && !turned_) {
            turned_ = true;
            r_.landscape = true;
        }
    }

private:
    TReport& r_;
    const TSMDataSet& data_;
    char mode_;
    bool turned_ = false;
};

void buildList(TReport& r, const TSMDataSet& data, const QStringList& fields, const QString& title) {
    QList<TBandKind> added;
    for (TBandKind k : {TBandKind::PageHeader, TBandKind::PageFooter, TBandKind::Detail, TBandKind::ColumnHeader, TBandKind::Summary})
        bandOn(r, k, added);
    // Starting value in case no column gets placed; otherwise addColumn replaces it with a caption
    // height.
    double h = std::round(r.band(TBandKind::Detail)->height / 1.5);
    Builder builder(r, data, 'R');
    for (const QString& f : fields) builder.addColumn(f, h);
    for (TBandKind k : added)
        r.band(k)->height = (k == TBandKind::PageHeader || k == TBandKind::PageFooter) ? std::round(h * 2.5) : std::round(h * 1.5);
    // Taken after the columns, since they may have turned the page.
    const double w = BandWidth(r);
    TReportBand& header = *r.band(TBandKind::PageHeader);
    titleOn(header, title, w);
    label(header, u("打印时间："), 5, 20);
    sysField(header, SysDateTime, 85, 20);
    TReportBand& heads = *r.band(TBandKind::ColumnHeader);
    shape(heads, ShapeHLine, 1, 0, w - 1, 4);
    shape(heads, ShapeHLine, 1, heads.height - 3, w - 1, 4);
    shape(heads, ShapeVLine, 0, 2, 4, heads.height);
    shape(heads, ShapeVLine, w - 3, 2, 4, heads.height);
    TReportBand& detail = *r.band(TBandKind::Detail);
    shape(detail, ShapeHLine, 1, detail.height - 3, w - 1, 4);
    shape(detail, ShapeVLine, 0, 0, 4, detail.height);
    shape(detail, ShapeVLine, w - 3, 0, 4, detail.height);
    TReportBand& footer = *r.band(TBandKind::PageFooter);
    TReportItem& page = label(footer, u("页号："), 5, 10);
    page.align = Qt::AlignRight | Qt::AlignVCenter;
    sysField(footer, SysPageNumber, 55, 10);
}

void buildCard(TReport& r, const TSMDataSet& data, const QStringList& fields, const QString& title) {
    const bool missing = !r.band(TBandKind::Detail);
    TReportBand& detail = missing ? r.addBand(TBandKind::Detail, 150) : *r.band(TBandKind::Detail);
    detail.height = 150;
    double h = std::round(150 / 1.5);
    Builder builder(r, data, 'D');
    for (const QString& f : fields) builder.addColumn(f, h);
    // Cards leave h at 100, so a new band ends at 150 again.
    if (missing) detail.height = std::round(h * 1.5);
    titleOn(detail, title, BandWidth(r));
}
}  // namespace

void BuildListReport(TReport& report, const TSMDataSet& data, const QStringList& fields, char mode, const QString& title) {
    // Any mode other than 'D' builds a list; buildList hands Builder a fixed 'R', which is what it
    // tests for.
    if (mode == 'D') buildCard(report, data, fields, title);
    else buildList(report, data, fields, title);
    NameItems(report);
}
