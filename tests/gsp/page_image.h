#pragma once
#include "layouts/engine/page_store.h"
#include "tests/support/failure_shots.h"

#include <QImage>
#include <QPainter>
#include <QString>

// The first page of a print, kept as a picture when the test fails.
inline void SavePageImage(const TPageStore& pages, const QString& name) {
    if (pages.pageCount() == 0) return;
    const QSizeF mm = pages.pages.front().sizeMm;
    QImage image(int(mm.width() * 4), int(mm.height() * 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.drawPage(painter, 0, 4);
    painter.end();
    FailureShot(image, QStringLiteral("gsp_") + name);
}
