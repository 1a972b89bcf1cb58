#pragma once
#include "common/query_window.h"

// 远端仓库日志查询: a remote warehouse's operation log as head office's finance received it.
class TskLogQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TskLogQry_F(QWidget* parent = nullptr);
};
