#pragma once
#include "printing/preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

// Times a print from `start` (called when the clock starts) to its preview standing on the
// screen with its first page; the preview is closed, and its page count kept in `pages`.
template <class Start>
double SecondsToPreview(Start start, int& pages) {
    QElapsedTimer clock;
    double seconds = 0;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TPreview_F*>(QApplication::activeModalWidget());
        seconds = clock.nsecsElapsed() / 1e9;
        pages = preview ? preview->pages.pageCount() : -1;
        if (preview) preview->reject();
    });
    clock.start();
    start();
    return seconds;
}
