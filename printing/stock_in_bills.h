#pragma once
#include "printing/print_styles.h"

// The routine of a stock-in style (kind "入库单"); nullptr: the style is not built.
TStyleRoutine FindInStyleRoutine(const QString& style);
