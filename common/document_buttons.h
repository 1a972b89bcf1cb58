#pragma once

class QLabel;
class QPushButton;
class QWidget;

// The hint and the buttons a document window's tool bar starts with: 新建, 保存, 取消, 返回
// and 查询/修改, made without a parent for the window to lay out.  新建, 保存 and 取消 carry
// the names the menu's openers find them by.
void MakeDocumentButtons(QLabel*& hint, QPushButton*& add, QPushButton*& ok, QPushButton*& cancel, QPushButton*& exit,
                         QPushButton*& bill);

// The push buttons of a tool bar keep their usual width while the bar has room and give way
// down to their text when it has not, so a bar of many buttons never widens its window past
// a small screen.
void LetButtonsNarrow(QWidget* bar);
