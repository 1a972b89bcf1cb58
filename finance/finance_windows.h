#pragma once

#include "common/string_grid.h"

#include <QList>

class QLabel;
class QWidget;

// The tool bar of a money window holds more buttons than the record window's: each is only as
// wide as its caption, so that the window fits a 1024-pixel screen.
void FitToolBar(QWidget* bar, QLabel* hint);

// The grid's columns 1, 2, … drawn as the list says; columns past it keep the style's look.
void SetColumnLookList(TStringGrid* grid, const QList<ColumnLook>& looks);
