// The result grid: rows of one query in memory, footer totals, the grid menu and the
// operations it calls.
#include "common/result_grid.h"

#include "common/excel_export.h"
#include "common/sql_conditions.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/background_query.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/operator.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

namespace {
// The lowest byte is red and the third one blue, the reverse of Qt's order. 0x8080FF therefore
// gives red 255, green 128 and blue 128, a light red.
QColor delphiColor(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
const QColor kFixedColor = delphiColor(0x8080FF);

// The kind decides alignment, text format, sort key and default footer sum. QTime shares
// DateTimeField with QDateTime, and Text tells them apart by the value itself. A type not listed
// becomes OtherField, which the record filters leave out.
TResultModel::Kind kindOf(const QSqlField& f) {
    switch (f.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return TResultModel::FloatField;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return TResultModel::IntegerField;
    case QMetaType::QDate: return TResultModel::DateField;
    case QMetaType::QDateTime:
    case QMetaType::QTime: return TResultModel::DateTimeField;
    case QMetaType::QString:
    case QMetaType::QByteArray: return TResultModel::TextField;
    default: return TResultModel::OtherField;
    }
}
}  // namespace

// ---------------------------------------------------------------- model

TResultModel::TResultModel(QObject* parent) : QAbstractTableModel(parent) {}

void TResultModel::Clear() {
    beginResetModel();
    // Dropping the pending query ends the reading; nextPage_ goes with it so that no further page
    // can be asked for. groupField_ is kept, so a later load that has the column is grouped again.
    pending_.reset();
    nextPage_ = nullptr;
    fields_.clear();
    kinds_.clear();
    cells_.clear();
    order_.clear();
    colors_.clear();
    groupColumn_ = -1;
    groupStarts_.clear();
    groupSums_.clear();
    endResetModel();
}

// Takes over the columns of a new result and empties the rows. It sends no signals, so callers
// must already be inside a model reset or a row removal.
void TResultModel::start(const QSqlQuery& query) {
    const QSqlRecord rec = query.record();
    QStringList fields;
    std::vector<Kind> kinds;
    for (int i = 0; i < rec.count(); ++i) {
        fields << rec.fieldName(i);
        kinds.push_back(kindOf(rec.field(i)));
    }
    // Colours are kept by column number, so they stay valid only while the field names and their
    // order are the same.
    if (fields != fields_) colors_.clear();
    fields_ = fields;
    kinds_ = std::move(kinds);
    cells_.clear();
    order_.clear();
    // The grouping is remembered by field name and finds its column again wherever the new result
    // has it. If the column is gone, the grouping is given up for later loads as well.
    groupColumn_ = groupField_.isEmpty() ? -1 : FieldIndex(groupField_);
    if (groupColumn_ < 0) groupField_.clear();
    groupStarts_.clear();
    groupSums_.clear();
}

// Appends up to max rows to cells, field after field, and returns how many came. Fewer than max
// means that this query is exhausted.
int TResultModel::readRows(QSqlQuery& query, int max, std::vector<QVariant>& cells) const {
    const int n = int(fields_.size());
    int rows = 0;
    while (rows < max && query.next()) {
        for (int i = 0; i < n; ++i) cells.push_back(query.value(i));
        ++rows;
    }
    return rows;
}

void TResultModel::Load(QSqlQuery& query) {
    beginResetModel();
    pending_.reset();
    nextPage_ = nullptr;
    start(query);
    // The whole result is read at once, so nothing stays pending and the caller's query may go
    // afterwards.
    const int rows = readRows(query, std::numeric_limits<int>::max(), cells_);
    for (int r = 0; r < rows; ++r) order_.push_back(r);
    regroup();
    endResetModel();
    // sort runs after the reset has ended, because it sends layout signals of its own, which must
    // not fall inside a reset.
    if (sortColumn_ >= 0 && sortColumn_ < int(fields_.size())) sort(sortColumn_, sortOrder_);
}

void TResultModel::LoadFirst(std::unique_ptr<QSqlQuery> query, int batch) { LoadFirst(std::move(query), batch, nullptr); }

bool TResultModel::KeepsColumnsOf(const QSqlRecord& record) const {
    // A grouped model always takes the path with a reset, since its rows must all be read and
    // ordered. Names are compared exactly here, unlike in FieldIndex.
    if (groupColumn_ >= 0 || record.count() != fields_.size()) return false;
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i) != fields_[i] || kindOf(record.field(i)) != kinds_[size_t(i)]) return false;
    return true;
}

void TResultModel::ReplaceRows(std::unique_ptr<QSqlQuery> query, int batch, NextPage nextPage) {
    // The columns stay: the rows go and come without a reset, which would make every view lay
    // out its titles anew.
    pending_.reset();
    nextPage_ = nullptr;
    if (!order_.empty()) beginRemoveRows({}, 0, int(order_.size()) - 1);
    // start empties order_, so whether a removal was announced has to be remembered first; begin
    // and end must come in pairs.
    const bool removing = !order_.empty();
    start(*query);
    if (removing) endRemoveRows();
    // A batch below 1 would read nothing and look like the end of the query.
    batch_ = std::max(batch, 1);
    nextPage_ = std::move(nextPage);
    std::vector<QVariant> cells;
    const int rows = readRows(*query, batch_, cells);
    // A full batch means more rows may follow, so the query is kept. A short one is the end,
    // unless further pages can be asked for. If exactly one batch existed, the next fetch finds no
    // rows and drops the query then.
    if (rows == batch_ || nextPage_) pending_ = std::move(query);
    // With no rows the range would be 0 to -1, which is not a valid insertion.
    if (rows > 0) {
        beginInsertRows({}, 0, rows - 1);
        cells_ = std::move(cells);
        for (int r = 0; r < rows; ++r) order_.push_back(r);
        endInsertRows();
    }
    if (sortColumn_ >= 0 && sortColumn_ < int(fields_.size())) sort(sortColumn_, sortOrder_);
}

void TResultModel::ClearRows() {
    pending_.reset();
    nextPage_ = nullptr;
    // Without rows there is nothing to announce, but the pending query has been let go by then.
    // The columns stay in either case, so the titles remain.
    if (order_.empty()) return;
    beginRemoveRows({}, 0, int(order_.size()) - 1);
    cells_.clear();
    order_.clear();
    groupStarts_.clear();
    groupSums_.clear();
    endRemoveRows();
}

void TResultModel::LoadFirst(std::unique_ptr<QSqlQuery> query, int batch, NextPage nextPage) {
    beginResetModel();
    pending_.reset();
    start(*query);
    batch_ = std::max(batch, 1);
    nextPage_ = std::move(nextPage);
    if (groupColumn_ >= 0) {
        // Groups need every row: their order and footers are over the whole result.
        pending_ = std::move(query);
        // readPending goes on through the further pages too, so grouping also covers a paged list
        // as a whole.
        readPending(std::numeric_limits<int>::max(), cells_);
        // The row count comes from the cells divided by the fields: 12 cells under 3 fields are 4
        // rows. The max keeps a result without fields from dividing by zero.
        for (int r = 0; r < int(cells_.size() / std::max<size_t>(fields_.size(), 1)); ++r) order_.push_back(r);
        regroup();
        endResetModel();
        if (sortColumn_ >= 0 && sortColumn_ < int(fields_.size())) sort(sortColumn_, sortOrder_);
        return;
    }
    const int rows = readRows(*query, batch_, cells_);
    for (int r = 0; r < rows; ++r) order_.push_back(r);
    // The rows were read from the query before it moves here, so the next fetch goes on behind
    // them.
    if (rows == batch_ || nextPage_) pending_ = std::move(query);
    endResetModel();
    // With a sort in force this reads everything, since sort calls FetchAll first. Reading in
    // batches therefore lasts only while the list is unsorted and ungrouped.
    if (sortColumn_ >= 0 && sortColumn_ < int(fields_.size())) sort(sortColumn_, sortOrder_);
}

// Reads up to max rows across page borders. With max 100 and 60 rows left in the current page, it
// takes the 60, asks nextPage_ for the next query and reads 40 from that. An already exhausted
// query gives 0 rows and is passed on at once.
int TResultModel::readPending(int max, std::vector<QVariant>& cells) {
    int rows = 0;
    while (pending_ && rows < max) {
        rows += readRows(*pending_, max - rows, cells);
        // The finished query is handed over so that the next page may reuse it. A null answer ends
        // the list, and the loop with it.
        if (rows < max) pending_ = nextPage_ ? nextPage_(std::move(pending_)) : nullptr;
    }
    if (!pending_) nextPage_ = nullptr;
    return rows;
}

bool TResultModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && pending_; }

void TResultModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !pending_) return;
    std::vector<QVariant> cells;
    const int rows = readPending(batch_, cells);
    // The query turned out to be exhausted; readPending has already dropped it, so canFetchMore is
    // false from here on and no insertion is announced.
    if (rows == 0) return;
    const int first = int(order_.size());
    // The rows are read before this line because the view must be told the exact range first. New
    // rows get the next storage numbers, so with 200 rows loaded the first new one is both shown
    // row 200 and stored row 200.
    beginInsertRows({}, first, first + rows - 1);
    cells_.insert(cells_.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    for (int r = 0; r < rows; ++r) order_.push_back(first + r);
    endInsertRows();
}

void TResultModel::FetchAll() {
    while (pending_) {
        const int saved = batch_;
        // Larger batches mean fewer insert signals while the rest is read. The view's own batch
        // size is put back after each round, and the loop ends when fetchMore drops the pending
        // query.
        batch_ = std::max(batch_, 5000);
        fetchMore({});
        batch_ = saved;
    }
}

int TResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(order_.size());
}

int TResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

// Field names compare without regard to case, and -1 stands for a field that is not in the result.
int TResultModel::FieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TResultModel::Caption(int column) const {
    const QString field = fields_.value(column);
    // Captions are stored under the upper-case field name, and a field without one shows its own
    // name.
    return captions_.value(field.toUpper(), field);
}

void TResultModel::SetCaption(const QString& field, const QString& caption) {
    // The caption is stored even if the column is not there yet, so captions may be set before the
    // first result is opened.
    captions_.insert(field.toUpper(), caption);
    const int c = FieldIndex(field);
    if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

void TResultModel::SetColumnColor(int column, const QColor& color) {
    colors_.insert(column, color);
    // With no rows there is no valid index to announce; the colour is still kept for rows that
    // come later.
    if (!order_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::BackgroundRole});
}

bool TResultModel::IsMoneyColumn(int column) const {
    return moneyFields_.contains(fields_.value(column).toUpper()) || IsMoneyCaption(Caption(column));
}

QVariant TResultModel::Value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    // order_ maps the shown row to the stored one, and the cells lie row after row. With 3 fields,
    // if shown row 0 is stored row 4, its column 2 is cell 4*3+2 = 14. Sorting and grouping
    // rearrange order_ and leave the cells in place.
    return cells_[size_t(order_[row]) * fields_.size() + column];
}

QString TResultModel::Text(int row, int column) const {
    const QVariant v = Value(row, column);
    // Null shows as an empty text, so a missing amount is not mistaken for zero.
    if (v.isNull()) return QString();
    switch (FieldKind(column)) {
    case FloatField: return IsMoneyColumn(column) ? FormatAmt(v) : FormatQty(v);
    case DateField: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case DateTimeField: {
        if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        // A day stored as a moment (the document dates) shows as the day; a real time of day shows too.
        const QDateTime moment = v.toDateTime();
        return moment.time() == QTime(0, 0) ? moment.date().toString(QStringLiteral("yyyy-MM-dd"))
                                            : moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default: {
        const QString text = v.toString().trimmed();
        if (codeTexts_.isEmpty()) return text;
        const auto words = codeTexts_.constFind(fields_.value(column).toUpper());
        // A code without an entry in the field's word list shows as it is.
        return words == codeTexts_.constEnd() ? text : words->value(text, text);
    }
    }
}

// The value as text without number formats and without the words put in place of codes, for
// comparing and locating. Dates come out as they are shown. Grouping, LocateRow and FocusedText
// compare through this, so a changed wording of codes does not affect them.
QString TResultModel::RawText(int row, int column) const {
    const QVariant v = Value(row, column);
    switch (FieldKind(column)) {
    case DateField:
    case DateTimeField: return Text(row, column);
    default: return v.toString().trimmed();
    }
}

double TResultModel::Sum(int column) const {
    double sum = 0;
    const size_t n = fields_.size();
    // Adds up the loaded rows; a null counts as 0. While rows are still pending this is a partial
    // figure, which is why FooterText tests AllFetched first when whole totals are wanted.
    for (int r : order_) sum += cells_[size_t(r) * n + column].toDouble();
    return sum;
}

QVariant TResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return Text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const Kind k = FieldKind(index.column());
        // Numbers stand at the right so that their digits line up; other kinds stand at the left.
        return QVariant::fromValue(Qt::AlignVCenter | ((k == FloatField || k == IntegerField) ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::ForegroundRole: return foreground_ ? foreground_(index.row(), index.column()) : QVariant();
    case Qt::BackgroundRole: {
        const auto it = colors_.find(index.column());
        // An empty answer leaves the cell to the view's normal background.
        return it == colors_.end() ? QVariant() : QVariant(*it);
    }
    default: return {};
    }
}

QVariant TResultModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return Caption(section);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (o == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return {};
}

void TResultModel::sort(int column, Qt::SortOrder order) {
    // A column of -1, meaning no sort, ends here and leaves both the rows and the remembered sort
    // as they are.
    if (column < 0 || column >= columnCount()) return;
    // The order has to cover the whole result, so pending rows are read first. This also has to
    // come before the layout signal, since fetching sends insert signals of its own.
    FetchAll();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The column and direction are remembered because the loading methods apply them again to the
    // next result.
    sortColumn_ = column;
    sortOrder_ = order;
    orderBy(column, order);
    // orderBy has just mixed the groups; regroup gathers them again while keeping the new order
    // inside each.
    regroup();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A stable reorder of the shown rows on one column.
void TResultModel::orderBy(int column, Qt::SortOrder order) {
    const size_t n = fields_.size();
    const Kind k = FieldKind(column);
    std::vector<int> idx(order_.size());
    // idx holds positions in the present shown order, and the keys lie under the same positions.
    // Both are translated back to stored rows only at the end.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
    // Keys taken out once: comparing variants 800,000 times costs far more.
    if (k == FloatField || k == IntegerField) {
        std::vector<double> keys(order_.size());
        // A null or a text that is no number becomes 0 and sorts among the zeros.
        for (size_t i = 0; i < order_.size(); ++i) keys[i] = cells_[size_t(order_[i]) * n + column].toDouble();
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    } else {
        std::vector<QString> keys(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            const QVariant& v = cells_[size_t(order_[i]) * n + column];
            // ISO dates put the year first, so comparing them as text gives the order in time. A
            // null date gives an empty text and comes first when ascending.
            keys[i] = (k == DateField || k == DateTimeField) ? v.toDateTime().toString(Qt::ISODate) : v.toString();
        }
        // Rows with equal keys keep their present order. That is what lets a sort on one column
        // survive inside the groups of another.
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            const int c = keys[a].compare(keys[b]);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    }
    std::vector<int> sorted(idx.size());
    // Each position is turned back into its stored row: if order_ is 2,0,1 and idx is 1,2,0, the
    // new order is 0,1,2.
    for (size_t i = 0; i < idx.size(); ++i) sorted[i] = order_[idx[i]];
    order_ = std::move(sorted);
}

void TResultModel::GroupBy(int column) {
    // A column beyond the result means no grouping, the same as -1.
    if (column >= columnCount()) column = -1;
    if (column == groupColumn_) return;
    // Groups and their sums need every row, so the rest of the list is read before anything is
    // reordered.
    FetchAll();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    groupColumn_ = column;
    groupField_ = FieldName(column);
    // Ungrouped, the rows go back to the sort's order alone.
    if (column < 0 && sortColumn_ >= 0) orderBy(sortColumn_, sortOrder_);
    regroup();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TResultModel::regroup() {
    groupStarts_.clear();
    groupSums_.clear();
    if (groupColumn_ < 0) return;
    // A stable order on the group column brings equal values together and leaves the rows inside a
    // group as the last sort put them.
    orderBy(groupColumn_, Qt::AscendingOrder);
    for (int r = 0; r < rowCount(); ++r)
        if (r == 0 || RawText(r, groupColumn_) != RawText(r - 1, groupColumn_)) groupStarts_.push_back(r);
}

std::pair<int, int> TResultModel::groupRange(int row) const {
    // Ungrouped, a row is a range of its own, so callers need no separate case.
    if (groupColumn_ < 0 || row < 0 || row >= rowCount()) return {row, row + 1};
    // upper_bound finds the first start after the row, and the one before it is the row's group.
    // With starts 0, 3 and 5, row 4 finds 5 and gets the range 3 to 5, the end not included. The
    // first start is always 0, so there is one to step back to.
    const auto next = std::upper_bound(groupStarts_.begin(), groupStarts_.end(), row);
    return {*(next - 1), next == groupStarts_.end() ? rowCount() : *next};
}

bool TResultModel::IsGroupFirst(int row) const {
    return groupColumn_ >= 0 && row >= 0 && row < rowCount() && groupRange(row).first == row;
}

bool TResultModel::IsGroupLast(int row) const {
    return groupColumn_ >= 0 && row >= 0 && row < rowCount() && groupRange(row).second == row + 1;
}

int TResultModel::GroupRowCount(int row) const {
    const auto [first, end] = groupRange(row);
    return end - first;
}

double TResultModel::GroupSum(int row, int column) const {
    const auto [first, end] = groupRange(row);
    // One number holds the group's first row and the column: row 3 and column 2 give 3*4096+2 =
    // 12290. Keys stay distinct as long as there are fewer than 4096 columns.
    const qint64 key = qint64(first) * 4096 + column;
    const auto cached = groupSums_.constFind(key);
    if (cached != groupSums_.constEnd()) return *cached;
    double sum = 0;
    for (int r = first; r < end; ++r) sum += Value(r, column).toDouble();
    // Sums are kept because painting asks for them again and again. regroup clears them, since
    // after a reorder the same first row may belong to another group.
    groupSums_.insert(key, sum);
    return sum;
}

// ---------------------------------------------------------------- footer

class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TResultGrid* grid) : QWidget(grid), grid_(grid) {}
    // updateGeometries reserves this height below the rows as a viewport margin.
    int preferredHeight() const { return fontMetrics().height() + 8; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::WindowText));
        // Cells are placed from the header's section positions, so the figures stay under their
        // columns when these are moved, resized or scrolled.
        QHeaderView* h = grid_->horizontalHeader();
        bool first = true;
        for (int visual = 0; visual < h->count(); ++visual) {
            const int c = h->logicalIndex(visual);
            if (h->isSectionHidden(c)) continue;
            // For a section at 0 that is 100 wide, the text cell runs from 2 to 95 and the line
            // drawn below at right()+4 falls on 99, the section's last pixel.
            const QRect cell(h->sectionViewportPosition(c) + 2, 1, h->sectionSize(c) - 6, height() - 2);
            QString text = grid_->FooterText(c);
            // The word for the total goes into the first visible column, and only if that has no
            // figure of its own to show.
            if (first && text.isEmpty()) text = QStringLiteral("合计");
            first = false;
            if (!text.isEmpty()) p.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, text);
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(cell.right() + 4, 0, cell.right() + 4, height());
            p.setPen(palette().color(QPalette::WindowText));
        }
    }

private:
    TResultGrid* grid_;
};

// One totals statement and what is needed to read its answer. The first value is the row count and
// the one after fields[i] in order is its sum. The statement and values are kept so that
// ReadTotals can run them again on the window's own connection.
struct TResultGrid::TotalsRun {
    QStringList fields;   // summed, in the statement's order
    QString sql;
    QVariantList values;
    std::unique_ptr<TBackgroundQuery> query;
};

// ---------------------------------------------------------------- grid

TResultGrid::TResultGrid(QWidget* parent)
    : QTableView(parent), model_(new TResultModel(this)), footer_(new TGridFooter(this)) {
    setObjectName(QStringLiteral("dxDBGrid1"));
    setModel(model_);
    setToolTip(QStringLiteral("点击右键可弹出菜单"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    SetHeaderSorting(true);
    // The footer is a separate widget that does not scroll or resize with the table, so it is
    // repainted whenever the header moves under it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    buildMenu();
    buildGroups();
}

// A statement still running is cancelled before the grid goes (its figures are dropped).
TResultGrid::~TResultGrid() { totalsRun_.reset(); }

void TResultGrid::SetHeaderSorting(bool enabled) {
    setSortingEnabled(false);
    horizontalHeader()->setSortIndicatorShown(enabled);
    horizontalHeader()->setSectionsClickable(true);
    if (enabled) {
        // setSortingEnabled(true) sorts at once by the indicator's column. Setting it to -1 first
        // makes that a call the model ignores, so the rows stay in the order of the statement.
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        setSortingEnabled(true);
    }
}

void TResultGrid::SetFooterVisible(bool visible) {
    footerVisible_ = visible;
    footer_->setVisible(visible);
    // The footer's room is a viewport margin, so the geometry has to be worked out again for the
    // rows to take or give up the space.
    updateGeometries();
}

void TResultGrid::updateGeometries() {
    // The table's own version sets the viewport margins for its headers alone, so the room for the
    // footer and the group panel has to be added after it each time.
    QTableView::updateGeometries();
    const int fh = footerVisible_ ? footer_->preferredHeight() : 0;
    const int gh = groupPanelHeight();
    QHeaderView* h = horizontalHeader();
    // The titles' height as the table gives it (this may run nested, after the margins moved).
    const int hh = h->isHidden() ? 0 : qMin(qMax(h->minimumHeight(), h->sizeHint().height()), h->maximumHeight());
    const QMargins m = viewportMargins();
    // Setting margins can bring this method up again. Doing it only when they differ lets the
    // nested run come to rest.
    if (m.bottom() != fh || m.top() != hh + gh) setViewportMargins(m.left(), hh + gh, m.right(), fh);
    // The viewport's place is read after the margins have moved it; the footer goes directly under
    // it, with the same width.
    const QRect vp = viewport()->geometry();
    footer_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), fh);
    if (gh > 0) {
        // The panel stands above the titles, the titles stay on the rows.
        h->setGeometry(vp.left(), vp.top() - hh, vp.width(), hh);
        placeGroupPanel(vp.top() - hh - gh, gh);
    }
}

void TResultGrid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    updateGeometries();
}

void TResultGrid::SetBaseSql(const QString& sql, const QVariantList& values) {
    baseSql_ = sql;
    baseValues_ = values;
}

bool TResultGrid::Open(const QString& sql, const QVariantList& values) { return open(sql, values, nullptr); }

bool TResultGrid::OpenPages(const QString& sql, const QVariantList& values, std::function<std::optional<Statement>()> nextPage,
                            std::function<Statement()> whole) {
    // With whole totals or without batches the complete statement is opened instead of a first
    // page. Totals are computed from the opened statement, and those of a page would cover that
    // page alone.
    if (wholeTotals_ || fetchBatch_ <= 0) {
        const Statement all = whole();
        return open(all.sql, all.values, nullptr);
    }
    // This runs inside the model's fetching each time a page is used up. It remembers the last
    // statement so that an unchanged one can be run again, and a null result ends the list.
    auto pages = [this, nextPage = std::move(nextPage), lastSql = sql](
                     std::unique_ptr<QSqlQuery> finished) mutable -> std::unique_ptr<QSqlQuery> {
        std::optional<Statement> page;
        try {
            page = nextPage();
        } catch (const SqlError& e) {
            ReportSqlError(e.sql, QStringLiteral(": ") + e.message);
            return nullptr;
        }
        if (!page) return nullptr;
        std::unique_ptr<QSqlQuery> q;
        QString error;
        // The same text with other values needs no new prepare: the finished query gets the new
        // values by position and runs again. With kept statements this is left to run, which goes
        // through SqlExec.
        if (finished && page->sql == lastSql && !keptStatements_) {
            q = std::move(finished);
            for (int i = 0; i < page->values.size(); ++i) q->bindValue(i, page->values.at(i));
            if (!q->exec()) error = q->lastError().text();
        } else {
            finished.reset();   // its kept statement is free again for the next page
            q = run(page->sql, page->values, &error);
        }
        lastSql = page->sql;
        if (!error.isEmpty()) {
            // The rows read so far stay; the operator is told why no more follow.
            ReportSqlError(page->sql, QStringLiteral(": ") + error);
            return nullptr;
        }
        return q;
    };
    if (!open(sql, values, std::move(pages))) return false;
    // shown() clears whole_ during open, so it can only be set afterwards.
    whole_ = std::move(whole);
    return true;
}

const TResultGrid::Statement& TResultGrid::whole() const {
    if (whole_) {
        // The statement for the complete list is built when it is first needed and then stays in
        // current_. Later calls return it without building it again.
        current_ = whole_();
        whole_ = nullptr;
    }
    return current_;
}

// Runs a statement in one of two ways: through SqlExec when statements are kept, or as a query of
// its own. Either way a failure comes back as null with the text in error, and the caller reports
// it.
std::unique_ptr<QSqlQuery> TResultGrid::run(const QString& sql, const QVariantList& values, QString* error) const {
    if (keptStatements_) {
        try {
            return std::make_unique<QSqlQuery>(SqlExec(MainDatabase(), sql, values));
        } catch (const SqlError& e) {
            *error = e.message;
            return nullptr;
        }
    }
    auto q = std::make_unique<QSqlQuery>(MainDatabase());
    // The model only ever steps forward with next(), so the driver need not keep rows that have
    // been read.
    q->setForwardOnly(true);
    bool ok = q->prepare(sql);
    for (const QVariant& v : values) q->addBindValue(v);
    if (ok) ok = q->exec();
    if (ok) return q;
    *error = q->lastError().text();
    return nullptr;
}

bool TResultGrid::open(const QString& sql, const QVariantList& values, TResultModel::NextPage nextPage) {
    // A long list's totals start with it when its columns are known from before: the database
    // works on both at once.
    retireTotals();
    if (wholeTotals_ && footerVisible_ && fetchBatch_ > 0 && !totalsFields().isEmpty()) startTotals(sql, values);
    // The list's next statement is mostly the one still reading the rest: let go first, so
    // that the statement kept for it runs again instead of a new one being prepared.
    if (keptStatements_) model_->StopReading();
    QString error;
    std::unique_ptr<QSqlQuery> ran = run(sql, values, &error);
    if (!ran) {
        retireTotals();
        ReportSqlError(sql, QStringLiteral(": ") + error);
        emit OpenFailed();
        return false;
    }
    // q refers to the object ran owns. It may be used up to the point where ran is moved into the
    // model, and for Load, which reads it to the end here.
    QSqlQuery& q = *ran;
    const QStringList before = [&] {
        QStringList f;
        for (int i = 0; i < model_->columnCount(); ++i) f << model_->FieldName(i);
        return f;
    }();
    // Rows replaced under the same columns leave the titles as they are.
    const bool kept = keptStatements_ && fetchBatch_ > 0 && model_->KeepsColumnsOf(q.record());
    // A model reset loses the operator's widths and column order, so the header's state is taken
    // before it.
    const QByteArray state = kept ? QByteArray() : horizontalHeader()->saveState();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (kept) model_->ReplaceRows(std::move(ran), fetchBatch_, std::move(nextPage));
    else if (fetchBatch_ > 0) model_->LoadFirst(std::move(ran), fetchBatch_, std::move(nextPage));
    else model_->Load(q);
    QApplication::restoreOverrideCursor();
    QStringList after;
    for (int i = 0; i < model_->columnCount(); ++i) after << model_->FieldName(i);
    // The saved layout fits only the same fields in the same order, because the header stores it
    // by column number.
    if (!kept && before == after && !before.isEmpty()) horizontalHeader()->restoreState(state);
    else if (!kept) {
        // The marks and the hidden columns are kept by column number too, and would fall on the
        // wrong fields in a result with other columns.
        tags_.clear();
        programHidden_.clear();
        // New columns show their whole caption ("GSP/GMP有效期至"); a saved layout comes after.
        const QFontMetrics header(horizontalHeader()->font());
        for (int c = 0; c < model_->columnCount(); ++c)
            setColumnWidth(c, qMax(horizontalHeader()->defaultSectionSize(), header.horizontalAdvance(model_->Caption(c)) + 16));
        ArrangeColumns(arranged_);
    }
    shown(sql, values);
    return true;
}

bool TResultGrid::ShowNoRows(std::function<Statement()> whole) {
    // Emptying the list needs columns already shown. Without them, or when whole totals are
    // wanted, the complete statement is run instead, which brings the titles.
    if (!open_ || model_->columnCount() == 0 || wholeTotals_) {
        const Statement all = whole();
        return open(all.sql, all.values, nullptr);
    }
    retireTotals();
    model_->ClearRows();
    shown(QString(), {});
    // Filters and exports that ask for the statement get the complete one from here, built on
    // first use, although no row of it has been read.
    whole_ = std::move(whole);
    return true;
}

void TResultGrid::shown(const QString& sql, const QVariantList& values) {
    current_ = {sql, values};
    whole_ = nullptr;
    open_ = true;
    // Columns that SetColVisible could not find earlier are tried again now that the result has
    // its columns.
    for (auto it = pendingVisible_.constBegin(); it != pendingVisible_.constEnd(); ++it)
        SetColVisible(it.key(), it.value());
    pendingVisible_.clear();
    applyColors();
    totals_.clear();
    // The footer has to wait for the database only while rows are unread. Once they are all loaded
    // the model adds them up itself.
    totalsPending_ = wholeTotals_ && !model_->AllFetched() && footerVisible_;
    if (!totalsPending_) retireTotals();
    else if (!totalsRun_ || totalsRun_->fields != totalsFields()) {
        retireTotals();
        startTotals(sql, values);
    }
    footer_->update();
    // Sent last, so a listener finds the columns, colours and footer state already in place.
    emit Reopened();
}

namespace {
QString wholeResultSql(QString sql, const QString& columns) {
    // The order means nothing to a count or a sum, and some databases refuse it inside a derived
    // table. An "order by" with a closing bracket after it may belong to an inner query and is
    // left. "select a from t order by a" with count(*) becomes "select count(*) from (select a
    // from t ) q".
    const int order = sql.toLower().lastIndexOf(QLatin1String("order by "));
    if (order >= 0 && !sql.mid(order).contains(')')) sql.truncate(order);
    return QStringLiteral("select ") + columns + QStringLiteral(" from (") + sql + QStringLiteral(") q");
}
}  // namespace

QString TResultGrid::WholeResultSql(const QString& columns) const { return wholeResultSql(whole().sql, columns); }

QString TResultGrid::FocusedText(const QString& field) const {
    // Without a current cell the first row answers, and an empty list gives an empty text.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row >= model_->rowCount()) return QString();
    const int column = model_->FieldIndex(field);
    // A field the result does not have may still be known to documents_, which is asked when there
    // is one.
    if (column < 0 && documents_) return documents_->FocusedText(field);
    return model_->RawText(row, column).trimmed();
}

void TResultGrid::LocateRow(const QString& field, const QString& value) {
    const int col = model_->FieldIndex(field);
    // A paged list reads on until the row comes.
    for (int r = 0; r < model_->rowCount() || (model_->canFetchMore() && (model_->fetchMore(), r < model_->rowCount())); ++r)
        if (model_->RawText(r, col).trimmed() == value) {
            // The current cell is set in the first visible column, because a hidden one would
            // leave FocusedColumn without an answer. A value that is not found reads the list to
            // its end and leaves the current row alone.
            setCurrentIndex(model_->index(r, VisibleColumnsInOrder().value(0, col)));
            return;
        }
}

QStringList TResultGrid::totalsFields() const {
    QStringList fields;
    // The field names go into the statement's text, so only plain identifiers are taken; a column
    // with another name gets no whole total.
    for (int c = 0; c < model_->columnCount(); ++c)
        if (footerSummed(c) && IsPlainIdentifier(model_->FieldName(c))) fields << model_->FieldName(c);
    return fields;
}

void TResultGrid::SetTotalsSource(const QString& view, const QString& source, const QStringList& columns) {
    totalsView_ = view;
    totalsSource_ = source;
    totalsColumns_.clear();
    // Upper case here matches the look-up in startTotals, which makes the names compare without
    // regard to case.
    for (const QString& c : columns) totalsColumns_.insert(c.toUpper());
}

// Builds one statement that counts the rows and sums the footer's columns, and runs it beside the
// list. For the fields Qty and Amt the columns are count(*),sum(q.Qty),sum(q.Amt).
void TResultGrid::startTotals(const QString& sql, const QVariantList& values) {
    auto run = std::make_unique<TotalsRun>();
    run->fields = totalsFields();
    QStringList columns{QStringLiteral("count(*)")};
    // The narrower source can stand in only if it was given and knows every summed column; a
    // single one missing keeps the full statement.
    bool narrower = !totalsSource_.isEmpty();
    for (const QString& f : run->fields) {
        columns << QStringLiteral("sum(q.") + f + ')';
        narrower = narrower && totalsColumns_.contains(f.toUpper());
    }
    run->sql = wholeResultSql(narrower ? ReadFromNarrower(sql, totalsView_, totalsSource_, totalsColumns_) : sql, columns.join(','));
    run->values = values;
    // Each run gets a new number. A finished message still queued from an earlier run carries an
    // old one and is ignored.
    const int ticket = ++totalsTicket_;
    auto finished = [this, ticket] {
        // Shown on the grid's own thread; dropped when the grid has gone or reopened meanwhile.
        QMetaObject::invokeMethod(
            this, [this, ticket] {
                if (ticket == totalsTicket_) ReadTotals();
            },
            Qt::QueuedConnection);
    };
    run->query = std::make_unique<TBackgroundQuery>(MainDatabase(), TBackgroundQuery::Job{}, run->sql, values, finished);
    totalsRun_ = std::move(run);
}

// A run no longer wanted is cancelled: quick queries one after another never pile up statements.
void TResultGrid::retireTotals() { totalsRun_.reset(); }

void TResultGrid::ReadTotals() {
    // This may be reached both by the queued message and by a direct call; the first one takes the
    // figures and the other returns here.
    if (!totalsPending_) return;
    totalsPending_ = false;
    ++totalsTicket_;
    // Every row read meanwhile: the model sums them itself.
    if (model_->AllFetched() || !totalsRun_) {
        retireTotals();
        footer_->update();
        return;
    }
    // The run is moved out of the member first, so a reopening caused by the messages below cannot
    // destroy it while it is being read.
    const std::unique_ptr<TotalsRun> run = std::move(totalsRun_);
    TBackgroundQuery& q = *run->query;
    QVariantList row;
    QString sql = run->sql, error;
    if (!q.Opened()) {
        // No second connection: the window's own runs it.
        try {
            // The same statement runs again in the foreground, so the totals still come, though
            // the window waits for them.
            SqlTransaction tx;
            QSqlQuery r = tx.Exec(run->sql, run->values);
            if (r.next())
                for (int i = 0; i < r.record().count(); ++i) row << r.value(i);
        } catch (const SqlError& e) {
            error = e.message;
        }
    } else if (q.Failed()) {
        sql = q.ErrorSql();
        error = q.Error();
    } else {
        q.Next(row, error);
    }
    if (!error.isEmpty()) ReportSqlError(sql, QStringLiteral("  ") + error);
    else if (row.size() == run->fields.size() + 1) {
        // The count is stored under -1, which no column has. FooterText takes its presence as the
        // sign that the totals have arrived.
        totals_.insert(-1, row[0].toDouble());
        // The sums are placed by field name, and row[i + 1] is used because the count comes first.
        // After a failed or short answer nothing is stored and the cells stay empty.
        for (int i = 0; i < run->fields.size(); ++i) totals_.insert(model_->FieldIndex(run->fields[i]), row[i + 1].toDouble());
    }
    footer_->update();
}

void TResultGrid::SetCaptions(const QStringList& fields, const QStringList& captions) {
    // The lists pair up by position, and the longer one's extra entries are ignored.
    for (int i = 0; i < fields.size() && i < captions.size(); ++i) model_->SetCaption(fields[i], captions[i]);
}

void TResultGrid::ArrangeColumns(const QStringList& fields) {
    // The order is kept so that open can apply it again when a result with other columns arrives.
    arranged_ = fields;
    QHeaderView* h = horizontalHeader();
    int place = 0;
    for (const QString& field : fields)
        if (const int c = model_->FieldIndex(field); c >= 0) h->moveSection(h->visualIndex(c), place++);
}

void TResultGrid::SetSumColumns(const QStringList& fields) {
    // Once this has been called the list alone decides, even when it is empty. Before that, the
    // columns of floating-point kind are summed.
    sumsConfigured_ = true;
    sumFields_ = fields;
    footer_->update();
}

bool TResultGrid::footerSummed(int column) const {
    const QString field = model_->FieldName(column);
    return sumsConfigured_ ? sumFields_.contains(field, Qt::CaseInsensitive)
                           : model_->FieldKind(column) == TResultModel::FloatField;
}

QString TResultGrid::FooterText(int column) const {
    const QString field = model_->FieldName(column);
    // With whole totals, unread rows count once the whole query has been totalled; until then
    // the figure waits.
    const bool whole = !wholeTotals_ || model_->AllFetched();
    // An empty cell tells the operator that the total is still being worked out, where a sum of
    // the loaded rows would pass for the whole.
    if (!whole && !totals_.contains(-1)) return QString();
    // The count column comes first, then a configured average, then a sum, so a column with
    // several roles shows only the first that applies.
    if (!countField_.isEmpty() && field.compare(countField_, Qt::CaseInsensitive) == 0)
        return QStringLiteral("记录数：") +
               QString::number(!open_ ? 0 : whole ? model_->rowCount() : qlonglong(totals_.value(-1)));
    if (const QString average = averageText(column, 0, model_->rowCount() - 1, false); !average.isEmpty()) return average;
    if (!footerSummed(column) || !open_) return QString();
    // The model's sum and the database's figure go through the same format, so the text does not
    // change its look when the source does.
    return formatSum(column, whole ? model_->Sum(column) : totals_.value(column));
}

void TResultGrid::SetAverageColumn(const QString& field, const QString& format, const QString& groupFormat) {
    averages_.insert(field.toUpper(), {format, groupFormat});
    footer_->update();
}

// The mean of the filled cells from first to last, both included. Empty ones do not count at all:
// 10, null and 20 give 15, not 10. With none filled the result is 0.
double TResultGrid::Average(int column, int first, int last) const {
    double sum = 0;
    int n = 0;
    for (int r = first; r <= last; ++r) {
        const QVariant v = model_->Value(r, column);
        if (v.isNull() || v.toString().trimmed().isEmpty()) continue;
        sum += v.toDouble();
        ++n;
    }
    return n ? sum / n : 0;
}

// "" when the column shows no average; else its format with the last "0.00" as the number.
QString TResultGrid::averageText(int column, int first, int last, bool group) const {
    const auto it = averages_.constFind(model_->FieldName(column).toUpper());
    if (it == averages_.constEnd()) return QString();
    const QString format = group ? it->second : it->first;
    const QString number = QString::number(open_ ? Average(column, first, last) : 0, 'f', 2);
    const qsizetype at = format.lastIndexOf(QStringLiteral("0.00"));
    // The number takes the place of the four characters "0.00". The format "平均0.00元" with 12.5
    // gives "平均12.50元"; a format without them gets the number at its end.
    return at < 0 ? format + number : format.left(at) + number + format.mid(at + 4);
}

QString TResultGrid::formatSum(int column, double sum) const {
    return model_->IsMoneyColumn(column) ? FormatAmt(sum) : FormatQty(sum);
}

void TResultGrid::SetSummaryFormats() { footer_->update(); }

void TResultGrid::refreshFooter() { footer_->update(); }

int TResultGrid::FocusedColumn() const {
    const QModelIndex i = currentIndex();
    // A hidden column may still hold the current cell. Giving -1 then keeps the menu from acting
    // on a column the operator cannot see.
    return i.isValid() && !isColumnHidden(i.column()) ? i.column() : -1;
}

QList<int> TResultGrid::ColumnsInOrder() const {
    QList<int> out;
    // Walks the positions on screen and gives the column number at each, so the result follows the
    // order the operator has dragged the columns into.
    for (int v = 0; v < horizontalHeader()->count(); ++v) out << horizontalHeader()->logicalIndex(v);
    return out;
}

QList<int> TResultGrid::VisibleColumnsInOrder() const {
    QList<int> out;
    for (int c : ColumnsInOrder())
        if (!isColumnHidden(c)) out << c;
    return out;
}

int TResultGrid::VisibleColumnCount() const { return int(VisibleColumnsInOrder().size()); }

void TResultGrid::applyColors() {
    for (auto it = tags_.constBegin(); it != tags_.constEnd(); ++it) {
        // The marks outlive a reopening with the same columns, and this paints them again after
        // the model has been loaded.
        if (it.value() == kTagFixed) model_->SetColumnColor(it.key(), kFixedColor);
        else if (it.value() == kTagUnfixed) model_->SetColumnColor(it.key(), Qt::white);
    }
}

void TResultGrid::HideColumn() {
    const int c = FocusedColumn();
    // The last visible column cannot be hidden: without one there would be no focused column and
    // no title left to work from.
    if (c < 0 || VisibleColumnCount() < 2) return;
    setColumnHidden(c, true);
    // The mark tells ShowAllColumns later that the column was hidden by the operator, and it is
    // cleared there.
    tags_[c] = kTagHidden;
    footer_->update();
}

void TResultGrid::FixColumn() {
    const int c = FocusedColumn();
    if (c < 0 || VisibleColumnCount() < 2) return;
    tags_[c] = kTagFixed;
    model_->SetColumnColor(c, kFixedColor);
}

void TResultGrid::UnfixColumn() {
    const int c = FocusedColumn();
    if (c < 0 || VisibleColumnCount() < 2) return;
    // The unfixed mark is stored rather than removed, so that applyColors paints the column white
    // again after a reopening.
    tags_[c] = kTagUnfixed;
    model_->SetColumnColor(c, Qt::white);
}

void TResultGrid::ShowAllColumns() {
    for (int c = 0; c < model_->columnCount(); ++c) {
        // Columns hidden by the program through SetColVisible are not the operator's to bring
        // back.
        if (programHidden_.contains(c)) continue;
        model_->SetColumnColor(c, delphiColor(CurOperator.GridColor));
        setColumnHidden(c, false);
        if (tags_.value(c) == kTagHidden) tags_.remove(c);
    }
    footer_->update();
}

void TResultGrid::ShowFixedColumns() {
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c) && tags_.value(c) != kTagFixed) setColumnHidden(c, true);
    footer_->update();
}

void TResultGrid::SetColVisible(const QString& field, bool visible) {
    const int c = model_->FieldIndex(field);
    if (c < 0) {
        // The wish is kept until a result has been opened; shown then applies it. This lets a
        // window set it up before its first query.
        pendingVisible_.insert(field, visible);
        return;
    }
    if (isColumnHidden(c)) return;   // an invisible column stays invisible
    if (!visible) {
        setColumnHidden(c, true);
        // Hiding by the program is recorded apart from the operator's marks, and ShowAllColumns
        // respects it.
        programHidden_.insert(c);
    }
}

// Puts a further condition into the complete statement, between head and tail, and opens the
// result. The new statement becomes the current one, so filters add up from call to call.
bool TResultGrid::reopenWith(const QString& condition, const QVariantList& values) {
    const Statement all = whole();
    const SqlSplit split = SplitForCondition(all.sql);
    // Values bind by position, so the condition's own come after those the statement already had.
    return Open(WithWhere(split.head) + condition + split.tail, all.values + values);
}

bool TResultGrid::FilterBySelected(char op) {
    const int c = FocusedColumn();
    const int r = currentIndex().row();
    // Needs a visible focused column, a current row and an opened list; otherwise it returns false
    // and the list stays as it is.
    if (c < 0 || r < 0 || !open_) return false;
    const QString field = model_->FieldName(c);
    // The field name goes into the text of the statement, while the value is always bound.
    if (!IsPlainIdentifier(field)) return false;
    // Anything other than '=' means unequal; the menu passes '~' for that.
    const bool eq = op == '=';
    const QVariant value = model_->Value(r, c);
    QString condition;
    QVariantList values;
    switch (model_->FieldKind(c)) {
    case TResultModel::TextField:
    case TResultModel::IntegerField:
    case TResultModel::FloatField:
    case TResultModel::DateField:
    case TResultModel::DateTimeField:
        // In SQL a comparison with null is never true, so an empty cell needs "is null" or "is not
        // null" and binds no value.
        if (value.isNull()) {
            condition = QStringLiteral(" and ") + field + (eq ? QStringLiteral(" is ") : QStringLiteral(" is not ")) +
                        QStringLiteral(" null ");
        } else {
            condition = QStringLiteral(" and ") + field + (eq ? QStringLiteral(" = ") : QStringLiteral(" <> ")) +
                        QStringLiteral("? ");
            values << value;
        }
        break;
    default: return false;
    }
    return reopenWith(condition, values);
}

// Hides the current row by excluding its combination of values. A row with A = 5 and B null adds "
// and not(A = ? and B is null) " and binds 5. Other rows with the same values in these columns
// disappear with it.
bool TResultGrid::HideRecord() {
    const int r = currentIndex().row();
    if (!open_ || r < 0 || model_->rowCount() == 0) return false;
    QStringList parts;
    QVariantList values;
    // For a statement that names this view, the first column alone goes into the condition.
    const int count = whole().sql.contains(QLatin1String("V_r_ShouldGet")) ? 1 : model_->columnCount();
    for (int c = 0; c < count; ++c) {
        const QString field = model_->FieldName(c);
        if (!IsPlainIdentifier(field) || model_->FieldKind(c) == TResultModel::OtherField) continue;
        const QVariant v = model_->Value(r, c);
        if (v.isNull()) {
            parts << field + QStringLiteral(" is null");
        } else {
            parts << field + QStringLiteral(" = ?");
            values << v;
        }
    }
    // With no usable column the condition would be an empty bracket, which is not valid SQL, so
    // the list is left alone.
    if (parts.isEmpty()) return false;
    const QString condition = QStringLiteral(" and not(") + parts.join(QStringLiteral(" and ")) + QStringLiteral(") ");
    const Statement all = whole();
    return Open(MoveConditions(all.sql + condition), all.values + values);
}

QString TResultGrid::formName() const {
    // A window without an object name gets a fixed one, so the result is never empty.
    const QWidget* w = window();
    return w && !w->objectName().isEmpty() ? w->objectName() : QStringLiteral("Form");
}

// ---------------------------------------------------------------- menu

void TResultGrid::buildMenu() {
    pmdxGrid = new QMenu(this);
    pmdxGrid->setObjectName(QStringLiteral("pmdxGrid"));
    // Each entry gets an object name and a slot with the grid as context, so the connection ends
    // with the grid. The action is returned for those members that are switched on and off later.
    auto add = [this](const char* name, const char* caption, auto slot) {
        QAction* a = pmdxGrid->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    NColunnSet = add("NColunnSet", "设置栏目布局", [this] { ShowColumnSetup(); });
    NHideAnField = add("NHideAnField", "隐含所选列", [this] { HideColumn(); });
    NViewAllField = add("NViewAllField", "显示所有列", [this] {
        ShowAllColumns();
        // With everything visible the entry for the fixed columns is switched off; fixing a column
        // switches it on again.
        NViewFixCol->setEnabled(false);
    });
    pmdxGrid->addSeparator();
    NFixAnCol = add("NFixAnCol", "锁定所选列", [this] {
        FixColumn();
        NViewFixCol->setEnabled(true);
    });
    NUnfixCol = add("NUnfixCol", "取消锁定列", [this] { UnfixColumn(); });
    NUnfixCol->setVisible(false);   // only the operator list offers it
    NViewFixCol = add("NViewFixCol", "仅显示锁定列", [this] {
        ShowFixedColumns();
        NViewFixCol->setEnabled(false);
    });
    pmdxGrid->addSeparator();
    NSearchBySelected = add("NSearchBySelected", "按所选内容查找", [this] { FilterBySelected('='); });
    NHideAnRec = add("NHideAnRec", "隐含所选记录", [this] { HideRecord(); });
    NViewAllRec = add("NViewAllRec", "显示所有记录", [this] { ShowAllRecords(); });
    NNotSelSearch = add("NNotSelSearch", "按不等于所选内容查找", [this] { FilterBySelected('~'); });
    pmdxGrid->addSeparator();
    N_EXCEL = add("N_EXCEL", "存成 EXCEL 文件", [this] { SaveAsExcel(); });
    NPrint = add("NPrint", "打印", [this] { PrintRows(); });
    connect(pmdxGrid, &QMenu::aboutToShow, this, &TResultGrid::menuAboutToShow);
    // rowOpener_ is looked up at the time of the double click, so it may be set or changed after
    // the menu is built.
    connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (rowOpener_) rowOpener_();
    });
}

void TResultGrid::SaveAsExcel() {
    // A window may supply its own export; otherwise the grid's general one is used. PrintRows
    // follows the same pattern.
    if (excelSaver_) excelSaver_();
    else SaveGridAsExcel(this, QStringLiteral("    表格结束"));
}

void TResultGrid::PrintRows() {
    if (printer_) printer_();
    else PrintGridReport(this, ReportTitleText(), QStringLiteral("   表格结束"));
}

// Without a title of its own the report takes the caption of the function now in use.
QString TResultGrid::ReportTitleText() const { return ReportTitle.isEmpty() ? MVars->FuncCaption : ReportTitle; }

void TResultGrid::menuAboutToShow() {
    // Before the first result the entries are left as they are. Afterwards, those that work on the
    // selected record are enabled only while there are rows.
    if (!open_) return;
    const bool rows = model_->rowCount() > 0;
    NSearchBySelected->setEnabled(rows);
    NNotSelSearch->setEnabled(rows);
    NHideAnRec->setEnabled(rows);
}

void TResultGrid::contextMenuEvent(QContextMenuEvent* e) {
    if (!menuEnabled_) {
        QTableView::contextMenuEvent(e);
        return;
    }
    // The focus has to move here first: ShowColumnSetup looks for the grid at the focus, and with
    // two grids in a window it could otherwise take the other one.
    setFocus(Qt::MouseFocusReason);
    pmdxGrid->popup(e->globalPos());
}

TResultGrid* FocusedResultGrid() {
    // The focus may sit in a child of the grid, so the search climbs the parents until it meets a
    // grid. It returns null when there is none.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* g = qobject_cast<TResultGrid*>(w)) return g;
    return nullptr;
}

void TResultGrid::ShowColumnSetup() {
    // The grid at the focus is the one the operator means; the menu's own grid otherwise.
    TResultGrid* g = FocusedResultGrid();
    if (!g) g = this;
    auto* dlg = new TSetColumn_F(g, g->window());
    // The dialog is made on the heap and deletes itself when exec has ended, so the pointer must
    // not be used after that.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->exec();
}
