#pragma once
#include "layouts/engine/page_store.h"

#include <QImage>
#include <QPainter>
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
