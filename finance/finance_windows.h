#pragma once

class QLabel;
class QWidget;

// The tool bar of a money window holds more buttons than the record window's: each is only as
// wide as its caption, so that the window fits a 1024-pixel screen.
void FitToolBar(QWidget* bar, QLabel* hint);
