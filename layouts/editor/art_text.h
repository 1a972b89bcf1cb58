#pragma once
#include "layouts/engine/report.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

class QPainter;

// The art-text label: its caption rotated by any angle, with a chosen character width and
// height, raised, recessed or shadowed. It draws in the designer and prints as a picture of
// itself. Its own settings live in the item's design map.
struct TArtText {
    enum Style { None, Raise1, Raise2, Recess1, Recess2, Shadow };
    bool autoSize = true;
    bool autoFit = false;
    QColor shadowColor = Qt::black;
    int shadowDepth = 2;
    int textStyle = None;
    int xAspect = 950, yAspect = 1000;   // thousandths, used by auto fit
    int angle = 0;                       // tenths of a degree, counter-clockwise, 0 … 3599
    int fontWidth = 9, fontHeight = 18;  // character size at zoom 100

    static TArtText Of(const TReportItem& item);
    void storeIn(TReportItem& item) const;
    void setAngle(int tenths);                 // brought into 0 … 3599
    void setAutoSize(bool on);                 // on: auto fit off
    void setAutoFit(bool on, TReportItem& item);   // resizes the label by the aspect ratios
};

// A new art-text label as the designer adds it.
void InitArtText(TReportItem& item);
// Draws the label into `rect` at `zoom` percent. Auto fit first takes the character size from
// the box; an auto-sized label gives the size it needs in `fitted` (when asked).
void DrawArtText(QPainter& painter, TReportItem& item, const QRectF& rect, double zoom, QSizeF* fitted = nullptr);
// The label as the printed page shows it: a picture of it.
QImage ArtTextPicture(const TReportItem& item);
// The list of looks the property page offers, in TextStyle order.
QStringList ArtTextStyles();
