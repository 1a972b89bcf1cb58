#pragma once
#include "layouts/engine/report.h"

#include <QGraphicsObject>
#include <QGraphicsView>
#include <functional>

class TDesignSurface;

// A printable on the design surface: the engine's item itself, drawn as it will print, moved
// and sized with the mouse (the corner grip sizes it).
class TItemGraphic : public QGraphicsObject {
    Q_OBJECT
public:
    TItemGraphic(TReportItem* item, TReportBand* band, TDesignSurface* surface);
    TReportItem* item;
    TReportBand* band;
    QRectF boundingRect() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // Takes the item's place and size again after a change.
    void sync();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    TDesignSurface* surface_;
    bool sizing_ = false;
    bool moved_ = false;
};

// A band on the design surface, holding its printables.
class TBandGraphic : public QGraphicsObject {
    Q_OBJECT
public:
    TBandGraphic(TReportBand* band, double width);
    TReportBand* band;
    double width;
    QRectF boundingRect() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

// The design surface of the report editor: the bands of the report stacked as they print, the
// printables in them. Arming a kind makes the next click on a band add a printable of it there.
class TDesignSurface : public QGraphicsView {
    Q_OBJECT
public:
    explicit TDesignSurface(QWidget* parent = nullptr);

    TReport* report() const { return report_; }
    // Shows a report (nullptr: none); the report stays the caller's.
    void setReport(TReport* report);
    // Lays the bands out again after a change of bands, heights or paper.
    void rebuild();
    void arm(const QString& kind) { armed_ = kind; }
    QString armed() const { return armed_; }
    bool modified = false;
    double zoom = 100;   // percent
    void setZoom(double percent);

    QList<TItemGraphic*> selectedItems() const;
    QList<TBandGraphic*> selectedBands() const;
    TItemGraphic* graphicOf(const TReportItem* item) const;
    TBandGraphic* graphicOf(const TReportBand* band) const;
    QList<TItemGraphic*> itemGraphics() const;
    // Adds a printable of the armed kind at a place of a band (the engine's pixels) and selects it.
    TItemGraphic* addAt(TBandGraphic* band, QPointF at);
    // Cuts the selected printables: a copy goes to the clipboard (ClipboardItemsType), then they
    // are freed; false when none was selected.
    bool deleteSelection();
    void unselectAll();

signals:
    void added(TItemGraphic* graphic);
    void selectionChanged();
    void changed();   // an item was moved or sized

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    TReport* report_ = nullptr;
    QString armed_;
};

// The clipboard's type of cut printables: a template body holding them in their bands.
QString ClipboardItemsType();
// The band captions the surface shows and the page settings name.
QString BandCaption(TBandKind kind);
