// The result grid's groups: the group panel a column title is dragged onto, and for each group
// a title band above its first row and a footer band of counts and sums below its last.
// The bands are drawn inside the first and last rows (made taller), so the model keeps data
// rows only and every window's row numbers stay those of its query.
#include "common/result_grid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

// Groups a result grid's rows by a column and shows the groups without adding rows to the model. A
// header drag ends in GroupByField(), which hands the column to the model; the model's layout and
// reset signals then lead back here to set the row heights and refresh the panel. Painting has two
// halves: the delegate keeps cells out of the bands' room, and paintEvent() fills that room
// afterwards. Heights, delegate and painting must agree on GroupBandHeight(). The grid's
// buildGroups() has to run before the other methods, as it makes the panel that most of them use.
class TGroupPanel : public QWidget {
public:
    explicit TGroupPanel(TResultGrid* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("GroupPanel"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        pal.setColor(QPalette::WindowText, Qt::white);
        setPalette(pal);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 3, 6, 3);
        hint_ = new QLabel(QStringLiteral("拖动列标题到此处，按该列分组"), this);
        chip_ = new QToolButton(this);
        chip_->setObjectName(QStringLiteral("btnUngroup"));
        chip_->setToolTip(QStringLiteral("取消分组"));
        // An empty field name is what GroupByField() takes as "no group".
        connect(chip_, &QToolButton::clicked, grid_, [this] { grid_->GroupByField({}); });
        row->addWidget(hint_);
        row->addWidget(chip_);
        row->addStretch();
        // Hidden explicitly, so showing the grid does not bring the panel up and
        // groupPanelHeight() stays 0 until SetGroupPanelVisible(true).
        setVisible(false);
        Refresh();
    }
    // Takes the taller of hint and button, whichever is showing, so the panel keeps its height
    // when grouping starts or ends. The 6 is the layout's top and bottom margins, 3 each.
    int preferredHeight() const { return qMax(chip_->sizeHint().height(), hint_->sizeHint().height()) + 6; }
    void Refresh() {
        const int c = grid_->Model()->GroupColumn();
        hint_->setVisible(c < 0);
        chip_->setVisible(c >= 0);
        if (c >= 0) chip_->setText(grid_->Model()->Caption(c) + QStringLiteral("  ×"));
    }

private:
    TResultGrid* grid_;
    QLabel* hint_;
    QToolButton* chip_;
};

namespace {
// Paints a row's cells in the part of the row the group bands leave free.
class TGroupedRowDelegate : public QStyledItemDelegate {
public:
    // The grid is made the parent because setItemDelegate() does not take ownership.
    explicit TGroupedRowDelegate(TResultGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    // Shrinks only a copy of the option. With a band of 20, the single row of a group spanning y
    // 100 to 159 gets its cells drawn from 120 to 139, the height of a plain row.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        const TResultModel* m = grid_->Model();
        const int band = grid_->GroupBandHeight();
        if (m->IsGroupFirst(index.row())) cell.rect.setTop(cell.rect.top() + band);
        if (m->IsGroupLast(index.row())) cell.rect.setBottom(cell.rect.bottom() - band);
        QStyledItemDelegate::paint(p, cell, index);
    }

private:
    TResultGrid* grid_;
};

// "记录数 0": the last 0 stands for the number.
QString countText(const QString& format, int count) {
    // Text after the 0 is kept: "共 0 条" with 12 gives "共 12 条". A format without a 0 gets the
    // number appended.
    const int at = format.lastIndexOf('0');
    return at < 0 ? format + QString::number(count) : format.left(at) + QString::number(count) + format.mid(at + 1);
}
}  // namespace

// Needs model_ to be set already: the panel reads the group column while it is constructed, and
// the signals below are the model's.
void TResultGrid::buildGroups() {
    groupPanel_ = new TGroupPanel(this);
    setItemDelegate(new TGroupedRowDelegate(this));
    // Mouse events on the titles arrive at the header's viewport, not at the header itself, so the
    // filter goes there.
    horizontalHeader()->viewport()->installEventFilter(this);
    auto regrouped = [this] {
        applyGroupRowHeights();
        groupPanel_->Refresh();
    };
    connect(model_, &QAbstractItemModel::layoutChanged, this, regrouped);
    connect(model_, &QAbstractItemModel::modelReset, this, regrouped);
    // A changed title can alter the button's text but no row height, so the heights are left
    // alone.
    connect(model_, &QAbstractItemModel::headerDataChanged, groupPanel_, [this] { groupPanel_->Refresh(); });
}

void TResultGrid::SetGroupPanelVisible(bool visible) {
    groupPanel_->setVisible(visible);
    // The panel's height has just changed from or to 0, so the layout is worked out again at once.
    updateGeometries();
}

// Asks isHidden() rather than isVisible(), so a panel switched on counts as shown even before its
// window is on screen.
bool TResultGrid::GroupPanelVisible() const { return !groupPanel_->isHidden(); }

void TResultGrid::placeGroupPanel(int top, int height) {
    const QRect frame = contentsRect();
    groupPanel_->setGeometry(frame.left(), top, frame.width(), height);
}

// Gives 0 as well while buildGroups() has not made the panel yet.
int TResultGrid::groupPanelHeight() const { return groupPanel_ && !groupPanel_->isHidden() ? groupPanel_->preferredHeight() : 0; }

// Once this has been called, an empty `countField` means no count in the group footers, while
// empty `sumFields` still falls back to the footer's sums. Band heights do not depend on it, so a
// repaint is enough.
void TResultGrid::SetGroupSummary(const QString& countField, const QString& countFormat, const QStringList& sumFields) {
    groupSummaryConfigured_ = true;
    groupCountField_ = countField;
    groupCountFormat_ = countFormat;
    groupSumFields_ = sumFields;
    viewport()->update();
}

void TResultGrid::GroupByField(const QString& field) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A name the result does not have gives -1 from FieldIndex() and so ungroups, just like an
    // empty one. The wait cursor is there because grouping reads all remaining rows first.
    model_->GroupBy(field.isEmpty() ? -1 : model_->FieldIndex(field));
    QApplication::restoreOverrideCursor();
}

// Empty when ungrouped, since the list lookup for column -1 yields an empty string.
QString TResultGrid::GroupField() const { return model_->FieldName(model_->GroupColumn()); }

int TResultGrid::GroupBandHeight() const { return verticalHeader()->defaultSectionSize(); }

QString TResultGrid::GroupHeaderText(int row) const {
    const int c = model_->GroupColumn();
    if (c < 0 || row < 0 || row >= model_->rowCount()) return {};
    return model_->Caption(c) + QStringLiteral("：") + model_->Text(row, c);
}

// The first match decides: the count column, then a column with an average text, then a summed
// one. Other columns get an empty text, which the painting skips.
QString TResultGrid::GroupFooterText(int row, int column) const {
    if (model_->GroupColumn() < 0 || row < 0 || row >= model_->rowCount()) return {};
    const QString field = model_->FieldName(column);
    const QString counted = groupSummaryConfigured_ ? groupCountField_ : countField_;
    if (!counted.isEmpty() && field.compare(counted, Qt::CaseInsensitive) == 0)
        return countText(groupSummaryConfigured_ ? groupCountFormat_ : QStringLiteral("记录数：0"), model_->GroupRowCount(row));
    // Walks back to the group's first row to get the range for the average. For row 6 of a group
    // over rows 4 to 6, `first` becomes 4 and the last row 4 + 3 - 1 = 6.
    int first = row;
    while (first > 0 && !model_->IsGroupFirst(first)) --first;
    if (const QString average = averageText(column, first, first + model_->GroupRowCount(row) - 1, true); !average.isEmpty())
        return average;
    // Named sum fields replace the footer's choice entirely; a column not among them shows no
    // group sum even if the footer sums it.
    const bool summed = groupSummaryConfigured_ && !groupSumFields_.isEmpty() ? groupSumFields_.contains(field, Qt::CaseInsensitive)
                                                                              : footerSummed(column);
    return summed ? formatSum(column, model_->GroupSum(row, column)) : QString();
}

void TResultGrid::applyGroupRowHeights() {
    const bool grouped = model_->GroupColumn() >= 0;
    // Ungrouped lists skip the walk over all rows, except once after ungrouping, when bandsShown_
    // is still set and the tall rows must go back to plain height.
    if (!grouped && !bandsShown_) return;
    QHeaderView* rows = verticalHeader();
    const int plain = rows->defaultSectionSize(), band = GroupBandHeight();
    for (int r = 0; r < model_->rowCount(); ++r) {
        // With plain rows of 20, a group of one row makes it 60; in a group of three the rows
        // become 40, 20 and 40.
        const int h = plain + (model_->IsGroupFirst(r) ? band : 0) + (model_->IsGroupLast(r) ? band : 0);
        // Resizing a section makes the view lay itself out again, so rows already at their height
        // are not touched.
        if (rows->sectionSize(r) != h) rows->resizeSection(r, h);
    }
    bandsShown_ = grouped;
}

void TResultGrid::paintEvent(QPaintEvent* e) {
    // The table paints first, so the bands land on top of its cell backgrounds and grid lines.
    QTableView::paintEvent(e);
    if (model_->GroupColumn() < 0 || model_->rowCount() == 0) return;
    QPainter p(viewport());
    paintGroupBands(p);
}

void TResultGrid::paintGroupBands(QPainter& p) const {
    const int first = qMax(rowAt(0), 0);
    const int lastShown = rowAt(viewport()->height() - 1);
    // rowAt() gives -1 when the rows end above the viewport's bottom edge; the last row is then
    // the end.
    const int last = lastShown < 0 ? model_->rowCount() - 1 : lastShown;
    const int band = GroupBandHeight(), width = viewport()->width();
    const QColor titleColor(0xE8, 0xE8, 0xE8), footerColor(0xFF, 0xFF, 0xC0);
    QHeaderView* h = horizontalHeader();
    for (int r = first; r <= last; ++r) {
        const int top = rowViewportPosition(r);
        if (model_->IsGroupFirst(r)) {
            // Spans the viewport, so the title stays readable when the columns are scrolled
            // sideways; the footer texts below follow their columns instead.
            const QRect title(0, top, width, band);
            p.fillRect(title, titleColor);
            p.setPen(palette().color(QPalette::Text));
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       GroupHeaderText(r) + QStringLiteral("  (") + QString::number(model_->GroupRowCount(r)) + ')');
            p.setFont(font());
        }
        if (model_->IsGroupLast(r)) {
            // Measured from the row's bottom, so it also holds when the same row carries the
            // title: at top 100 with height 60 and band 20, the footer starts at 140.
            const QRect footer(0, top + rowHeight(r) - band, width, band);
            p.fillRect(footer, footerColor);
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(footer.topLeft(), footer.topRight());
            p.drawLine(footer.bottomLeft(), footer.bottomRight());
            p.setPen(palette().color(QPalette::Text));
            for (int visual = 0; visual < h->count(); ++visual) {
                const int c = h->logicalIndex(visual);
                if (h->isSectionHidden(c)) continue;
                const QString text = GroupFooterText(r, c);
                if (text.isEmpty()) continue;
                // Leaves 2 pixels free at the left and 4 at the right of the column.
                const QRect cell(h->sectionViewportPosition(c) + 2, footer.top(), h->sectionSize(c) - 6, band);
                p.drawText(cell, Qt::AlignVCenter | Qt::AlignRight, text);
            }
        }
    }
}

bool TResultGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == horizontalHeader()->viewport() && dropTitleOnGroupPanel(e)) return true;
    return QTableView::eventFilter(watched, e);
}

// A title let go over the group panel groups by its column; the title itself goes back where
// it stood (the header would have moved it to where the pointer crossed).
bool TResultGrid::dropTitleOnGroupPanel(QEvent* e) {
    QHeaderView* h = horizontalHeader();
    if (e->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(e);
        // Only remembered, not consumed: the header still needs the press for its own sorting,
        // moving and resizing. Another button or a spot beside the titles stores -1, which makes
        // the release pass through.
        pressedSection_ = me->button() == Qt::LeftButton ? h->logicalIndexAt(me->position().toPoint()) : -1;
        pressedAt_ = me->position().toPoint();
        return false;
    }
    if (e->type() != QEvent::MouseButtonRelease || pressedSection_ < 0 || !GroupPanelVisible()) return false;
    const auto* me = static_cast<QMouseEvent*>(e);
    const int section = pressedSection_;
    // Cleared before the events below are sent, because they come through this same filter and
    // must reach the header as ordinary ones.
    pressedSection_ = -1;
    // The header holds the mouse during the drag and gets the release even over the panel, so the
    // position is compared through global coordinates.
    if (me->button() != Qt::LeftButton || !groupPanel_->rect().contains(groupPanel_->mapFromGlobal(me->globalPosition().toPoint())))
        return false;
    const QPointF back(pressedAt_);
    const QPointF backGlobal(h->viewport()->mapToGlobal(pressedAt_));
    // A move with the left button still held, back to where the press was, followed by a release
    // there, ends the header's own drag at its starting point.
    QMouseEvent moveBack(QEvent::MouseMove, back, backGlobal, Qt::NoButton, Qt::LeftButton, me->modifiers());
    QCoreApplication::sendEvent(h->viewport(), &moveBack);
    QMouseEvent release(QEvent::MouseButtonRelease, back, backGlobal, Qt::LeftButton, Qt::NoButton, me->modifiers());
    QCoreApplication::sendEvent(h->viewport(), &release);
    // `section` is a logical index, which is the model column, so the order in which the columns
    // are shown does not matter.
    GroupByField(model_->FieldName(section));
    // The real release is swallowed, as the header has already been given one.
    return true;
}
