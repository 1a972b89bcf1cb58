/*
 * Draws a caption at a chosen character size and angle, laying offset copies beneath it for relief
 * or shadow. Of reads the settings from the item's design map into a TArtText, the setters change
 * that copy, and storeIn writes it back. Under auto fit DrawArtText also stores the character size
 * it derived, so drawing can change the item; ArtTextPicture therefore draws from a copy.
 */
#include "layouts/editor/art_text.h"

#include "core/gbk_text.h"
#include "layouts/editor/item_kinds.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
const QString kAngle = QStringLiteral("angle"), kStyle = QStringLiteral("textStyle"), kShadowColor = QStringLiteral("shadowColor"),
              kDepth = QStringLiteral("shadowDepth"), kFontWidth = QStringLiteral("fontWidth"), kFontHeight = QStringLiteral("fontHeight"),
              kAutoFit = QStringLiteral("autoFit"), kXAspect = QStringLiteral("xAspect"), kYAspect = QStringLiteral("yAspect");

// Each channel is clamped on its own: black shifted by 64 becomes 64, 64, 64, but by -64 it stays
// black.
QColor shifted(const QColor& c, int by) {
    auto b = [by](int v) { return std::clamp(v + by, 0, 255); };
    return QColor(b(c.red()), b(c.green()), b(c.blue()));
}
}  // namespace

QStringList ArtTextStyles() { return {u("正常显示"), u("上凸字体1"), u("上凸字体2"), u("下凹字体1"), u("下凹字体2"), u("自订阴影")}; }

TArtText TArtText::Of(const TReportItem& item) {
    const QVariantMap& d = item.design;
    TArtText a;
    a.autoSize = d.value(Design::AutoSize, a.autoSize).toBool();
    a.autoFit = d.value(kAutoFit, a.autoFit).toBool();
    a.shadowColor = d.value(kShadowColor, a.shadowColor).value<QColor>();
    a.shadowDepth = d.value(kDepth, a.shadowDepth).toInt();
    a.textStyle = d.value(kStyle, a.textStyle).toInt();
    a.xAspect = d.value(kXAspect, a.xAspect).toInt();
    a.yAspect = d.value(kYAspect, a.yAspect).toInt();
    a.angle = d.value(kAngle, a.angle).toInt();
    a.fontWidth = d.value(kFontWidth, a.fontWidth).toInt();
    a.fontHeight = d.value(kFontHeight, a.fontHeight).toInt();
    return a;
}

void TArtText::storeIn(TReportItem& item) const {
    QVariantMap& d = item.design;
    d[Design::AutoSize] = autoSize;
    d[kAutoFit] = autoFit;
    d[kShadowColor] = shadowColor;
    d[kDepth] = shadowDepth;
    d[kStyle] = textStyle;
    d[kXAspect] = xAspect;
    d[kYAspect] = yAspect;
    d[kAngle] = angle;
    d[kFontWidth] = fontWidth;
    d[kFontHeight] = fontHeight;
}

// An angle of -450 becomes 3150 and 3600 becomes 0. DrawArtText chooses its offsets by comparing
// with 900, 1800 and 2700, which relies on this range.
void TArtText::setAngle(int tenths) {
    while (tenths < 0) tenths += 3600;
    while (tenths >= 3600) tenths -= 3600;
    angle = tenths;
}

void TArtText::setAutoSize(bool on) {
    autoSize = on;
    if (on) autoFit = false;
}

// Switching on divides the box by the ratios, switching off multiplies it back: with xAspect 950 a
// width of 95 becomes 100, then 95 again. The early return keeps a repeated call from scaling
// twice. Both ratios must be nonzero when switching on.
void TArtText::setAutoFit(bool on, TReportItem& item) {
    if (on == autoFit) return;
    autoFit = on;
    if (!on) {
        autoSize = false;
        item.width = std::round(item.width * xAspect / 1000.0);
        item.height = std::round(item.height * yAspect / 1000.0);
    } else {
        autoSize = false;
        item.width = std::round(item.width * 1000.0 / xAspect);
        item.height = std::round(item.height * 1000.0 / yAspect);
    }
}

void InitArtText(TReportItem& item) {
    item.text = u("请输入艺术字标题");
    item.width = 120;
    item.color = Qt::black;
    item.align = Qt::AlignHCenter | Qt::AlignVCenter;
    TArtText a;
    // The next call clears this flag again, so a new label starts auto-fitted. It also needs the
    // width already set, as it turns 120 into 126 (120 * 1000 / 950, rounded).
    a.setAutoSize(true);
    a.setAutoFit(true, item);
    a.storeIn(item);
}

void DrawArtText(QPainter& painter, TReportItem& item, const QRectF& rect, double z, QSizeF* fitted) {
    TArtText a = TArtText::Of(item);
    bool autoSized = a.autoSize;
    if (a.autoFit) {
        // The length is a divisor below, so an empty caption, or a length that is a multiple of
        // 256, counts as 1. Width 126, xAspect 950, length 16 and zoom 100 give 119.7 / 16,
        // rounded to 7.
        int n = GbkLength(item.text) % 256;
        if (n == 0) n = 1;
        a.fontWidth = int(std::lround(a.xAspect * item.width / 1000.0 / n * 100 / z));
        a.fontHeight = int(std::lround(a.yAspect * item.height / 1000.0 * 100 / z));
        a.storeIn(item);
        autoSized = false;
    }
    const double sx = std::round(a.fontWidth * z / 19000 + 1), sy = std::round(a.fontHeight * z / 19000 + 1);
    QFont font = ItemFont(item);
    const int h = std::max(1, int(std::lround(a.fontHeight * z / 100)));
    font.setPixelSize(h);
    // A character's width against its height: half the height is the face's own width.
    font.setStretch(std::clamp(int(std::lround(200.0 * a.fontWidth / std::max(1, a.fontHeight))), 1, 4000));
    const QFontMetricsF m(font);
    const double tw = m.horizontalAdvance(item.text), th = m.height();
    const double t = a.angle * M_PI / 1800, c = std::fabs(std::cos(t)), s = std::fabs(std::sin(t));
    // The box around the rotated text, plus shadow and margin. At 900 the cosine is practically 0,
    // so W follows the text's height and H its length.
    const double W = std::trunc(c * tw + s * th) + sx * a.shadowDepth + 4, H = std::trunc(s * tw + c * th) + sy * a.shadowDepth + 4;
    const bool side = a.angle > 900 && a.angle < 2700;
    // The text turns about its top left corner, so that corner moves down by as much as the text
    // reaches above it: at 900 by the text's length, at 1800 by its height.
    double y0 = 2 + (a.angle < 1800 ? std::trunc(s * tw) : 0) + (side ? std::trunc(c * th) : 0);
    double x, y;
    if (autoSized) {
        if (fitted) *fitted = QSizeF(W, H);
        x = 2 + (side ? std::trunc(c * tw) : 0) + (a.angle > 1800 ? std::trunc(s * th) : 0);
        y = y0;
    } else {
        const int align = item.align & Qt::AlignHorizontal_Mask;
        x = align == Qt::AlignRight ? rect.width() - W : align == Qt::AlignHCenter ? std::trunc((rect.width() - W) / 2) : 0;
        y = std::trunc((rect.height() - H) / 2) + y0;
    }
    x += rect.left(), y += rect.top();
    painter.save();
    painter.setFont(font);
    auto text = [&](const QColor& colour, double dx, double dy) {
        painter.save();
        painter.setPen(colour);
        painter.translate(x + dx, y + dy);
        // Qt turns clockwise for positive degrees, while the stored angle runs the other way in
        // tenths.
        painter.rotate(-a.angle / 10.0);
        painter.drawText(QPointF(0, m.ascent()), item.text);
        painter.restore();
    };
    const QColor lighter = shifted(item.color, 64), darker = shifted(item.color, -64);
    switch (a.textStyle) {
    case TArtText::Raise1: text(lighter, -sx, -sy); break;
    case TArtText::Raise2: text(darker, sx, sy), text(lighter, -sx, -sy); break;
    case TArtText::Recess1: text(lighter, sx, sy); break;
    case TArtText::Recess2: text(lighter, sx, sy), text(darker, -sx, -sy); break;
    case TArtText::Shadow: text(a.shadowColor, a.shadowDepth * sx, a.shadowDepth * sy); break;
    default: break;
    }
    // Drawn last so that the caption lies over the offset copies.
    text(item.color, 0, 0);
    painter.restore();
}

QImage ArtTextPicture(const TReportItem& item) {
    return ItemPicture(item, [&item](QPainter& p, const QRectF& rect, double scale) {
        TReportItem copy = item;
        DrawArtText(p, copy, rect, 100 * scale);
    });
}
