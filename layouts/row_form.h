#pragma once
#include "layouts/engine/report.h"

#include <vector>

// A form a row: numbered labels and lines at fixed places of one detail band (designer pixels),
// which the print's row feeder fills from one row a band. Used where a document prints as a stack
// of forms instead of a table.
class TRowForm {
public:
    TRowForm(const QString& reportName, double detailHeight);

    TReport report;
    TRowSet rows;

    // Label `index` at (left, top); its width runs to the next label on its line, or to `right`.
    TReportItem& addCell(int index, double left, double top, double size, const QString& family);
    // A line from (x1, y1) to (x2, y2), kept in creation order.
    TReportItem& addLine(double x1, double y1, double x2, double y2);
    // Widths of the labels once all are placed: to the next label on the same line, else to `right`.
    void fitCells(double right);
    TReportItem& cell(int index) { return *cells_.at(size_t(index)); }
    bool hasCell(int index) const { return size_t(index) < cells_.size() && cells_[size_t(index)]; }
    std::vector<TReportItem*>& lines() { return lines_; }
    TReportBand& detail() { return *detail_; }
    void clearCells();

private:
    TReportBand* detail_;
    std::vector<TReportItem*> cells_;   // index 1 … ; 0 unused
    std::vector<TReportItem*> lines_;
};
