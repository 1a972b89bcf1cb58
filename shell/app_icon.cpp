// The program's icon, drawn rather than shipped: nothing to lose from a package.
#include "shell/app_icon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents; without this fill the area outside the rounded corners
    // would show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All shapes below use a 64-unit grid. At size 16 the factor is 0.25, so the 60-unit square
    // becomes 15 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    // The square: deep blue to lighter blue, rounded.
    QLinearGradient sky(0, 0, 0, 64);
    sky.setColorAt(0, QColor(0x1E, 0x6F, 0xC8));
    sky.setColorAt(1, QColor(0x0B, 0x3C, 0x7A));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // The sail and the hull.
    p.setBrush(Qt::white);
    QPainterPath sail;
    sail.moveTo(33, 10);
    sail.lineTo(33, 36);
    sail.lineTo(16, 36);
    sail.closeSubpath();
    p.drawPath(sail);
    QPainterPath hull;
    hull.moveTo(12, 39);
    hull.lineTo(52, 39);
    hull.lineTo(45, 46);
    hull.lineTo(19, 46);
    hull.closeSubpath();
    p.setBrush(QColor(0xF5, 0xA6, 0x23));
    p.drawPath(hull);
    // Two waves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x9F, 0xD8, 0xFF), 3.5, Qt::SolidLine, Qt::RoundCap));
    for (const double y : {51.0, 57.0}) {
        QPainterPath wave;
        wave.moveTo(8, y);
        // Each curve spans 12 units, from 8 to 20, 32, 44 and 56, rising and then dipping once, so
        // the pieces join into one smooth line.
        for (int x = 8; x < 56; x += 12) wave.cubicTo(x + 3, y - 4, x + 9, y + 4, x + 12, y);
        p.drawPath(wave);
    }
    return pixmap;
}
}  // namespace

QIcon ApplicationIcon() {
    QIcon icon;
    // Each size is painted from the shapes, not scaled from another bitmap, which keeps the edges
    // sharp.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(drawIcon(size));
    return icon;
}

// Needs the application object to exist already, since pixmaps cannot be made before it.
void InstallApplicationIcon() { QApplication::setWindowIcon(ApplicationIcon()); }
