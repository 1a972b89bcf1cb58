#pragma once
#include "config/exchange_tables.h"

// The data import items of the menu: the file of the kind is chosen and confirmed, then read
// (将分部数据汇总 Data, 导入系统表 System, 从总部接收进货数据 Distribution, 导入远端仓库数据
// HeadFinance, 导入总部财务数据 RemoteStore).  True when a file was imported.
bool RunImportCommand(ExchangeKind kind);
