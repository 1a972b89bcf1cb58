#pragma once
#include <QString>

// The repair orders a service item stood on, in the code picker's history mode.
// The unit's repair-order lines with the caller's filter (" and …"), as a history list.
void ListCarFixHistory(const QString& text, const QString& filter);
// The repair orders of one service item, captioned "<code> <name> 报修历史"; needs right CX.
void ShowCarFixHistory(const QString& materialID, const QString& materialName);
