#pragma once
#include "printing/print_styles.h"

// The routine of a sales-out style 二十一 … 二十九; nullptr for any other style.
TStyleRoutine FindOutStyle21To29(const QString& style);
