#pragma once
#include "common/query_window.h"

// 员工查询: the staff by any combination of conditions (staff belong to no unit).
class TStuffQry_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TStuffQry_F(QWidget* parent = nullptr);
};

// 单位信息查询: every company unit of every level, by any combination of conditions.
class TQrycComUnit_F : public TQueryWindow {
    Q_OBJECT
public:
    explicit TQrycComUnit_F(QWidget* parent = nullptr);
};
