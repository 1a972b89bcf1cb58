#pragma once
#include "common/query_window.h"

// The operation log's design over a log table (sLog, or skLog as received from a remote warehouse).
QueryWindowSpec OperationLogSpec(const QString& table);
// Beside the condition line a 1024-pixel screen leaves the list of gathered conditions some 70
// pixels: the log's windows put it on the date range's line, where its lines can be read.
void PlaceConditionsBesideTheDates(TQueryWindow& w);

// 日志查询: the operation log searched by any combination of conditions.
class TsLogQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TsLogQry_F(QWidget* parent = nullptr);
};
