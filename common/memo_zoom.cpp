// The memos of the clinic record grow to the whole panel on a double click and back.
#include "common/memo_zoom.h"

#include <QLabel>
#include <QWidget>

void ToggleMemoZoom(QWidget* memo, QLabel* captionLabel, int normalHeight, int fullHeight, int normalTop) {
    if (!memo) return;
    const bool zoomIn = memo->height() == normalHeight;
    if (zoomIn) {
        memo->setGeometry(memo->x(), 0, memo->width(), fullHeight - 5);
        memo->raise();
    } else {
        memo->setGeometry(memo->x(), normalTop, memo->width(), normalHeight);
    }
    if (!captionLabel) return;
    QPalette palette = captionLabel->palette();
    palette.setColor(QPalette::WindowText, zoomIn ? Qt::red : Qt::black);
    captionLabel->setPalette(palette);
}
