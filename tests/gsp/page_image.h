#pragma once
#include "layouts/engine/page_store.h"
#include "platform/print_device.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QString>

// The first page of a print as /tmp/gsp_<name>.png, to be looked at by eye.
inline void SavePageImage(const TPageStore& pages, const QString& name) {
    if (pages.pageCount() == 0) return;
    const QSizeF mm = pages.pages.front().sizeMm;
    QImage image(int(mm.width() * 4), int(mm.height() * 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.drawPage(painter, 0, 4);
    painter.end();
    image.save(QStringLiteral("/tmp/gsp_") + name + QStringLiteral(".png"));
}

// Every page of a print as /tmp/gsp_<name>.pdf, to be looked at by eye.
inline void SavePagePdf(const TPageStore& pages, const QString& name) {
    if (pages.pageCount() == 0) return;
    auto printer = NewPdfPrinter(QStringLiteral("/tmp/gsp_") + name + QStringLiteral(".pdf"),
                                 QPageSize(pages.pages.front().sizeMm, QPageSize::Millimeter), QPageLayout::Portrait);
    QPainter painter(printer.get());
    for (int p = 0; p < pages.pageCount(); ++p) {
        if (p) printer->newPage();
        pages.drawPage(painter, p, printer->resolution() / 25.4);
    }
}
