#pragma once
#include "common/query_window.h"

// 日志查询: the operation log searched by any combination of conditions.
class TsLogQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TsLogQry_F(QWidget* parent = nullptr);
};
