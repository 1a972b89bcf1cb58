#pragma once
// What the repair order and settlement layouts draw alike: wrapped texts in millimetres and rows
// of ruled caption and value cells across the page.
#include "layouts/mm_band.h"
#include "platform/print_device.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <vector>

// A wrapped text of a repair layout.
inline TReportItem& RepairText(TMmBand& band, const QString& name, const QString& text, double left, double top, double width,
                               double height, double size = 10.5, int align = TMmBand::kLeft, bool bold = false) {
    TReportItem& i = band.text(name, text, left, top, width, height, size, align);
    i.wrap = true;
    i.bold = bold;
    return i;
}

// A text of as many lines as it brings (the print dialog's tail): top down in its box, the box as
// tall as the text, and what stands below it in the band moved down by what the box grew, so
// that it never runs over its neighbours.  Call it once the band holds all its items.
inline void FitRepairText(TReportBand& band, TReportItem& item) {
    item.align = (item.align & 0x000f) | 0x0020;
    if (item.text.trimmed().isEmpty()) return;
    constexpr double kDots = 10;   // per millimetre, for the measure
    QFont font(ReportFontFamily(item.family));
    font.setPixelSize(std::max(1, int(std::lround(item.size * 25.4 / 72.0 * kDots))));
    font.setBold(item.bold);
    const QRectF room(0, 0, item.width / kPixelsPerMm * kDots, 1e6);
    const double needed =
        (QFontMetricsF(font).boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, item.text).height() / kDots + 0.5) * kPixelsPerMm;
    const double grow = needed - item.height;
    if (grow <= 0) return;
    const double bottom = item.top + item.height;
    for (const auto& other : band.items)
        if (other.get() != &item && other->top >= bottom - 0.5) other->top += grow;
    item.height = needed;
    band.height += grow;
}

// A caption cell and, when it has a width, its value cell.
struct TRepairCell {
    const char* caption;
    QString value;
    double captionMm, valueMm;
};

// The cells side by side from the left edge, each in its frame, at `top`.
inline void RepairCellRow(TMmBand& band, double top, double height, const std::vector<TRepairCell>& cells, double size = 10.5) {
    double left = 0;
    int n = 0;
    for (const TRepairCell& c : cells) {
        band.frame(QStringLiteral("frame%1_%2").arg(int(top)).arg(n), left, top, c.captionMm, height);
        RepairText(band, QStringLiteral("cap%1_%2").arg(int(top)).arg(n), QString::fromUtf8(c.caption), left, top, c.captionMm, height, size,
                   TMmBand::kCentre);
        left += c.captionMm;
        if (c.valueMm > 0) {
            band.frame(QStringLiteral("vframe%1_%2").arg(int(top)).arg(n), left, top, c.valueMm, height);
            RepairText(band, QStringLiteral("val%1_%2").arg(int(top)).arg(n), c.value, left + 1, top, c.valueMm - 2, height, size);
            left += c.valueMm;
        }
        ++n;
    }
}
