#pragma once

class QLabel;
class QPushButton;

// The hint and the buttons a document window's tool bar starts with: 新建, 保存, 取消, 返回
// and 查询/修改, made without a parent for the window to lay out.  新建, 保存 and 取消 carry
// the names the menu's openers find them by.
void MakeDocumentButtons(QLabel*& hint, QPushButton*& add, QPushButton*& ok, QPushButton*& cancel, QPushButton*& exit,
                         QPushButton*& bill);
