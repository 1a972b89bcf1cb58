#pragma once

class QMdiSubWindow;

// A function window's frame in the work area goes with its window: a window that closes or
// hides itself (its 返回, Esc, a save that ends it) takes the frame along, so that no empty
// frame stays standing and nothing hidden stays registered under its name.
void FollowWindowClose(QMdiSubWindow* frame);
