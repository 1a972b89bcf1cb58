/*
 * Builds a report whose single detail band holds a form of numbered labels and lines. The band
 * stores the items and the two vectors keep plain pointers to them, so its items must stay at
 * fixed addresses. Place all labels before calling fitCells, which measures each against its
 * neighbours.
 */
#include "layouts/row_form.h"

#include <cmath>

TRowForm::TRowForm(const QString& reportName, double detailHeight) {
    report.name = reportName;
    detail_ = &report.addBand(TBandKind::Detail, detailHeight);
}

TReportItem& TRowForm::addCell(int index, double left, double top, double size, const QString& family) {
    TReportItem i;
    i.name = QStringLiteral("Cell%1").arg(index);
    // Points become pixels at 96 per inch: size 9 gives 12, plus 4 makes 16.
    i.left = left, i.top = top, i.height = std::ceil(size * 96 / 72) + 4, i.size = size, i.family = family;
    TReportItem& added = detail_->add(std::move(i));
    if (cells_.size() <= size_t(index)) cells_.resize(size_t(index) + 1, nullptr);
    cells_[size_t(index)] = &added;
    return added;
}

TReportItem& TRowForm::addLine(double x1, double y1, double x2, double y2) {
    TReportItem i;
    i.kind = TReportItem::Line;
    i.name = QStringLiteral("CellLine%1").arg(lines_.size() + 1);
    i.left = x1, i.top = y1, i.width = x2 - x1, i.height = y2 - y1;
    lines_.push_back(&detail_->add(std::move(i)));
    return *lines_.back();
}

void TRowForm::fitCells(double right) {
    for (TReportItem* c : cells_) {
        // Unused indexes and labels with a width already set are left alone.
        if (!c || c->width > 0) continue;
        double end = right;
        for (const TReportItem* o : cells_)
            if (o && o != c && std::fabs(o->top - c->top) < 4 && o->left > c->left) end = std::min(end, o->left - 2);
        c->width = end - c->left;
    }
}

void TRowForm::clearCells() {
    for (TReportItem* c : cells_)
        if (c) c->text.clear();
}
