#pragma once
#include "printing/print_styles.h"

// The sales-out delivery lists and notes: 样式七(货运方式) with its A4 re-print from the preview,
// 样式十三(销售送货单), 发货凭证 and 发货单(含税). nullptr for any other style.
TStyleRoutine FindDeliveryStyle(const QString& style);
