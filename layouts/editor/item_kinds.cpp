/*
 * Holds the table that ties the kind names of a template to engine items, and makes, measures and
 * names such items for the editor. Several kinds share one engine kind, so the designed kind is
 * kept as text in the item's design map, where KindOf reads it back. NewItemOfKind starts from the
 * table and adds defaults by kind; the font, size and width helpers turn points and millimetres
 * into the engine's pixels. NameItems and ItemPicture work on finished items.
 */
#include "layouts/editor/item_kinds.h"

#include "platform/print_device.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>
#include <cmath>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Built on the first call and never changed after, so the pointers FindItemKind returns into it
// stay valid.
const std::vector<TItemKind>& ItemKinds() {
    static const std::vector<TItemKind> kinds = {
        // name          engine kind               button          property page
        {"TQRLabel", TReportItem::Label, u("标签"), u(" 标签属性 ")},
        {"TQRDBText", TReportItem::Field, u("字段"), u(" 字段属性 ")},
        {"TQRExpr", TReportItem::Sum, u("求和"), u("合计值属性")},
        {"TQRSysData", TReportItem::Label, u("系统字段"), u(" 日期/页码属性 ")},
        {"TQRShape", TReportItem::Frame, u("表格线"), u(" 表格线属性 ")},
        {"TQRImage", TReportItem::Picture, u("图片"), u(" 图片属性 ")},
        {"TQRDBImage", TReportItem::Picture, {}, u(" 图片属性 ")},
        {"TQRLabel2", TReportItem::Picture, {}, u(" 艺术字属性 ")},
    };
    return kinds;
}

// The name must match exactly, case included; an unknown one gives nullptr.
const TItemKind* FindItemKind(const QString& name) {
    for (const TItemKind& k : ItemKinds())
        if (k.name == name) return &k;
    return nullptr;
}

QString KindOf(const TReportItem& item) { return item.design.value(Design::Class).toString(); }

QStringList SysKinds() { return {u("日期"), u("时间"), u("页码"), u("日期与时间"), u("记录号"), u("记录总数"), u("报表标题")}; }
QStringList ShapeKinds() { return {u("矩形"), u("圆形"), u("垂直线"), u("水平线"), u("水平平行线"), u("垂直平行线")}; }

TReportItem NewItemOfKind(const QString& kind, const TReportBand* band) {
    const TItemKind* k = FindItemKind(kind);
    TReportItem i;
    // An unknown kind becomes a label for the engine, yet its name is still stored as the class.
    i.kind = k ? k->engineKind : TReportItem::Label;
    i.design[Design::Class] = kind;
    i.width = 120;
    i.height = 17;
    i.color = Qt::black;
    if (band) {
        // The item's own font serves as the fallback, so a band without font settings changes
        // nothing.
        i.family = band->design.value(QStringLiteral("fontName"), i.family).toString();
        i.size = band->design.value(QStringLiteral("fontSize"), i.size).toDouble();
    }
    if (kind == QLatin1String("TQRLabel")) {
        i.text = u("请输入标签标题");
        i.design[Design::AutoSize] = true;
    } else if (kind == QLatin1String("TQRDBText")) {
        i.text = u("请选择字段名称");
        i.field = u("请选择字段名称");
    } else if (kind == QLatin1String("TQRExpr")) {
        i.text = u("请选择求和字段");
        i.align = Qt::AlignRight | Qt::AlignVCenter;
        i.design[Design::ResultType] = u("数字");
    } else if (kind == QLatin1String("TQRSysData")) {
        i.text = u("请选择系统类型");
        i.design[Design::SysKind] = int(SysDate);
    } else if (kind == QLatin1String("TQRShape")) {
        i.width = 65, i.height = 65;
        i.design[Design::Shape] = int(ShapeRect);
    } else if (kind == QLatin1String("TQRImage") || kind == QLatin1String("TQRDBImage")) {
        i.width = 105, i.height = 105;
    }
    return i;
}

QFont ItemFont(const TReportItem& item) {
    QFont f(ReportFontFamily(item.family));
    // Points become millimetres and then pixels: 9 points are 9 * 25.4 / 72 = 3.175 mm, times
    // kPixelsPerMm. At least 1, since Qt refuses a pixel size of zero or less.
    f.setPixelSize(std::max(1, int(std::lround(item.size * kPixelsPerMm * 25.4 / 72.0))));
    f.setBold(item.bold);
    f.setItalic(item.italic);
    f.setUnderline(item.underline);
    return f;
}

void FitToText(TReportItem& item) {
    const QFontMetricsF m(ItemFont(item));
    // Rounded up and widened so the text is not cut: an advance of 40.3 gives 41 + 2 = 43.
    item.width = std::ceil(m.horizontalAdvance(item.text)) + 2;
    item.height = std::ceil(m.height()) + 1;
}

double BandWidth(const TReport& report) {
    return report.printableWidth();
}

double BandWidth(const TReport& report, TBandKind kind) {
    if (kind == TBandKind::ColumnHeader || kind == TBandKind::Detail || kind == TBandKind::GroupFooter)
        return report.columnWidthMm() * kPixelsPerMm;
    return BandWidth(report);
}

void NameItems(TReport& report) {
    // All names of all bands are collected first, so a new name cannot clash with one further down
    // the report.
    QSet<QString> used;
    for (const auto& b : report.bands())
        for (const auto& i : b->items)
            if (!i->name.isEmpty()) used << i->name;
    for (const auto& b : report.bands())
        for (const auto& i : b->items) {
            if (!i->name.isEmpty()) continue;
            // "TQRLabel" gives the stem "QRLabel"; with QRLabel1 taken, the next item is QRLabel2.
            const QString stem = KindOf(*i).mid(1);
            int n = 1;
            while (used.contains(stem + QString::number(n))) ++n;
            i->name = stem + QString::number(n);
            used << i->name;
        }
}

QImage ItemPicture(const TReportItem& item, const std::function<void(QPainter&, const QRectF&, double)>& draw) {
    constexpr double kScale = 3;
    // An item of 120 by 17 gets a picture of 360 by 51. A side is at least 1 pixel, as a painter
    // cannot start on an empty image.
    QImage image(QSize(std::max(1, int(item.width * kScale)), std::max(1, int(item.height * kScale))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(QPointF(0, 0), image.size()), kScale);
    return image;
}
