#pragma once
#include <QString>

// The repair pickers: the choice lands in CodeResult, read by field name; empty on cancel.
void PickFixMode(const QString& text);                          // 维修方式 of cFixMode
void PickFixMan(const QString& text);                           // repairmen named on service rows
void PickCarNo(const QString& text, const QString& filter);     // the unit's vehicles of its orders
void PickCarPre(const QString& text);                           // vehicle orders
