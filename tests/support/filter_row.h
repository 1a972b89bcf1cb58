#pragma once
#include <QRect>
#include <QStringList>

class QPushButton;
class QWidget;

// A push button narrower than its caption (with its mnemonic shown and a menu's arrow).
bool ButtonTextCut(const QPushButton* button);

// What the filter rows of a window (its widgets outside grids and lists) show wrongly at the
// size it has: a label over a box or cut short, a button's caption cut, a date box too
// narrow for a whole date, anything past the right edge of `visible` (global coordinates:
// the screen or the work area the window stands in).  One line per fault.
QStringList FilterRowFaults(const QWidget* window, const QRect& visible);
