#pragma once
#include <QString>

// 样式十八(同二): the sales-out bill with page subtotals on 220 × 140 mm paper, the dialog's lines a
// page, all lines on one page in the paper-saving mode, or one long page of continuous paper.
void PrintOutRuledPaged(const QString& billNo);
