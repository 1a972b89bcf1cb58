/*
 * Places texts, lines, frames and page numbers on a report band by millimetre coordinates. Each
 * call builds an item, converts its measures to pixels and adds it to the band, then returns the
 * added item so that the caller can adjust it further. The struct only refers to the band, which
 * must outlive it.
 */
#pragma once
#include "layouts/engine/report.h"

// A band laid out in millimetres: labels, ruled lines and frames by name, for the layouts drawn
// as forms rather than as tables.
struct TMmBand {
    static constexpr int kLeft = 0x0001 | 0x0080, kCentre = 0x0004 | 0x0080, kRight = 0x0002 | 0x0080;
    static double px(double mm) { return mm * kPixelsPerMm; }

    TReportBand& band;

    TReportItem& text(const QString& name, const QString& t, double left, double top, double width, double height, double size = 10.5,
                      int align = kLeft) {
        TReportItem i;
        i.name = name, i.text = t, i.left = px(left), i.top = px(top), i.width = px(width), i.height = px(height), i.size = size;
        i.align = align;
        return band.add(std::move(i));
    }
    TReportItem& line(const QString& name, double x1, double y1, double x2, double y2) {
        TReportItem i;
        i.kind = TReportItem::Line;
        // Takes two end points but stores a size: from (10, 20) to (110, 20) gives width 100 mm
        // and height 0. Give the left or upper end first, or the size turns negative.
        i.name = name, i.left = px(x1), i.top = px(y1), i.width = px(x2 - x1), i.height = px(y2 - y1);
        return band.add(std::move(i));
    }
    TReportItem& frame(const QString& name, double left, double top, double width, double height) {
        TReportItem i;
        i.kind = TReportItem::Frame;
        i.name = name, i.left = px(left), i.top = px(top), i.width = px(width), i.height = px(height);
        return band.add(std::move(i));
    }
    // "第 n 页" at the place given.
    TReportItem& pageNumber(const QString& name, double left, double top, double width, double height, double size = 9) {
        TReportItem& i = text(name, QStringLiteral("第 %1 页"), left, top, width, height, size, kRight);
        // The item is already on the band; the reference changes its kind there.
        i.kind = TReportItem::PageNumber;
        return i;
    }
};
