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
    // Its items could not be read back from the page file (damaged, a disk error): it holds
    // none, draws a notice instead and must not be printed or saved.
    bool lost = false;
};

// What the operator is told when page `index` (from 0) could not be read back.
QString LostPageMessage(int index);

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
// Drawn with QPainter at any resolution.
// A store may follow a run still going: its page count is known, and each further page is laid
// out when it is first drawn, read, printed or saved (a long report shows its first page at
// once). Such a store keeps the items of the few pages last used in memory and those of every
// other page laid out in a page file of its own, from which page() brings them back: a report of
// thousands of pages paged through to its end holds a few pages, not all. A copy holds every page
// (sharing that file).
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
    // The pages laid out so far (all of them once the run has ended). A page kept in the page
    // file holds its size and detail rows here but not its items: read them through page().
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
    // Page `index` (from 0) with its items, laid out now when it was not yet; nullptr past the last
    // page. It stays in memory until a few other pages have been asked for.
    const TPage* page(int index) const;
    void layOutAll() const;
    // The first of pages `first` … `last` (from 0) whose items cannot be read back, or -1; each is
    // laid out or read back on the way.
    int firstLostPage(int first, int last) const;
    // A store of pages `first` … `last` (from 0, within the pages there are).
    TPageStore range(int first, int last) const;
    // Draws page `index` (from 0) with `dotsPerMm` device dots to the millimetre, its top left
    // corner at the painter's origin.
    void drawPage(QPainter& painter, int index, double dotsPerMm) const;
    // The texts of a page in drawing order (a page count still to come is waited for).
    QStringList pageTexts(int index) const;
    // Changes the texts of every page laid out so far (a number known only when the pages print);
    // pages laid out later are not changed.
    void editTexts(const std::function<void(QString&)>& edit);

    bool save(const QString& fileName, QString* error) const;
    bool load(const QString& fileName, QString* error);

private:
    class PageFile;
    // Where a page's items are kept in the page file, and how many text edits they had then.
    struct Parked {
        qint64 at = -1;   // -1: not written (or changed since)
        int edits = 0;
        bool out = false;   // the items are in the page file only
    };
    // Takes a late count (waiting for it or not); false while it is still to come.
    bool takeCount(bool wait) const;
    // Page `index` is in use: its items are in memory, and the least recently used beyond the few
    // kept go to the page file.
    void use(int index) const;
    void park(int index) const;
    // Writes the items of page `index` to the page file unless they are there; false when they cannot be.
    bool write(int index) const;
    // Runs `edit` on the texts of every page laid out so far (those in the page file when they come back).
    void editLaidOut(const std::function<void(QString&)>& edit) const;
    mutable std::unique_ptr<TPageSource> source_;
    mutable int expected_ = 0;
    mutable TLateCount late_;
    // Only a store that follows a run keeps pages in a page file; copies share it.
    mutable std::shared_ptr<PageFile> file_;
    mutable std::vector<Parked> parked_;
    mutable std::vector<int> held_;   // pages whose items are in memory, the last used last
    mutable std::vector<std::function<void(QString&)>> edits_;
};
