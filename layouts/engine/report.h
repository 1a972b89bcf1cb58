#pragma once
#include "core/kept_rows.h"
#include "layouts/engine/page_store.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

// Layout positions are the designer's screen pixels: 3.77 to the millimetre.
constexpr double kPixelsPerMm = 3.77;

// A value as a report prints it: dates as yyyy-MM-dd (with the time only when there is one),
// texts trimmed.
QString DisplayText(const QVariant& value);

// The rows of a report's query, read once: a report bound to it prints one detail band a row;
// a row feeder walks it itself. Rows may be read all at once, or as they are asked for; those
// (the rows of long reports shown as they are viewed) are kept as bytes (TKeptRows), the row last
// asked for as its values.
class TRowSet {
public:
    TRowSet();
    // A copy holds every row: the other's rows still to come are read first.
    TRowSet(const TRowSet& other);
    TRowSet& operator=(const TRowSet& other);
    TRowSet(TRowSet&&) noexcept;
    TRowSet& operator=(TRowSet&&) noexcept;
    ~TRowSet();

    void fill(QSqlQuery& query);
    // Reads the first row of the open query now and each further row when a row past those
    // read is asked for: a long report shows its first page before the rest is read. Every row's
    // column `countField` holds how many rows there are (count(*) over ()). The query, and its
    // transaction, stay open until its last row is read or the rows are dropped. A row that
    // cannot be read ends the rows there and gives the driver's error to `failed`.
    void follow(QSqlQuery query, const QString& countField, std::function<void(const QString&)> failed);
    // The same over rows read elsewhere (a query on another thread): `next` gives the next row,
    // or false at the end, with the driver's error when reading failed. Without `countField`
    // the rows are counted once read, or by countLater.
    using RowSource = std::function<bool(QVariantList& row, QString& error)>;
    void follow(const QStringList& columns, RowSource next, const QString& countField,
                std::function<void(const QString&)> failed);
    // The count and the columns every row shares (the totals) from one row read beside the rows
    // and known later (a count on a connection of its own): `shared` gives that row, waiting for
    // it, `ready` says without waiting whether it is in. The first rows are read before it; its
    // column `countField` then holds how many rows there are. Call after follow over rows that do
    // not carry the count.
    void countLater(const QStringList& columns, RowSource shared, std::function<bool()> ready, const QString& countField);
    void setColumns(const QStringList& names);
    void append(const QVariantList& values);

    // Waits for a count still to come.
    int count() const;
    // Whether count() answers without waiting.
    bool countKnown() const;
    bool eof() const { return (count_ >= 0 && pos_ >= count_) || !readTo(pos_); }
    int position() const { return pos_; }
    void first() { pos_ = 0; }
    void next() { ++pos_; }
    bool hasField(const QString& name) const { return index_.contains(name.toUpper()) || sharedIndex_.contains(name.toUpper()); }
    // The current row's value; a field the statement does not select throws.
    QVariant value(const QString& field) const { return value(pos_, field); }
    QVariant value(int row, const QString& field) const;
    QString text(const QString& field) const { return DisplayText(value(field)); }
    QString text(int row, const QString& field) const { return DisplayText(value(row, field)); }
    double number(const QString& field) const;

private:
    // Reads on until row `row` is in (or the query ends); false when it is not.
    bool readTo(int row) const;
    // Takes the shared row still to come, waiting for it; without it the count is the rows read.
    void takeShared() const;
    // The values of row `row` (read), kept until another row is asked for.
    const QVariantList& rowAt(int row) const;
    int rowsRead() const { return int(packed_ ? rows_.Size() : list_.size()); }
    void keep(QVariantList values) const;
    QHash<QString, int> index_;
    QHash<QString, int> sharedIndex_;             // the columns of the shared row
    mutable QVariantList shared_;
    mutable RowSource sharedSource_;              // the shared row, still to come
    std::function<bool()> sharedReady_;
    int sharedCount_ = -1;                        // the count's column in the shared row
    int columns_ = 0;
    mutable std::vector<QVariantList> list_;      // rows read at once
    bool packed_ = false;                         // the rows are read as asked for: rows_ holds them
    mutable TKeptRows rows_;
    mutable int valuesOf_ = -1;                   // the row whose values are in values_
    mutable QVariantList values_;
    mutable RowSource cursor_;                    // the rows still to come
    std::function<void(const QString&)> failed_;
    mutable int count_ = -1;                      // rows announced by the query; -1: those read
    int pos_ = 0;
};

enum class TBandKind { Title, PageHeader, ColumnHeader, Detail, GroupFooter, PageFooter, Summary };

// A printable of a band. The print routines find it by name and change its text, font or
// place at run time; one moved off the page (left −5000) is not printed.
struct TReportItem {
    enum Kind { Label, Field, Sum, PageNumber, RichText, Line, Frame, Picture };
    Kind kind = Label;
    QString name = {};
    double left = 0, top = 0, width = 0, height = 0;   // pixels of the band
    QString text = {};     // caption; rich text: lines joined by "\n"; page number: "%1" the page
    QString field = {};    // Field and Sum, Picture of a row: the column of the bound rows
    QString family = QStringLiteral("宋体");
    double size = 9;       // points
    bool bold = false;
    bool italic = false, underline = false;
    QColor color = Qt::black;   // text and lines
    QColor fill = {};           // text and frames: the ground behind; invalid: none
    int align = 0x0001 | 0x0080;   // Qt::AlignLeft | Qt::AlignVCenter
    bool wrap = false;
    bool pageScope = true;   // Sum: per page (else the whole report)
    double pen = 1;          // Line, Frame: pixels
    QImage picture = {};   // Picture without a field; with one, the row's picture stretched to the box
    // Run just before the item prints, with the text it will print.
    std::function<void(QString&)> onPrint = {};
    // What a designer keeps of the item beyond what prints: its designed kind and own settings.
    QVariantMap design = {};

    void moveOff() { left = -5000; }
    void addLine(const QString& line) { text = text.isEmpty() ? line : text + '\n' + line; }
};

class TReportBand {
public:
    TReportBand(TBandKind kind, double height) : kind(kind), height(height) {}
    TBandKind kind;
    double height;   // pixels
    std::vector<std::unique_ptr<TReportItem>> items;
    QVariantMap design;   // what a designer keeps of the band beyond what prints

    TReportItem& add(TReportItem item);
    // Shortens the band and its items to `factor` (below 1) of their height; a text whose font
    // no longer fits its item's new height prints in the largest size that does. Pictures keep
    // their size.
    void squeeze(double factor);
};

// The largest font, in points, whose lines of `lines` fit `heightPx` pixels.
double PointsFitting(double heightPx, int lines = 1);

// A banded report: paper, margins, orientation, bands of named items, rows fed by a handler
// or bound to a query, and the run that lays them out into pages.
class TReport {
public:
    QString name;
    QString title;                 // the title the preview and the printer show
    int paperCode = 9;             // 0 … 27 (27 custom)
    QSizeF customMm{210, 297};     // custom paper, portrait width × length
    bool landscape = false;
    double marginTop = 10, marginBottom = 10, marginLeft = 5, marginRight = 5;   // mm
    int rowsPerPage = 0;           // detail bands a page (a column) at most; 0: as many as fit
    // Columns a page: the column header, detail and group footer bands print down the first
    // column, then down the next, each column as wide as ColumnWidthMm gives; the other bands
    // span the page.
    int columns = 1;
    double columnSpaceMm = 0;      // between columns
    QString groupField;            // bound rows: a group footer after each run of equal values
    // The page count known before the run (rows of fixed height, see pagesFor): a preview then
    // lays out each page only when it is viewed; 0: every page is laid out before it shows.
    int knownPages = 0;
    // Or the page count learned after the first page is out (the rows counted beside their
    // reading): a preview shows the first page at once and the count when it comes.
    TLateCount lateCount;
    bool firstPageHeader = true;   // the page header prints on the first page too
    bool lastPageFooter = true;    // the page footer prints on the last page too
    QVariantMap design;            // what a designer keeps of the report beyond what prints

    // Row feeder: fills the detail items and answers whether there is a row to print.
    std::function<bool()> needData;
    TRowSet* rows = nullptr;       // or the bound rows

    TReportBand& addBand(TBandKind kind, double height);
    TReportBand* band(TBandKind kind) const;
    const std::vector<std::unique_ptr<TReportBand>>& bands() const { return bands_; }
    void removeBand(TBandKind kind);
    // Every band's items by name; nullptr when there is none.
    TReportItem* item(const QString& name) const;
    TReportItem& at(const QString& name) const;   // throws when missing

    // Page size in millimetres as printed (landscape swaps width and length).
    QSizeF pageSizeMm() const;
    // The page's width within the left and right margins, in pixels.
    double printableWidth() const;
    // The width of one column of the band area.
    double columnWidthMm() const;
    void setPaper(int code);
    void setCustomPaper(double widthMm, double lengthMm);
    void setPageLength(double lengthMm);
    // Scales the layout (bands, items, fonts) by m / d.
    void scaleBy(double m, double d);
    // The page footer prints once, after the last row.
    void pageFooterAsSummary();

    // The pages a run over `rows` detail bands fills, the summary band included, without
    // laying them out (a page count printed on every page is known before the run); for
    // reports without a title band.
    int pagesFor(int rows) const;
    // Lays the report out into pages; `progress` gets the percent done.
    TPageStore run(const std::function<void(int)>& progress = {});
    // Lays out the first page only: the store lays out each further page when it is first
    // shown, read, printed or saved, and counts `pages` meanwhile (the count a run over rows of
    // fixed height gives, see pagesFor; 0: lateCount gives it). The rows and handlers must stay as they are until then:
    // `owner` (the layout holding this report) is kept alive until the last page is laid out.
    TPageStore runAsViewed(int pages, std::shared_ptr<void> owner = {});

private:
    std::vector<std::unique_ptr<TReportBand>> bands_;
};
