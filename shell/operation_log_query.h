#pragma once
#include "common/query_window.h"

// The operation log's design over a log table (sLog, or skLog as received from a remote warehouse).
QueryWindowSpec OperationLogSpec(const QString& table);

// 日志查询: the operation log searched by any combination of conditions.
class TsLogQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TsLogQry_F(QWidget* parent = nullptr);
};
