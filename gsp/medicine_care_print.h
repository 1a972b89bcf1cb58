#pragma once
#include <QString>

// 药品养护记录单: one care document of the unit printed from the print dialog's base statement
// over the care view, in style 1 (without the stock quantities), 2 (with them) or 3 (wrapping
// lines, twenty a page with the quantities' total), always to the preview.  The print dialog
// reaches it by name as "PrintMediCare".
void PrintMediCare(const QString& baseSql, const QString& careNo, int style);
