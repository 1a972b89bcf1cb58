#pragma once

class QWidget;

// A top-level window over the whole work area of the screen it opens on: maximised, so that a
// window manager keeps its frame, title and panels on the screen too; its normal size is that
// area, for a desktop without a window manager, less the frame where one is known at its show.
void FillScreen(QWidget* window);
