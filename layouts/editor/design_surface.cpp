/*
 * Shows a report's bands stacked on a zoomable scene, where the mouse selects, moves, sizes and
 * adds printables and a selection can be cut to the clipboard. rebuild makes a graphic for each
 * band and, as its children, one for each item. These graphics hold plain pointers into the report
 * and write geometry straight back to it, so the report must outlive them. Finished drags,
 * additions and cuts set modified; after a change made directly to the report, rebuild or a
 * graphic's sync brings the view back in line.
 */
#include "layouts/editor/design_surface.h"

#include "layouts/editor/art_text.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/template_body.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
constexpr double kGap = 6;     // between bands on the surface
constexpr double kGrip = 6;    // the sizing grip in an item's corner

void drawShape(QPainter& p, const TReportItem& i) {
    const QRectF r(0, 0, i.width, i.height);
    p.setPen(QPen(i.color, std::max(1.0, i.pen)));
    // An item with no brush entry yields an invalid colour here, which means an unfilled shape
    // rather than a black one.
    const QColor brush = i.design.value(Design::Brush).value<QColor>();
    p.setBrush(brush.isValid() ? QBrush(brush) : QBrush(Qt::NoBrush));
    switch (i.design.value(Design::Shape).toInt()) {
    case ShapeCircle: p.drawEllipse(r); break;
    case ShapeVLine: p.drawLine(QPointF(r.center().x(), 0), QPointF(r.center().x(), r.height())); break;
    case ShapeHLine: p.drawLine(QPointF(0, r.center().y()), QPointF(r.width(), r.center().y())); break;
    case ShapeTopBottom: p.drawLine(r.topLeft(), r.topRight()), p.drawLine(r.bottomLeft(), r.bottomRight()); break;
    case ShapeLeftRight: p.drawLine(r.topLeft(), r.bottomLeft()), p.drawLine(r.topRight(), r.bottomRight()); break;
    default: p.drawRect(r);
    }
}

// The prefix is for display in the designer; the item's own text stays as it is.
QString shownText(const TReportItem& i) {
    const QString kind = KindOf(i);
    if (kind == QLatin1String("TQRExpr") && i.design.value(Design::ResultType).toString() == u("中文")) return u("大写") + i.text;
    return i.text;
}
}  // namespace

QString BandCaption(TBandKind kind) {
    switch (kind) {
    case TBandKind::Title: return u("标题区");
    case TBandKind::PageHeader: return u("页头区");
    case TBandKind::ColumnHeader: return u("数据列头");
    case TBandKind::Detail: return u("数据区");
    case TBandKind::GroupFooter: return u("分组尾区");
    case TBandKind::PageFooter: return u("页尾区");
    case TBandKind::Summary: return u("合计区");
    }
    return {};
}

// --- A printable

TItemGraphic::TItemGraphic(TReportItem* item, TReportBand* band, TDesignSurface* surface)
    : item(item), band(band), surface_(surface) {
    // Without ItemSendsGeometryChanges Qt would not report position changes to itemChange, and a
    // drag would leave the item's left and top behind.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    sync();
}

// One unit of margin on each side leaves room for the outline: an item of 100 by 20 gives 102 by
// 22 from (-1, -1). The size is read live from the item, so code that resizes it has to announce
// the geometry change.
QRectF TItemGraphic::boundingRect() const { return QRectF(-1, -1, std::max(2.0, item->width) + 2, std::max(2.0, item->height) + 2); }

void TItemGraphic::sync() {
    prepareGeometryChange();
    setPos(item->left, item->top);
    update();
}

void TItemGraphic::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    const QString kind = KindOf(*item);
    const QRectF r(0, 0, item->width, item->height);
    p->save();
    if (kind == QLatin1String("TQRShape")) {
        drawShape(*p, *item);
    } else if (kind == QLatin1String("TQRImage") || kind == QLatin1String("TQRDBImage")) {
        if (!item->picture.isNull()) p->drawImage(r, item->picture);
        else p->drawText(r, Qt::AlignCenter, kind == QLatin1String("TQRImage") ? u("图片") : u("图片字段"));
    } else if (kind == QLatin1String("TQRLabel2")) {
        // Stays invalid unless the label is auto-sized, so other art labels keep their box. Once
        // the size matches, later paints leave the item alone.
        QSizeF fitted;
        DrawArtText(*p, *item, r, 100, &fitted);
        if (fitted.isValid() && fitted != r.size()) {
            item->width = fitted.width(), item->height = fitted.height();
            prepareGeometryChange();
        }
    } else {
        if (item->fill.isValid()) p->fillRect(r, item->fill);
        p->setFont(ItemFont(*item));
        p->setPen(item->color);
        p->drawText(r, item->align | (item->wrap ? int(Qt::TextWordWrap) : 0), shownText(*item));
    }
    // Pen width 0 is cosmetic in Qt: the outline stays one pixel wide at every zoom.
    p->setPen(QPen(isSelected() ? QColor(0, 0, 255) : QColor(190, 190, 190), 0, isSelected() ? Qt::SolidLine : Qt::DotLine));
    p->setBrush(Qt::NoBrush);
    p->drawRect(r);
    if (isSelected()) p->fillRect(QRectF(r.right() - kGrip, r.bottom() - kGrip, kGrip, kGrip), QColor(0, 0, 255));
    p->restore();
}

void TItemGraphic::mousePressEvent(QGraphicsSceneMouseEvent* e) {
    const QPointF at = e->pos();
    // Sizing needs an item that is already selected, since the grip is painted just then; the
    // first click on that corner selects. For an item of 100 by 20 the grip starts at x 94, y 14.
    sizing_ = isSelected() && at.x() >= item->width - kGrip && at.y() >= item->height - kGrip;
    moved_ = false;
    if (!sizing_) QGraphicsObject::mousePressEvent(e);
}

void TItemGraphic::mouseMoveEvent(QGraphicsSceneMouseEvent* e) {
    moved_ = true;
    if (!sizing_) {
        QGraphicsObject::mouseMoveEvent(e);
        return;
    }
    // Must come before the new size is set, because boundingRect reads it from the item. The
    // pointer is in item coordinates with the origin at the top left, so its position is the new
    // size: (150.4, 1) gives 150 by 2.
    prepareGeometryChange();
    item->width = std::max(2.0, std::round(e->pos().x()));
    item->height = std::max(2.0, std::round(e->pos().y()));
    update();
}

void TItemGraphic::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) {
    if (!sizing_) QGraphicsObject::mouseReleaseEvent(e);
    sizing_ = false;
    // A plain click, with no move between press and release, does not mark the report as modified.
    if (moved_) {
        surface_->modified = true;
        emit surface_->changed();
    }
}

QVariant TItemGraphic::itemChange(GraphicsItemChange change, const QVariant& value) {
    // The position is relative to the parent band, as left and top are. setPos in sync arrives
    // here too, so modified is left to the mouse release and refreshing a graphic does not count
    // as an edit.
    if (change == ItemPositionHasChanged) {
        item->left = std::round(pos().x());
        item->top = std::round(pos().y());
    }
    return QGraphicsObject::itemChange(change, value);
}

// --- A band

TBandGraphic::TBandGraphic(TReportBand* band, double width) : band(band), width(width) { setFlags(ItemIsSelectable); }

QRectF TBandGraphic::boundingRect() const { return QRectF(0, 0, width, band->height); }

void TBandGraphic::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF r = boundingRect();
    const QColor ground = band->design.value(QStringLiteral("color")).value<QColor>();
    p->fillRect(r, ground.isValid() ? ground : QColor(Qt::white));
    p->setPen(QPen(isSelected() ? QColor(0, 0, 255) : QColor(150, 150, 150), 0, Qt::DashLine));
    p->drawRect(r);
    p->setPen(QColor(160, 160, 160));
    QFont f = p->font();
    f.setPixelSize(10);
    p->setFont(f);
    p->drawText(QRectF(r.right() + 4, 0, 80, 14), Qt::AlignLeft, BandCaption(band->kind));
}

// --- The surface

TDesignSurface::TDesignSurface(QWidget* parent) : QGraphicsView(parent) {
    setObjectName(QStringLiteral("QRCustomEditor"));
    setScene(new QGraphicsScene(this));
    setBackgroundBrush(QColor(128, 128, 128));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setDragMode(QGraphicsView::NoDrag);
    connect(scene(), &QGraphicsScene::selectionChanged, this, &TDesignSurface::selectionChanged);
}

void TDesignSurface::setReport(TReport* report) {
    report_ = report;
    rebuild();
}

void TDesignSurface::rebuild() {
    // Clearing the scene would otherwise send selection signals midway; listeners get one signal
    // at the end instead. The clear deletes the graphics, so pointers to them from before a
    // rebuild must not be used.
    const QSignalBlocker quiet(scene());
    scene()->clear();
    if (!report_) return;
    const double width = BandWidth(*report_);
    double y = 0;
    std::vector<TReportBand*> bands;
    for (const auto& b : report_->bands()) bands.push_back(b.get());
    // Sorts a list of pointers, leaving the report's own order untouched. Bands of the same kind
    // keep their relative order.
    std::stable_sort(bands.begin(), bands.end(), [](auto* a, auto* b) { return int(a->kind) < int(b->kind); });
    for (TReportBand* b : bands) {
        auto* g = new TBandGraphic(b, BandWidth(*report_, b->kind));
        g->setPos(0, y);
        scene()->addItem(g);
        for (const auto& i : b->items) (new TItemGraphic(i.get(), b, this))->setParentItem(g);
        y += b->height + kGap;
    }
    // The extra 90 holds the band captions, which start 4 past the band's right edge and are 80
    // wide.
    scene()->setSceneRect(QRectF(0, 0, width + 90, std::max(y, 10.0)));
    emit selectionChanged();
}

void TDesignSurface::setZoom(double percent) {
    zoom = std::clamp(percent, 10.0, 400.0);
    setTransform(QTransform::fromScale(zoom / 100, zoom / 100));
}

QList<TItemGraphic*> TDesignSurface::selectedItems() const {
    QList<TItemGraphic*> found;
    for (QGraphicsItem* g : scene()->selectedItems())
        if (auto* i = dynamic_cast<TItemGraphic*>(g)) found << i;
    return found;
}

QList<TBandGraphic*> TDesignSurface::selectedBands() const {
    QList<TBandGraphic*> found;
    for (QGraphicsItem* g : scene()->selectedItems())
        if (auto* b = dynamic_cast<TBandGraphic*>(g)) found << b;
    return found;
}

QList<TItemGraphic*> TDesignSurface::itemGraphics() const {
    QList<TItemGraphic*> found;
    for (QGraphicsItem* g : scene()->items())
        if (auto* i = dynamic_cast<TItemGraphic*>(g)) found << i;
    return found;
}

TItemGraphic* TDesignSurface::graphicOf(const TReportItem* item) const {
    for (TItemGraphic* g : itemGraphics())
        if (g->item == item) return g;
    return nullptr;
}

TBandGraphic* TDesignSurface::graphicOf(const TReportBand* band) const {
    for (QGraphicsItem* g : scene()->items())
        if (auto* b = dynamic_cast<TBandGraphic*>(g); b && b->band == band) return b;
    return nullptr;
}

// Expects armed_ to hold the kind to add, and clears it, so one arming places one item. The
// graphic must point at the item the band stored, not at the local one that was moved from.
TItemGraphic* TDesignSurface::addAt(TBandGraphic* bandGraphic, QPointF at) {
    TReportBand* band = bandGraphic->band;
    TReportItem fresh = NewItemOfKind(armed_, band);
    if (armed_ == QLatin1String("TQRLabel2")) InitArtText(fresh);
    fresh.left = std::round(at.x()), fresh.top = std::round(at.y());
    TReportItem& item = band->add(std::move(fresh));
    // A new art label skips this: InitArtText has stored auto size as off.
    if (item.design.value(Design::AutoSize).toBool() && item.kind != TReportItem::Picture) FitToText(item);
    NameItems(*report_);
    auto* g = new TItemGraphic(&item, band, this);
    g->setParentItem(bandGraphic);
    unselectAll();
    g->setSelected(true);
    armed_.clear();
    modified = true;
    emit added(g);
    return g;
}

QString ClipboardItemsType() { return QStringLiteral("application/x-orvo-report-items"); }

bool TDesignSurface::deleteSelection() {
    const QList<TItemGraphic*> chosen = selectedItems();
    if (chosen.isEmpty()) return false;
    // What is cut goes to the clipboard first, as a template body of the bands it came from.
    TReport cut;
    for (TItemGraphic* g : chosen) {
        // Items are grouped by band kind, so those from two bands of one kind end up in a single
        // band of the cut.
        TReportBand* band = cut.band(g->band->kind);
        if (!band) band = &cut.addBand(g->band->kind, g->band->height);
        TReportItem copy = *g->item;
        copy.onPrint = {};
        band->add(std::move(copy));
    }
    auto* mime = new QMimeData;
    mime->setData(ClipboardItemsType(), WriteTemplateBody(cut));
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(mime);
    for (TItemGraphic* g : chosen) {
        auto& items = g->band->items;
        // Matched by address, so an identical twin of the item stays in the band.
        std::erase_if(items, [g](const auto& i) { return i.get() == g->item; });
        delete g;
    }
    modified = true;
    emit selectionChanged();
    return true;
}

void TDesignSurface::unselectAll() { scene()->clearSelection(); }

void TDesignSurface::mousePressEvent(QMouseEvent* e) {
    if (!armed_.isEmpty() && e->button() == Qt::LeftButton) {
        const QPointF at = mapToScene(e->pos());
        // A click on an existing item counts too, through its parent band. Coordinates are then
        // taken relative to the band: scene y 56 on a band placed at 46 gives a top of 10. A click
        // that hits no band leaves the kind armed and is handled as an ordinary press.
        for (QGraphicsItem* g : scene()->items(at)) {
            TBandGraphic* band = dynamic_cast<TBandGraphic*>(g);
            if (!band) band = dynamic_cast<TBandGraphic*>(g->parentItem());
            if (band) {
                addAt(band, band->mapFromScene(at));
                return;
            }
        }
    }
    QGraphicsView::mousePressEvent(e);
}
