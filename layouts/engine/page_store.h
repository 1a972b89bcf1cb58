#pragma once
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

// What one generated page holds: texts, lines, frames and pictures at places in millimetres
// from the page's top left corner.
struct TPageOp {
    enum Kind : quint8 { Text, Line, Frame, Picture };
    Kind kind = Text;
    QRectF rect;          // Line: from the top left to the bottom right corner
    QString text;
    QString family;       // the face as designed (宋体, 黑体, …)
    float size = 9;       // points
    bool bold = false;
    int flags = 0;        // Qt alignment and wrap flags
    float pen = 0.25f;    // line width in millimetres
    QImage picture;
};

struct TPage {
    QSizeF sizeMm;
    std::vector<TPageOp> ops;
    int detailRows = 0;   // detail bands printed on the page, blank ones included
};

// The pages of one run of a report: what the preview shows, prints, saves and exports.
// Drawn with QPainter at any resolution; kept in a page file of its own.
class TPageStore {
public:
    QString title;
    int paperCode = 0;
    bool landscape = false;
    double marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;   // mm
    std::vector<TPage> pages;

    int pageCount() const { return int(pages.size()); }
    // Draws page `index` (from 0) with `dotsPerMm` device dots to the millimetre, its top left
    // corner at the painter's origin.
    void drawPage(QPainter& painter, int index, double dotsPerMm) const;
    // The texts of a page in drawing order.
    QStringList pageTexts(int index) const;
    // Replaces a whole text on every page (a number known only when the pages print).
    int replaceText(const QString& from, const QString& to);

    bool save(const QString& fileName, QString* error) const;
    bool load(const QString& fileName, QString* error);
};
