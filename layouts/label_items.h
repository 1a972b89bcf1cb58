#pragma once
#include "layouts/engine/report.h"

#include <utility>

// Texts and lines placed by hand on the bands of the label and pre-printed layouts (designer
// pixels of the band).
namespace label_items {
constexpr int kLeft = 0x0001 | 0x0080, kCentre = 0x0004 | 0x0080, kRight = 0x0002 | 0x0080;

inline TReportItem& Text(TReportBand& band, const QString& name, double left, double top, double width, double height,
                         double size, const QString& caption = {}, bool bold = false,
                         const QString& family = QStringLiteral("宋体"), int align = kLeft) {
    TReportItem i;
    i.name = name, i.text = caption;
    i.left = left, i.top = top, i.width = width, i.height = height;
    i.size = size, i.bold = bold, i.family = family, i.align = align;
    return band.add(std::move(i));
}

inline TReportItem& Line(TReportBand& band, const QString& name, double left, double top, double width, double height) {
    TReportItem i;
    i.kind = TReportItem::Line;
    i.name = name, i.left = left, i.top = top, i.width = width, i.height = height;
    return band.add(std::move(i));
}
}  // namespace label_items
