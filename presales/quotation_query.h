#pragma once
#include "presales/presale_query.h"

// 报价单查询: the unit's quotations, the rows of the focused one, and what its state allows.
class TOutPriceQry_F : public TPresaleQry {
    Q_OBJECT
public:
    explicit TOutPriceQry_F(QWidget* parent = nullptr);
};
