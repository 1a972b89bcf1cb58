#pragma once
#include <QRect>

class QWidget;

// A top-level window over the whole work area of the screen it opens on: maximised, so that a
// window manager keeps its frame, title and panels on the screen too; its normal size is that
// area, for a desktop without a window manager, less the frame where one is known at its show.
void FillScreen(QWidget* window);

// The work area of the screen windows open on: the primary screen's, unless one was set (a
// shop's screen in a test; an empty area goes back to the primary screen's).
QRect ScreenArea();
void SetScreenArea(const QRect& area);

// How a reopened document window takes the screen: as wide as it, or less one pixel, and 604
// high on a screen 1024 pixels wide, 490 on any other; or only the width, keeping its height.
enum class ReopenedFit { FullWidth, WidthLessOne, WidthOnly };
void FitReopenedWindow(QWidget* window, ReopenedFit fit);
