/*
 * Turns a banded report into pages of drawing operations, over rows that may still be arriving. A
 * TRowSet pulls rows from its source just as far as somebody asks, and Run walks those rows,
 * stacking bands down the page in pixels and converting their items to TPageOp in millimetres.
 * Finished pages go to a TPageStore, either all in one go or page by page through TPageSource. Run
 * keeps a reference to the report and uses item addresses as keys for its sums, so report, bands
 * and rows must stay in place until the last page is out.
 */
#include "layouts/engine/report.h"

#include "platform/print_device.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <stdexcept>

QString DisplayText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        // Midnight counts as "no time": 2024-05-01 00:00:00 prints as 2024-05-01, while one second
        // later prints in full.
        return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("yyyy-MM-dd")) : t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    default: return value.toString().trimmed();
    }
}

TRowSet::TRowSet(const TRowSet& other) { *this = other; }

// The source of rows is not shared: `other` is read to its end first, and the copy then has no
// cursor_. With count_ at -1 its count is simply the rows it holds. An empty `other` gives
// readTo(-1), which reads nothing.
TRowSet& TRowSet::operator=(const TRowSet& other) {
    if (this == &other) return *this;
    other.readTo(other.count() - 1);
    index_ = other.index_;
    sharedIndex_ = other.sharedIndex_;
    shared_ = other.shared_;
    sharedCount_ = other.sharedCount_;
    columns_ = other.columns_;
    // The copy has nothing left to read, so there is no reading failure to report.
    failed_ = {};
    list_ = other.list_;
    packed_ = other.packed_;
    rows_ = TKeptRows();
    valuesOf_ = -1;
    QVariantList row;
    for (size_t i = 0; i < other.rows_.Size(); ++i) {
        other.rows_.Row(i, row);
        rows_.Append(row);
    }
    cursor_ = nullptr;
    count_ = -1;
    pos_ = other.pos_;
    return *this;
}

TRowSet::TRowSet() = default;
TRowSet::TRowSet(TRowSet&&) noexcept = default;
TRowSet& TRowSet::operator=(TRowSet&&) noexcept = default;
TRowSet::~TRowSet() = default;

namespace {
QStringList columnsOf(const QSqlQuery& query) {
    const QSqlRecord rec = query.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i) names << rec.fieldName(i);
    return names;
}

// The caller passes the column count so that the query's record is not built again for every row.
QVariantList rowOf(const QSqlQuery& query, int columns) {
    QVariantList values;
    values.reserve(columns);
    for (int i = 0; i < columns; ++i) values << query.value(i);
    return values;
}
}  // namespace

// Everything is in list_ when this returns. setColumns must run before the loop, because rowOf
// takes the length of a row from columns_.
void TRowSet::fill(QSqlQuery& query) {
    setColumns(columnsOf(query));
    list_.clear();
    packed_ = false;
    rows_ = TKeptRows();
    valuesOf_ = -1;
    cursor_ = nullptr;
    count_ = -1;
    while (query.next()) list_.push_back(rowOf(query, columns_));
    pos_ = 0;
}

void TRowSet::follow(QSqlQuery query, const QString& countField, std::function<void(const QString&)> failed) {
    // std::function needs a copyable callable, so the query sits behind a shared_ptr. The query
    // closes when the last copy of the lambda goes, which is when readTo clears cursor_ or the set
    // is dropped.
    auto open = std::make_shared<QSqlQuery>(std::move(query));
    const int columns = int(open->record().count());
    follow(columnsOf(*open), [open, columns](QVariantList& row, QString& error) {
        if (open->next()) {
            row = rowOf(*open, columns);
            return true;
        }
        // next() returns false both at the end and on failure; the last error tells them apart.
        if (open->lastError().isValid()) error = open->lastError().text();
        return false;
    }, countField, std::move(failed));
}

void TRowSet::follow(const QStringList& columns, RowSource next, const QString& countField,
                     std::function<void(const QString&)> failed) {
    setColumns(columns);
    list_.clear();
    packed_ = true;
    rows_ = TKeptRows();
    valuesOf_ = -1;
    pos_ = 0;
    // With a count column, 0 stands until the first row gives the real number, so a query without
    // rows returns below with count() at 0. -1 means that the rows have to be counted.
    count_ = countField.isEmpty() ? -1 : 0;
    const auto counted = index_.constFind(countField.toUpper());
    if (!countField.isEmpty() && counted == index_.constEnd())
        throw std::runtime_error(QStringLiteral("字段 %1 不存在").arg(countField).toStdString());
    cursor_ = std::move(next);
    // Must be set before readTo(0): the first row is read inside this call, and a failure there is
    // reported before follow returns.
    failed_ = std::move(failed);
    if (!readTo(0) || countField.isEmpty()) return;
    count_ = rowAt(0).value(*counted).toInt();
    if (count_ <= 1) readTo(1);   // the rows end here, and the query's transaction with them
}

// Has to come after follow, whose setColumns drops the shared columns and their source. An unknown
// count column throws before the source is stored.
void TRowSet::countLater(const QStringList& columns, RowSource shared, std::function<bool()> ready, const QString& countField) {
    sharedIndex_.clear();
    for (int i = 0; i < columns.size(); ++i) sharedIndex_.insert(columns[i].toUpper(), i);
    sharedCount_ = sharedIndex_.value(countField.toUpper(), -1);
    if (sharedCount_ < 0) throw std::runtime_error(QStringLiteral("字段 %1 不存在").arg(countField).toStdString());
    shared_.clear();
    sharedSource_ = std::move(shared);
    sharedReady_ = std::move(ready);
}

void TRowSet::takeShared() const {
    if (!sharedSource_) return;
    // The source is taken out and cleared before it runs, so a nested call, such as count() from
    // the failure handler, returns at once instead of asking twice.
    const RowSource source = std::move(sharedSource_);
    sharedSource_ = nullptr;
    QVariantList row;
    QString error;
    if (source(row, error)) {
        shared_ = row;
        // A count already set stays: when the rows broke off early, readTo has put the number
        // really read there.
        if (count_ < 0) count_ = row.value(sharedCount_).toInt();
        return;
    }
    // Without it the rows read to the last give the count; the shared columns stay empty.
    if (!error.isEmpty() && failed_) failed_(error);
    // A row number beyond what a set reaches, so reading goes on until the source ends. If that
    // reading fails, readTo sets count_ itself and the next line leaves it alone.
    readTo(std::numeric_limits<int>::max() - 1);
    if (count_ < 0) count_ = rowsRead();
}

// Can take long: with neither a count column nor a shared row, every remaining row is read here.
// Those rows leave count_ at -1 unless reading fails, hence the fallback to rowsRead().
int TRowSet::count() const {
    takeShared();
    if (count_ < 0) readTo(std::numeric_limits<int>::max() - 1);   // rows that do not carry their count
    return count_ >= 0 ? count_ : rowsRead();
}

// While the shared row is pending, sharedReady_ answers, and a missing one means "not yet".
// Without a shared row the count is known once the cursor has ended.
bool TRowSet::countKnown() const {
    return count_ >= 0 || (sharedSource_ ? sharedReady_ && sharedReady_() : !cursor_);
}

bool TRowSet::readTo(int row) const {
    while (cursor_ && row >= rowsRead()) {
        QVariantList values;
        QString error;
        if (!cursor_(values, error)) {
            // Dropping the source releases what it holds, such as an open query, and makes later
            // calls return without asking again.
            cursor_ = nullptr;
            if (!error.isEmpty()) {
                // Shortens an announced count to what arrived: 500 announced and 120 read gives
                // 120, so eof() and value() stop there. It is set before the handler runs, so the
                // handler sees the new count.
                count_ = rowsRead();
                if (failed_) failed_(error);
            }
            break;
        }
        keep(std::move(values));
    }
    return row >= 0 && row < rowsRead();
}

void TRowSet::keep(QVariantList values) const {
    if (packed_) rows_.Append(values);
    else list_.push_back(std::move(values));
}

// The row must have been read, since list_ is indexed without a check. For packed rows the
// reference is to values_ and holds the old row just until another is asked for.
const QVariantList& TRowSet::rowAt(int row) const {
    if (!packed_) return list_[size_t(row)];
    // The fields of one row are usually asked for one after another, so the row is unpacked once
    // for all of them.
    if (valuesOf_ != row) {
        // A row the temporary file cannot give back reads as nulls.
        if (!rows_.Row(size_t(row), values_)) values_.clear();
        valuesOf_ = row;
    }
    return values_;
}

void TRowSet::setColumns(const QStringList& names) {
    index_.clear();
    sharedIndex_.clear();
    shared_.clear();
    sharedSource_ = nullptr;
    sharedReady_ = nullptr;
    columns_ = int(names.size());
    // Names are kept in upper case, which makes lookups ignore case. Of two columns with the same
    // name the later wins: ID, NAME, id puts ID at 2.
    for (int i = 0; i < names.size(); ++i) index_.insert(names[i].toUpper(), i);
}

// Leaves count_ alone; in a set built with setColumns and append it is -1, so count() follows the
// rows held.
void TRowSet::append(const QVariantList& values) { keep(values); }

QVariant TRowSet::value(int row, const QString& field) const {
    const QString name = field.toUpper();
    const auto it = index_.constFind(name);
    // A column of the row itself goes before a shared one of the same name, and reading it does
    // not wait for the shared row.
    if (it == index_.constEnd()) {
        const auto shared = sharedIndex_.constFind(name);
        if (shared == sharedIndex_.constEnd())
            throw std::runtime_error(QStringLiteral("字段 %1 不存在").arg(field).toStdString());
        // May wait for the shared row. If that row could not be had, shared_ is empty and the
        // value is null.
        takeShared();
        return row >= 0 && readTo(row) ? shared_.value(*shared) : QVariant();
    }
    // Testing the count first keeps the source from being asked for rows past the announced end;
    // such rows read as null.
    if (row < 0 || (count_ >= 0 && row >= count_) || !readTo(row)) return QVariant();
    return rowAt(row).value(*it);
}

// Null or text that is no number gives 0, so such values add nothing to a sum.
double TRowSet::number(const QString& field) const { return value(field).toDouble(); }

// Items are held by pointer, so the returned reference survives later additions to the band.
TReportItem& TReportBand::add(TReportItem item) {
    items.push_back(std::make_unique<TReportItem>(std::move(item)));
    return *items.back();
}

void TReportBand::squeeze(double factor) {
    if (factor <= 0 || factor >= 1) return;
    height *= factor;
    for (auto& i : items) {
        // Skipped before its top is touched, so a picture keeps its place in the band as well as
        // its size.
        if (i->kind == TReportItem::Picture) continue;
        i->top *= factor;
        i->height *= factor;
        if (i->kind == TReportItem::Line || i->kind == TReportItem::Frame) continue;
        const int lines = i->kind == TReportItem::RichText ? int(i->text.count('\n')) + 1 : 1;
        // The font can shrink but not grow: an item 20 px high squeezed by 0.5 becomes 10 px,
        // which holds about 7.5 points, so 9 drops to 7.5 and 7 stays.
        i->size = std::min(i->size, PointsFitting(i->height, lines));
    }
}

// Pixels to millimetres to points: 12 px for one line is 3.18 mm, about 9 points; for two lines
// about 4.5. A line count below 1 is taken as 1.
double PointsFitting(double heightPx, int lines) { return heightPx / std::max(1, lines) / kPixelsPerMm * 72.0 / 25.4; }

TReportBand& TReport::addBand(TBandKind kind, double height) {
    bands_.push_back(std::make_unique<TReportBand>(kind, height));
    return *bands_.back();
}

// Gives the first band of the kind. Run places bands through this, so a second one of the same
// kind does not print.
TReportBand* TReport::band(TBandKind kind) const {
    for (const auto& b : bands_)
        if (b->kind == kind) return b.get();
    return nullptr;
}

// Frees the items too: pointers and references into the removed bands are dead afterwards.
void TReport::removeBand(TBandKind kind) {
    std::erase_if(bands_, [kind](const auto& b) { return b->kind == kind; });
}

TReportItem* TReport::item(const QString& name) const {
    for (const auto& b : bands_)
        for (const auto& i : b->items)
            if (i->name == name) return i.get();
    return nullptr;
}

TReportItem& TReport::at(const QString& name) const {
    TReportItem* i = item(name);
    if (!i) throw std::runtime_error(QStringLiteral("报表 %1 没有 %2").arg(this->name, name).toStdString());
    return *i;
}

QSizeF TReport::pageSizeMm() const {
    QSizeF s = PaperCodeSizeMm(paperCode);
    // A paper code without a valid size falls back to the custom size. Sizes are held upright, so
    // 210 × 297 becomes 297 × 210 in landscape.
    if (!s.isValid()) s = customMm;
    return landscape ? s.transposed() : s;
}

double TReport::printableWidth() const { return (pageSizeMm().width() - marginLeft - marginRight) * kPixelsPerMm; }

double TReport::columnWidthMm() const {
    const int n = std::max(1, columns);
    // On paper 210 mm wide with margins of 5 and 5, three columns 4 mm apart get (200 - 8) / 3 =
    // 64 mm.
    return (pageSizeMm().width() - marginLeft - marginRight - (n - 1) * columnSpaceMm) / n;
}

void TReport::setPaper(int code) {
    if (code != kCustomPaper) {
        paperCode = code;
        return;
    }
    // Has to precede the change of paperCode, on which pageSizeMm depends. Landscape is turned
    // back because customMm is stored upright.
    customMm = landscape ? pageSizeMm().transposed() : pageSizeMm();   // custom keeps the present size
    paperCode = kCustomPaper;
}

void TReport::setCustomPaper(double widthMm, double lengthMm) {
    paperCode = kCustomPaper;
    // The arguments are the sheet as printed; in landscape they are stored swapped, so that
    // pageSizeMm gives the same width and length back.
    customMm = landscape ? QSizeF(lengthMm, widthMm) : QSizeF(widthMm, lengthMm);
}

void TReport::setPageLength(double lengthMm) {
    const QSizeF s = pageSizeMm();
    setCustomPaper(s.width(), lengthMm);
}

void TReport::scaleBy(double m, double d) {
    if (d == 0) return;
    const double f = m / d;
    for (auto& b : bands_) {
        b->height *= f;
        for (auto& i : b->items) {
            // Scaling a parked -5000 by a small factor could bring the item back onto the sheet.
            if (i->left > -400) i->left *= f;   // what is off the page stays off
            i->top *= f, i->width *= f, i->height *= f, i->size *= f;
        }
    }
}

void TReport::pageFooterAsSummary() {
    TReportBand* footer = band(TBandKind::PageFooter);
    if (!footer || band(TBandKind::Summary)) return;
    // The band changes its kind in place, so pointers to its items stay good, and room() no longer
    // keeps space for a footer.
    footer->kind = TBandKind::Summary;
}

namespace {
// One run of a report: where the next band goes, and the page being filled; handed out a page
// at a time.
class Run : public TPageSource {
public:
    Run(TReport& r, std::function<void(int)> progress, std::shared_ptr<void> owner)
        : r_(r), progress_(std::move(progress)), owner_(std::move(owner)) {
        const QSizeF s = r.pageSizeMm();
        size_ = s;
        usable_ = (s.height() - r.marginTop - r.marginBottom) * kPixelsPerMm;
        widthPx_ = (s.width() - r.marginLeft - r.marginRight) * kPixelsPerMm;
        columns_ = std::max(1, r.columns);
        columnStep_ = (r.columnWidthMm() + r.columnSpaceMm) * kPixelsPerMm;
        const TReportBand* detail = r.band(TBandKind::Detail);
        // Fixed for the whole run: the test for a full page uses this height, while place() moves
        // down by the band's height at that moment.
        detailH_ = detail ? detail->height : 0;
        total_ = r.rows && progress_ ? r.rows->count() : 0;   // a count still to come is waited for only for progress
    }

    // Lays out rows until the page is full (the row that did not fit waits for the next page),
    // then the summary and the last footer once the rows end.
    bool next(TPage& out) override {
        switch (state_) {
        case State::Ended: return false;
        case State::Fresh:
            startPage(++number_);
            if (r_.rows) r_.rows->first();
            break;
        case State::RowWaits:
            startPage(++number_);
            // more() has already answered for this row on the previous page, and a needData
            // handler has filled the items for it. Asking again would lose the row, so it is
            // placed straight away.
            placeRow();
            break;
        case State::SummaryWaits:
            startPage(++number_);
            return finish(out);
        }
        while (more()) {
            if (pageFull(detailH_)) {
                if (column_ + 1 < columns_) {
                    nextColumn();
                } else {
                    endPage();
                    state_ = State::RowWaits;
                    return handOut(out);
                }
            }
            placeRow();
        }
        // What follows the rows spans the page under the longest column.
        y_ = std::max(y_, lowest_);
        const TReportBand* s = r_.band(TBandKind::Summary);
        if (s && s->height > room()) {
            // Another page follows, so the footer prints here whatever lastPageFooter says.
            endPage();
            state_ = State::SummaryWaits;
            return handOut(out);
        }
        return finish(out);
    }
    bool ended() const override { return state_ == State::Ended; }

private:
    enum class State { Fresh, RowWaits, SummaryWaits, Ended };

    bool more() {
        // The handler moves on to its next row as it answers, so it may be called once per row and
        // no more.
        if (r_.needData) return r_.needData();
        return r_.rows && !r_.rows->eof();
    }
    void placeRow() {
        // Adding before printing lets a group footer placed below include this row.
        addSums();
        place(TBandKind::Detail);
        if (!r_.needData && r_.rows) {
            const QString group = r_.groupField.isEmpty() ? QString() : r_.rows->text(r_.groupField);
            r_.rows->next();
            // Groups A, A, B get a footer after the second and the third row; the end of the rows
            // closes the last group. The printed forms are compared, so trailing blanks do not
            // split a group.
            if (!r_.groupField.isEmpty() && (r_.rows->eof() || r_.rows->text(r_.groupField) != group)) place(TBandKind::GroupFooter);
        }
        if (progress_ && total_ > 0 && (++done_ % 50) == 0) progress_(done_ * 100 / total_);
    }
    bool finish(TPage& out) {
        place(TBandKind::Summary);
        if (r_.lastPageFooter) endPage();
        if (progress_) progress_(100);
        state_ = State::Ended;
        return handOut(out);
    }
    // Even a report without rows gets here once, so a run gives at least one page.
    bool handOut(TPage& out) {
        out = std::move(page_);
        page_ = TPage();
        return true;
    }

    void startPage(int number) {
        page_ = TPage();
        page_.sizeMm = size_;
        y_ = 0;
        rowsOnPage_ = 0;
        column_ = 0;
        lowest_ = 0;
        // Only the page sums start again; reportSums_ runs on through all pages.
        pageSums_.clear();
        if (number == 1) place(TBandKind::Title);
        if (number > 1 || r_.firstPageHeader) place(TBandKind::PageHeader);
        // Taken below the title and page header but above the column header, because each further
        // column prints its own column header from here.
        columnTop_ = y_;
        place(TBandKind::ColumnHeader);
    }
    void nextColumn() {
        // The foot of this column must be noted before y_ jumps back up.
        lowest_ = std::max(lowest_, y_);
        ++column_;
        y_ = columnTop_;
        rowsOnPage_ = 0;
        place(TBandKind::ColumnHeader);
    }
    void endPage() {
        if (TReportBand* f = r_.band(TBandKind::PageFooter)) {
            // The footer sits at the bottom of the usable height: 1000 px with a 30 px footer puts
            // it at 970. Rows that already reach 980 push it down instead of being overprinted.
            y_ = std::max(y_, usable_ - f->height);
            place(TBandKind::PageFooter);
        }
    }
    double room() const {
        const TReportBand* f = r_.band(TBandKind::PageFooter);
        return usable_ - y_ - (f ? f->height : 0);
    }
    bool pageFull(double next) const {
        // A fixed count of lines a page breaks by count alone; otherwise by the room left.
        if (r_.rowsPerPage > 0) return rowsOnPage_ >= r_.rowsPerPage;
        // A row too tall for the sheet still goes into an empty column; without the second test
        // the first page would come out with no rows.
        return next > room() && rowsOnPage_ > 0;
    }
    void place(TBandKind kind) {
        TReportBand* b = r_.band(kind);
        if (!b) return;
        const bool inColumn = kind == TBandKind::ColumnHeader || kind == TBandKind::Detail || kind == TBandKind::GroupFooter;
        // Bands that span the page start at its left whatever column is being filled.
        x_ = inColumn ? column_ * columnStep_ : 0;
        for (const auto& item : b->items) print(*item);
        // Moves on after the items, whose tops are all measured from the band's start.
        y_ += b->height;
        if (kind == TBandKind::Detail) ++rowsOnPage_, ++page_.detailRows;
    }
    void addSums() {
        if (!r_.rows) return;
        for (TReportBand* b : {r_.band(TBandKind::PageFooter), r_.band(TBandKind::Summary), r_.band(TBandKind::GroupFooter)}) {
            if (!b) continue;
            for (const auto& i : b->items)
                if (i->kind == TReportItem::Sum) {
                    // Both totals are kept for every sum item; pageScope picks one when the item
                    // prints.
                    const double v = r_.rows->number(i->field);
                    pageSums_[i.get()] += v;
                    reportSums_[i.get()] += v;
                }
        }
    }
    // The picture the current row holds in a column (its bytes as stored); none without rows.
    QImage rowPicture(const QString& field) const {
        if (!r_.rows || r_.rows->eof()) return {};
        const QVariant v = r_.rows->value(field);
        return v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage::fromData(v.toByteArray());
    }
    void print(const TReportItem& i) {
        const double pageW = widthPx_ + r_.marginLeft * kPixelsPerMm + r_.marginRight * kPixelsPerMm;
        if (i.left + i.width <= -r_.marginLeft * kPixelsPerMm || i.left >= pageW) return;   // off the page
        // Band pixels to page millimetres: an item at left 37.7 in the first column with a 5 mm
        // margin lands at 10 + 5 = 15 mm.
        const QRectF rect(((x_ + i.left) / kPixelsPerMm) + r_.marginLeft, ((y_ + i.top) / kPixelsPerMm) + r_.marginTop,
                          i.width / kPixelsPerMm, i.height / kPixelsPerMm);
        TPageOp op;
        op.rect = rect;
        op.pen = float(i.pen / kPixelsPerMm);
        op.color = i.color.rgba();
        op.fill = i.fill.isValid() ? i.fill.rgba() : 0;
        switch (i.kind) {
        case TReportItem::Line:
            op.kind = TPageOp::Line;
            page_.ops.push_back(std::move(op));
            return;
        case TReportItem::Frame:
            op.kind = TPageOp::Frame;
            page_.ops.push_back(std::move(op));
            return;
        case TReportItem::Picture:
            op.kind = TPageOp::Picture;
            op.picture = i.field.isEmpty() ? i.picture : rowPicture(i.field);
            // A row without a readable picture leaves no operation; a fixed picture is added as it
            // is.
            if (i.field.isEmpty() || !op.picture.isNull()) page_.ops.push_back(std::move(op));
            return;
        default:
            break;
        }
        QString text;
        switch (i.kind) {
        case TReportItem::Field:
            text = r_.rows ? r_.rows->text(i.field) : QString();
            break;
        case TReportItem::Sum: {
            const auto& sums = i.pageScope ? pageSums_ : reportSums_;
            text = QString::number(sums.value(&i, 0.0), 'f', 2);
            break;
        }
        case TReportItem::PageNumber:
            // Works on a copy, so the item keeps its "%1" for the next page.
            text = QString(i.text).replace(QLatin1String("%1"), QString::number(number_));
            break;
        default:
            text = i.text;
        }
        // The handler may replace or empty the text. Place and colours were taken above, so
        // changes it makes to the item's font show at once, but changes to its place show from the
        // next print.
        if (i.onPrint) i.onPrint(text);
        // An empty text leaves no operation at all, so its ground is not drawn either.
        if (text.isEmpty()) return;
        op.kind = TPageOp::Text;
        op.text = text;
        op.family = i.family;
        op.size = float(i.size);
        op.bold = i.bold;
        op.style = quint8((i.italic ? TPageOp::Italic : 0) | (i.underline ? TPageOp::Underline : 0));
        op.flags = i.align | (i.wrap || i.kind == TReportItem::RichText ? int(Qt::TextWrapAnywhere) : 0);
        page_.ops.push_back(std::move(op));
    }

    TReport& r_;
    std::function<void(int)> progress_;
    std::shared_ptr<void> owner_;   // what the rows and handlers need while pages remain
    State state_ = State::Fresh;
    QSizeF size_;
    double usable_ = 0, widthPx_ = 0, y_ = 0, detailH_ = 0;
    double x_ = 0;            // where the band being placed starts: its column's left
    double columnStep_ = 0;   // from one column's left to the next
    double columnTop_ = 0;    // where the columns of this page start
    double lowest_ = 0;       // the foot of the longest column filled so far on this page
    int columns_ = 1, column_ = 0;
    int rowsOnPage_ = 0, number_ = 0, total_ = 0, done_ = 0;   // rowsOnPage_: of the column
    TPage page_;
    QHash<const TReportItem*, double> pageSums_, reportSums_;
};
}  // namespace

int TReport::pagesFor(int rows) const {
    const QSizeF s = pageSizeMm();
    const double usable = (s.height() - marginTop - marginBottom) * kPixelsPerMm;
    auto height = [this](TBandKind kind) {
        const TReportBand* b = band(kind);
        return b ? b->height : 0.0;
    };
    // The page header is counted on every page, whatever firstPageHeader says, and group footers
    // are not counted.
    const double head = height(TBandKind::PageHeader) + height(TBandKind::ColumnHeader);
    const double room = usable - head - height(TBandKind::PageFooter);
    const double detail = height(TBandKind::Detail);
    // As the run breaks: by the fixed count, else when the next line no longer fits (one at least).
    const int perColumn = rowsPerPage > 0 ? rowsPerPage : detail > 0 ? std::max(1, int(room / detail)) : std::max(rows, 1);
    // Room for 200 px and details of 20 px give 10 rows a column, 20 a page with two columns. 45
    // rows then need (45 + 19) / 20 = 3 pages, with 5 rows on the last.
    const int perPage = perColumn * std::max(1, columns);
    const int pages = rows > 0 ? (rows + perPage - 1) / perPage : 1;
    // The summary goes under the longest column of the last page.
    const int last = rows - (pages - 1) * perPage;
    // The first column is the longest, so a last page of 5 rows leaves 200 - 100 = 100 px; a
    // summary of 120 px adds a fourth page.
    const double left = room - std::min(last, perColumn) * detail;
    return pages + (band(TBandKind::Summary) && height(TBandKind::Summary) > left ? 1 : 0);
}

namespace {
// Holds the settings of the whole run; the sheet size travels with each page as sizeMm.
TPageStore emptyStore(const TReport& r) {
    TPageStore store;
    store.title = r.title;
    store.paperCode = r.paperCode;
    store.landscape = r.landscape;
    store.marginTop = r.marginTop, store.marginBottom = r.marginBottom, store.marginLeft = r.marginLeft, store.marginRight = r.marginRight;
    return store;
}
}  // namespace

TPageStore TReport::run(const std::function<void(int)>& progress) {
    TPageStore store = emptyStore(*this);
    // No owner is needed: the run ends within this call, while the report is in use by the caller.
    Run run(*this, progress, {});
    TPage page;
    while (run.next(page)) store.pages.push_back(std::move(page));
    return store;
}

TPageStore TReport::runAsViewed(int pages, std::shared_ptr<void> owner) {
    TPageStore store = emptyStore(*this);
    auto run = std::make_unique<Run>(*this, std::function<void(int)>(), std::move(owner));
    TPage first;
    if (run->next(first)) store.pages.push_back(std::move(first));
    if (pages <= 0 && lateCount) store.countLater(lateCount);
    // When the first page was also the last, the run is dropped here and its hold on `owner` with
    // it. Otherwise the store takes the run, and this report must not move or go until the run has
    // ended.
    if (!run->ended()) store.follow(std::move(run), pages);
    return store;
}
