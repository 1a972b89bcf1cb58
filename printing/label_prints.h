#pragma once
#include "printing/print_styles.h"

#include <QString>
#include <QVariantList>

// Price labels: "样式一" (or no style) prints the single label of `goods` (its own select when
// `sql` is empty), any other style one label a row of `sql` three or two in a row as the print
// dialog's size says; "彩打(含通用名)" adds the generic name. Right "WL".
void PrintPriceLabels(const QString& style, const QString& sql, const QVariantList& values, const QString& goods);
// The routine of a 价签 style of the print dialog; nullptr for a style without one.
TStyleRoutine FindPriceLabelStyle(const QString& style);
