#pragma once

#include "common/string_grid.h"

#include <QList>
#include <functional>

class QDate;
class QDateEdit;
class QKeyEvent;
class QLabel;
class TEntryGrid;
class QWidget;

// The tool bar of a money window holds more buttons than the record window's: each is only as
// wide as its caption, so that the window fits a 1024-pixel screen.
void FitToolBar(QWidget* bar, QLabel* hint);

// The grid's columns 1, 2, … drawn as the list says; columns past it keep the style's look.
void SetColumnLookList(TStringGrid* grid, const QList<ColumnLook>& looks);

// A key in an entry grid's cell: its text typed (printable, without Ctrl or Alt), Backspace
// erasing the last character, Delete clearing the cell, which `accepted` is asked first; any
// other key moves the cursor (over the refused cells too with `overRefused`).
void EditCellByKey(TEntryGrid* entry, const QKeyEvent* e, bool overRefused, const std::function<bool()>& accepted);

// A day field of a statistics window: year-month-day with its calendar.
QDateEdit* DayEdit(QWidget* parent, const QDate& date);
