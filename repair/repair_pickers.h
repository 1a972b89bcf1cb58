#pragma once
#include <QString>

// The repair pickers: the choice lands in CodeResult, read by field name; empty on cancel.
void PickFixMode(const QString& text);                          // 维修方式 of cFixMode
void PickFixMan(const QString& text);                           // repairmen of the settlements and the orders
void PickCarNo(const QString& text, const QString& filter);     // the unit's vehicles of its orders
void PickCarPre(const QString& text);                           // vehicle orders
// A service item (code "FW…") for a grid row showing `text`: its code and name into `id` and
// `name` (the rest of the choice stays in CodeResult); false on cancel.
bool PickServiceItem(const QString& text, QString& id, QString& name);
