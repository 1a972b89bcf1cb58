#pragma once
// Printed texts that run into one another: each text's inked box as the page draws it, and the
// pairs whose boxes meet.
#include "layouts/engine/page_store.h"
#include "platform/print_device.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>
#include <vector>

// "first | second" for every two texts of the page whose boxes overlap by more than a hair.
inline QStringList OverlappingTexts(const TPage& page) {
    constexpr double kDots = 10;      // per millimetre
    constexpr double kHair = 0.3 * kDots;
    struct Box {
        QRectF ink;
        QString text;
    };
    std::vector<Box> boxes;
    for (const TPageOp& op : page.ops) {
        if (op.kind != TPageOp::Text || op.text.trimmed().isEmpty()) continue;
        QFont font(ReportFontFamily(op.family));
        font.setPixelSize(std::max(1, int(std::lround(op.size * 25.4 / 72.0 * kDots))));
        font.setBold(op.bold);
        const QRectF at(op.rect.x() * kDots, op.rect.y() * kDots, op.rect.width() * kDots, op.rect.height() * kDots);
        const QRectF ink = QFontMetricsF(font).boundingRect(at, op.flags, op.text);
        boxes.push_back({ink.adjusted(kHair, kHair, -kHair, -kHair), op.text});
    }
    QStringList pairs;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].ink.intersects(boxes[j].ink)) pairs << boxes[i].text.simplified() + QStringLiteral(" | ") + boxes[j].text.simplified();
    return pairs;
}

// The same over every page of a print, each pair with its page number.
inline QStringList OverlappingTexts(const TPageStore& pages) {
    QStringList all;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const QString& pair : OverlappingTexts(*pages.page(p))) all << QStringLiteral("p%1: ").arg(p + 1) + pair;
    return all;
}
