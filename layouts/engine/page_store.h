#pragma once
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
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
    enum Style : quint8 { Italic = 1, Underline = 2 };
    quint8 style = 0;     // Style flags of a text
    quint32 color = 0xff000000;   // text and lines, as QRgb
    quint32 fill = 0;     // the ground of a text or frame; 0: none
    int flags = 0;        // Qt alignment and wrap flags
    float pen = 0.25f;    // line width in millimetres
    QImage picture;
};

struct TPage {
    QSizeF sizeMm;
    std::vector<TPageOp> ops;
    int detailRows = 0;   // detail bands printed on the page, blank ones included
};

// The rest of a run that is still going: lays out its pages one after another.
class TPageSource {
public:
    virtual ~TPageSource() = default;
    // Lays out the next page into `page`; false when the run has ended.
    virtual bool next(TPage& page) = 0;
    // True once the last page is out.
    virtual bool ended() const = 0;
};

// A page count known only after the first pages are laid out (the rows are counted beside their
// reading). `pages` gives it, waiting for it, or -1 at once while it is still to come when told not
// to wait; the pages laid out before it show `placeholder` where `text` of the count belongs.
struct TLateCount {
    std::function<int(bool wait)> pages;
    QString placeholder;
    std::function<QString(int pages)> text;
    explicit operator bool() const { return bool(pages); }
};

// The pages of one run of a report: what the preview shows, prints, saves and exports.
// Drawn with QPainter at any resolution; kept in a page file of its own.
// A store may follow a run still going: its page count is known, and each further page is laid
// out when it is first drawn, read, printed or saved (a long report shows its first page at
// once). A copy holds every page.
class TPageStore {
public:
    TPageStore() = default;
    TPageStore(const TPageStore& other);
    TPageStore& operator=(const TPageStore& other);
    TPageStore(TPageStore&&) noexcept = default;
    TPageStore& operator=(TPageStore&&) noexcept = default;

    QString title;
    int paperCode = 0;
    bool landscape = false;
    double marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;   // mm
    // The pages laid out so far (all of them once the run has ended).
    mutable std::vector<TPage> pages;

    // Further pages come from `source` as they are asked for; `count` is the page count the
    // run will give (fixed-height rows count their pages before the run).
    void follow(std::unique_ptr<TPageSource> source, int count);
    // The page count comes later (`count`): until it does, pageCount() waits for it.
    void countLater(TLateCount count);
    // Whether the page count is known without waiting; a count that has come is taken (the pages
    // laid out show it from then on).
    bool countKnown() const;
    // Every page, laid out or still to come.
    int pageCount() const;
    bool complete() const { return !source_; }
    // Page `index` (from 0), laid out now when it was not yet; nullptr past the last page.
    const TPage* page(int index) const;
    void layOutAll() const;
    // A store of pages `first` … `last` (from 0, within the pages there are).
    TPageStore range(int first, int last) const;
    // Draws page `index` (from 0) with `dotsPerMm` device dots to the millimetre, its top left
    // corner at the painter's origin.
    void drawPage(QPainter& painter, int index, double dotsPerMm) const;
    // The texts of a page in drawing order (a page count still to come is waited for).
    QStringList pageTexts(int index) const;
    // Replaces a whole text on every page (a number known only when the pages print).
    int replaceText(const QString& from, const QString& to);

    bool save(const QString& fileName, QString* error) const;
    bool load(const QString& fileName, QString* error);

private:
    // Takes a late count (waiting for it or not); false while it is still to come.
    bool takeCount(bool wait) const;
    mutable std::unique_ptr<TPageSource> source_;
    mutable int expected_ = 0;
    mutable TLateCount late_;
};
