#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QStatusBar;
class QWidget;

// Pieces that the picker windows share.

// A hidden bottom panel holding one read-only line (the totals line).
QLineEdit* MakeTotalsPanel(QWidget* panel);
// A status bar whose first panel shows the record count; the label is returned.
QStatusBar* MakeStatusBar(QWidget* parent, QLabel** panel0);
// "数量总计：12  金额总计：3.5  " over the columns whose caption (blanks removed) holds
// 数量, 金额 or 包装数; sum(i) gives the total of column i.
QString ColumnTotalsText(const QStringList& captions, const std::function<double(int)>& sum);
// Page Up, Page Down, End, Home, Up and Down: typed in a search box, they move the list.
bool IsListMoveKey(int key);
