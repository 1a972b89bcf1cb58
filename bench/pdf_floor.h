#pragma once
#include "layouts/engine/page_store.h"
#include "platform/print_device.h"

#include <QPainter>
#include <QPrinter>

// The floor of a print into a PDF: the pages' texts and lines drawn straight into the file with
// QPainter, without the query and the report run.
inline void DrawPagesIntoPdf(const TPageStore& pages, const QString& file) {
    auto printer = NewPdfPrinter(file, QPageSize(pages.pages[0].sizeMm, QPageSize::Millimeter), QPageLayout::Portrait);
    QPainter p(printer.get());
    const double dots = printer->resolution() / 25.4;
    QFont font(ReportFontFamily(QStringLiteral("宋体")));
    font.setPixelSize(int(9 * 25.4 / 72 * dots));
    p.setFont(font);
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i) printer->newPage();
        for (const TPageOp& op : pages.page(i)->ops) {
            const QRectF r(op.rect.x() * dots, op.rect.y() * dots, op.rect.width() * dots, op.rect.height() * dots);
            if (op.kind == TPageOp::Text) p.drawText(r, op.flags, op.text);
            else if (op.kind == TPageOp::Line) p.drawLine(r.topLeft(), r.bottomRight());
        }
    }
}
